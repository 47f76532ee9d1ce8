// Cost of forward-mode derivatives per entry, as SUMMARIZE and DSGE take them: the gradient
// of a nonlinear formula of P REAL parameters (an index b1*x1 + ... + bP*xP inside the log
// normal distribution function and an exponential), against the plain evaluation of the
// same block. Shows the cost of carrying a row of P partials beside every value.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "base/memory.h"
#include "bench/support/bench_runner.h"
#include "language/eval/derivatives.h"
#include "language/eval/evaluator.h"
#include "language/interpreter/reinitialize.h"
#include "language/code/rpn_code.h"

namespace {

using namespace zota;

constexpr int kEntries = 1000;

struct Formula {
  std::vector<int64_t> cells;
  std::vector<double> b, x;
  std::vector<double*> parms;
};

void Push(std::vector<int64_t>& c, const double* address) {
  c.insert(c.end(), {kOpPushGlobal, int64_t(reinterpret_cast<intptr_t>(address)), 2, kFetchReal});
}

// %LOGCDF(1, b1*x1 + ... + bP*xP) + EXP(b1 * x1) over parameters b and data x.
Formula Build(int p) {
  Formula f;
  f.b.assign(size_t(p), 0.1);
  f.x.assign(size_t(p), 0.5);
  std::vector<int64_t>& c = f.cells;
  c.assign(kRpnFirstCell, 0);
  double one = 1.0;
  int64_t bits;
  std::memcpy(&bits, &one, sizeof bits);
  c.insert(c.end(), {kOpPushReal, bits});
  for (int i = 0; i < p; ++i) {
    Push(c, &f.b[size_t(i)]);
    Push(c, &f.x[size_t(i)]);
    c.push_back(494);
    if (i > 0) c.push_back(468);
  }
  c.push_back(118);  // %LOGCDF
  Push(c, &f.b[0]);
  Push(c, &f.x[0]);
  c.insert(c.end(), {494, 44, 468});  // + EXP(b1 * x1)
  c[kRpnEndCell] = int64_t(c.size());
  c.push_back(kOpEnd);
  c[kRpnLength] = int64_t(c.size());
  for (double& v : f.b) f.parms.push_back(&v);
  return f;
}

void Gradient(benchmark::State& state) {
  const int p = int(state.range(0));
  Formula f = Build(p);
  TempScope scope;
  DerivativeRows(p);
  double sum = 0;
  for (auto _ : state) {
    for (int t = 0; t < kEntries; ++t) {
      f.x[0] = 0.001 * t;
      evaluateDerivatives(f.cells.data(), f.parms.data(), p);
      sum += dStack[p - 1];
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(Gradient)->Arg(1)->Arg(10)->Arg(50);

void ValueOnly(benchmark::State& state) {
  const int p = int(state.range(0));
  Formula f = Build(p);
  double sum = 0;
  for (auto _ : state) {
    for (int t = 0; t < kEntries; ++t) {
      f.x[0] = 0.001 * t;
      evaluateRPN(f.cells.data());
      sum += evalState.eStack->real;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(ValueOnly)->Arg(1)->Arg(10)->Arg(50);

}  // namespace

int main(int argc, char** argv) { return zota::RunBenchmarks(argc, argv, zota::InterpreterReady); }
