// Support for the symbol-table, factory, LIST and HASH tests: a freshly reinitialised
// language for each test, a compiler context the test controls, and the number of the
// message an action raises.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "base/messages.h"
#include "base/raised_error.h"
#include "language/interpreter/reinitialize.h"
#include "language/frontend/source_stack.h"
#include "language/workspace/symbol_table.h"
#include "language/types/type_table.h"

namespace zota::test {

// The message number an action raises (0 when none), with messages silenced.
template <typename Action>
int RaisedMessage(Action action) {
  return ::zota::testing::RaisedError(action);
}

// A procedure being compiled, as the compiler reports it.
struct FakeCompiler {
  static inline int64_t line = 0;
  static void Compiling(bool on) { ExecMode = on ? kModeCompile : kModeStandard; }
  static const char* Name() { return "MYPROC"; }
  static int64_t Line() { return line; }
};

// Every test starts from a reinitialised interpreter with the default seed.
class LanguageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeCompiler::Compiling(false);
    FakeCompiler::line = 0;
    symbolCompileContext = {FakeCompiler::Name, FakeCompiler::Line};
    showGlobalVars = 0;
    Reinitialize(TRUE);
  }
  void TearDown() override {
    FakeCompiler::Compiling(false);
    showGlobalVars = 0;
  }

  static ETYPECODE Type(ETYPECODE kind, ETYPECODE element) {
    return ttypes->Install(kind, element, 0);
  }
};

}  // namespace zota::test
