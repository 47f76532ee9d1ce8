// The temporary pool against malloc for what the interpreter does all day: many small
// allocations (16 to 64 bytes) that all die together at the end of an instruction.
#include <benchmark/benchmark.h>

#include "bench/support/bench_runner.h"

#include <cstdlib>
#include <vector>

#include "base/memory.h"
#include "framework/application.h"

namespace {

constexpr int kAllocations = 100000;

uint64_t SizeOf(int i) { return 16 + uint64_t(i % 7) * 8; }  // 16..64 bytes

void TempPoolLevel(benchmark::State& state) {
  for (auto _ : state) {
    int saved = zota::EMemoryManager::PushTemp(0);
    for (int i = 0; i < kAllocations; ++i) {
      void* p = zota::EMemoryManager::AllocTemp(1, SizeOf(i));
      benchmark::DoNotOptimize(p);
    }
    zota::EMemoryManager::PopToLevel(saved);
  }
  state.SetItemsProcessed(state.iterations() * kAllocations);
}
BENCHMARK(TempPoolLevel);

// What the control loop does between instructions: release the whole pool.
void TempPoolFreeTemp(benchmark::State& state) {
  for (auto _ : state) {
    for (int i = 0; i < kAllocations; ++i) {
      void* p = zota::OurTemp(SizeOf(i));
      benchmark::DoNotOptimize(p);
    }
    zota::EMemoryManager::FreeTemp();
  }
  state.SetItemsProcessed(state.iterations() * kAllocations);
}
BENCHMARK(TempPoolFreeTemp);

void MallocThenFree(benchmark::State& state) {
  std::vector<void*> blocks(kAllocations);
  for (auto _ : state) {
    for (int i = 0; i < kAllocations; ++i) {
      blocks[i] = std::malloc(SizeOf(i));
      benchmark::DoNotOptimize(blocks[i]);
    }
    for (void* p : blocks) std::free(p);
  }
  state.SetItemsProcessed(state.iterations() * kAllocations);
}
BENCHMARK(MallocThenFree);

// Permanent blocks for comparison: one system allocation each plus the shared list's lock.
void PermanentThenFree(benchmark::State& state) {
  std::vector<void*> blocks(kAllocations);
  for (auto _ : state) {
    for (int i = 0; i < kAllocations; ++i) blocks[i] = zota::EMemoryManager::AllocPerm(1, SizeOf(i));
    for (void* p : blocks) zota::EMemoryManager::FreePerm(p);
  }
  state.SetItemsProcessed(state.iterations() * kAllocations);
}
BENCHMARK(PermanentThenFree);

}  // namespace

int main(int argc, char** argv) { return zota::RunBenchmarks(argc, argv); }
