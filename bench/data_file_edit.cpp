// The native data file under editing: 1,000 series of 1,000 values stored in memory, saved
// (a whole new file written, flushed and renamed over the old), the file opened again for
// editing, and every series read back through the file's reader as DATA reads them. The
// flush to disk is timed apart, since it measures the disk rather than the program.
// data_file_vs_gretl.sh runs it beside gretl storing and opening the same data as .gdtb.
#include <benchmark/benchmark.h>

#include "bench/support/bench_runner.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/unit.h"
#include "base/unit_manager.h"
#include "datafiles/registry.h"
#include "instructions/data/dedit.h"

namespace {

constexpr int kSeries = 1000;
constexpr int kValues = 1000;
std::string folder;
std::string path;

double Value(int s, int k) { return double(s) * 0.001 + double(k) * 1.5e-3 + 1.0 / double(k + 3); }

void StoreAll() {
  char name[16];
  for (int s = 0; s < kSeries; ++s) {
    std::snprintf(name, sizeof name, "S%d", s);
    zota::DeditSeries* e = zota::CurrentDedit->WriteCheck(name, kValues);
    for (int k = 0; k < kValues; ++k) e->values[size_t(k)] = Value(s, k);
  }
}

void BM_StoreInMemory(benchmark::State& state) {
  for (auto _ : state) {
    zota::DeditFile(path.c_str(), true, false);
    StoreAll();
    benchmark::DoNotOptimize(zota::CurrentDedit->entries.data());
    zota::DeditDestroy();
  }
}
BENCHMARK(BM_StoreInMemory)->Unit(benchmark::kMillisecond)->UseRealTime();

// Store and save: the whole file (about 8.6 MB) written, flushed and renamed.
void BM_StoreAndSave(benchmark::State& state) {
  for (auto _ : state) {
    zota::DeditFile(path.c_str(), true, false);
    StoreAll();
    zota::CurrentDedit->Save();
    zota::DeditDestroy();
  }
}
BENCHMARK(BM_StoreAndSave)->Unit(benchmark::kMillisecond)->UseRealTime();

// The flush alone: a file of the same size written and synced, for subtracting.
void BM_FlushOfTheSameSize(benchmark::State& state) {
  std::vector<char> bytes(size_t(256) * (1 + kSeries * (1 + (kValues + 30) / 31)), 'x');
  const std::string scratch = folder + "/flush.bin";
  for (auto _ : state) {
    state.PauseTiming();
    const int fd = ::open(scratch.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const bool written = fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
    state.ResumeTiming();
    if (!written) {
      state.SkipWithError("cannot write");
      return;
    }
    ::fsync(fd);
    state.PauseTiming();
    ::close(fd);
    state.ResumeTiming();
  }
  std::remove(scratch.c_str());
}
BENCHMARK(BM_FlushOfTheSameSize)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Reopen(benchmark::State& state) {
  for (auto _ : state) {
    zota::DeditFile(path.c_str(), false, false);
    benchmark::DoNotOptimize(zota::CurrentDedit->entries.size());
    zota::DeditDestroy();
  }
}
BENCHMARK(BM_Reopen)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every value, as DATA hands them to the program's series.
class Collect : public zota::EDataTarget {
 public:
  std::vector<double> values;
  zota::LOGICAL SeriesCheck(zota::VARIABLEINFO*, const char*) override { return TRUE; }
  void Dispose(long, zota::VARIABLEINFO* info) override { values.push_back(info->value); }
};

void BM_ReadAllSeries(benchmark::State& state) {
  for (auto _ : state) {
    zota::UNIT unit("BENCHZOT");
    if (!unit.ResourceOpen("zot", path.c_str(), zota::kAccessBinary, 101)) {
      state.SkipWithError("cannot open the data file");
      return;
    }
    std::unique_ptr<zota::EBaseRead> reader = zota::RequireReader(101);
    reader->SetUnit(&unit);
    Collect target;
    target.values.reserve(size_t(kSeries) * kValues);
    reader->Process(&target);
    if (target.values.size() != size_t(kSeries) * kValues) state.SkipWithError("values lost");
    unit.UnitClose();
  }
}
BENCHMARK(BM_ReadAllSeries)->Unit(benchmark::kMillisecond)->UseRealTime();

bool Setup() {
  if (zota::TheUnits().Manager == nullptr) zota::SetupUnits();
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr ? tmp : "/tmp") + "/zota-dedit-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) return false;
  folder = pattern;
  path = folder + "/bench.zot";
  // The file the reopening and reading benchmarks use.
  zota::DeditFile(path.c_str(), true, false);
  StoreAll();
  zota::CurrentDedit->Save();
  zota::DeditDestroy();
  return true;
}

void Teardown() {
  std::remove(path.c_str());
  ::rmdir(folder.c_str());
  zota::ReleaseUnits();
}

}  // namespace

int main(int argc, char** argv) { return zota::RunBenchmarks(argc, argv, Setup, Teardown); }
