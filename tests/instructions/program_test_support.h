// Support for tests that run small programs through the control loop: a reset language,
// the OUTPUT unit and the current unit recorded, messages named by number, and a probe
// that skips the test while the expression parser is not part of the program.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/file_folders.h"
#include "base/io_test_support.h"
#include "base/messages.h"
#include "base/raised_error.h"
#include "base/textsource.h"
#include "base/unit_manager.h"
#include "language/code/coding.h"
#include "language/interpreter/control_loop.h"
#include "language/frontend/instruction_code.h"
#include "language/frontend/source_stack.h"
#include "language/parser/expression_parser.h"
#include "language/interpreter/reinitialize.h"
#include "language/workspace/matrix.h"
#include "language/workspace/series.h"
#include "language/workspace/symbol_table.h"
#include "language/types/type_table.h"

namespace zota::test {

// A recording device that is open for anything.
class OpenRecorder : public testing::RecordingDevice {
 public:
  int CompatibleWith(ACCESSCODE) override { return 0; }
};

class ProgramTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { SetupUnits(); }
  static void TearDownTestSuite() { ReleaseUnits(); }

  void SetUp() override {
    Reinitialize(TRUE);
    if (!ParserWorks()) GTEST_SKIP() << "needs the expression parser and evaluator";
    output_ = TheUnits().Manager->Lookup("OUTPUT", 1)->Resolved();
    savedDevice_ = output_->device;
    output_->device = &recorder_;
    savedInteractive_ = Interactive();
  }
  void TearDown() override {
    if (output_ != nullptr) output_->device = savedDevice_;
    Interactive() = savedInteractive_;
    quitting = FALSE;
    hadError = 0;
  }
  // The placeholder parser refuses every expression with message 306.
  static bool ParserWorks() {
    StringSource probe("1\n");
    if (parser == nullptr) parser = new EParser;
    return testing::RaisedError([&] { parser->DoExpression(kTypeAny, kParseLine, &probe); }) == 0;
  }
  // Runs the program as a batch run; the text written to OUTPUT and to the current unit.
  std::string Run(const char* text) {
    recorder_.pieces.clear();
    testing::CaptureOutput capture;
    Interactive() = 0;
    hadError = 0;
    quitting = FALSE;
    ErrorCode = 0;
    StringSource source(text);
    ZOTAControlLoop(source);
    std::string all;
    for (const std::string& piece : recorder_.pieces) all += piece;
    return all + capture.Text();
  }
  void* Global(const char* name) {
    HASHENTRY* entry = hashGlobal->Find(name);
    return entry != nullptr ? entry->value : nullptr;
  }
  // What a program left in its variables: a series' data by entry, a REAL or INTEGER
  // (NA or 0 when there is none), an array's elements in storage order.
  double* Data(const char* name) {
    auto* s = static_cast<SERIES*>(Global(name));
    return s != nullptr && s->Data() != nullptr ? reinterpret_cast<double*>(s->Data()) : nullptr;
  }
  double Number(const char* name) {
    void* v = Global(name);
    return v != nullptr ? *static_cast<double*>(v) : missing;
  }
  int64_t Integer(const char* name) {
    void* v = Global(name);
    return v != nullptr ? *static_cast<int64_t*>(v) : 0;
  }
  // The error code a program ends with (0: none).
  int64_t ErrorOf(const char* program) {
    Run(program);
    return ErrorCode;
  }
  std::vector<double> Vector(const char* name) {
    auto* m = static_cast<MATRIX*>(Global(name));
    if (m == nullptr || m->data == nullptr) return {};
    const auto* d = static_cast<const double*>(m->data);
    // The stored elements: a symmetric matrix keeps only its packed lower triangle.
    return std::vector<double>(d, d + m->Size());
  }

  // Compiles one instruction as the block compiler does: its cell [code][0][0] is in the
  // code buffer when the handler reads the rest of the line in compile mode. The words
  // left in the buffer; cells_ counts the cells.
  template <typename Handler>
  std::vector<int64_t> CompileLine(int16_t instruction, const char* rest, Handler handler) {
    static ECoding* code;
    code = ECoding::Create(64, kPermanent);
    code->Insert(3, instruction, 0, 0);
    cells_ = 1;
    instructionCode.code = [] { return code; };
    instructionCode.countCells = [](int delta) { cells_ += delta; };
    StringSource source(rest);
    TextSource* saved = EUnitSource::isource;
    EUnitSource::isource = &source;
    ExecMode = kModeCompile;
    compileError_ = testing::RaisedError(handler);
    ExecMode = kModeStandard;
    EUnitSource::isource = saved;
    instructionCode = {};
    return std::vector<int64_t>(code->Words(), code->Words() + code->count);
  }
  // Runs a handler in execute mode with ExecuteCode at words[at]; the index it stopped at.
  template <typename Handler>
  long Replay(std::vector<int64_t>& words, long at, Handler handler) {
    ExecMode = kModeExecute;
    ExecuteCode = words.data() + at;
    runError_ = testing::RaisedError(handler);
    const long stopped = long(ExecuteCode - words.data());
    ExecMode = kModeStandard;
    ExecuteCode = nullptr;
    return stopped;
  }

  static inline int cells_ = 0;
  int compileError_ = 0;
  int runError_ = 0;
  OpenRecorder recorder_;
  UNIT* output_ = nullptr;
  UNITDEVICE* savedDevice_ = nullptr;
  int16_t savedInteractive_ = 0;
};

}  // namespace zota::test
