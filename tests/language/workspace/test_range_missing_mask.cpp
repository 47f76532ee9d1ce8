// The mask of entries without values, built a stretch at a time, against the entry-by-entry
// loop it replaced (kept below as the reference): the same flags, and a mask made exactly
// when an entry is dropped, over missing values at stretch edges, values that are not
// finite yet not missing, lags past either end, existing masks, panels, one entry and
// empty ranges.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/memory.h"
#include "language/workspace/range.h"
#include "language/workspace/series.h"
#include "series_test_support.h"

namespace zota::test {
namespace {

// The entry-by-entry loop as it was.
bool ReferenceHasValue(const SERIES* series, int64_t i) {
  if (series->Data() == nullptr || i < series->storageStart || i > series->storageEnd) return false;
  if (series->elementType != kTypeReal && series->elementType != kTypeComplex) return true;
  return !IsMissing(*reinterpret_cast<const double*>(series->Data() + i * series->elementSize));
}

void ReferenceRefine(RANGE& range, SERIES* series, long lag) {
  if (series->computed || range.IsEmpty() || range.end < range.start) return;
  const int64_t block =
      BaseDate().panelForm == kPanelIndividuals && BaseDate().block > 0 ? BaseDate().block : 0;
  for (int64_t t = range.start; t <= range.end; ++t) {
    const int64_t i = t - lag;
    bool drop = i < series->definedStart || i > series->definedEnd ||
                !ReferenceHasValue(series, i);
    if (!drop && block != 0) {
      int64_t p = (t - 1) % block;
      if (p < 0) p += block;
      const int64_t position = p - lag;
      drop = position < 0 || position >= block;
    }
    if (!drop) continue;
    if (range.smpl == nullptr) SampleMaskCreate(range);
    range.smpl[t] = 0;
  }
}

// A series of n entries from first, missing at the listed entries and holding the given
// bits at others.
struct Values {
  int64_t first = 1;
  int64_t n = 0;
  std::vector<int64_t> missingAt;
  std::vector<std::pair<int64_t, uint64_t>> bitsAt;
};

struct Case {
  const char* name;
  Values values;
  int64_t start, end;
  long lag;
  std::vector<int64_t> maskedBefore;  // a mask already there, zero at these entries
  int64_t panelBlock = 0;
};

class RangeMissingMaskTest : public SeriesTest {
 protected:
  static SERIES* Make(const char* name, const Values& v) {
    std::vector<double> values(size_t(v.n));
    for (int64_t i = 0; i < v.n; ++i) values[size_t(i)] = 1.0 + double(i % 7);
    for (int64_t t : v.missingAt) values[size_t(t - v.first)] = missing;
    for (const auto& [t, bits] : v.bitsAt) values[size_t(t - v.first)] = Bits(bits);
    return SeriesWith(name, v.first, values);
  }
  static RANGE Start(const Case& c) {
    RANGE range(c.start, c.end);
    if (!c.maskedBefore.empty()) {
      SampleMaskCreate(range);
      for (int64_t t : c.maskedBefore) range.smpl[t] = 0;
    }
    return range;
  }
  // The same mask (or none) over the range after both ways.
  static void ExpectSame(const RANGE& built, const RANGE& reference, const std::string& what) {
    ASSERT_EQ(built.smpl == nullptr, reference.smpl == nullptr) << what;
    if (built.smpl == nullptr) return;
    for (int64_t t = built.start; t <= built.end; ++t)
      ASSERT_EQ(built.smpl[t], reference.smpl[t]) << what << " entry " << t;
  }
  TempScope scope_;
};

TEST_F(RangeMissingMaskTest, StretchesMatchTheEntryLoop) {
  const uint64_t kOtherNaN = 0x7FF4000000000001ULL;  // not a number, yet not missing
  const uint64_t kInfinity = 0x7FF0000000000000ULL;  // missing
  const uint64_t kMinusInfinity = 0xFFF0000000000000ULL;
  const Case cases[] = {
      {"no missing values", {1, 2000, {}, {}}, 1, 2000, 0, {}},
      {"missing at stretch edges", {1, 2000, {1, 511, 512, 513, 1024, 2000}, {}}, 1, 2000, 0, {}},
      {"not finite but not missing", {1, 1100, {}, {{600, kOtherNaN}}}, 1, 1100, 0, {}},
      {"infinities", {1, 1100, {}, {{3, kInfinity}, {1099, kMinusInfinity}}}, 1, 1100, 0, {}},
      {"lag past the start", {1, 100, {50}, {}}, 1, 100, 3, {}},
      {"lead past the end", {1, 100, {50}, {}}, 1, 100, -2, {}},
      {"range wider than the data", {20, 60, {30}, {}}, 1, 100, 1, {}},
      {"lag beyond the whole range", {1, 50, {}, {}}, 1, 50, 60, {}},
      {"storage from 1, defined from 5", {5, 96, {}, {}}, 1, 100, 0, {}},
      {"one entry kept", {1, 10, {}, {}}, 4, 4, 0, {}},
      {"one entry dropped", {1, 10, {4}, {}}, 4, 4, 0, {}},
      {"empty range", {1, 10, {2}, {}}, 5, 4, 0, {}},
      {"existing mask", {1, 1000, {100, 700}, {}}, 1, 1000, 1, {5, 100, 999}},
      {"existing mask, nothing dropped", {1, 100, {}, {}}, 1, 100, 0, {7}},
      {"panel, lag", {1, 60, {25}, {}}, 1, 60, 1, {}, 20},
      {"panel, lead", {1, 60, {}, {}}, 3, 58, -2, {}, 20},
      {"panel, no lag", {1, 60, {}, {}}, 1, 60, 0, {}, 20},
      {"panel, range inside an individual", {1, 60, {}, {}}, 22, 35, 3, {}, 20},
  };
  for (const Case& c : cases) {
    BaseDate() = DATEINFO();
    if (c.panelBlock != 0) {
      BaseDate().panelForm = kPanelIndividuals;
      BaseDate().block = c.panelBlock;
    }
    SERIES* s = Make("S", c.values);
    RANGE built = Start(c);
    RANGE reference = Start(c);
    built.SMPLRefineFromSeriesLag(s, c.lag);
    ReferenceRefine(reference, s, c.lag);
    ExpectSame(built, reference, c.name);
  }
}

TEST_F(RangeMissingMaskTest, SeriesWithoutValuesComplexAndOtherTypes) {
  auto make = [](ETYPECODE type) {
    SERIES* s = SERIES::Create(kPermanent);
    s->Initialize(type);
    return s;
  };
  SERIES* none = make(kTypeReal);
  SERIES* complexes = make(kTypeComplex);
  const RANGE span(1, 30);
  auto* z = reinterpret_cast<double*>(SERIES::WriteCheck(complexes, span));
  for (int64_t t = 1; t <= 30; ++t) z[2 * t] = z[2 * t + 1] = double(t);
  z[2 * 7] = missing;       // the real part decides
  z[2 * 9 + 1] = missing;
  SERIES* integers = make(kTypeInteger);
  SERIES::WriteCheck(integers, RANGE(3, 20));
  for (SERIES* s : {none, complexes, integers}) {
    for (long lag : {0L, 2L}) {
      RANGE built(1, 30), reference(1, 30);
      built.SMPLRefineFromSeriesLag(s, lag);
      ReferenceRefine(reference, s, lag);
      ExpectSame(built, reference, std::to_string(s->elementType) + " lag " + std::to_string(lag));
    }
  }
}

}  // namespace
}  // namespace zota::test
