// Recursive least squares and the AR(1) grid-and-line search on 10^5 observations of 5
// regressors (a constant and four uniform series): the recursion costs one rank-one update
// a step, the search about 30 fits of the quasi-differenced data; neither allocates. The
// median and lower-quartile fits by the L1 exchange algorithm take the first 10^4
// observations: each pivot updates the whole tableau, so the cost grows with rows times
// iterations; the tableau is taken once a fit, never per step.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "base/memory.h"
#include "bench/support/bench_runner.h"
#include "bench/support/bench_uniform.h"
#include "estimators/least_squares/ar1_errors.h"
#include "estimators/least_squares/recursive_fit.h"
#include "estimators/quantile/quantile_regression.h"

namespace {

using namespace zota;

constexpr long kRows = 100000;
constexpr long kColumns = 5;

struct Design {
  std::vector<std::vector<double>> series;
  std::vector<double*> data;
  std::vector<double> y;
  EXTRACTFUNC x;
  RANGEINFO range;
  Design() : series(kColumns - 1, std::vector<double>(kRows + 1)), y(kRows + 1) {
    BenchUniform uniform;
    data.push_back(nullptr);  // the constant
    for (auto& s : series) {
      for (long t = 1; t <= kRows; ++t) s[size_t(t)] = uniform();
      data.push_back(s.data());
    }
    double u = 0;
    for (long t = 1; t <= kRows; ++t) {
      u = 0.5 * u + uniform() - 0.5;  // AR(1) errors
      double v = 1 + u;
      for (long c = 0; c < kColumns - 1; ++c) v += 0.1 * double(c + 1) * series[size_t(c)][size_t(t)];
      y[size_t(t)] = v;
    }
    x.count = kColumns, x.data = data.data(), x.extractFunc = LinearExtract;
    range.start = 1, range.end = kRows;
  }
};

Design& TheDesign() {
  static Design d;
  return d;
}

void RecursiveLeastSquares(benchmark::State& state) {
  Design& d = TheDesign();
  std::vector<double> b(kColumns), P(kColumns * (kColumns + 1) / 2), xy(kColumns),
      row(kColumns), g(kColumns), f(kRows + 1), residuals(kRows + 1), lik(kRows + 1);
  RECURSIVEFIT fit;
  fit.x = &d.x, fit.k = kColumns, fit.y = d.y.data(), fit.range = &d.range;
  fit.startup = kColumns, fit.b = b.data(), fit.P = P.data(), fit.xy = xy.data();
  fit.row = row.data(), fit.g = g.data(), fit.f = f.data();
  RECURSIVEHISTORY out;
  out.residuals = residuals.data();
  out.logLikelihood = lik.data();
  for (auto _ : state) {
    RecursiveFit(&fit, out);
    benchmark::DoNotOptimize(b.data());
  }
  state.counters["b1"] = benchmark::Counter(b[1]);
}

void Ar1HildrethLu(benchmark::State& state) {
  Design& d = TheDesign();
  const long K = kColumns + 1;
  std::vector<double> u(kRows + 1), e(kRows + 1), xx(K * (K + 1) / 2), b(K), xy(K), row(K),
      prev(K);
  AR1INFO info;
  info.range = &d.range, info.x = &d.x, info.k = kColumns, info.y = d.y.data();
  info.u = u.data(), info.e = e.data(), info.xx = xx.data(), info.b = b.data();
  info.xy = xy.data(), info.row = row.data(), info.prev = prev.data();
  double rho = 0;
  for (auto _ : state) {
    rho = AR1Search(&info);
    benchmark::DoNotOptimize(rho);
  }
  state.counters["rho"] = benchmark::Counter(rho);
}

// The quantile fit; the argument is q in hundredths.
void QuantileRegressionFit(benchmark::State& state) {
  Design& d = TheDesign();
  constexpr long m = 10000;
  const double q = double(state.range(0)) / 100;
  std::vector<double> data((kColumns + 1) * m), b(kColumns), residuals(m);
  for (long j = 0; j < m; ++j) {
    data[size_t(j)] = 1;
    for (long c = 1; c < kColumns; ++c)
      data[size_t(c * m + j)] = d.series[size_t(c - 1)][size_t(j + 1)];
    data[size_t(kColumns * m + j)] = d.y[size_t(j + 1)];
  }
  NONLININFO info;
  info.iterLimit = 10000;
  double objective = 0;
  for (auto _ : state) {
    TempScope scope;
    objective = QuantileFit(data.data(), m, kColumns, q, q == 0.5, &info, b.data(),
                            residuals.data());
    benchmark::DoNotOptimize(objective);
  }
  state.counters["iterations"] = benchmark::Counter(double(info.iterations));
  state.counters["converged"] = benchmark::Counter(info.status);
}

BENCHMARK(RecursiveLeastSquares)->Unit(benchmark::kMillisecond);
BENCHMARK(QuantileRegressionFit)->Arg(50)->Arg(25)->Unit(benchmark::kMillisecond);
BENCHMARK(Ar1HildrethLu)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return zota::RunBenchmarks(argc, argv); }
