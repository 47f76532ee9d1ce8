// Ranking and fractiles, against the closed cases and against a stable sort.
#include "numerics/statistics/rank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "base/memory.h"
#include "numerics/statistics/moments_sample.h"
#include "numerics/random/stream.h"

namespace zota {
namespace {

// Entries (by data index) that the ranking's slots point at.
std::vector<long> Entries(double** slot, long n, const double* x) {
  // Each slot must point into the array that starts at x, since the pointer difference is the data
  // index. Element 0 is unused, so indices run from 1.
  std::vector<long> e(n);
  for (long i = 0; i < n; ++i) e[i] = slot[i] - x;
  return e;
}

// The slots hold the sorted valid values first, then the missing ones, then the masked entries.
// inSample counts the unmasked entries, missing ones included, and valid leaves the missing out:
// 3, missing, 2 gives 3 and 2. With an entry map the slots still tell the data index: map 3, 1, 2
// over 30, 10, 20 reads 20, 30, 10, which rank as x[2], x[3], x[1].
TEST(DataRank, OrderAndCounts) {
  struct Case {
    const char* name;
    Sample sample;
    LOGICAL ascending;
    long inSample, valid;
    std::vector<long> entries;
  } cases[] = {
      {"ascending", Sample({3, 1, 2}), TRUE, 3, 3, {2, 3, 1}},
      {"descending", Sample({3, 1, 2}), FALSE, 3, 3, {1, 3, 2}},
      {"missing behind", Sample({3, missing, 2}), TRUE, 3, 2, {3, 1, 2}},
      {"ties in entry order, ascending", Sample({5, 1, 5, 1}), TRUE, 4, 4, {2, 4, 1, 3}},
      {"ties in entry order, descending", Sample({5, 1, 5, 1}), FALSE, 4, 4, {1, 3, 2, 4}},
      {"masked entry last", Sample({4, 3, 2, 1}).Mask({0, 1, 1, 1}), TRUE, 3, 3, {4, 3, 2, 1}},
      {"masked in reverse entry order",
       Sample({4, 3, 2, 1}).Mask({0, 1, 0, 1}),
       TRUE,
       2,
       2,
       {4, 2, 3, 1}},
      {"missing found from the front swap with the last valid",
       Sample({missing, 7, missing, 6}),
       TRUE,
       4,
       2,
       {4, 2, 3, 1}},
      {"entry map", Sample({30, 10, 20}).Map({3, 1, 2}), TRUE, 3, 3, {2, 3, 1}},
      {"nothing in sample", Sample({1, 2}).Mask({0, 0}), TRUE, 0, 0, {2, 1}},
  };
  for (Case& c : cases) {
    TempScope scope;
    long inSample = -1, valid = -1;
    double** slot = DataRank(c.sample.x.data(), c.sample.R(), c.ascending, &inSample, &valid);
    EXPECT_EQ(inSample, c.inSample) << c.name;
    EXPECT_EQ(valid, c.valid) << c.name;
    // All slots are compared, also those past valid, so the order of the missing and masked
    // entries is fixed too.
    EXPECT_EQ(Entries(slot, static_cast<long>(c.entries.size()), c.sample.x.data()), c.entries)
        << c.name;
  }
}

TEST(DataRank, AgreesWithStableSortOnTiedData) {
  std::vector<double> v(3000);
  RandomSeed(5);
  for (double& d : v) d = std::floor(RandomUniform() * 40);  // many ties
  for (LOGICAL ascending : {TRUE, FALSE}) {
    Sample s(v);
    TempScope scope;
    long inSample, valid;
    double** slot = DataRank(s.x.data(), s.R(), ascending, &inSample, &valid);
    std::vector<long> expect(v.size());
    // Without a map or mask the entries are the data indices 1 to 3000.
    std::iota(expect.begin(), expect.end(), 1L);
    // The descending order has its own comparison because reversing an ascending sort would also
    // reverse the tied entries.
    std::stable_sort(expect.begin(), expect.end(),
                     [&](long a, long b) { return ascending ? s.x[a] < s.x[b] : s.x[a] > s.x[b]; });
    EXPECT_EQ(Entries(slot, valid, s.x.data()), expect);
  }
}

// The fractile sits at position fraction * (n - 1), counted from 0 in sorted order, and is
// interpolated between its neighbours. For 1, 2, 3, 4 and 0.25 the position is 0.75, which gives 1
// + 0.75 * (2 - 1) = 1.75.
TEST(QuickFractile, ClosedCases) {
  struct Case {
    std::vector<double> values;
    double fraction, expect;
  } cases[] = {
      {{1, 2, 3, 4}, 0.5, 2.5},
      {{1, 2, 3, 4}, 0.25, 1.75},
      {{4, 3, 2, 1}, 0, 1},
      {{1, 3, 2, 4}, 1, 4},
      {{7}, 0.3, 7},
      {{2, 2, 2, 9, 2}, 0.5, 2},
  };
  for (const Case& c : cases) {
    Sample s(c.values);
    TempScope scope;
    EXPECT_DOUBLE_EQ(QuickFractile(s.x.data(), nullptr, s.R(), c.fraction), c.expect) << c.fraction;
  }
  // 101 values 0..100 in shuffled order: the 0.9 fractile is 90.
  std::vector<double> v(101);
  std::iota(v.begin(), v.end(), 0.0);
  RandomSeed(9);
  // Swaps each place with one drawn from those up to and including it; the fixed seed repeats the
  // same shuffle.
  for (long i = 100; i > 0; --i) std::swap(v[i], v[static_cast<long>(RandomUniform() * (i + 1))]);
  Sample s(v);
  // Here the caller supplies the work space, one pointer for each value; the other calls pass
  // null.
  std::vector<double*> work(101);
  EXPECT_DOUBLE_EQ(QuickFractile(s.x.data(), work.data(), s.R(), 0.9), 90);
}

TEST(QuickFractile, MatchesInterpolatedOrderStatistics) {
  std::vector<double> v(777);
  RandomSeed(10);
  randomNormals(v.data(), static_cast<long>(v.size()));
  std::vector<double> sorted = v;
  std::sort(sorted.begin(), sorted.end());
  for (double f : {0.01, 0.1, 0.333, 0.5, 0.9, 0.999}) {
    Sample s(v);
    TempScope scope;
    // 776 is n - 1. The largest fraction gives p = 775.224, so k + 1 is at most 776, the last
    // element.
    const double p = f * 776;
    const long k = static_cast<long>(p);
    const double expect = sorted[k] + (p - k) * (sorted[k + 1] - sorted[k]);
    EXPECT_NEAR(QuickFractile(s.x.data(), nullptr, s.R(), f), expect, 1e-9) << f;
  }
}

TEST(QuickFractile, MaskAndFailures) {
  // The mask removes both the largest and the smallest value, so a masked entry that slipped in
  // would show at fraction 1, which must give 3.
  Sample s({100, 1, 2, 3, -50});
  s.Mask({0, 1, 1, 1, 0});
  TempScope scope;
  EXPECT_DOUBLE_EQ(QuickFractile(s.x.data(), nullptr, s.R(), 0.5), 2);
  EXPECT_DOUBLE_EQ(QuickFractile(s.x.data(), nullptr, s.R(), 1), 3);
  // An empty sample and a fraction outside [0, 1] give NA.
  Sample none({1, 2});
  none.Mask({0, 0});
  EXPECT_TRUE(IsMissing(QuickFractile(none.x.data(), nullptr, none.R(), 0.5)));
  // The first empty sample has every entry masked; this one has no entries, since its start is
  // past its end.
  none.start = 2, none.end = 1;
  EXPECT_TRUE(IsMissing(QuickFractile(none.x.data(), nullptr, none.R(), 0.5)));
  // The sample s has valid data, so the fraction alone makes the result missing; a missing
  // fraction counts as invalid too.
  for (double f : {-0.1, 1.5, missing})
    EXPECT_TRUE(IsMissing(QuickFractile(s.x.data(), nullptr, s.R(), f))) << f;
}

}  // namespace
}  // namespace zota
