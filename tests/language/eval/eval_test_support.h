// Support for the evaluator tests: a reset language with the built-in families registered,
// running a built block, and the message a run raises.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include <cstdio>
#include <vector>

#include "functions/function_registry.h"
#include "base/dateinfo.h"
#include "base/io_test_support.h"
#include "base/messages.h"
#include "language/eval/internal.h"
#include "language/eval/evaluator.h"
#include "language/workspace/range.h"
#include "language/interpreter/reinitialize.h"
#include "language/workspace/series.h"
#include "language/types/type_table.h"
#include "rpn_builder.h"

namespace zota::test {

// The message number an action raised (0 none) and what it printed.
struct Raised {
  int number = 0;
  std::string text;
};

// A reset language and series workspace with every built-in family registered.
class EvalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Reinitialize(TRUE);
    SeriesWorkspaceReset();
    BaseDate() = DATEINFO();
    SeriesTFunction = 0;
    evaltime = 0;
    InstallBuiltinFunctions();
    EvalSetDepth(-1);
  }
  void TearDown() override { BaseDate() = DATEINFO(); }

 public:
  // A new permanent registered REAL series holding the values at first, first + 1, ...
  static SERIES* SeriesWith(const char* name, int64_t first, const std::vector<double>& values) {
    SERIES* series = SERIES::Create(kPermanent);
    series->Initialize(kTypeReal);
    std::snprintf(series->name, sizeof series->name, "%s", name);
    series->Register();
    const RANGE range(first, first + int64_t(values.size()) - 1);
    double* data = reinterpret_cast<double*>(SERIES::WriteCheck(series, range));
    for (size_t i = 0; i < values.size(); ++i) data[first + int64_t(i)] = values[i];
    return series;
  }

  // Runs the block; the result entry, with its type as evaluateRPN returned it.
  static EVALSTACKTYPE Run(RpnBuilder& block) {
    const ETYPECODE type = evaluateRPN(block.Finish());
    EVALSTACKTYPE result = *evalState.eStack;
    result.type = type;
    return result;
  }
  static double RunReal(RpnBuilder& block) {
    const EVALSTACKTYPE r = Run(block);
    EXPECT_EQ(r.type, 2);
    return r.real;
  }
  static int64_t RunInteger(RpnBuilder& block) {
    const EVALSTACKTYPE r = Run(block);
    EXPECT_EQ(r.type, 1);
    return r.integer;
  }

  // The number of the message the action raised or warned (0 none) and its output.
  template <typename Action>
  static Raised MessageOf(Action action) {
    testing::MessageFile file(
        "122.%s|%s\n133.E133\n306.%s\n613.E613\n615.E615\n1511.W1511\n");
    testing::CaptureOutput capture;
    ErrorCode = 0;
    Raised raised;
    try {
      action();
    } catch (int) {
    }
    raised.number = int(ErrorCode);
    raised.text = capture.Text();
    return raised;
  }
};

// Puts a stand-in handler on an opcode for a scope and gives the family's back after it.
class HandlerSwap {
 public:
  HandlerSwap(int opcode, BuiltinHandler handler) : opcode_(opcode), saved_(BuiltinFor(opcode)) {
    RegisterBuiltin(opcode, handler);
  }
  ~HandlerSwap() { RegisterBuiltin(opcode_, saved_); }
  HandlerSwap(const HandlerSwap&) = delete;
  HandlerSwap& operator=(const HandlerSwap&) = delete;

 private:
  int opcode_;
  BuiltinHandler saved_;
};

inline bool SameReal(double a, double b) {
  return (IsMissing(a) && IsMissing(b)) || a == b;
}

}  // namespace zota::test
