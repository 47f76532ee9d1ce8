// The least-squares fit and its residuals read a block of entries column by column when the
// range has no mask or entry map, and entry by entry otherwise. An extractor whose sample
// test leaves nothing out forces the entry-by-entry road on the same data; the two roads must
// give the same bits (coefficients, inverse, rank, dropped column, residuals) on a table of
// samples: missing values, masks, lags reaching before the data, one entry, weights and
// spreads, exact and near collinearity, empty ranges and tails of every length.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/memory.h"
#include "estimators/least_squares/householder_fit.h"
#include "estimators/least_squares/regression_residuals.h"
#include "estimators/work_arrays.h"

using namespace zota;

namespace {

constexpr long kEntries = 1300;  // over five blocks, with a tail
constexpr long kPad = 8;         // storage before entry 0, so lagged columns stay inside

LOGICAL LeaveNothingOut(long, void*) { return FALSE; }

struct RoadCase {
  std::string name;
  int64_t start, end;
  long regressors = 3;  // the constant and regressors - 1 series
  long lag = 0;         // the first series read this many entries back
  bool missingX = false, missingY = false, mask = false, weights = false, spread = false;
  int collinear = 0;    // 1: the last series is twice the first; 2: nearly so
};

// Series over entries 0 .. kEntries with kPad entries of storage before 0.
struct Data {
  std::vector<std::vector<double>> store;
  std::vector<double*> columns;
  std::vector<double> y, weights, spread;
  std::vector<int16_t> mask;

