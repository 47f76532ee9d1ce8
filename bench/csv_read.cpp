// Reading a CSV of 10^6 rows by 10 columns (about 99 MB) into series through the CSV
// reader, as DATA does, in MB/s, on the threads ZOTA_THREADS allows (else the machine's
// cores). The file is written to the user's temporary folder first
// and removed at the end, unless ZOTA_CSV_FILE names one to read (the side-by-side script
// csv_vs_peers.sh hands the same file to R's fread and gretl).
#include <benchmark/benchmark.h>

#include "bench/support/bench_runner.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/memory.h"
#include "base/unit.h"
#include "datafiles/registry.h"
#include "datafiles/text/delimited_reader.h"

namespace {

std::string dataPath;
bool ownFile = false;
long dataBytes = 0;

constexpr long kRows = 1000000;
constexpr int kColumns = 10;

bool WriteDataFile() {
  if (const char* given = std::getenv("ZOTA_CSV_FILE")) {
    dataPath = given;
    FILE* f = std::fopen(given, "rb");
    if (f == nullptr) return false;
    std::fseek(f, 0, SEEK_END);
    dataBytes = std::ftell(f);
    std::fclose(f);
    return true;
  }
  const char* folder = std::getenv("TMPDIR");
  if (folder == nullptr) folder = "/tmp";
  std::string pattern = std::string(folder) + "/zota-csvread-XXXXXX";
  const int fd = mkstemp(pattern.data());
  if (fd < 0) return false;
  FILE* f = fdopen(fd, "w");
  if (f == nullptr) return false;
  dataPath = pattern;
  ownFile = true;
  dataBytes += std::fprintf(f, "X1,X2,X3,X4,X5,X6,X7,X8,X9,X10\n");
  unsigned state = 12345;
  for (long row = 0; row < kRows; ++row) {
    for (int k = 0; k < kColumns; ++k) {
      state = state * 1103515245u + 12345u;
      dataBytes += std::fprintf(f, k + 1 < kColumns ? "%.6f," : "%.6f\n", (state >> 8) / 167772.16);
    }
  }
  return std::fclose(f) == 0;
}

// Takes each series' values over where the reader left them, as DATA's target does, and
// gives them back when done.
class SeriesStore : public zota::EDataTarget {
 public:
  std::vector<void*> blocks;
  ~SeriesStore() override {
    for (void* block : blocks) zota::EMemoryManager::FreeLoose(block);
  }
  zota::LOGICAL SeriesCheck(zota::VARIABLEINFO*, const char*) override { return TRUE; }
  int64_t SeriesTakeValues(zota::VARIABLEINFO*, void* block, double*, int64_t count) override {
    blocks.push_back(block);
    return count;
  }
};

void BM_ReadCsvIntoSeries(benchmark::State& state) {
  for (auto _ : state) {
    zota::UNIT unit("BENCHCSV");
    if (!unit.ResourceOpen("csv", dataPath.c_str(), 0, 122)) {
      state.SkipWithError("cannot open the data file");
      return;
    }
    std::unique_ptr<zota::EBaseRead> reader = zota::RequireReader(122);
    reader->SetUnit(&unit);
    SeriesStore target;
    reader->Process(&target);
    benchmark::DoNotOptimize(target.blocks.data());
    unit.UnitClose();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * dataBytes);
}
BENCHMARK(BM_ReadCsvIntoSeries)->Unit(benchmark::kMillisecond)->UseRealTime();

// The scan alone: the same bytes already in memory cut into a table's columns, so the
// reading of the file, the series and memory the system gives for the first time are left out.
void BM_ScanCsvInMemory(benchmark::State& state) {
  std::string bytes;
  if (FILE* f = std::fopen(dataPath.c_str(), "rb")) {
    bytes.resize(size_t(dataBytes));
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
    std::fclose(f);
  }
  const char* threads = std::getenv("ZOTA_THREADS");
  zota::DataPRN reader(zota::DataPRN::kComma);
  reader.threads = threads != nullptr ? std::atoi(threads) : 0;
  for (auto _ : state) {
    reader.ImportBytes(bytes.data(), bytes.size());
    benchmark::DoNotOptimize(reader.table.rows);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_ScanCsvInMemory)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  const int status = zota::RunBenchmarks(argc, argv, [] { return WriteDataFile(); }, nullptr);
  if (ownFile) std::remove(dataPath.c_str());
  return status;
}
