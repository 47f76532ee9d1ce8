// What the evaluator asks of arrays all day: dimensioning temporary REAL matrices (the
// missing-value fill), re-dimensioning a permanent one in place, and the checked access
// to an owned matrix and to a view whose owner key is tested on every call.
#include <benchmark/benchmark.h>

#include "bench/support/bench_runner.h"

#include <vector>

#include "base/memory.h"
#include "framework/application.h"
#include "language/workspace/matrix.h"
#include "language/types/type_table.h"

namespace {

using zota::MATRIX;

void TempMatrixWrite(benchmark::State& state) {
  const long n = long(state.range(0));
  for (auto _ : state) {
    const int saved = zota::EMemoryManager::PushTemp(0);
    MATRIX* m = MATRIX::TempOf(zota::kTypeRectangularReal);
    benchmark::DoNotOptimize(m->Write(n, n));
    zota::EMemoryManager::PopToLevel(saved);
  }
  state.SetItemsProcessed(state.iterations() * n * n);
}
BENCHMARK(TempMatrixWrite)->Arg(4)->Arg(100)->Arg(1000);

// Same count, other shape: the storage and values are kept.
void PermanentRedimension(benchmark::State& state) {
  MATRIX* m = MATRIX::Create(zota::kPermanent);
  m->Initialize(zota::kShapeRectangular, zota::kTypeReal);
  m->Write(100, 200);
  long rows = 100;
  for (auto _ : state) {
    rows = rows == 100 ? 200 : 100;
    benchmark::DoNotOptimize(m->Write(rows, 20000 / rows));
  }
  delete m;
}
BENCHMARK(PermanentRedimension);

void RequiresOwned(benchmark::State& state) {
  MATRIX* m = MATRIX::Create(zota::kPermanent);
  m->Initialize(zota::kShapeRectangular, zota::kTypeReal);
  m->Write(10, 10);
  for (auto _ : state) benchmark::DoNotOptimize(m->Requires(10, 10));
  delete m;
}
BENCHMARK(RequiresOwned);

void RequiresKeyedView(benchmark::State& state) {
  std::vector<double> block(100, 0.0);
  zota::VIEWKEY key = zota::ViewKeyIssue();
  MATRIX* m = MATRIX::Create(zota::kPermanent);
  m->Initialize(zota::kShapeRectangular, zota::kTypeReal);
  m->SetView(10, 10, block.data(), key);
  for (auto _ : state) benchmark::DoNotOptimize(m->Requires(10, 10));
  zota::ViewKeyRetire(key);
  delete m;
}
BENCHMARK(RequiresKeyedView);

}  // namespace

static bool TypesReady() {
  zota::TypeTableInitialize();
  return true;
}

int main(int argc, char** argv) { return zota::RunBenchmarks(argc, argv, TypesReady); }
