// The expression compiler's speed: a 20-term formula of lagged series (as FRML and SET
// compile them), a line of scalar arithmetic with function calls, and sums of up to a
// megabyte on one line, compiled again and again from text. Counters give the characters
// compiled per second.
#include <benchmark/benchmark.h>

#include <string>

#include "base/memory.h"
#include "base/textsource.h"
#include "bench/support/bench_runner.h"
#include "language/parser/expression_parser.h"
#include "language/interpreter/reinitialize.h"
#include "language/workspace/symbol_table.h"
#include "language/types/type_table.h"

namespace {

std::string FormulaText() {
  std::string text;
  for (int k = 0; k < 20; ++k) {
    if (k > 0) text += " + ";
    text += std::to_string(0.5 + 0.01 * k) + "*gdp{" + std::to_string(k) + "}";
  }
  return text;
}

void Compile(benchmark::State& state, const std::string& text, zota::ETYPECODE type,
             short mode) {
  for (auto _ : state) {
    zota::StringSource* source = new zota::StringSource(text.c_str());
    benchmark::DoNotOptimize(zota::parser->DoExpression(type, mode, source));
    zota::EMemoryManager::FreeTemp();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void SeriesFormula(benchmark::State& state) {
  const zota::ETYPECODE seriesReal = 46;  // style 4 of REAL
  Compile(state, FormulaText(), seriesReal, zota::kParseFormula);
}
BENCHMARK(SeriesFormula)->Unit(benchmark::kMicrosecond);

void ScalarLine(benchmark::State& state) {
  Compile(state, "%ROUND(sqrt(x*x + 2.5**2) / (1 + exp(-x)), 3) - %IF(x > 1, x, -x)",
          zota::kTypeReal, zota::kParseLine);
}
BENCHMARK(ScalarLine)->Unit(benchmark::kMicrosecond);

// One line of "1+1+...+1" of state.range(0) terms (2^19 terms make a 1 MB line): the time
// per term must not grow with the length of the line.
void LongSumLine(benchmark::State& state) {
  std::string text = "1";
  text.reserve(size_t(state.range(0)) * 2);
  for (int64_t k = 1; k < state.range(0); ++k) text += "+1";
  Compile(state, text, zota::kTypeInteger, zota::kParseLine);
  state.counters["terms"] = double(state.range(0));
}
BENCHMARK(LongSumLine)->Arg(1 << 12)->Arg(1 << 16)->Arg(1 << 19)->Unit(benchmark::kMillisecond);

}  // namespace

static bool Ready() {
  zota::Reinitialize(TRUE);
  zota::HashTableAddGlobal("GDP", zota::kTypeSeriesReal);
  zota::HashTableAddGlobal("X", zota::kTypeReal);
  return true;
}

int main(int argc, char** argv) { return zota::RunBenchmarks(argc, argv, Ready); }
