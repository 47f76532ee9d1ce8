// Support for the series, range, list and generation tests: a freshly reset language and
// series workspace for each test, series made and filled in one call, a stand-in for the
// expression evaluator, and the number and arguments of the message an action raises.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/dateinfo.h"
#include "base/io_test_support.h"
#include "base/messages.h"
#include "language/interpreter/reinitialize.h"
#include "language/workspace/series.h"
#include "language/workspace/series_generate.h"
#include "language/workspace/symbol_table.h"
#include "language/types/type_table.h"
#include "documents_test_support.h"

namespace zota::test {

// The number of the message an action raises (0 when none) and its arguments as the
// message file below shows them, separated by "|".
struct Raised {
  int number = 0;
  std::string text;
};

inline const char kArgumentMessages[] =
    "101.%s|%s\n501.E501\n502.E502\n503.%d|%d\n504.%d\n505.%s|%d|%d|%s\n506.E506\n"
    "508.E508\n509.%d|%d\n510.E510\n511.%d|%d\n513.E513\n514.%s|%s\n615.E615\n"
    "1203.%d\n1502.%s|%lg|%s\n";

template <typename Action>
Raised RaisedBy(Action action) {
  testing::MessageFile file(kArgumentMessages);
  testing::CaptureOutput capture;
  ErrorCode = 0;
  Raised raised;
  try {
    action();
  } catch (int) {
    raised.number = int(ErrorCode);
  }
  std::string text = capture.Text();
  if (text.rfind("## ", 0) == 0) text = text.substr(3);
  if (!text.empty() && text.back() == '\n') text.pop_back();
  raised.text = text;
  return raised;
}

// A stand-in for the expression evaluator: every formula gives values[evaltime] (missing
// outside the vector), or no value at all while noValue is set.
struct FakeEvaluator {
  static inline std::vector<double> values;
  static inline bool noValue = false;
  static inline long calls = 0;
  static inline EVALSTACKTYPE result{};

  static ETYPECODE Evaluate(int64_t*) {
    ++calls;
    if (noValue) return 0;
    const int64_t t = evaltime;
    result.type = kTypeReal;
    result.real = t >= 0 && t < int64_t(values.size()) ? values[size_t(t)] : missing;
    return kTypeReal;
  }
  static const EVALSTACKTYPE* Result() { return &result; }
  static void Install(std::vector<double> byEntry) {
    values = std::move(byEntry);
    noValue = false;
    calls = 0;
    formulaEvaluator = {Evaluate, Result};
  }
};

// A compiled formula as the parser leaves it: length, end cell, mode, count, linear mark,
// hook, then the formula-literal cell and a push of a REAL.
struct FormulaCode {
  int64_t words[12] = {12, 9, 0, 0, 0, 0, 19, 3, 0, 0, 0, 0};
  int64_t* Code() { return words; }
};

class SeriesTest : public ::testing::Test {
 protected:
  static inline int notices = 0;

  void SetUp() override {
    Reinitialize(TRUE);
    SeriesWorkspaceReset();
    BaseDate() = DATEINFO();
    SeriesTFunction = 0;
    evaltime = 0;
    notices = 0;
    watched_ = std::make_unique<testing::WatchedDocuments>([](short code) {
      if (code == 516) ++notices;
    });
  }
  std::unique_ptr<testing::WatchedDocuments> watched_;
  void TearDown() override {
    watched_.reset();
    BaseDate() = DATEINFO();
    formulaEvaluator = {nullptr, nullptr};
  }

  // A new permanent registered REAL series.
  static SERIES* NewSeries(const char* name) {
    SERIES* series = SERIES::Create(kPermanent);
    series->Initialize(kTypeReal);
    std::snprintf(series->name, sizeof series->name, "%s", name);
    series->Register();
    return series;
  }
  // The same, holding the values at first, first + 1, ... (written as a user would).
  static SERIES* SeriesWith(const char* name, int64_t first, const std::vector<double>& values) {
    SERIES* series = NewSeries(name);
    const RANGE range(first, first + int64_t(values.size()) - 1);
    double* data = reinterpret_cast<double*>(SERIES::WriteCheck(series, range));
    for (size_t i = 0; i < values.size(); ++i) data[first + int64_t(i)] = values[i];
    return series;
  }
  static double At(SERIES* series, long entry) {
    const void* p = series->Reference(entry);
    return p != nullptr ? *static_cast<const double*>(p) : missing;
  }
};

inline double Bits(uint64_t bits) {
  double x;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}

}  // namespace zota::test
