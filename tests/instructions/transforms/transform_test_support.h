// Support for the transformation tests: programs run through the control loop with a fresh
// calendar, series read back entry by entry, and missing values compared as values.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "base/dateinfo.h"
#include "instructions/program_test_support.h"
#include "language/interpreter/batch_file_fixture.h"
#include "language/workspace/symbol_table.h"
#include "language/workspace/range.h"

namespace zota::test {

// Stands for a missing value in expected lists.
constexpr double kNA = -1e300;

class TransformProgram : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    alerts_.clear();
  }
  void TearDown() override {
    BaseDate() = DATEINFO();
    GlobalSMPLDefaults();
    StandardEnd = kEntryNotGiven;
    ProgramTest::TearDown();
  }
  // Entries from..to of a series (kNA where missing or absent).
  std::vector<double> Values(const char* name, int64_t from, int64_t to) {
    std::vector<double> out;
    auto* series = static_cast<SERIES*>(Global(name));
    for (int64_t t = from; t <= to; ++t) {
      const void* p = series != nullptr ? series->Reference(long(t)) : nullptr;
      const double v = p != nullptr ? *static_cast<const double*>(p) : missing;
      out.push_back(IsMissing(v) ? kNA : v);
    }
    return out;
  }
  std::string Run(const char* text) { return ProgramTest::Run(text); }
  std::string Run(const std::string& text) { return ProgramTest::Run(text.c_str()); }
  double Real(const char* name) { return *static_cast<double*>(Global(name)); }
  int64_t Integer(const char* name) { return *static_cast<int64_t*>(Global(name)); }
  std::vector<std::string> alerts_;
};

// SET lines giving a series the values (kNA: missing) from entry 1 on.
inline std::string SetLines(const char* name, const std::vector<double>& values) {
  std::string text;
  for (size_t i = 0; i < values.size(); ++i) {
    char line[96];
    if (values[i] == kNA) {
      std::snprintf(line, sizeof line, "SET %s %zu %zu = %%NA\n", name, i + 1, i + 1);
    } else {
      std::snprintf(line, sizeof line, "SET %s %zu %zu = %.17g\n", name, i + 1, i + 1, values[i]);
    }
    text += line;
  }
  return text;
}

// Programs with supplementary cards, run from a file as "zotapro RUN" reads one; the
// output of the run and the series read back as above.
class TransformFileProgram : public zota::testing::BatchFileTest {
 protected:
  void TearDown() override {
    BaseDate() = DATEINFO();
    GlobalSMPLDefaults();
    StandardEnd = kEntryNotGiven;
    BatchFileTest::TearDown();
  }
  std::string RunText(const std::string& text) {
    BatchFileTest::Run(text);
    return output;
  }
  void* Global(const char* name) {
    HASHENTRY* entry = hashGlobal->Find(name);
    return entry != nullptr ? entry->value : nullptr;
  }
  std::vector<double> Values(const char* name, int64_t from, int64_t to) {
    std::vector<double> out;
    auto* series = static_cast<SERIES*>(Global(name));
    for (int64_t t = from; t <= to; ++t) {
      const void* p = series != nullptr ? series->Reference(long(t)) : nullptr;
      const double v = p != nullptr ? *static_cast<const double*>(p) : missing;
      out.push_back(IsMissing(v) ? kNA : v);
    }
    return out;
  }
  int64_t Integer(const char* name) { return *static_cast<int64_t*>(Global(name)); }
};

// Element-wise comparison with a tolerance, missing values matching kNA.
inline void ExpectValues(const std::vector<double>& got, const std::vector<double>& want,
                         double tolerance = 1e-12, const std::string& what = "") {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t i = 0; i < want.size(); ++i) {
    if (want[i] == kNA) {
      EXPECT_EQ(got[i], kNA) << what << " at " << i;
    } else {
      EXPECT_NEAR(got[i], want[i], tolerance) << what << " at " << i;
    }
  }
}

}  // namespace zota::test
