// Panel and residual-list kernels on a million entries: the group means and the within
// transformation of 10^4 individuals by 100 periods (what PANEL(ENT=1,IND=-1) runs), the
// random-effects quasi-demeaning, and the covariance of five series (what VCV(CEN) runs).
// Each iteration is one whole pass; no kernel allocates per entry.
#include <benchmark/benchmark.h>

#include "bench/support/bench_runner.h"

#include <random>
#include <vector>

#include "estimators/panel/panel_groupings.h"
#include "estimators/panel/panel_statistics.h"
#include "estimators/panel/panel_transforms.h"
#include "estimators/systems/series_cross_moments.h"

namespace {

// Three kernels run over one panel of a million draws, built on first use and kept. The two panel
// benchmarks compute the group means inside the timed loop and then transform y, the means passing
// between the calls through the arrays that info points to. The covariance benchmark works on five
// columns derived from y and shares only the range. Results go to separate arrays, so every pass
// reads the same input.
constexpr long kIndividuals = 10000;
constexpr long kPeriods = 100;
constexpr long kEntries = kIndividuals * kPeriods;

// info points into the vectors beside it, so they must keep their size and the object must not be
// copied.
struct Panel {
  std::vector<double> y, out, means, counts, fingerprints;
  zota::PANELINFO info;
  zota::RANGEINFO range;
  // counts and fingerprints take their length from means, which works because members are
  // initialised in declaration order and means comes first. The length is 10000 + 100 + 1 = 10101.
  Panel() : y(kEntries + 1), out(kEntries + 1), means(kIndividuals + kPeriods + 1),
            counts(means.size()), fingerprints(means.size()) {
    std::mt19937_64 gen(7);
    std::normal_distribution<double> n(0, 1);
    // Each individual's 100 periods lie together, and the added shift is the individual's index
    // modulo 17: e = 1801 gives 1800 / 100 = 18, then 18 % 17 = 1.
    for (long e = 1; e <= kEntries; ++e) y[size_t(e)] = n(gen) + double((e - 1) / kPeriods % 17);
    // The array pointers are set after this call, so the initialisation cannot overwrite them.
    zota::PanelBlockStructInit(&info, kPeriods, kIndividuals, TRUE);
    info.means = means.data();
    info.counts = counts.data();
    info.fingerprints = fingerprints.data();
    range.start = 1;
    range.end = kEntries;
  }
};

Panel& ThePanel() {
  static Panel p;
  return p;
}

void PanelWithin(benchmark::State& state) {
  Panel& p = ThePanel();
  // The weights 1 and -1 take the individual's mean from the entry; the zeros leave the other
  // components out.
  double w[zota::kPanelComponents] = {1, -1, 0, 0, 0, 0, 0, 0};
  for (auto _ : state) {
    zota::PanelComputeMeans(p.y.data(), &p.info, p.range, FALSE);
    zota::PanelLinearCombination(p.y.data(), w, &p.info, p.range, p.out.data(), 0);
    benchmark::DoNotOptimize(p.out.data());
  }
  state.SetItemsProcessed(state.iterations() * kEntries);
}

void PanelQuasiDemeaning(benchmark::State& state) {
  Panel& p = ThePanel();
  // The means step is the same as in the within benchmark, so the two timings differ by their
  // second kernel.
  for (auto _ : state) {
    zota::PanelComputeMeans(p.y.data(), &p.info, p.range, FALSE);
    zota::PanelQuasiDemean(p.y.data(), zota::kEffectsIndividual, 1.0, 0.5, zota::missing, &p.info,
                           p.range, p.out.data(), 0);
    benchmark::DoNotOptimize(p.out.data());
  }
  state.SetItemsProcessed(state.iterations() * kEntries);
}

void SeriesCovariance(benchmark::State& state) {
  Panel& p = ThePanel();
  std::vector<std::vector<double>> columns(5, p.y);
  // The shift grows with the column, so the columns differ: column 0 stays equal to y, while
  // column 4 gains 4 * 0.1 * 6 = 2.4 at e = 6.
  for (size_t c = 0; c < columns.size(); ++c)
    for (long e = 1; e <= kEntries; ++e) columns[c][size_t(e)] += double(c) * 0.1 * double(e % 7);
  double* data[5];
  for (int c = 0; c < 5; ++c) data[c] = columns[size_t(c)].data();
  // Five series need 5 * 6 / 2 = 15 entries for one packed triangle.
  double packed[15], means[5];
  for (auto _ : state) {
    zota::VCVCompute(packed, data, 5, p.range, means);
    benchmark::DoNotOptimize(packed);
  }
  // An item is one observation across all five series, not one value.
  state.SetItemsProcessed(state.iterations() * kEntries);
}

BENCHMARK(PanelWithin)->Unit(benchmark::kMillisecond);
BENCHMARK(PanelQuasiDemeaning)->Unit(benchmark::kMillisecond);
BENCHMARK(SeriesCovariance)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return zota::RunBenchmarks(argc, argv); }
