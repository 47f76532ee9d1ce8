// Random-effects fits and cross-individual SUR on a million entries: 10^4 individuals by
// 100 periods and three regressors with a constant. One iteration is a whole estimation:
// the moment estimator (one filter pass for the within fit, one for the GLS fit), maximum
// likelihood (one filter pass per simplex point), and SUR over 10 blocks of 10^5 entries.
#include <benchmark/benchmark.h>

#include "bench/support/bench_runner.h"

#include <random>
#include <vector>

#include "base/memory.h"
#include "estimators/panel/cross_individual_sur.h"
#include "estimators/panel/random_effects.h"

namespace {

constexpr long kIndividuals = 10000;
constexpr long kPeriods = 100;
constexpr long kEntries = kIndividuals * kPeriods;

struct Data {
  std::vector<double> x1, x2, x3, y;
  std::vector<double*> cols;
  Data() : x1(kEntries + 1), x2(kEntries + 1), x3(kEntries + 1), y(kEntries + 1) {
    std::mt19937_64 gen(11);
    std::normal_distribution<double> n(0, 1);
    std::vector<double> effect(kIndividuals);
    for (double& a : effect) a = 2 * n(gen);
    for (long e = 1; e <= kEntries; ++e) {
      const size_t t = size_t(e);
      x1[t] = n(gen), x2[t] = n(gen) + 0.5 * x1[t], x3[t] = n(gen);
      y[t] = 1 + x1[t] - 0.5 * x2[t] + 0.25 * x3[t] + effect[size_t((e - 1) / kPeriods)] + n(gen);
    }
    cols = {nullptr, x1.data(), x2.data(), x3.data(), y.data()};
  }
};

Data& TheData() {
  static Data d;
  return d;
}

void RandomEffects(benchmark::State& state) {
  Data& d = TheData();
  for (auto _ : state) {
    zota::TempScope scope;
    zota::PANELINFO panel;
    zota::PanelBlockStructInit(&panel, kPeriods, kIndividuals, TRUE);
    zota::PANELRE re;
    re.panel = &panel;
    re.range.start = 1, re.range.end = kEntries;
    re.data = d.cols.data();
    re.k = 4;
    re.vcomp = int32_t(state.range(0));
    zota::PanelRandomEffects(&re);
    benchmark::DoNotOptimize(re.gls.coeffs);
  }
  state.SetItemsProcessed(state.iterations() * kEntries);
}

void CrossSUR(benchmark::State& state) {
  Data& d = TheData();
  for (auto _ : state) {
    zota::TempScope scope;
    zota::RANGEINFO range;
    range.start = 1, range.end = kEntries;
    zota::CROSSSUR sur;
    sur.data = d.cols.data();
    sur.k = 4;
    sur.blockLength = kEntries / 10;
    sur.range = &range;
    zota::CrossSUR(&sur);
    benchmark::DoNotOptimize(sur.coeffs);
  }
  state.SetItemsProcessed(state.iterations() * kEntries);
}

}  // namespace

BENCHMARK(RandomEffects)->Arg(zota::kVCompSA)->Arg(zota::kVCompML)->Unit(benchmark::kMillisecond);
BENCHMARK(CrossSUR)->Unit(benchmark::kMillisecond);
int main(int argc, char** argv) { return zota::RunBenchmarks(argc, argv); }
