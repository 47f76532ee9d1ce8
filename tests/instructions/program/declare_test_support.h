// Support for the declaration and COMPUTE tests: a reset language whose input source is a
// given line, and a stand-in for the block compiler's code buffer.
#pragma once

#include <gtest/gtest.h>

#include "base/memory.h"
#include "base/textsource.h"
#include "language/code/coding.h"
#include "language/frontend/instruction_code.h"
#include "language/frontend/source_stack.h"
#include "language/workspace/series_test_support.h"

namespace zota::test {

class DeclareTest : public SeriesTest {
 protected:
  static inline ECoding* code_ = nullptr;
  static inline int cells_ = 0;

  void SetUp() override {
    SeriesTest::SetUp();
    savedSource_ = EUnitSource::isource;
  }
  void TearDown() override {
    EUnitSource::isource = savedSource_;
    ExecMode = kModeStandard;
    instructionCode = {};
    code_ = nullptr;
    SeriesTest::TearDown();
  }
  // Runs a handler on the rest of its line; the message it raised, if any.
  template <typename Handler>
  Raised RunOn(const char* rest, Handler handler) {
    StringSource source(rest);
    EUnitSource::isource = &source;
    return RaisedBy(handler);
  }
  // Compile mode with a code buffer that holds one instruction cell [code][0][0].
  void StartCompiling(int16_t instruction) {
    code_ = ECoding::Create(64, kPermanent);
    code_->Insert(3, instruction, 0, 0);
    cells_ = 1;
    instructionCode.code = [] { return code_; };
    instructionCode.countCells = [](int delta) { cells_ += delta; };
    ExecMode = kModeCompile;
  }

  TextSource* savedSource_ = nullptr;
  TempScope scope_;
};

}  // namespace zota::test
