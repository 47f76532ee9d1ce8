// Support for the statistics program tests: the reference numbers that
// statistics_reference.R wrote, and the data sets of data/ loaded as series.
#pragma once

#include <cmath>
#include <fstream>
#include <map>
#include <string>

#include "instructions/csv_series_support.h"
#include "tests/test_paths.h"

namespace zota::test {

// Reads whitespace-separated name and value pairs until one fails to parse, so entries after a
// malformed pair are left out, a file that cannot be opened gives an empty map, and a repeated
// name keeps its last value.
inline std::map<std::string, double> StatisticsReferences() {
  std::map<std::string, double> refs;
  std::ifstream in(zota::TestSourceDir() + "/tests/instructions/statistics/statistics_reference.txt");
  std::string name;
  for (double v; in >> name >> v;) refs[name] = v;
  return refs;
}

inline CsvColumns StatisticsData(const char* file) {
  return ReadCsvColumns(std::string(zota::TestSourceDir() + "/tests/instructions/statistics/data/") + file);
}

class StatisticsProgram : public SeriesProgramTest {
 protected:
  void SetUp() override {
    SeriesProgramTest::SetUp();
    refs_ = StatisticsReferences();
  }
  // An unknown name fails the test without stopping it; operator[] then inserts the name and
  // returns 0.
  double Ref(const std::string& name) {
    EXPECT_TRUE(refs_.count(name)) << name;
    return refs_[name];
  }
  double Value(const char* series, long t) { return Entry(series, t); }
  // The cast is unchecked, so the name must belong to a series. A null global or a null entry
  // pointer both read as missing, so IsMissing alone cannot tell them apart.
  double Entry(const char* series, long t) {
    auto* s = static_cast<SERIES*>(Global(series));
    const void* p = s != nullptr ? s->Reference(t) : nullptr;
    return p != nullptr ? *static_cast<const double*>(p) : missing;
  }
  std::map<std::string, double> refs_;
};

}  // namespace zota::test
