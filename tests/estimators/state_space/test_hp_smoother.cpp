// The Hodrick-Prescott trend is the first smoothed state of the diffuse local linear trend
// model whose measurement-to-shock variance ratio is lambda: the banded solve and the
// state-space smoother agree, gaps and masked entries included.
#include <cmath>
#include <vector>

#include "estimators/state_space/state_space_support.h"
#include "numerics/timeseries/hp_filter.h"

namespace zota {

namespace {

TEST_F(StateSpaceTest, HodrickPrescottIsTheSmoothedTrend) {
  std::vector<double> y = NileSeries();
  y[20] = y[21] = y[77] = missing;
  std::vector<int16_t> mask(101, 1);
  mask[60] = 0;
  for (double lambda : {1.0, 1600.0, 129600.0}) {
    RANGEINFO range = Range(1, 100);
    range.smpl = mask.data();
    double a[4] = {2, 1, -1, 0}, c[2] = {1, 0}, sw[3] = {1, 0, 0}, sv = lambda;
    std::vector<double> states(2 * 100), trend(101);
    DPARRAYBLOCK sb{1, 2, states.data()};
    DYNAMICInfo d;
    d.Setup(2, 0, 1, 1);
    d.A = SingleArray(a);
    d.C = SingleArray(c);
    d.SW = SingleArray(sw);
    d.SV = SingleArray(&sv);
    d.Y = {DPVectorOfScalars, y.data()};
    d.states = {DPVectorOfArrays, &sb};
    d.varianceMode = 2;
    d.presampleMode = 4;
    d.firstEntry = 1;
    d.KalmanSmoother(&range);
    FilterSeriesHP(y.data(), trend.data(), range, lambda);
    for (int t = 1; t <= 100; ++t)
      EXPECT_NEAR(trend[size_t(t)], states[size_t(2 * (t - 1))], 1e-7 * std::fabs(trend[size_t(t)])) << lambda << " " << t;
  }
}

}  // namespace

}  // namespace zota
