// Contour lines: every piece lies on its level, the table's vertex cases, missing corners.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/types.h"
#include "graphics/contour.h"
#include "graphics/logging_device.h"
#include "graphics/zgf_recorder.h"

namespace zota {
namespace {

struct Grid {
  std::vector<double> x, y, f;
};

// x^2 + y^2 on an n x n grid over [-1, 1]^2.
Grid Bowl(long n) {
  Grid g;
  for (long i = 0; i < n; ++i) g.x.push_back(-1 + 2.0 * double(i) / double(n - 1));
  g.y = g.x;
  for (long j = 0; j < n; ++j) {
    for (long i = 0; i < n; ++i) g.f.push_back(g.x[size_t(i)] * g.x[size_t(i)] + g.y[size_t(j)] * g.y[size_t(j)]);
  }
  return g;
}

std::vector<ContourSegment> Segments(const Grid& g, const std::vector<double>& levels) {
  std::vector<ContourSegment> out;
  ForEachContourSegment(g.x.data(), g.y.data(), long(g.x.size()), long(g.y.size()), g.f.data(),
                        levels.data(), long(levels.size()),
                        [&](const ContourSegment& s) { out.push_back(s); });
  return out;
}

TEST(Contours, EveryPointOfTheBowlsLinesLiesOnItsLevel) {
  const Grid g = Bowl(41);
  const std::vector<double> levels = {0.1, 0.25, 0.5, 0.75, 1.0, 1.5};
  const std::vector<ContourSegment> segments = Segments(g, levels);
  ASSERT_FALSE(segments.empty());
  std::vector<double> lengths(levels.size(), 0);
  for (const ContourSegment& s : segments) {
    EXPECT_NEAR(s.x1 * s.x1 + s.y1 * s.y1, s.level, 0.02);
    EXPECT_NEAR(s.x2 * s.x2 + s.y2 * s.y2, s.level, 0.02);
    for (size_t k = 0; k < levels.size(); ++k) {
      if (s.level == levels[k]) lengths[k] += std::hypot(s.x2 - s.x1, s.y2 - s.y1);
    }
  }
  // Whole circles inside the square: the lines add up to the circumference.
  for (size_t k = 0; k < 4; ++k) {
    EXPECT_NEAR(lengths[k], 2 * M_PI * std::sqrt(levels[k]), 0.01 * 2 * M_PI) << levels[k];
  }
}

TEST(Contours, RecordedThroughTheMapsAsShortLines) {
  const Grid g = Bowl(41);
  const std::vector<double> levels = {0.5};
  ZGFGraph recorder;
  recorder.Initialize(6, 4);
  const GRAPHMAP h = GRAPHMAP::Linear(0, 1, -1, 1), v = GRAPHMAP::Linear(0, 1, -1, 1);
  recorder.Contours(g.x.data(), g.y.data(), 41, 41, g.f.data(), levels.data(), 1, h, v);
  const std::vector<std::string> calls = testing::PlayLogged(*recorder.Convert());
  long moves = 0;
  for (const std::string& c : calls) {
    double x, y;
    if (std::sscanf(c.c_str(), "MoveTo %lf %lf", &x, &y) == 2 ||
        std::sscanf(c.c_str(), "LineTo %lf %lf", &x, &y) == 2) {
      const double u = 2 * x - 1, w = 2 * y - 1;
      EXPECT_NEAR(u * u + w * w, 0.5, 0.02) << c;
      moves += c[0] == 'M';
    }
  }
  EXPECT_EQ(long(Segments(g, levels).size()), moves);
}

TEST(Contours, NarrowGridsMissingCornersAndLevelsOutsideGiveNothing) {
  Grid g = Bowl(5);
  // One row or one column of values has no cells.
  const std::vector<double> half = {0.5};
  std::vector<ContourSegment> none;
  ForEachContourSegment(g.x.data(), g.y.data(), 1, 5, g.f.data(), half.data(), 1,
                        [&](const ContourSegment& s) { none.push_back(s); });
  ForEachContourSegment(g.x.data(), g.y.data(), 5, 1, g.f.data(), half.data(), 1,
                        [&](const ContourSegment& s) { none.push_back(s); });
  EXPECT_TRUE(none.empty());
  EXPECT_TRUE(Segments(g, {5.0}).empty());
  EXPECT_TRUE(Segments(g, {-1.0}).empty());
  // A missing corner silences its cell only: the cell at the top left corner of the grid
  // (i 0, j 3) loses its pieces, its neighbours keep theirs.
  const size_t before = Segments(g, {1.2}).size();
  g.f[0 + 4 * 5] = missing;
  const std::vector<ContourSegment> after = Segments(g, {1.2});
  EXPECT_LT(after.size(), before);
  EXPECT_FALSE(after.empty());
  for (const ContourSegment& s : after) {
    EXPECT_FALSE(s.x1 < -0.5 && s.y1 > 0.5 && s.x2 < -0.5 && s.y2 > 0.5);
  }
}

TEST(Contours, ALevelThroughCornersTakesTheVertexCases) {
  // A plane f = x + y on a 2 x 2 grid: the level 1 runs through corners (0, 1) and (1, 0)
  // and the centre, so the pieces join vertices and no side is interpolated.
  const std::vector<double> x = {0, 1}, y = {0, 1}, f = {0, 1, 1, 2}, level = {1};
  std::vector<ContourSegment> out;
  ForEachContourSegment(x.data(), y.data(), 2, 2, f.data(), level.data(), 1,
                        [&](const ContourSegment& s) { out.push_back(s); });
  ASSERT_FALSE(out.empty());
  for (const ContourSegment& s : out) {
    EXPECT_NEAR(s.x1 + s.y1, 1, 1e-12);
    EXPECT_NEAR(s.x2 + s.y2, 1, 1e-12);
  }
}

}  // namespace
}  // namespace zota
