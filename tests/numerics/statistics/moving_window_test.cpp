// The moving window's running sorted copy against a fresh sort of every window, on data
// with ties and missing values.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "base/types.h"
#include "numerics/statistics/moving_window.h"

namespace zota {
namespace {

// Output i describes buffer[i] to buffer[i + lags + leads], so the buffer must hold lags + leads
// values more than there are outputs: 300 values with 3 lags and 3 leads give 294 windows.
TEST(MovingWindow, MatchesAFreshSortOfEveryWindow) {
  std::vector<double> buffer;
  for (int i = 0; i < 300; ++i) buffer.push_back(i % 11 == 0 ? missing : double((i * 37) % 13));
  // Windows of 5, 7 and 1 values; the last has nothing to share between neighbours.
  for (const auto& [lags, leads] : {std::pair{4L, 0L}, std::pair{3L, 3L}, std::pair{0L, 0L}}) {
    const long count = long(buffer.size()) - lags - leads;
    const size_t m = static_cast<size_t>(count);
    std::vector<double> med(m), lo(m), f(m), mean(m);
    double* fr[] = {f.data()};
    const double fractions[] = {0.3};
    MovingWindowOutputs out;
    out.medians = med.data();
    out.minimums = lo.data();
    out.means = mean.data();
    out.fractiles = fr;
    out.fractions = fractions;
    out.nFractions = 1;
    // The work space has room for one full window.
    std::vector<double> work(size_t(lags + leads + 1));
    MovingWindowStatistics(buffer.data(), count, lags, leads, out, work.data());
    for (long i = 0; i < count; ++i) {
      std::vector<double> w;
      for (long j = i; j <= i + lags + leads; ++j)
        if (!IsMissing(buffer[size_t(j)])) w.push_back(buffer[size_t(j)]);
      std::sort(w.begin(), w.end());
      // Missing values lie 11 apart, so only the window of one value can be empty; its median must
      // then be missing.
      if (w.empty()) {
        EXPECT_TRUE(IsMissing(med[size_t(i)]));
        continue;
      }
      const long h = long(w.size());
      // Order statistics must match exactly; only the mean below is given a tolerance.
      EXPECT_EQ(med[size_t(i)], WindowFractile(w.data(), h, 0.5)) << i;
      EXPECT_EQ(lo[size_t(i)], w[0]) << i;
      EXPECT_EQ(f[size_t(i)], WindowFractile(w.data(), h, 0.3)) << i;
      double sum = 0;
      for (double v : w) sum += v;
      EXPECT_NEAR(mean[size_t(i)], sum / double(h), 1e-9) << i;
    }
  }
  // Fraction 0.5 falls halfway between 1 and 3 and gives 2, while fraction 1 gives the last value.
  // Fractions outside [0, 1] give a missing value.
  const double two[] = {1, 3};
  EXPECT_EQ(WindowFractile(two, 2, 0.5), 2);
  EXPECT_EQ(WindowFractile(two, 2, 1), 3);
  EXPECT_TRUE(IsMissing(WindowFractile(two, 2, -0.1)));
  EXPECT_TRUE(IsMissing(WindowFractile(two, 2, 1.1)));
}

}  // namespace
}  // namespace zota
