// Axis scaling: round-number labels, the range they widen the axis to, and the label texts.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/types.h"
#include "graphics/json_recorder.h"

namespace zota {
namespace {

// One scaling run: the range and layout go in, AdjustAxisLabeling rewrites both in place, and the
// recorder keeps any operation logged on the way, so a test can go on to draw ticks with the same
// object.
struct Scaled {
  double lo, hi;
  BUCKETINFO layout;
  JSONGraph recorder;
};

// Only logBase, lo and hi are overwritten here; the other layout fields keep what the caller put
// in them, which the fixed-layout case relies on.
void Scale(Scaled& s, double lo, double hi, double logBase = 0, long minCount = 3,
           long maxCount = 9, int scaleType = scale::kVertical) {
  s.layout.logBase = logBase;
  s.lo = lo;
  s.hi = hi;
  s.recorder.AdjustAxisLabeling(&s.lo, &s.hi, &s.layout, minCount, maxCount, scaleType,
                                scale::kLeftBottom, scale::kTickOutside, FALSE, nullptr);
}

TEST(AxisScaling, WorkedRanges) {
  const struct {
    double lo, hi, logBase;
    double axisLo, axisHi;
    int intervals;
    // Compared with stepsPer * step. The axis length is intervals times this: -5 to 17.5 is 9 *
    // 2.5 = 22.5.
    double interval;  // in layout units (decades for a log axis)
  } cases[] = {
      {0.3, 9.7, 0, 0, 10, 4, 2.5},
      {112, 487, 0, 100, 500, 8, 50},
      {-3.2, 17.5, 0, -5, 17.5, 9, 2.5},
      {5, 5, 0, 4, 6, 8, 0.25},
      {1, 1000, 10, 1, 1000, 3, 1},
  };
  for (const auto& c : cases) {
    Scaled s;
    Scale(s, c.lo, c.hi, c.logBase);
    EXPECT_NEAR(s.lo, c.axisLo, 1e-9) << c.lo << ".." << c.hi;
    EXPECT_NEAR(s.hi, c.axisHi, 1e-9) << c.lo << ".." << c.hi;
    EXPECT_EQ(s.layout.buckets, c.intervals) << c.lo << ".." << c.hi;
    EXPECT_NEAR(s.layout.stepsPer * s.layout.step, c.interval, 1e-12) << c.lo << ".." << c.hi;
  }
}

TEST(AxisScaling, FallbacksAndEnds) {
  Scaled log;
  Scale(log, -1, 100, 10);
  // The lower end -1 has no logarithm, so the base 10 passed in is replaced.
  EXPECT_EQ(log.layout.logBase, 1);  // linear, and the caller sees it
  EXPECT_LE(log.lo, -1);
  EXPECT_GE(log.hi, 100);

  Scaled below;
  Scale(below, -0.7, -0.05);
  EXPECT_EQ(below.hi, 0.0);
  // The comparison above also accepts -0.0, since it equals 0.0; only the sign bit tells them
  // apart.
  EXPECT_FALSE(std::signbit(below.hi));

  // More intervals at least than at most: the layout passed in decides.
  Scaled fixed;
  fixed.layout.step = 1;
  fixed.layout.first = 2;
  fixed.layout.stepsPer = 1;
  fixed.layout.buckets = 3;
  // At least 9 but at most 3 intervals: the axis starts at 2 and ends at 2 + 3 * 1 = 5, although
  // the data run from 0.3 to 9.7.
  Scale(fixed, 0.3, 9.7, 0, 9, 3);
  EXPECT_EQ(fixed.lo, 2);
  EXPECT_EQ(fixed.hi, 5);

  // Explicit values widen only over the valid ones.
  JSONGraph g;
  double lo = 1, hi = 2;
  // The missing value and the infinity must be skipped; 0.5 and 3 then widen 1..2 at both ends.
  const double values[] = {0.5, missing, 3, std::numeric_limits<double>::infinity()};
  g.AdjustAxisLabeling(&lo, &hi, values, 4, scale::kVertical, scale::kLeftBottom, 0, FALSE,
                       nullptr);
  EXPECT_EQ(lo, 0.5);
  EXPECT_EQ(hi, 3);
}

TEST(AxisScaling, RecordsOneVAxisInitForAVerticalAxisAndNoneForAHorizontal) {
  Scaled h;
  Scale(h, 0.3, 9.7, 0, 3, 9, scale::kHorizontal);
  EXPECT_EQ(h.recorder.operations.size(), 0u);

  Scaled v;
  Scale(v, -3.2, 17.5);
  ASSERT_EQ(v.recorder.operations.size(), 1u);
  const Json::Value& init = v.recorder.operations[0]["vaxis_init"];
  EXPECT_EQ(init["minValue"].asString(), "-5.0");
  EXPECT_EQ(init["maxValue"].asString(), "17.5");
  EXPECT_EQ(init["position"].asString(), "LeftBottom");
  EXPECT_EQ(init["style"].asString(), "Outside");

  // Built from the widened ends, so it must come after Scale.
  GRAPHMAP map = GRAPHMAP::Linear(0, 1, v.lo, v.hi);
  TICKINFO request;
  request.buckets = &v.layout;
  request.map = &map;
  request.position = scale::kLeftBottom;
  request.zeroLine = TRUE;
  v.recorder.DoAxisLabelingTicks(request);
  // Entry 0 is the vaxis_init from scaling; the ticks follow it in the same recorder.
  const Json::Value& axis = v.recorder.operations[1]["vaxis_draw"];
  std::vector<std::string> labels;
  for (const Json::Value& s : axis["strings"]) labels.push_back(s.asString());
  // Nine intervals give ten labels, all with the one decimal that 2.5 needs.
  EXPECT_EQ(labels, (std::vector<std::string>{"-5.0", "-2.5", "0.0", "2.5", "5.0", "7.5", "10.0",
                                              "12.5", "15.0", "17.5"}));
  EXPECT_EQ(axis["categories"].asInt(), 9);
  EXPECT_EQ(axis["axis"].asInt(), 1);
  // Zero lies 5 above the lower end of a range 22.5 long, about 0.222 of the way up.
  EXPECT_NEAR(axis["axisAt"].asDouble(), 5 / 22.5, 1e-12);
}

}  // namespace
}  // namespace zota
