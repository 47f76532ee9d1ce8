// Formulas evaluated entry by entry: a linear formula of 10 terms (coefficients as
// constants, each term a series at a lag) over 10^6 entries, as the instructions that
// generate series run it.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/support/bench_runner.h"

#include "base/memory.h"
#include "language/workspace/frml.h"
#include "language/workspace/range.h"
#include "language/workspace/series.h"
#include "language/workspace/series_generate.h"
#include "language/types/type_table.h"

namespace {

using zota::FRML;
using zota::RANGE;
using zota::SERIES;
using zota::VARLAG;

SERIES* FilledSeries(long n, double scale) {
  SERIES* series = SERIES::Create(zota::kPermanent);
  series->Initialize(zota::kTypeReal);
  series->Register();
  double* data = reinterpret_cast<double*>(SERIES::WriteCheck(series, RANGE(1, n)));
  for (long t = 1; t <= n; ++t) data[t] = scale * double(t % 97);
  return series;
}

void LinearFormula(benchmark::State& state) {
  const long n = long(state.range(0));
  std::vector<VARLAG> terms;
  std::vector<double> coefficients;
  for (int k = 0; k < 10; ++k) {
    terms.push_back({FilledSeries(n, 1.0 + k), k % 3});
    coefficients.push_back(0.1 * (k + 1));
  }
  FRML* f = FRML::Create(zota::kPermanent);
  f->FromLinear(10, terms.data(), coefficients.data(), nullptr, nullptr);
  zota::RANGEINFO range{3, n};
  for (auto _ : state) {
    const int saved = zota::EMemoryManager::PushTemp(0);
    double* values = zota::SeriesGenerateFromFRML(&range, f->Code(), zota::kSmplNoScreen);
    benchmark::DoNotOptimize(values);
    zota::EMemoryManager::PopToLevel(saved);
  }
  state.SetItemsProcessed(state.iterations() * (n - 2));
}
BENCHMARK(LinearFormula)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return zota::RunBenchmarks(argc, argv, zota::InterpreterReady); }
