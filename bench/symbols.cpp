// The global symbol table with a million names: creating REAL variables through
// HashTableAddGlobal and looking them up again, beside the same work on a table of the
// size programs usually reach.
#include <benchmark/benchmark.h>

#include "bench/support/bench_runner.h"

#include <cstdio>
#include <string>
#include <vector>

#include "framework/application.h"
#include "language/interpreter/reinitialize.h"
#include "language/workspace/symbol_table.h"
#include "language/types/type_table.h"

namespace {

// Names are distinct, SER0 up to SER(count-1), and callers build them before timing starts. The
// longest possible, three letters, 20 characters of a 64-bit long and the terminator, takes 24
// bytes and fits text.
std::vector<std::string> Names(long count) {
  std::vector<std::string> names(count);
  char text[32];
  for (long i = 0; i < count; ++i) {
    std::snprintf(text, sizeof text, "SER%ld", i);
    names[i] = text;
  }
  return names;
}

void CreateSymbols(benchmark::State& state) {
  const std::vector<std::string> names = Names(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    // Resets the symbol table outside the timed span, so each iteration adds its names as new;
    // otherwise the second pass would meet names already there.
    zota::Reinitialize(TRUE);
    state.ResumeTiming();
    for (const std::string& name : names) {
      benchmark::DoNotOptimize(zota::HashTableAddGlobal(name.c_str(), zota::kTypeReal));
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(CreateSymbols)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void LookUpSymbols(benchmark::State& state) {
  const std::vector<std::string> names = Names(state.range(0));
  // Clears symbols an earlier benchmark in this process may have left; the table is then filled
  // once, untimed, so each timed lookup is for a name already added.
  zota::Reinitialize(TRUE);
  for (const std::string& name : names) zota::HashTableAddGlobal(name.c_str(), zota::kTypeReal);
  zota::HASHENTRY entry;
  for (auto _ : state) {
    for (const std::string& name : names) {
      benchmark::DoNotOptimize(zota::HashTableOut(name.c_str(), &entry, 1));
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(LookUpSymbols)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

// No set-up is passed, since each benchmark resets the interpreter itself.
int main(int argc, char** argv) { return zota::RunBenchmarks(argc, argv); }
