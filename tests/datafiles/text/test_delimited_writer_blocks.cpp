// Rows laid out in blocks on several threads make the same file as on one: dates, names that
// need quotes, missing values and entries the sample leaves out across the blocks' edges.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "base/devices_memory.h"
#include "datafiles/number_text.h"
#include "numerics/linalg/blas.h"
#include "tests/datafiles/data_test_support.h"

namespace zota {
namespace {

using testing::VectorSource;

std::string Written(int code, VectorSource& source, int threads) {
  blas::SetThreads(threads);
  MEMORYUNIT unit("OUT");
  std::unique_ptr<EBaseCopy> writer = RequireWriter(code);
  writer->unit = &unit;
  writer->Process(&source);
  blas::SetThreads(0);
  return std::string(unit.Data(), unit.Size());
}

TEST(DelimitedWriterBlocks, AnyThreadCountWritesTheSameFile) {
  DATEINFO daily;
  daily.dateClass = kCalendarPerWeek;
  daily.periods = 7;
  daily.startYear = 1990;
  daily.startPeriod = 1;
  daily.startDay = 1;
  constexpr long kRows = 30000;  // several blocks of rows for each thread
  VectorSource source;
  source.series = {{"X", daily, {}, {}}, {"a, \"b\"", daily, {}, {}}, {"Z", daily, {}, {}}};
  for (long k = 1; k <= kRows; ++k) {
    source.series[0].values.push_back(double(k) / 7);
    source.series[1].values.push_back(k % 11 == 0 ? missing : -1e300 * double(k));
    source.series[2].values.push_back(double(k % 5));
  }
  for (long k = 8190; k <= 8200; ++k) source.leftOut.push_back(k);
  source.leftOut.push_back(kRows);
  for (int code : {121, 122, 123}) {
    SCOPED_TRACE(code);
    const std::string one = Written(code, source, 1);
    EXPECT_EQ(one, Written(code, source, 3));
    EXPECT_EQ(one, Written(code, source, 8));
    // One line for the names and one for each entry the sample keeps.
    size_t lines = 0;
    for (char c : one) lines += c == '\n';
    EXPECT_EQ(lines, size_t(1 + kRows - 12));
  }
  EXPECT_NE(Written(122, source, 8).find("\"a, \"\"b\"\"\""), std::string::npos);
}

// A row wider than the text a row is gathered in, with and without a number format: every
// value where it belongs, in the format's text or the shortest that reads back the same.
TEST(DelimitedWriterBlocks, WideRowsKeepEveryValue) {
  DATEINFO undated;
  VectorSource source;
  source.withDates = 0;
  constexpr int kSeries = 90;
  for (int j = 0; j < kSeries; ++j) {
    source.series.push_back({"S" + std::to_string(j), undated, {}, {}});
    for (int k = 1; k <= 3; ++k)
      source.series.back().values.push_back(j % 7 == 3 ? missing : -1.0 / 3 * (j + 1) * k * 1e-300);
  }
  for (const char* format : {"", "%.3e"}) {
    SCOPED_TRACE(format);
    blas::SetThreads(1);
    MEMORYUNIT unit("OUT");
    std::unique_ptr<EBaseCopy> writer = RequireWriter(122);
    writer->unit = &unit;
    writer->SetNumberFormat(format);
    writer->Process(&source);
    const std::string text(unit.Data(), unit.Size());
    std::string want;
    for (int j = 0; j < kSeries; ++j) {
      const double x = source.series[size_t(j)].values[1];
      char cell[64];
      if (*format == '\0' || IsMissing(x)) {
        NumberToText(x, cell);
      } else {
        std::snprintf(cell, sizeof cell, format, x);
      }
      want += (j > 0 ? "," : "") + std::string(cell);
    }
    // The third line (a memory unit ends its lines with CR LF).
    const size_t second = text.find('\n', text.find('\n') + 1) + 1;
    EXPECT_EQ(text.substr(second, text.find('\n', second) - second), want + "\r");
  }
}

}  // namespace
}  // namespace zota
