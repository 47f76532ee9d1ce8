// Multi-target sweeps and grid smoothers on 10^5 observations: SWEEP of 3 targets on 5
// regressors (a constant and four uniform series) as one group and as 100 groups, and
// NPREG's three methods at 100 grid points. The work space is taken once per call from a
// temporary level that each iteration releases; nothing is allocated per observation.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "base/memory.h"
#include "bench/support/bench_runner.h"
#include "bench/support/bench_uniform.h"
#include "estimators/least_squares/kernel_regression.h"
#include "estimators/least_squares/multi_target_sweep.h"

namespace {

using namespace zota;

// Both benchmarks draw on one data set that is built on first use and kept, so building it stays
// outside the timed loops. The sweep passes a pointer list, targets before regressors, along with
// result arrays it owns. The smoother takes the first series as y and the second as x, and goes
// from statistics to grid to fit. Observations are numbered from 1, so each series has an unused
// entry 0.
constexpr long kRows = 100000;
constexpr long kTargets = 3;
constexpr long kRegressors = 5;

// data holds raw pointers into series, so series must not be resized once built, and a copied
// Design would still point into the original.
struct Design {
  std::vector<std::vector<double>> series;
  std::vector<double*> data;
  std::vector<double> group;
  RANGEINFO range;
  // The constant needs no storage: 3 + 5 - 1 = 7 series serve 8 entries of data.
  Design() : series(kTargets + kRegressors - 1, std::vector<double>(kRows + 1)), group(kRows + 1) {
    BenchUniform uniform;
    for (auto& s : series)
      for (long t = 1; t <= kRows; ++t) s[size_t(t)] = uniform();
    // The order must match ny and nx in the sweep: targets take entries 0 to 2, the null entry 3
    // and the other regressors 4 to 7.
    for (long i = 0; i < kTargets; ++i) data.push_back(series[size_t(i)].data());
    data.push_back(nullptr);  // the constant
    for (long i = kTargets; i < kTargets + kRegressors - 1; ++i) data.push_back(series[size_t(i)].data());
    // Labels run from 0 to 99 in blocks of 1000: t = 1000 gives 999 / 1000 = 0, t = 1001 gives 1.
    for (long t = 1; t <= kRows; ++t) group[size_t(t)] = double((t - 1) / (kRows / 100));
    range.start = 1, range.end = kRows;
  }
};

Design& TheDesign() {
  static Design d;
  return d;
}

void Sweep(benchmark::State& state) {
  Design& d = TheDesign();
  const long groups = state.range(0);
  std::vector<double> value(static_cast<size_t>(groups)), b(kTargets * kRegressors);
  std::vector<long> first(static_cast<size_t>(groups)), last(static_cast<size_t>(groups));
  // Bounds are inclusive and count from 1: of 100 groups, g = 1 covers 1001 to 2000, the rows the
  // design labels 1.
  for (long g = 0; g < groups; ++g) {
    value[size_t(g)] = double(g);
    first[size_t(g)] = 1 + g * (kRows / groups);
    last[size_t(g)] = (g + 1) * (kRows / groups);
  }
  // Symmetric results are packed as one triangle: 3 targets take 6 entries, and the 15
  // coefficients take 120 for their covariance.
  std::vector<double> sigma(kTargets * (kTargets + 1) / 2);
  const long count = kTargets * kRegressors;
  std::vector<double> cov(size_t(count * (count + 1) / 2));
  for (auto _ : state) {
    const int level = EMemoryManager::PushTemp(0);
    MULTISWEEP s;
    s.x.count = kTargets + kRegressors;
    s.x.data = d.data.data();
    s.x.extractFunc = LinearExtract;
    s.ny = kTargets, s.nx = kRegressors, s.range = &d.range;
    if (groups > 1) {
      s.groupOf = d.group.data(), s.groupValue = value.data();
      s.groupFirst = first.data(), s.groupLast = last.data(), s.nGroups = groups;
    }
    s.coefficients = b.data(), s.sigma = sigma.data(), s.covariance = cov.data();
    MultiTargetSweep(&s);
    benchmark::DoNotOptimize(b.data());
    EMemoryManager::PopToLevel(level);
  }
}

void Smoother(benchmark::State& state) {
  Design& d = TheDesign();
  std::vector<double> grid(100), fitted(100);
  for (auto _ : state) {
    const int level = EMemoryManager::PushTemp(0);
    SMOOTHERSTATS stats;
    // The statistics come first because the grid's ends and the bandwidth are both derived from
    // them.
    SmootherStatistics(d.series[1].data(), d.range, &stats);
    SmootherGrid(stats.min, stats.max, 100, grid.data());
    SMOOTHERFIT fit;
    fit.y = d.series[0].data(), fit.x = d.series[1].data(), fit.range = &d.range;
    fit.stats = &stats, fit.grid = grid.data(), fit.nGrid = 100;
    // Bandwidth and fraction are both set for every method, so only the method differs between
    // runs.
    fit.method = int(state.range(0)), fit.bandwidth = SmootherBandwidth(stats), fit.fraction = 0.1;
    fit.fitted = fitted.data();
    SmootherFit(&fit);
    benchmark::DoNotOptimize(fitted.data());
    EMemoryManager::PopToLevel(level);
  }
}

}  // namespace

// The argument is the group count. It has to divide 100000 evenly, and above 1 only 100 agrees
// with the design's labels.
BENCHMARK(Sweep)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(Smoother)
    ->Arg(kSmootherKernel)
    ->Arg(kSmootherLowess)
    ->Arg(kSmootherNearest)
    ->Unit(benchmark::kMillisecond);
int main(int argc, char** argv) { return zota::RunBenchmarks(argc, argv); }
