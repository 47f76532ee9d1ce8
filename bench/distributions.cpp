// Cost of the distribution kernels the likelihood loops and reports call most: the normal
// distribution function (once per observation in probit-type models), the chi-square, t
// and F inverses, the bivariate normal and the multivariate t log density.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "numerics/distributions/test_statistics.h"
#include "numerics/distributions/multivariate.h"
#include "numerics/distributions/noncentral.h"
#include "numerics/distributions/gamma.h"
#include "numerics/distributions/normal.h"

namespace {

using namespace zota;

// Arguments spread over the range a likelihood visits, so every branch is timed.
template <class F>
void Sweep(benchmark::State& state, double lo, double hi, F&& f) {
  constexpr int kPoints = 256;
  double sum = 0;
  for (auto _ : state) {
    for (int i = 0; i < kPoints; ++i) sum += f(lo + (hi - lo) * (i + 0.5) / kPoints);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}

void BM_cdfn(benchmark::State& s) { Sweep(s, -8, 8, [](double x) { double t; return cdfn(x, &t) + t; }); }
void BM_invnormal(benchmark::State& s) { Sweep(s, 1e-6, 1 - 1e-6, [](double p) { return invnormal(p); }); }
void BM_chisqr(benchmark::State& s) { Sweep(s, 0.1, 60, [](double x) { return chisqr(x, 7); }); }
void BM_betai(benchmark::State& s) { Sweep(s, 0.01, 0.99, [](double x) { return betai(3.5, 12, x); }); }
void BM_invchisqr(benchmark::State& s) { Sweep(s, 1e-4, 0.5, [](double p) { return invchisqr(p, 7); }); }
void BM_invttest(benchmark::State& s) { Sweep(s, 1e-4, 0.5, [](double p) { return invttest(p, 12); }); }
void BM_invftest(benchmark::State& s) { Sweep(s, 1e-4, 0.5, [](double p) { return invftest(p, 4, 40); }); }
void BM_ChiSqrNC(benchmark::State& s) { Sweep(s, 0.5, 60, [](double x) { return ChiSqrNC(x, 5, 8); }); }
void BM_BiNormalCDF(benchmark::State& s) {
  Sweep(s, -0.99, 0.99, [](double r) { return BiNormalCDF(0.3, -0.8, r); });
}
void BM_LogMVTDensity5(benchmark::State& s) {
  const double x[5] = {0.1, -0.4, 0.3, 0.9, -1.2};
  Sweep(s, 0, 1, [&](double u) {
    double sigma[15] = {2, 0.3, 1.5, 0.1, -0.2, 1, u, 0.2, 0.1, 1.2, 0.1, 0, 0.3, -0.1, 1.1};
    return LogMVTDensity(sigma, x, 5, 6);
  });
}

BENCHMARK(BM_cdfn);
BENCHMARK(BM_invnormal);
BENCHMARK(BM_chisqr);
BENCHMARK(BM_betai);
BENCHMARK(BM_invchisqr);
BENCHMARK(BM_invttest);
BENCHMARK(BM_invftest);
BENCHMARK(BM_ChiSqrNC);
BENCHMARK(BM_BiNormalCDF);
BENCHMARK(BM_LogMVTDensity5);

}  // namespace

BENCHMARK_MAIN();
