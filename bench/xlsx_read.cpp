// Reading a workbook of 10^5 rows by 20 numeric columns into series through the XLSX
// reader, as DATA does. The workbook is written first with the spreadsheet library (to the
// path ZOTA_XLSX_FILE names, kept for the side-by-side script xlsx_vs_peers.sh, else to
// the temporary folder and removed at the end).
#include <benchmark/benchmark.h>

#include "bench/support/bench_runner.h"

#include <unistd.h>
#include <xlsxwriter.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/unit.h"
#include "datafiles/registry.h"

namespace {

// Times reading a large XLSX file from disk into plain vectors. WriteWorkbook settles dataPath and
// makes the file if needed, the benchmark reopens that path in each iteration, and main deletes
// the file afterwards when ownFile is set. The path and the flag are the state these steps share,
// so WriteWorkbook has to come first and the removal last.
std::string dataPath;
bool ownFile = false;

constexpr long kRows = 100000;
constexpr int kColumns = 20;

bool WriteWorkbook() {
  if (const char* given = std::getenv("ZOTA_XLSX_FILE")) {
    dataPath = given;
    // A file that already opens is used as it stands, so a change to kRows or kColumns does not
    // reach it until it is deleted. ownFile stays false on this path, which keeps main from
    // removing it.
    if (FILE* f = std::fopen(given, "rb")) {
      std::fclose(f);
      return true;
    }
  } else {
    const char* folder = std::getenv("TMPDIR");
    dataPath = std::string(folder != nullptr ? folder : "/tmp") + "/zota-xlsxread-" + std::to_string(getpid()) + ".xlsx";
    ownFile = true;
  }
  lxw_workbook_options options = {};
  // In this mode the library holds just the current row and flushes it when a later one starts, so
  // cells must be written row by row in rising order, as the loops below do.
  options.constant_memory = LXW_TRUE;
  lxw_workbook* book = workbook_new_opt(dataPath.c_str(), &options);
  lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
  for (int k = 0; k < kColumns; ++k) {
    const std::string name = "X" + std::to_string(k + 1);
    worksheet_write_string(sheet, 0, lxw_col_t(k), name.c_str(), nullptr);
  }
  unsigned state = 12345;
  for (long row = 1; row <= kRows; ++row) {
    for (int k = 0; k < kColumns; ++k) {
      state = state * 1103515245u + 12345u;
      worksheet_write_number(sheet, lxw_row_t(row), lxw_col_t(k), (state >> 8) / 167772.16, nullptr);
    }
  }
  // Closing is what assembles the file on disk and also frees the book, so neither book nor sheet
  // may be used after it.
  return workbook_close(book) == LXW_NO_ERROR;
}

class SeriesStore : public zota::EDataTarget {
 public:
  std::vector<std::vector<double>> series;
  zota::LOGICAL SeriesCheck(zota::VARIABLEINFO*, const char*) override {
    series.emplace_back();
    // The entry number is used directly as the index, so the extra element makes room for entry
    // kRows.
    series.back().resize(kRows + 1);
    return TRUE;
  }
  void Dispose(long entry, zota::VARIABLEINFO* info) override {
    std::vector<double>& s = series.back();
    if (size_t(entry) < s.size()) s[size_t(entry)] = info->value;
  }
};

void BM_ReadXlsxIntoSeries(benchmark::State& state) {
  for (auto _ : state) {
    zota::UNIT unit("BENCHXLSX");
    if (!unit.ResourceOpen("xlsx", dataPath.c_str(), zota::kAccessBinary, 126)) {
      state.SkipWithError("cannot open the workbook");
      return;
    }
    std::unique_ptr<zota::EBaseRead> reader = zota::RequireReader(126);
    reader->SetUnit(&unit);
    reader->organisation = 0;
    SeriesStore target;
    reader->Process(&target);
    // Checks the number of series alone; the values themselves are not compared.
    if (target.series.size() != kColumns) state.SkipWithError("the workbook read wrong");
    benchmark::DoNotOptimize(target.series.data());
    unit.UnitClose();
  }
  // One iteration counts 100,000 x 20 = 2,000,000 cells, the header row left out.
  state.SetItemsProcessed(int64_t(state.iterations()) * kRows * kColumns);
}
BENCHMARK(BM_ReadXlsxIntoSeries)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  const int status = zota::RunBenchmarks(argc, argv, [] { return WriteWorkbook(); }, nullptr);
  if (ownFile) std::remove(dataPath.c_str());
  return status;
}
