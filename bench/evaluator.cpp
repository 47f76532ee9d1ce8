// The evaluator's per-entry speed: a 20-term REAL formula (each term a constant times a
// lagged series entry) run once per entry over 10^6 entries, as SET and the estimators run
// formulas. Counters give the cells dispatched per second.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/support/bench_runner.h"
#include "language/eval/evaluator.h"
#include "language/workspace/range.h"
#include "language/interpreter/reinitialize.h"
#include "language/code/rpn_code.h"
#include "language/workspace/series.h"
#include "language/types/type_table.h"

namespace {

using zota::RANGE;
using zota::SERIES;

constexpr long kEntries = 1000000;
constexpr int kTerms = 20;
constexpr int kLagMax = kTerms - 1;

SERIES* FilledSeries(long n) {
  SERIES* series = SERIES::Create(zota::kPermanent);
  series->Initialize(zota::kTypeReal);
  series->Register();
  double* data = reinterpret_cast<double*>(SERIES::WriteCheck(series, RANGE(1, n)));
  for (long t = 1; t <= n; ++t) data[t] = 1.0 + 1e-6 * double(t);
  return series;
}

void PushReal(std::vector<int64_t>& cells, double x) {
  int64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  cells.push_back(zota::kOpPushReal);
  cells.push_back(bits);
}

// sum over k of c_k * X{k}: per term [3][c] [6][X][24] [4][k] [545] [616] [609] [494], and
// [468] between terms. Returns the block and the number of opcodes one run dispatches.
std::vector<int64_t> Formula(SERIES* x, int64_t mode, long* opcodes) {
  std::vector<int64_t> cells(zota::kRpnFirstCell, 0);
  long ops = 0;
  for (int k = 0; k < kTerms; ++k) {
    PushReal(cells, 0.5 + 0.01 * k);
    cells.insert(cells.end(), {zota::kOpPushGlobal, int64_t(reinterpret_cast<intptr_t>(x)),
                               zota::kTypeSeriesReal, zota::kOpPushInteger, k, 545,
                               zota::kFetchSeries, zota::kFetchReal, 494});
    ops += 7;
    if (k > 0) {
      cells.push_back(468);
      ops += 1;
    }
  }
  cells[zota::kRpnEndCell] = int64_t(cells.size());
  cells.push_back(zota::kOpEnd);
  cells[zota::kRpnLength] = int64_t(cells.size());
  cells[zota::kRpnMode] = mode;
  *opcodes = ops + 1;
  return cells;
}

void FormulaPerEntry(benchmark::State& state) {
  static SERIES* x = FilledSeries(kEntries + kLagMax);
  long opcodes = 0;
  std::vector<int64_t> block = Formula(x, state.range(0), &opcodes);
  std::vector<double> out(kEntries + kLagMax + 1);
  for (auto _ : state) {
    for (long t = kLagMax + 1; t <= kEntries + kLagMax; ++t) {
      zota::evaltime = t;
      zota::evaluateRPN(block.data());
      out[size_t(t)] = zota::evalState.eStack->real;
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kEntries);
  state.counters["ops/s"] = benchmark::Counter(double(state.iterations()) * kEntries * double(opcodes),
                                               benchmark::Counter::kIsRate);
}
// Mode 0 plain, mode 2 with a temporary level per run (what prepared formulas use).
BENCHMARK(FormulaPerEntry)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return zota::RunBenchmarks(argc, argv, zota::InterpreterReady); }
