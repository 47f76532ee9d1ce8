// Series element access in a tight loop: the checked single-entry path (Reference) against
// the entry-addressed data pointer after one extension, the Constant's shortcut, and the
// cost of growing a series one entry at a time (storage is reallocated to exactly the range
// asked for, so that growth is quadratic; callers extend once over the whole range).
#include <benchmark/benchmark.h>

#include "bench/support/bench_runner.h"

#include "base/memory.h"
#include "framework/application.h"
#include "language/workspace/range.h"
#include "language/interpreter/reinitialize.h"
#include "language/workspace/series.h"
#include "language/types/type_table.h"

namespace {

using zota::RANGE;
using zota::SERIES;

SERIES* FilledSeries(long n) {
  SERIES* series = SERIES::Create(zota::kPermanent);
  series->Initialize(zota::kTypeReal);
  series->Register();
  double* data = reinterpret_cast<double*>(SERIES::WriteCheck(series, RANGE(1, n)));
  for (long t = 1; t <= n; ++t) data[t] = double(t);
  return series;
}

void ReferenceLoop(benchmark::State& state) {
  const long n = long(state.range(0));
  SERIES* series = FilledSeries(n);
  for (auto _ : state) {
    double sum = 0.0;
    for (long t = 1; t <= n; ++t) {
      const void* p = series->Reference(t);
      if (p != nullptr) sum += *static_cast<const double*>(p);
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(ReferenceLoop)->Arg(1000)->Arg(100000);

void DataPointerLoop(benchmark::State& state) {
  const long n = long(state.range(0));
  SERIES* series = FilledSeries(n);
  for (auto _ : state) {
    SERIES::ExtendRange(series, RANGE(1, n), "Using");
    const double* data = reinterpret_cast<const double*>(series->Data());
    double sum = 0.0;
    for (long t = 1; t <= n; ++t) sum += data[t];
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(DataPointerLoop)->Arg(1000)->Arg(100000);

void ConstantReference(benchmark::State& state) {
  const long n = long(state.range(0));
  for (auto _ : state) {
    double sum = 0.0;
    for (long t = 1; t <= n; ++t) {
      sum += *static_cast<const double*>(zota::CONSTANTSeries->Reference(t));
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(ConstantReference)->Arg(100000);

// Writing entry t at a time: each step reallocates and copies what was there.
void GrowEntryByEntry(benchmark::State& state) {
  const long n = long(state.range(0));
  for (auto _ : state) {
    SERIES* series = SERIES::Create(zota::kPermanent);
    series->Initialize(zota::kTypeReal);
    for (long t = 10; t < n + 10; ++t) {
      double* data = reinterpret_cast<double*>(SERIES::WriteCheck(series, RANGE(t, t)));
      data[t] = double(t);
    }
    delete series;
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(GrowEntryByEntry)->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace

int main(int argc, char** argv) { return zota::RunBenchmarks(argc, argv, zota::InterpreterReady); }
