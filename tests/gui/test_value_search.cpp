// Value searches over grid cells: the relative tolerance of a find, ties and unusable values
// in the extremes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "gui/views/two_d/value_search.h"

namespace zota::testing {
namespace {

struct Grid {
  std::vector<std::vector<double>> v;
  std::vector<std::vector<int>> kind;  // 1 a number; anything else no number
  int operator()(SCROLLCOORD r, SCROLLCOORD c, double& out) const {
    out = v[size_t(r)][size_t(c)];
    return kind.empty() ? 1 : kind[size_t(r)][size_t(c)];
  }
  SPREADPOSITION Last() const { return {SCROLLCOORD(v.size()) - 1, SCROLLCOORD(v[0].size()) - 1}; }
};

TEST(ValueSearch, FindMatchesWithinARelativeTolerance) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double target;
    std::vector<std::vector<double>> v;
    bool found;
    SPREADPOSITION at;
  };
  const Case cases[] = {
      {1.0, {{5, 1 + 1e-8}, {nan, 1 + 1e-13}}, true, {1, 1}},
      {1.0, {{5, 1 + 1e-8}, {nan, 2}}, false, {}},
      {0.0, {{1e-300, 0.0}}, true, {0, 1}},          // 0 needs an exact 0
      {-3.5, {{-3.5, -3.5}}, true, {0, 0}},          // the first of several
      {missing, {{missing, 1}}, false, {}},          // the missing value is never a target
  };
  for (const Case& c : cases) {
    Grid grid{c.v, {}};
    SPREADPOSITION at{-1, -1};
    EXPECT_EQ(FindValueCell({0, 0}, grid.Last(), c.target, grid, at), c.found) << c.target;
    if (c.found) EXPECT_EQ(at, c.at) << c.target;
  }
}

TEST(ValueSearch, ExtremesKeepTheFirstOfEqualsAndSkipUnusableValues) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // A not-a-number of another bit pattern than the missing codes.
  const double otherNan = std::copysign(std::nan("7"), 1.0);
  Grid grid{{{nan, 2, -1, 9}, {otherNan, inf, 4, -inf}, {missing, 9, -7, 0}},
            {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}}};
  SPREADPOSITION at;
  ASSERT_TRUE(FindExtremeCell({0, 0}, grid.Last(), true, grid, at));
  EXPECT_EQ(at, (SPREADPOSITION{0, 3}));
  ASSERT_TRUE(FindExtremeCell({0, 0}, grid.Last(), false, grid, at));
  EXPECT_EQ(at, (SPREADPOSITION{2, 2}));
  // A cell that holds no number is passed over, whatever its value.
  grid.kind[2][2] = -2;
  ASSERT_TRUE(FindExtremeCell({0, 0}, grid.Last(), false, grid, at));
  EXPECT_EQ(at, (SPREADPOSITION{0, 2}));
  // Nothing usable, or an empty range: nothing found.
  Grid none{{{nan, inf}}, {}};
  EXPECT_FALSE(FindExtremeCell({0, 0}, none.Last(), true, none, at));
  EXPECT_FALSE(FindExtremeCell({0, 0}, {-1, -1}, true, grid, at));
}

}  // namespace
}  // namespace zota::testing
