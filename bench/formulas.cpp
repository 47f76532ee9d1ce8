// Formulas evaluated entry by entry: a linear formula of 10 terms (coefficients as
// constants, each term a series at a lag) over 10^6 entries, as the instructions that
// generate series run it. And the largest root of a model of 20 equations in 4 lags of
// all 20 series (an 80 x 80 companion matrix).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "bench/support/bench_runner.h"

#include "base/memory.h"
#include "language/workspace/equation.h"
#include "language/workspace/frml.h"
#include "language/workspace/model.h"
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

void ModelLargestRoot(benchmark::State& state) {
  constexpr int kEquations = 20, kLags = 4;
  std::vector<SERIES*> series;
  for (int k = 0; k < kEquations; ++k) series.push_back(FilledSeries(10, 1.0));
  zota::MODEL* model = zota::MODEL::Create(zota::kPermanent);
  for (int l = 0; l < kEquations; ++l) {
    zota::EQUATION* e = zota::EQUATION::Create(zota::kPermanent);
    e->Write(kEquations * kLags);
    e->dependent = series[size_t(l)];
    for (int j = 0; j < kEquations * kLags; ++j) {
      e->regressors[j] = VARLAG{series[size_t(j % kEquations)], 1 + j / kEquations};
      // Small, varied coefficients keep the system stable and its roots distinct.
      e->Coefficients()[j] = 0.02 * std::sin(1.0 + 0.37 * l + 0.11 * j);
    }
    model->AddEquation(-1, e, nullptr);
  }
  for (auto _ : state) {
    const int saved = zota::EMemoryManager::PushTemp(0);
    benchmark::DoNotOptimize(model->LargestRoot());
    zota::EMemoryManager::PopToLevel(saved);
  }
}
BENCHMARK(ModelLargestRoot)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return zota::RunBenchmarks(argc, argv, zota::InterpreterReady); }
