// Cost of a scalar built-in called through the registry as the evaluator calls it once per
// entry in SET and formula loops: the handler's screening and dispatch on top of the
// kernel, for a cheap function (LOG), a normal-family one (%LOGCDF, %MILLS) and rounding.
#include <benchmark/benchmark.h>

#include <cstring>

#include "functions/function_registry.h"
#include "language/eval/evaluator.h"
#include "language/tables/function_table.h"
#include "language/types/type_table.h"

namespace {

using namespace zota;

int OpcodeOf(const char* name) {
  int op = -1;
  for (const FUNCINFO& row : FuncInfo)
    if (std::strcmp(row.name, name) == 0) op = row.opcode;  // the scalar form is the later row
  return op;
}

// One call per point over [lo, hi] in argument `vary` (0 or 1); the other argument, when
// there is one, is `fixed`.
void Calls(benchmark::State& state, const char* name, double lo, double hi, int count,
           int vary, double fixed) {
  InstallBuiltinFunctions();
  const int op = OpcodeOf(name);
  const BuiltinHandler handler = BuiltinFor(op);
  constexpr int kPoints = 256;
  EVALSTACKTYPE args[2];
  double sum = 0;
  for (auto _ : state) {
    for (int i = 0; i < kPoints; ++i) {
      const double x = lo + (hi - lo) * (i + 0.5) / kPoints;
      args[0].type = args[1].type = kTypeReal;
      args[vary].real = x;
      args[1 - vary].real = fixed;
      handler(op, args, count);
      sum += args[0].real;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}

void BM_Log(benchmark::State& s) { Calls(s, "LOG", 0.01, 100, 1, 0, 0); }
void BM_LogCdf(benchmark::State& s) { Calls(s, "%LOGCDF", -8, 8, 2, 1, 1.0); }
void BM_Mills(benchmark::State& s) { Calls(s, "%MILLS", -12, 4, 1, 0, 0); }
void BM_TDensity(benchmark::State& s) { Calls(s, "%TDENSITY", -5, 5, 2, 0, 7.0); }

BENCHMARK(BM_Log);
BENCHMARK(BM_LogCdf);
BENCHMARK(BM_Mills);
BENCHMARK(BM_TDensity);

}  // namespace

BENCHMARK_MAIN();
