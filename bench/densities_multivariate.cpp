// Cost of the density built-ins with array arguments called through the registry as a
// likelihood evaluated entry by entry calls them: the normal and t log densities of a small
// system (scratch on the stack), of a large one (scratch from the temporary pool), and the
// quadratic-form probability, whose Imhof integral dominates.
#include <benchmark/benchmark.h>

#include "functions/function_registry.h"
#include "base/memory.h"
#include "bench/support/bench_runner.h"
#include "language/eval/evaluator.h"
#include "functions/matrix/matrix_ops.h"
#include "language/interpreter/reinitialize.h"
#include "language/types/type_table.h"

namespace {

using namespace zota;

// A well-conditioned covariance: 1 on the diagonal, 0.3 off it.
MATRIX* Covariance(long n) {
  MATRIX* m = MATRIX::Create(kPermanent);
  m->Initialize(kShapeSymmetric, kTypeReal);
  double* d = static_cast<double*>(m->Write(n, n));
  for (long i = 0, k = 0; i < n; i++)
    for (long j = 0; j <= i; j++) d[k++] = i == j ? 1.0 : 0.3;
  return m;
}

MATRIX* Residuals(long n) {
  MATRIX* m = MATRIX::Create(kPermanent);
  m->Initialize(kShapeVector, kTypeReal);
  double* d = static_cast<double*>(m->Write(n, 1));
  for (long i = 0; i < n; i++) d[i] = 0.1 * double(i % 7) - 0.3;
  return m;
}

// One call on (S[, u][, r]) per iteration, inside a temporary level as a per-entry
// evaluation runs; r is 6 degrees of freedom for the t density, else the point 1.5 n.
void Calls(benchmark::State& state, int opcode, bool withVector, bool withReal) {
  const long n = long(state.range(0));
  MATRIX* s = Covariance(n);
  MATRIX* u = Residuals(n);
  const BuiltinHandler handler = BuiltinFor(opcode);
  const int count = 1 + int(withVector) + int(withReal);
  double sum = 0;
  for (auto _ : state) {
    const int level = EMemoryManager::PushTemp(0);
    EvalSetDepth(-1);
    SetMatrixEntry(EvalPush(), s);
    if (withVector) SetMatrixEntry(EvalPush(), u);
    if (withReal) {
      EVALSTACKTYPE* r = EvalPush();
      r->type = kTypeReal;
      r->real = withVector ? 6.0 : 1.5 * double(n);
    }
    EVALSTACKTYPE* args = &fixedStack.entries[0];
    handler(opcode, args, count);
    sum += args->real;
    EMemoryManager::PopToLevel(level);
  }
  benchmark::DoNotOptimize(sum);
  delete s;
  delete u;
}

void BM_LogDensity(benchmark::State& st) { Calls(st, 111, true, false); }
void BM_LogDensityT(benchmark::State& st) { Calls(st, 124, true, true); }
void BM_QFormPdf(benchmark::State& st) { Calls(st, 174, false, true); }

BENCHMARK(BM_LogDensity)->Arg(4)->Arg(60);
BENCHMARK(BM_LogDensityT)->Arg(4)->Arg(60);
BENCHMARK(BM_QFormPdf)->Arg(4);

bool Setup() {
  Reinitialize(TRUE);
  evalState.thisStack = &fixedStack;
  InstallBuiltinFunctions();
  return true;
}

}  // namespace

int main(int argc, char** argv) { return zota::RunBenchmarks(argc, argv, Setup); }
