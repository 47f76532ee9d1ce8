// Reading a binary workbook of 65,535 rows by 20 columns (the most rows the layout holds)
// into series through the workbook reader, as DATA does, and writing it, in MB/s. The file
// is made by the project's own writer in memory before the runs.
#include <benchmark/benchmark.h>

#include "bench/support/bench_runner.h"

#include <string>
#include <vector>

#include "base/devices_memory.h"
#include "datafiles/registry.h"
#include "datafiles/spreadsheets/biff8_writer.h"

namespace {

// Times reading a binary workbook into plain vectors and writing the same table. MakeWorkbook runs
// FillWriter and keeps the bytes in workbook, which has to be filled before the benchmarks run,
// because both take their byte counts from it. Each read iteration builds its own unit, reader and
// SeriesStore, so no series carry over to the next.
constexpr long kRows = 65535;
constexpr int kColumns = 20;
std::string workbook;

void FillWriter(zota::CopyXLS& writer) {
  writer.Begin(0, 0);
  for (int k = 0; k < kColumns; ++k) writer.InsertString(0, k, ("X" + std::to_string(k + 1)).c_str());
  unsigned state = 12345;
  // Row 0 holds the names, so the numbers fill rows 1 to 65,534 and the header counts towards
  // kRows.
  for (long row = 1; row < kRows; ++row) {
    for (int k = 0; k < kColumns; ++k) {
      // Unsigned wraparound keeps the sequence repeatable. The shift leaves 24 bits, at most
      // 16,777,215, and the division scales that to 0 up to just below 100.
      state = state * 1103515245u + 12345u;
      writer.InsertReal(row, k, (state >> 8) / 167772.16, static_cast<const char*>(nullptr));
    }
  }
}

bool MakeWorkbook() {
  zota::CopyXLS writer;
  FillWriter(writer);
  workbook = writer.Workbook();
  return !workbook.empty();
}

class SeriesStore : public zota::EDataTarget {
 public:
  std::vector<std::vector<double>> series;
  zota::LOGICAL SeriesCheck(zota::VARIABLEINFO*, const char*) override {
    series.emplace_back();
    series.back().resize(kRows + 1);
    return TRUE;
  }
  // Stores into the series added last, so SeriesCheck must have run before it. A negative entry
  // turns into a huge size_t and is dropped by the bounds test.
  void Dispose(long entry, zota::VARIABLEINFO* info) override {
    std::vector<double>& s = series.back();
    if (size_t(entry) < s.size()) s[size_t(entry)] = info->value;
  }
};

void BM_ReadXlsIntoSeries(benchmark::State& state) {
  for (auto _ : state) {
    zota::MEMORYUNIT unit("BENCHXLS");
    unit.Write(workbook.data(), 1, workbook.size());
    unit.Rewind();
    std::unique_ptr<zota::EBaseRead> reader = zota::RequireReader(125);
    reader->SetUnit(&unit);
    SeriesStore target;
    reader->Process(&target);
    benchmark::DoNotOptimize(target.series.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(workbook.size()));
}
BENCHMARK(BM_ReadXlsIntoSeries)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WriteXls(benchmark::State& state) {
  for (auto _ : state) {
    zota::CopyXLS writer;
    FillWriter(writer);
    std::string file = writer.Workbook();
    benchmark::DoNotOptimize(file.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(workbook.size()));
}
BENCHMARK(BM_WriteXls)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return zota::RunBenchmarks(argc, argv, MakeWorkbook, nullptr); }
