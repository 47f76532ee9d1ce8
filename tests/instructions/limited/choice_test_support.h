// The fixture of the discrete-choice program tests: data sets from data/*.csv made into
// series, the reference numbers of limited_reference.R, and readers of the results.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "language/workspace/matrix.h"
#include "reports/regression_info.h"
#include "../csv_series_support.h"
#include "../program_test_support.h"
#include "tests/test_paths.h"

namespace zota::test {

inline std::map<std::string, double> ChoiceReferences() {
  std::map<std::string, double> refs;
  std::ifstream in(zota::TestSourceDir() + "/tests/instructions/limited/limited_reference.txt");
  std::string name;
  for (double v; in >> name >> v;) refs[name] = v;
  return refs;
}

class ChoiceTest : public SeriesProgramTest {
 protected:
  static void SetUpTestSuite() {
    ProgramTest::SetUpTestSuite();
    errorOpenFile((zota::TestResourceDir() + "/zotaerrs.msg").c_str());
  }
  static void TearDownTestSuite() {
    errorOpenFile(nullptr);
    ProgramTest::TearDownTestSuite();
  }
  // Element i of a VECTOR of SERIES: its elements are the series themselves.
  const double* SeriesElement(const char* vector, int i) {
    auto* m = static_cast<MATRIX*>(Global(vector));
    if (m == nullptr || m->data == nullptr) return nullptr;
    auto* s = reinterpret_cast<SERIES*>(static_cast<char*>(m->data) + i * m->elementSize);
    return reinterpret_cast<const double*>(s->Data());
  }
  void SetUp() override {
    ProgramTest::SetUp();
    if (IsSkipped()) return;
    Load("spector.csv");
  }
  int64_t Integer(const char* name) {
    void* v = Global(name);
    return v != nullptr ? *static_cast<int64_t*>(v) : -1;
  }
  // A data set of data/ as series named by its header, over entries 1..rows, in a fresh
  // workspace.
  void Load(const char* file) {
    CsvColumns csv =
        ReadCsvColumns(std::string(zota::TestSourceDir() + "/tests/instructions/limited/data/") + file);
    ASSERT_FALSE(csv.cols.empty());
    MakeSeries(csv);
  }
  void ExpectNear(const std::vector<double>& v, const std::string& name, double tolerance,
                  const std::string& what) {
    ASSERT_FALSE(v.empty()) << what;
    for (size_t i = 0; i < v.size(); ++i) {
      const double ref = refs_.at(name + std::to_string(i + 1));
      EXPECT_NEAR(v[i], ref, tolerance * std::fabs(ref) + 1e-12) << what << " " << name << i + 1;
    }
  }
  std::map<std::string, double> refs_ = ChoiceReferences();
};

}  // namespace zota::test
