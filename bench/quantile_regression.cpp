// Median and quantile regression on 10^4 observations of 5 regressors (a constant and four
// uniform series, uniform noise): the whole exchange-algorithm fit, start to convergence.
#include <benchmark/benchmark.h>

#include <vector>

#include "base/memory.h"
#include "bench/support/bench_runner.h"
#include "bench/support/bench_uniform.h"
#include "estimators/quantile/l1_regression.h"

namespace {

using namespace zota;

constexpr long kRows = 10000;
constexpr long kColumns = 5;

// The rows BSL1 reads: the regressors, then the dependent variable, each kRows long.
const std::vector<double>& TheData() {
  static const std::vector<double> data = [] {
    std::vector<double> d(size_t((kColumns + 1) * kRows));
    BenchUniform uniform;
    for (long t = 0; t < kRows; ++t) d[size_t(t)] = 1;
    for (long c = 1; c < kColumns; ++c)
      for (long t = 0; t < kRows; ++t) d[size_t(c * kRows + t)] = uniform();
    for (long t = 0; t < kRows; ++t) {
      double y = 1 + uniform() - 0.5;
      for (long c = 1; c < kColumns; ++c) y += 0.5 * double(c) * d[size_t(c * kRows + t)];
      d[size_t(kColumns * kRows + t)] = y;
    }
    return d;
  }();
  return data;
}

void Fit(benchmark::State& state, double tau) {
  const std::vector<double>& data = TheData();
  for (auto _ : state) {
    TempScope scope;  // the tableau and the work arrays
    NONLININFO info;
    info.iterLimit = 100000;
    double* tableau = nullptr;
    benchmark::DoNotOptimize(BSL1(data.data(), kRows, kColumns, &tableau, tau, &info));
    if (info.status != 1) state.SkipWithError("the fit did not converge");
  }
}

void MedianFit(benchmark::State& state) { Fit(state, 0.5); }
void QuartileFit(benchmark::State& state) { Fit(state, 0.25); }

BENCHMARK(MedianFit)->Unit(benchmark::kMillisecond);
BENCHMARK(QuartileFit)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return zota::RunBenchmarks(argc, argv); }
