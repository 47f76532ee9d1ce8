// Formatted output and unit input, the two ends of every program run: formatting report
// lines (into memory and out to a file unit), and reading a text file character by
// character through a unit as the interpreter and the text-data readers do.
#include <benchmark/benchmark.h>

#include "bench/support/bench_runner.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "base/fmt.h"
#include "base/unit.h"
#include "framework/application.h"

namespace {

std::string ScratchFile(const char* tag) {
  const char* base = getenv("TMPDIR");
  std::string pattern = std::string(base != nullptr ? base : "/tmp") + "/zota-bench-" + tag + "-XXXXXX";
  int fd = mkstemp(pattern.data());
  if (fd >= 0) close(fd);
  return pattern;
}

// One regression-table line: name, tab stop, two reals with the fixed/exponent choice.
void FormatLineIntoMemory(benchmark::State& state) {
  char line[256];
  double x = 1.2345;
  for (auto _ : state) {
    zota::fmtStringN(line, sizeof line, "%-16s%20t%14.6lg %14.6lg %8ld\n", "CONSTANT", x, -x * 1e7, 42L);
    benchmark::DoNotOptimize(line);
    x += 1.0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FormatLineIntoMemory);

void FormatLinesToFileUnit(benchmark::State& state) {
  std::string path = ScratchFile("out");
  zota::UNIT unit("BENCH");
  unit.ResourceOpen("bench", path.c_str(), zota::kAccessWrite | zota::kAccessCreate, 0);
  double x = 0.5;
  for (auto _ : state) {
    zota::fmtOutputUnit(&unit, "%8ld %14.6lf %14.6lf\n", long(x), x, x * x);
    x += 1.0;
  }
  unit.UnitClose();
  remove(path.c_str());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FormatLinesToFileUnit);

// Characters per second through the unit layer over a 16 MB text file.
void ReadFileThroughUnit(benchmark::State& state) {
  std::string path = ScratchFile("in");
  constexpr int kLines = 400000;
  if (FILE* f = fopen(path.c_str(), "w")) {
    for (int i = 0; i < kLines; ++i) fprintf(f, "%d,%.6f,%.6f,label%d\r\n", i, i * 0.5, i * 0.25, i);
    fclose(f);
  }
  int64_t bytes = 0;
  for (auto _ : state) {
    zota::UNIT unit("BENCHIN");
    unit.ResourceOpen("bench", path.c_str(), 0, 0);
    zota::LOGICAL atStart = FALSE;
    for (int16_t c; (c = zota::UnitReadCharacter(&unit, atStart)) != zota::kCharEnd;) ++bytes;
  }
  remove(path.c_str());
  state.SetBytesProcessed(bytes);
}
BENCHMARK(ReadFileThroughUnit)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return zota::RunBenchmarks(argc, argv); }
