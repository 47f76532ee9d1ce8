// The fixture shared by the system estimator tests: the message file open, reference numbers
// read from a "name value" file, a CSV data set loaded as series named by its header (upper
// case, "NA" as missing, first row at entry 1), and a few readers of the results.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "language/workspace/matrix.h"
#include "../csv_series_support.h"
#include "../program_test_support.h"
#include "tests/test_paths.h"

namespace zota::test {

class SystemProgramTest : public ProgramTest {
 protected:
  static void SetUpTestSuite() {
    ProgramTest::SetUpTestSuite();
    errorOpenFile((zota::TestResourceDir() + "/zotaerrs.msg").c_str());
  }
  static void TearDownTestSuite() {
    errorOpenFile(nullptr);
    ProgramTest::TearDownTestSuite();
  }
  void LoadReferences(const std::string& path) {
    std::ifstream refs(path);
    std::string name;
    for (double v; refs >> name >> v;) refs_[name] = v;
  }
  // Allocates `entries`, runs `definitions` (equations and the like, which need the series to
  // exist) and then fills the series from the CSV at `path`.
  void LoadSeries(const std::string& path, int entries, const char* definitions) {
    CsvColumns csv = ReadCsvColumns(path, true);
    std::string program = "ALLOCATE 0 " + std::to_string(entries) + "\n";
    for (const std::string& n : csv.names) program += "SET " + n + " = 0\n";
    Run((program + definitions).c_str());
    CopyColumns(csv);
  }
  int64_t ErrorOf(const std::string& program) {
    Run(program.c_str());
    return ErrorCode;
  }
  // A SYMMETRIC array's packed elements.
  std::vector<double> Packed(const char* name) {
    auto* m = static_cast<MATRIX*>(Global(name));
    if (m == nullptr || m->data == nullptr) return {};
    const auto* d = static_cast<const double*>(m->data);
    return std::vector<double>(d, d + m->count);
  }
  std::map<std::string, double> refs_;
};

}  // namespace zota::test
