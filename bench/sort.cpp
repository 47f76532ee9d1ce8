// The general heap sort against std::sort on doubles, and on 24-byte records where the
// generic byte-wise swap is the cost. Heap sort trades speed for no extra storage and a
// guaranteed n log n.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "base/sort.h"

namespace {

// The seed is fixed, so equal n gives the same values in the same order, and both double
// benchmarks sort identical input.
std::vector<double> Data(long n) {
  std::mt19937_64 g(42);
  std::uniform_real_distribution<double> u(-1e6, 1e6);
  std::vector<double> x(static_cast<size_t>(n));
  for (double& v : x) v = u(g);
  return x;
}

void HeapSortDoubles(benchmark::State& state) {
  const std::vector<double> data = Data(state.range(0));
  std::vector<double> x;
  for (auto _ : state) {
    // Sorting is in place, so each iteration needs a fresh unsorted copy; without it every pass
    // after the first would time sorted input. The copy is timed too, but x keeps its capacity, so
    // only the first assignment allocates.
    x = data;
    zota::SortArray(x.data(), long(x.size()), sizeof(double), zota::DoubleCompare, nullptr);
    benchmark::DoNotOptimize(x.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(HeapSortDoubles)->Arg(1000)->Arg(100000);

void StdSortDoubles(benchmark::State& state) {
  const std::vector<double> data = Data(state.range(0));
  std::vector<double> x;
  for (auto _ : state) {
    x = data;
    std::sort(x.begin(), x.end());
    benchmark::DoNotOptimize(x.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(StdSortDoubles)->Arg(1000)->Arg(100000);

// Three 8-byte fields where long is 64 bits, so a swap moves 24 bytes though only key is compared.
struct Record {
  double key;
  long entry;
  long series;
};

// Compares rather than subtracts: a difference cast to int would make keys 0.2 and 0.7 a tie.
int ByKey(void* a, void* b, void*) {
  const double x = static_cast<Record*>(a)->key, y = static_cast<Record*>(b)->key;
  return x < y ? -1 : (x > y ? 1 : 0);
}

void HeapSortRecords(benchmark::State& state) {
  const std::vector<double> keys = Data(state.range(0));
  std::vector<Record> data, x;
  for (size_t i = 0; i < keys.size(); ++i) data.push_back({keys[i], long(i), 0});
  for (auto _ : state) {
    x = data;
    zota::SortArray(x.data(), long(x.size()), sizeof(Record), ByKey, nullptr);
    benchmark::DoNotOptimize(x.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(HeapSortRecords)->Arg(100000);

}  // namespace

BENCHMARK_MAIN();
