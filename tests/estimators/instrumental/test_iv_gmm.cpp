// IV and GMM callbacks and J statistics against AER's ivreg on CigarettesSW 1995 (values
// from tests/estimators/reference_data.R).
#include <gtest/gtest.h>

#include <cstring>

#include "estimators/covariance/moment_covariance.h"
#include "estimators/covariance/robust_covariance.h"
#include "estimators/instrumental/iv_gmm.h"
#include "tests/estimators/estimator_fixtures.h"

using namespace zota;
using namespace zota::testing;

namespace {

// The log-demand model set up for one choice of instruments. x and gmm hold pointers into this
// object's own series and white, so a copy would still point at the original.
struct Cigarettes {
  TempScope scope;
  std::vector<double> packs = Series(kCigLogPacks), price = Series(kCigLogPrice),
                      income = Series(kCigLogIncome), tdiff = Series(kCigTdiff), tax = Series(kCigTaxCpi);
  // Members are initialised in declaration order: x needs price and income filled, k is read from
  // x, and the vectors below are sized by k.
  Columns x;
  // Entry 0 of each series is storage only; the data start at entry 1.
  RANGEINFO range = Range(1, long(packs.size()) - 1);
  MCOVINFO white;  // heteroscedasticity only
  GMMINFO gmm;
  long k;
  std::vector<double> values, packed, out, direction;

  // Instruments by name: 'c' the constant, 'i' income, 'd' tdiff, 't' tax.
  // Regressors: the constant, price and, unless leaveOutIncome, income.
  explicit Cigarettes(const char* instruments, bool leaveOutIncome = false)
      : x(leaveOutIncome ? Columns{nullptr, price.data()} : Columns{nullptr, price.data(), income.data()}),
        k(x.x.count), values(size_t(k)), packed(size_t(k * (k + 1) / 2)), out(size_t(k)), direction(size_t(k)) {
    gmm.SetupBlocks(long(std::strlen(instruments)), k);
    // The order of the letters is the order of the moments. Any letter other than i, d or t gives
    // a null series, which stands for the constant, as in the regressors.
    for (long i = 0; instruments[i]; ++i)
      gmm.instrumentSeries[i] = instruments[i] == 'i'   ? income.data()
                                : instruments[i] == 'd' ? tdiff.data()
                                : instruments[i] == 't' ? tax.data()
                                                        : nullptr;
    // The default weight: the inverse of the instruments' cross products.
    ComputeXX(gmm.wSingle, nullptr, gmm.instruments, gmm.nInstruments, gmm.zValues, range, 0);
    // Inverted in place: wSingle holds the cross products before this call and the weight after
    // it.
    gmm.wRank = symalg(gmm.wSingle, gmm.nInstruments, SYMALG_INVERSE, nullptr, nullptr);
    gmm.mcov = &white;
  }
  // One direction from b = 0 is the estimate; returns the residuals there.
  std::vector<double> Estimate() {
    // At b = 0 the residuals are the dependent variable itself, so packs is passed as the
    // residuals. The return value k says that no regressor was dropped.
    EXPECT_EQ(ComputeIVDirectionVector(packed.data(), out.data(), direction.data(), nullptr, &x.x,
                                       packs.data(), k, values.data(), &range, &gmm),
              k);
    std::vector<double> u(packs.size());
    // direction has only two elements when income is left out, hence the test on k. Entries
    // outside the range stay 0.
    for (int64_t t = range.start; t <= range.end; ++t)
      u[size_t(t)] = packs[size_t(t)] - direction[0] - direction[1] * price[size_t(t)] -
                     (k > 2 ? direction[2] * income[size_t(t)] : 0);
    return u;
  }
};

// Four instruments for three regressors leave one overidentifying restriction, so the objective
// and J are above zero.
TEST(IVGMM, TwoStageLeastSquaresSandwichAndJStatistics) {
  Cigarettes c("cidt");
  std::vector<double> u = c.Estimate();
  ExpectRelative(c.direction, {9.894955541, -1.277424133, 0.2804048251}, 1e-9);
  EXPECT_NEAR(ComputeIVObjective(u.data(), &c.range, &c.gmm), 0.01100455738, 1e-11);
  std::vector<double> gradient(3);
  // The estimate minimises the objective, so its gradient there is zero up to rounding.
  EXPECT_TRUE(ComputeIVGradient(gradient.data(), &c.x.x, u.data(), 3, c.values.data(), &c.range, &c.gmm));
  for (double g : gradient) EXPECT_NEAR(g, 0, 1e-10);

  // Uses the packed matrix that Estimate filled. RobustJStatistic takes no arguments and reads
  // what these calls leave in gmm, so it comes last.
  c.gmm.RobustSetup(c.packed.data());
  std::vector<double> v(6);
  ComputeIVRobustCovariance(v.data(), u.data(), &c.x.x, c.range, &c.gmm, TRUE);
  ExpectRelative(StandardErrors(v.data(), 3), {0.928757811286, 0.241683843647, 0.245827599866}, 1e-9);
  EXPECT_NEAR(c.gmm.RobustJStatistic(), 0.334735881706, 1e-9);

}

// Three instruments for three regressors: the moments can all be solved to zero, whatever the
// weight.
TEST(IVGMM, ExactlyIdentifiedFitsTheMomentsExactly) {
  Cigarettes c("cti");
  std::vector<double> u = c.Estimate();
  EXPECT_NEAR(ComputeIVObjective(u.data(), &c.range, &c.gmm), 0, 1e-20);
  c.gmm.RobustSetup(c.packed.data());
  std::vector<double> v(6);
  ComputeIVRobustCovariance(v.data(), u.data(), &c.x.x, c.range, &c.gmm, TRUE);
  EXPECT_NEAR(c.gmm.RobustJStatistic(), 0, 1e-12);
}

// Two instruments cannot identify three regressors, so Estimate is not called and only the moments
// are checked. With residuals of 1 the constant's moment is the number of entries, 48; a centre of
// 0.5 takes off 24.
TEST(IVGMM, CentredMomentsSubtractNTimesTheCentre) {
  Cigarettes c("ci");
  std::vector<double> ones(c.packs.size(), 1.0);
  ComputeIVObjective(ones.data(), &c.range, &c.gmm);
  // Copied now, since the second call overwrites zu.
  const double raw0 = c.gmm.zu[0], raw1 = c.gmm.zu[1];
  double centre[2] = {0.5, 0.25};
  c.gmm.zuCentre = centre;
  ComputeIVObjective(ones.data(), &c.range, &c.gmm);
  EXPECT_DOUBLE_EQ(raw0, 48);
  EXPECT_DOUBLE_EQ(c.gmm.zu[0], raw0 - 48 * 0.5);
  EXPECT_DOUBLE_EQ(c.gmm.zu[1], raw1 - 48 * 0.25);
}

}  // namespace
