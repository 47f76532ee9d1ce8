// Median and quantile regression on 10^4 and 10^5 observations of 5 regressors (a constant
// and four uniform series, uniform noise): the whole exchange-algorithm fit, start to
// convergence. bench/rreg_vs_quantreg.sh sets it beside quantreg's rq(method = "br").
#include <benchmark/benchmark.h>

#include <map>
#include <vector>

#include "base/memory.h"
#include "bench/support/bench_runner.h"
#include "bench/support/bench_uniform.h"
#include "estimators/quantile/l1_regression.h"

namespace {

using namespace zota;

constexpr long kColumns = 5;

// The rows BSL1 reads: the regressors, then the dependent variable, each `rows` long.
const std::vector<double>& TheData(long rows) {
  static std::map<long, std::vector<double>> made;
  std::vector<double>& d = made[rows];
  if (!d.empty()) return d;
  d.resize(size_t((kColumns + 1) * rows));
  BenchUniform uniform;
  for (long t = 0; t < rows; ++t) d[size_t(t)] = 1;
  for (long c = 1; c < kColumns; ++c)
    for (long t = 0; t < rows; ++t) d[size_t(c * rows + t)] = uniform();
  for (long t = 0; t < rows; ++t) {
    double y = 1 + uniform() - 0.5;
    for (long c = 1; c < kColumns; ++c) y += 0.5 * double(c) * d[size_t(c * rows + t)];
    d[size_t(kColumns * rows + t)] = y;
  }
  return d;
}

void Fit(benchmark::State& state, double tau) {
  const long rows = long(state.range(0));
  const std::vector<double>& data = TheData(rows);
  for (auto _ : state) {
    TempScope scope;  // the tableau and the work arrays
    NONLININFO info;
    info.iterLimit = 100000;
    double* tableau = nullptr;
    benchmark::DoNotOptimize(BSL1(data.data(), rows, kColumns, &tableau, tau, &info));
    if (info.status != 1) state.SkipWithError("the fit did not converge");
  }
}

void MedianFit(benchmark::State& state) { Fit(state, 0.5); }
void QuartileFit(benchmark::State& state) { Fit(state, 0.25); }

BENCHMARK(MedianFit)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(QuartileFit)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return zota::RunBenchmarks(argc, argv); }
