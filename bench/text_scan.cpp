// Scanning a large comma-separated text file field by field through a unit, in MB/s, with
// and without classifying each field; the same scan of the text held in memory (the
// scanner alone); and a plain getc loop over the file as the yardstick. The file (about 100 MB) is written to the user's temporary folder first and
// removed at the end.
#include <benchmark/benchmark.h>

#include "bench/support/bench_runner.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "base/datatoken.h"
#include "base/devices.h"
#include "base/unit.h"
#include "base/unitsource.h"
#include "framework/application.h"

namespace {

std::string dataPath;
long dataBytes = 0;

constexpr long kTargetBytes = 100L << 20;

// Rows such as a data file holds: a date, numbers in several forms, a missing value, a
// quoted label.
bool WriteDataFile() {
  const char* folder = std::getenv("XDG_RUNTIME_DIR");
  if (folder == nullptr || access(folder, W_OK) != 0) folder = std::getenv("TMPDIR");
  if (folder == nullptr) folder = "/tmp";
  std::string pattern = std::string(folder) + "/zota-textscan-XXXXXX";
  const int fd = mkstemp(pattern.data());
  if (fd < 0) return false;
  FILE* f = fdopen(fd, "w");
  if (f == nullptr) return false;
  dataPath = pattern;
  for (long row = 0; dataBytes < kTargetBytes; ++row) {
    const int n = std::fprintf(f, "%ld:%02ld,%.6f,%ld,-1.5D3,NA,\"label %ld\",%.3e\n", 1950 + row / 12 % 70,
                               row % 12 + 1, row * 0.001, row, row % 97, row * 1.5);
    if (n < 0) break;
    dataBytes += n;
  }
  return std::fclose(f) == 0;
}

class FileScan : public zota::TextDataUnitSource {
 public:
  using TextDataUnitSource::TextDataUnitSource;
};

// The same text from memory: the scanner's own cost, without the unit layer's.
class MemoryScan : public zota::TextDataSource, public virtual zota::ETempObject {
 public:
  MemoryScan(const char* text, size_t length) : next_(text), end_(text + length) {}
  int16_t FromSource() override {
    if (next_ == end_) return zota::kCharEnd;
    return zota::SignExtendedByte(static_cast<unsigned char>(*next_++));
  }

 private:
  const char* next_;
  const char* end_;
};

template <typename Source>
long ScanAll(Source& source, bool classify) {
  long tokens = 0;
  zota::SDATAINFO info;
  do {
    while (source.NextTokenOnLine(FALSE)) {
      ++tokens;
      if (classify) benchmark::DoNotOptimize(zota::TokenTypeStd(info));
    }
  } while (source.MoveToNextLine());
  return tokens;
}

zota::UNIT* OpenDataUnit() {
  auto* unit = new zota::UNIT("BENCHDATA");
  if (!unit->ResourceOpen("BENCHDATA", dataPath.c_str(), 0, 122)) return nullptr;
  return unit;
}

void CloseDataUnit(zota::UNIT* unit) {
  unit->UnitDelete();
  delete unit;
}

void BM_ScanTokens(benchmark::State& state) {
  const bool classify = state.range(0) != 0;
  long tokens = 0;
  for (auto _ : state) {
    zota::UNIT* unit = OpenDataUnit();
    if (unit == nullptr) {
      state.SkipWithError("cannot open the data file");
      return;
    }
    {
      FileScan source(unit);
      tokens += ScanAll(source, classify);
    }
    CloseDataUnit(unit);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * dataBytes);
  state.counters["tokens"] = double(tokens) / double(state.iterations());
}
BENCHMARK(BM_ScanTokens)->Arg(0)->Arg(1)->ArgName("classify")->Unit(benchmark::kMillisecond);

void BM_ScanTokensInMemory(benchmark::State& state) {
  const bool classify = state.range(0) != 0;
  std::string text;
  {
    FILE* f = std::fopen(dataPath.c_str(), "rb");
    text.resize(size_t(dataBytes));
    text.resize(std::fread(text.data(), 1, text.size(), f));
    std::fclose(f);
  }
  long tokens = 0;
  for (auto _ : state) {
    MemoryScan source(text.data(), text.size());
    tokens += ScanAll(source, classify);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
  state.counters["tokens"] = double(tokens) / double(state.iterations());
}
BENCHMARK(BM_ScanTokensInMemory)->Arg(0)->Arg(1)->ArgName("classify")->Unit(benchmark::kMillisecond);

void BM_RawGetc(benchmark::State& state) {
  for (auto _ : state) {
    FILE* f = std::fopen(dataPath.c_str(), "r");
    long lines = 0;
    for (int c = getc_unlocked(f); c != EOF; c = getc_unlocked(f)) lines += c == '\n';
    std::fclose(f);
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * dataBytes);
}
BENCHMARK(BM_RawGetc)->Unit(benchmark::kMillisecond);

}  // namespace

static void RemoveDataFile() { std::remove(dataPath.c_str()); }

int main(int argc, char** argv) {
  return zota::RunBenchmarks(argc, argv, WriteDataFile, RemoveDataFile);
}
