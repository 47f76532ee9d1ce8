// Cost of the numeric matrix functions called as the evaluator calls them: sorting and
// fractiles of a long vector, a linear solve and the symmetric eigen decomposition of
// moderate orders, and the Kronecker product.
#include <benchmark/benchmark.h>

#include "functions/function_registry.h"
#include "base/memory.h"
#include "bench/support/bench_runner.h"
#include "language/eval/evaluator.h"
#include "language/workspace/matrix.h"
#include "functions/matrix/matrix_ops.h"
#include "language/interpreter/reinitialize.h"
#include "language/types/type_table.h"
#include "numerics/random/stream.h"

namespace {

using namespace zota;

MATRIX* Random(ETYPECODE shape, long rows, long cols) {
  MATRIX* m = MATRIX::Create(kTemporary);
  m->Initialize(shape, kTypeReal);
  auto* d = static_cast<double*>(m->Write(rows, cols));
  for (int64_t k = 0; k < m->count; ++k) d[k] = RandomUniform();
  if (shape == kShapeSymmetric)  // diagonally dominant: well conditioned
    for (long i = 0; i < rows; ++i) d[i * (i + 1) / 2 + i] += double(rows);
  if (shape == kShapeRectangular && rows == cols)
    for (long i = 0; i < rows; ++i) d[i + i * rows] += double(rows);
  return m;
}

// Calls the function of the opcode on the operands, each run in its own temporary level.
void Run(benchmark::State& state, int opcode, std::initializer_list<MATRIX*> operands) {
  EVALSTACKTYPE args[4];
  const BuiltinHandler handler = BuiltinFor(opcode);
  for (auto _ : state) {
    TempScope scope;
    int n = 0;
    for (MATRIX* m : operands) SetMatrixEntry(&args[n++], m);
    evalState.code = nullptr;
    handler(opcode, args, n);
    benchmark::DoNotOptimize(args[0].address);
  }
}

void Sort(benchmark::State& state) {
  MATRIX* v = Random(kShapeVector, long(state.range(0)), 1);
  Run(state, 299, {v});
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(Sort)->Arg(1000)->Arg(100000);

void Fractiles(benchmark::State& state) {
  MATRIX* v = Random(kShapeVector, long(state.range(0)), 1);
  MATRIX* f = Random(kShapeVector, 5, 1);
  Run(state, 297, {v, f});
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(Fractiles)->Arg(100000);

void Solve(benchmark::State& state) {
  const long n = long(state.range(0));
  Run(state, 209, {Random(kShapeRectangular, n, n), Random(kShapeVector, n, 1)});
}
BENCHMARK(Solve)->Arg(50)->Arg(200);

void EigenDecomposition(benchmark::State& state) {
  const long n = long(state.range(0));
  Run(state, 207, {Random(kShapeSymmetric, n, n)});
}
BENCHMARK(EigenDecomposition)->Arg(50)->Arg(200);

void Kronecker(benchmark::State& state) {
  const long n = long(state.range(0));
  Run(state, 214, {Random(kShapeRectangular, n, n), Random(kShapeRectangular, n, n)});
}
BENCHMARK(Kronecker)->Arg(30);

}  // namespace

static bool Ready() {
  zota::Reinitialize(TRUE);
  zota::InstallBuiltinFunctions();
  zota::RandomSeed(1);
  return true;
}

int main(int argc, char** argv) { return zota::RunBenchmarks(argc, argv, Ready); }
