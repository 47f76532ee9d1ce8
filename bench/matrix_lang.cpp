// The matrix layer through its handlers, as the evaluator calls them: the product and the
// inverse of 100, 500 and 2000 square matrices held by permanent variables, results in
// temporaries (ZOTA_THREADS=n fixes the thread count, as in a program).
#include <benchmark/benchmark.h>

#include "base/memory.h"
#include "framework/application.h"
#include "language/eval/evaluator.h"
#include "functions/matrix/matrix_ops.h"
#include "language/types/type_table.h"
#include "numerics/random/stream.h"

namespace {

using zota::EVALSTACKTYPE;
using zota::MATRIX;

MATRIX* RandomSquare(long n, double diagonal) {
  MATRIX* m = MATRIX::Create(zota::kPermanent);
  m->Initialize(zota::kShapeRectangular, zota::kTypeReal);
  double* d = static_cast<double*>(m->Write(n, n));
  zota::randomNormals(d, n * n);
  for (long i = 0; i < n; i++) d[i + i * n] += diagonal;  // well away from singular
  return m;
}

// Pushes the operands, runs the handler on them and drops the result's temporary level.
void RunHandler(zota::BuiltinHandler handler, int opcode, MATRIX* a, MATRIX* b) {
  const int saved = zota::EMemoryManager::PushTemp(0);
  zota::EvalSetDepth(-1);
  zota::SetMatrixEntry(zota::EvalPush(), a);
  if (b != nullptr) zota::SetMatrixEntry(zota::EvalPush(), b);
  EVALSTACKTYPE* args = zota::wStack() - (b != nullptr ? 1 : 0);
  zota::EvalSetDepth(0);
  handler(opcode, args, b != nullptr ? 2 : 1);
  benchmark::DoNotOptimize(args->address);
  zota::EMemoryManager::PopToLevel(saved);
}

void Product(benchmark::State& state) {
  const long n = long(state.range(0));
  zota::RandomSeed(1);
  MATRIX* a = RandomSquare(n, 0);
  MATRIX* b = RandomSquare(n, 0);
  for (auto _ : state) RunHandler(zota::EvalMatrixProduct, 500, a, b);
  state.SetItemsProcessed(state.iterations() * 2 * n * n * n);  // flops
  delete a;
  delete b;
}
BENCHMARK(Product)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

void Inverse(benchmark::State& state) {
  const long n = long(state.range(0));
  zota::RandomSeed(2);
  MATRIX* a = RandomSquare(n, 3.0 * n);
  for (auto _ : state) RunHandler(zota::EvalMatrixInvert, 191, a, nullptr);
  delete a;
}
BENCHMARK(Inverse)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

// A matrix times its own transpose: only the symmetric triangle is formed.
void SelfProduct(benchmark::State& state) {
  const long n = long(state.range(0));
  zota::RandomSeed(3);
  MATRIX* a = RandomSquare(n, 0);
  for (auto _ : state) RunHandler(zota::EvalMatrixCrossProduct, 220, a, nullptr);
  delete a;
}
BENCHMARK(SelfProduct)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  zota::EApplication application;
  zota::TypeTableInitialize();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
