// The similarity measure as the close-match search uses it: one mistyped name against
// every name of a symbol table, and a pair of long different texts where the cut-off of
// the split search bounds the work.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "base/strings.h"

namespace {

std::string RandomName(std::mt19937& g, size_t n) {
  std::string s(n, 'A');
  for (char& c : s) c = char('A' + g() % 26);
  return s;
}

void CloseMatchSearch(benchmark::State& state) {
  std::mt19937 g(3);
  std::vector<std::string> names;
  for (int i = 0; i < 500; ++i) names.push_back(RandomName(g, 3 + g() % 14));
  const std::string typed = "INFLATON";
  for (auto _ : state) {
    int close = 0;
    for (const std::string& n : names) close += zota::fstrcmp(typed.c_str(), n.c_str()) > 0.8;
    benchmark::DoNotOptimize(close);
  }
  state.SetItemsProcessed(state.iterations() * long(names.size()));
}
BENCHMARK(CloseMatchSearch);

void LongDifferentTexts(benchmark::State& state) {
  std::mt19937 g(4);
  const std::string a = RandomName(g, size_t(state.range(0))), b = RandomName(g, size_t(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(zota::fstrcmp(a.c_str(), b.c_str()));
}
BENCHMARK(LongDifferentTexts)->Arg(1000)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
