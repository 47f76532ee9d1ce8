// The entering observation by selection against the sorted walk it replaces: the same index
// on every random row, ties of ratio, crossings exactly at the threshold and rows whose
// sample misleads included.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "estimators/quantile/entering_observation.h"

using namespace zota;

namespace {

// A fixed 64-bit linear congruential stream, so every platform draws the same rows.
struct Stream {
  uint64_t state;
  double Uniform() {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return double(state >> 11) / 9007199254740992.0;
  }
  long Integer(long lo, long hi) { return lo + long(Uniform() * double(hi - lo + 1)); }
};

enum class Kind {
  kContinuous,  // distinct ratios, a share of zero residuals as the basis rows give
  kSmallIntegers,  // exact sums and many equal ratios: crossings exactly on the threshold
  kTiny,  // a total below 2e-5, where the median threshold is negative
  kHeavy,  // a few weights a million times the rest: a sample misjudges where the crossing is
};

void FillRow(Kind kind, Stream& s, long m, std::vector<double>& row, std::vector<double>& residual) {
  for (long j = 0; j < m; ++j) {
    double f = 0, r = 0;
    switch (kind) {
      case Kind::kContinuous:
        f = s.Uniform() < 0.05 ? 0 : 2 * s.Uniform() - 1;
        r = s.Uniform() < 0.1 ? 0 : 4 * s.Uniform() - 2;
        break;
      case Kind::kSmallIntegers:
        f = double(s.Integer(-3, 3));
        r = f * double(s.Integer(-2, 2));
        break;
      case Kind::kTiny:
        f = 1e-9 * (2 * s.Uniform() - 1);
        r = s.Uniform() - 0.5;
        break;
      case Kind::kHeavy:
        f = (s.Uniform() < 0.002 ? 1e6 : 1) * (2 * s.Uniform() - 1);
        r = 4 * s.Uniform() - 2;
        break;
    }
    row[size_t(j)] = f, residual[size_t(j)] = r;
  }
}

TEST(EnteringObservation, SelectionChoosesTheElementTheSortChooses) {
  const double taus[] = {0.5, 0.25, 0.1, 0.75, 0.9};
  // From 2048 elements on, a sample brackets the crossing before the search.
  const long sizes[] = {1, 2, 3, 7, 20, 101, 1000, 2048, 6000};
  const Kind kinds[] = {Kind::kContinuous, Kind::kSmallIntegers, Kind::kTiny, Kind::kHeavy};
  Stream s{20261218};
  long decided[4] = {0, 0, 0, 0}, trials[4] = {0, 0, 0, 0};
  for (Kind kind : kinds)
    for (long m : sizes)
      for (double tau : taus)
        for (int rep = 0; rep < (m < 2048 ? 40 : 10); ++rep) {
          const auto size = static_cast<size_t>(m);
          std::vector<double> row(size), residual(size), ratio(size);
          std::vector<long> order(size);
          std::vector<RatioEntry> entries(size);
          FillRow(kind, s, m, row, residual);
          const long bySort = EnteringBySort(row.data(), residual.data(), m, tau, ratio.data(), order.data());
          const long bySelection = EnteringBySelection(row.data(), residual.data(), m, tau, entries.data());
          const long chosen = EnteringObservation(row.data(), residual.data(), m, tau, ratio.data(), order.data(), entries.data());
          const auto k = size_t(kind);
          ++trials[k];
          if (bySelection != kEnteringUndecided) {
            ++decided[k];
            EXPECT_EQ(bySelection, bySort) << "kind " << k << " m " << m << " tau " << tau << " rep " << rep;
          }
          EXPECT_EQ(chosen, bySort) << "kind " << k << " m " << m << " tau " << tau << " rep " << rep;
        }
  // The selection decides nearly every continuous row itself; the sort is only the fallback.
  EXPECT_GT(decided[0], trials[0] * 95 / 100);
  EXPECT_GT(decided[2], trials[2] * 95 / 100);
}

TEST(EnteringObservation, RowsWithNothingToEnter) {
  const double zeros[4] = {0, 0, 0, 0}, residual[4] = {1, -1, 0, 2};
  double ratio[4];
  long order[4];
  RatioEntry entries[4];
  for (double tau : {0.5, 0.3}) {
    EXPECT_EQ(EnteringObservation(zeros, residual, 4, tau, ratio, order, entries), -1);
    EXPECT_EQ(EnteringBySort(zeros, residual, 4, tau, ratio, order), -1);
  }
  // One element with weight enters whatever the others.
  const double one[4] = {0, 0, -2, 0};
  EXPECT_EQ(EnteringObservation(one, residual, 4, 0.5, ratio, order, entries), 2);
  EXPECT_EQ(EnteringObservation(one, residual, 4, 0.9, ratio, order, entries), 2);
}

}  // namespace
