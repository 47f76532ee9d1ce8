// Report tables at the size of a long listing: building a 10^4-row, 6-column report, its
// text form, and a round trip through its JSON form.
#include <benchmark/benchmark.h>
#include <json/json.h>

#include <string>

#include "base/memory.h"
#include "bench/support/bench_runner.h"
#include "reports/report_text.h"
#include "reports/spread_report.h"

namespace {

using zota::SPRDCELL;
using zota::SPREADREPORT;

// The same table is filled cell by cell, turned into text, and sent through JSON and back, one
// benchmark for each. Filling is timed only in the first; the other two fill their report once
// before the loop. Reports are created at the current temporary level, so the place where a scope
// is opened decides how long a report lives.
constexpr long kRows = 10000;

// A label column and five numeric columns, a picture on two of them.
void Build(SPREADREPORT& report) {
  char label[32];
  for (long r = 0; r < kRows; ++r) {
    std::snprintf(label, sizeof label, "row%ld", r);
    report.ReplaceCell(SPRDCELL::Text(r, 0, label));
    // Column 0 holds the label, so numbers start at column 1: row 2, column 3 gets 0.74 + 3 =
    // 3.74.
    for (long c = 1; c < 6; ++c)
      report.ReplaceCell(SPRDCELL::Real(r, c, double(r) * 0.37 + double(c)));
  }
  // Row and column bounds are inclusive and count from 0, hence kRows - 1.
  report.FloatingFormatRectFigure(0, kRows - 1, 1, 2, 12);
}

void BuildReport(benchmark::State& state) {
  for (auto _ : state) {
    // Opened inside the loop, so each pass has its own level and reports do not pile up.
    zota::TempScope scope;
    SPREADREPORT* report = SPREADREPORT::Create(zota::EMemoryManager::CurrentLevel(), FALSE);
    Build(*report);
    benchmark::DoNotOptimize(report);
  }
  state.SetItemsProcessed(state.iterations() * kRows * 6);
}
BENCHMARK(BuildReport)->Unit(benchmark::kMillisecond);

void PrintReport(benchmark::State& state) {
  // Opened outside the loop, because every pass prints the same report.
  zota::TempScope scope;
  SPREADREPORT* report = SPREADREPORT::Create(zota::EMemoryManager::CurrentLevel(), FALSE);
  Build(*report);
  for (auto _ : state) {
    // A fresh string each pass keeps the cost of growing the text in the timing.
    std::string text;
    zota::ReportToText(*report, text);
    benchmark::DoNotOptimize(text.data());
  }
  state.SetItemsProcessed(state.iterations() * kRows * 6);
}
BENCHMARK(PrintReport)->Unit(benchmark::kMillisecond);

void JsonRoundTrip(benchmark::State& state) {
  zota::TempScope scope;
  SPREADREPORT* report = SPREADREPORT::Create(zota::EMemoryManager::CurrentLevel(), FALSE);
  Build(*report);
  for (auto _ : state) {
    // The outer scope keeps the source report for all passes; this one bounds the copy, whose
    // level is read after it opens.
    zota::TempScope inner;
    Json::Value json;
    report->ToJSON(json);
    const std::string text = Json::FastWriter().write(json);
    Json::Value back;
    Json::Reader().parse(text, back);
    SPREADREPORT* copy = SPREADREPORT::Create(zota::EMemoryManager::CurrentLevel(), FALSE);
    copy->FromJSON(back);
    benchmark::DoNotOptimize(copy);
  }
  // A cell counts once per round trip, though it is both written and read back.
  state.SetItemsProcessed(state.iterations() * kRows * 6);
}
BENCHMARK(JsonRoundTrip)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return zota::RunBenchmarks(argc, argv); }