  explicit Data(const RoadCase& c) : y(kEntries + 1), weights(kEntries + 1), spread(kEntries + 1) {
    columns.push_back(nullptr);  // the constant
    for (long j = 1; j < c.regressors; ++j) {
      store.emplace_back(size_t(kEntries + 1 + kPad));
      std::vector<double>& s = store.back();
      for (long i = 0; i < long(s.size()); ++i) {
        const double t = double(i - kPad);
        s[size_t(i)] = std::sin(0.37 * t * double(j)) + 0.01 * t * double(j % 3);
      }
      if (c.collinear != 0 && j == c.regressors - 1)
        for (size_t i = 0; i < s.size(); ++i)
          s[i] = 2 * store[0][i] + (c.collinear == 2 ? 1e-9 * std::cos(double(i)) : 0);
      columns.push_back(s.data() + kPad - (j == 1 ? c.lag : 0));
    }
    for (long t = 0; t <= kEntries; ++t) {
      double v = 1 + 0.1 * std::cos(1.3 * double(t));
      for (long j = 1; j < c.regressors; ++j) v += double(j) * columns[size_t(j)][t];
      y[size_t(t)] = v;
      weights[size_t(t)] = 1 + 0.5 * std::sin(double(t));
      spread[size_t(t)] = 2 + std::cos(double(t));
    }
    if (c.missingX && c.regressors > 1) columns[1][c.start + 2] = missing;
    if (c.missingY) y[size_t(c.end - 1)] = missing;
    if (c.mask) {
      mask.assign(size_t(kEntries + 1), 1);
      for (long t = 0; t <= kEntries; t += 7) mask[size_t(t)] = 0;
    }
  }
};

struct Result {
  std::vector<double> beta, inverse, residuals;
  long rank = 0, dropped = -1;
};

Result Fit(Data& d, const RoadCase& c, bool entryByEntry) {
  TempScope scope;
  const long k = c.regressors;
  EXTRACTFUNC x;
  x.count = k;
  x.data = d.columns.data();
  x.extractFunc = LinearExtract;
  RANGEINFO range;
  range.start = c.start, range.end = c.end;
  if (c.mask) range.smpl = d.mask.data();
  if (c.weights) range.weights = d.weights.data();
  if (c.spread) range.spread = d.spread.data();
  if (range.smpl != nullptr) x.smplFunc = StdSMPLFunc, x.smplData = range.smpl;
  if (entryByEntry && x.smplFunc == nullptr) x.smplFunc = LeaveNothingOut;
  Result r;
  r.beta.assign(size_t(k), 0.0);
  r.inverse.assign(size_t(PackedSize(k)), 0.0);
  r.residuals.assign(size_t(kEntries + 1), 0.0);
  std::vector<double> row(size_t(k + 1));
  r.rank = HouseholderFit(x, k, d.y.data(), range, r.beta.data(), r.inverse.data(), &r.dropped);
  RegressionComputeResiduals(r.residuals.data(), d.y.data(), x, r.beta.data(), k, row.data(),
                             range);
  return r;
}

bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

TEST(HouseholderFitRoads, ColumnByColumnGivesTheBitsOfEntryByEntry) {
  std::vector<RoadCase> cases = {
      {"whole range", 1, kEntries},
      {"one block exactly", 1, 256},
      {"tail of one", 5, 5 + 256 * 2},
      {"one entry", 40, 40, 1},
      {"one entry, two columns", 40, 40, 2},
      {"empty range", 50, 49},
      {"constant alone", 3, 700, 1},
      {"missing regressor", 1, 999},
      {"missing dependent", 2, 1000},
      {"missing both, weights", 3, 1100},
      {"mask", 1, kEntries},
      {"mask and weights", 1, 1200},
      {"lag before the start", 1, kEntries, 4, 3},
      {"lag, range trimmed to the data", 4, kEntries, 4, 3},
      {"weights", 1, 1234, 5},
      {"spread", 7, 1250, 5},
      {"weights and spread", 1, kEntries, 6},
      {"exactly collinear", 1, kEntries, 4},
      {"nearly collinear", 1, kEntries, 4},
      {"many columns", 1, kEntries, 14},
  };
  cases[6].regressors = 1;
  cases[7].missingX = true;
  cases[8].missingY = true;
  cases[9].missingX = cases[9].missingY = cases[9].weights = true;
  cases[10].mask = true;
  cases[11].mask = cases[11].weights = true;
  cases[14].weights = true;
  cases[15].spread = true;
  cases[16].weights = cases[16].spread = true;
  cases[17].collinear = 1;
  cases[18].collinear = 2;
  for (const RoadCase& c : cases) {
    Data d(c);
    const Result byColumns = Fit(d, c, false);
    const Result byEntries = Fit(d, c, true);
    EXPECT_EQ(byColumns.rank, byEntries.rank) << c.name;
    EXPECT_EQ(byColumns.dropped, byEntries.dropped) << c.name;
    EXPECT_TRUE(SameBits(byColumns.beta, byEntries.beta)) << c.name;
    EXPECT_TRUE(SameBits(byColumns.inverse, byEntries.inverse)) << c.name;
    EXPECT_TRUE(SameBits(byColumns.residuals, byEntries.residuals)) << c.name;
  }
}

// Both roads could be wrong alike: the fit itself, on data made from known coefficients.
TEST(HouseholderFitRoads, RecoversTheCoefficientsAndDropsTheCollinearColumn) {
  RoadCase plain{"plain", 1, kEntries, 4};
  Data d(plain);
  for (long t = 0; t <= kEntries; ++t) d.y[size_t(t)] -= 0.1 * std::cos(1.3 * double(t));
  const Result r = Fit(d, plain, false);
  EXPECT_EQ(r.rank, 4);
  EXPECT_EQ(r.dropped, 0);
  for (long j = 0; j < 4; ++j) EXPECT_NEAR(r.beta[size_t(j)], j == 0 ? 1 : double(j), 1e-10) << j;
  for (long t = 1; t <= kEntries; ++t) EXPECT_NEAR(r.residuals[size_t(t)], 0, 1e-9) << t;

  RoadCase collinear{"collinear", 1, kEntries, 4};
  collinear.collinear = 1;
  Data twice(collinear);
  const Result c = Fit(twice, collinear, false);
  EXPECT_EQ(c.rank, 3);
  EXPECT_EQ(c.dropped, 4);
  EXPECT_EQ(c.beta[3], 0);
}

}  // namespace
