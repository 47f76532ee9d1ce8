// A tiny stand-in expression language for the block compiler and executor tests, so that
// loops and calls run without the full parser and evaluator: integer constants, integer
// variables (loads and addresses), comparisons NAME<K, NAME>K, NAME==K, quoted texts, and
// the value slots of the procedure being run. The "?" instruction records the values of
// its items. Programs run from a file as the bottom source of a batch run.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "base/file_folders.h"
#include "base/io_test_support.h"
#include "base/messages.h"
#include "base/unit.h"
#include "base/unit_manager.h"
#include "language/interpreter/block_compiler.h"
#include "language/interpreter/control_loop.h"
#include "language/interpreter/dispatch.h"
#include "language/eval/evaluator.h"
#include "language/interpreter/exec_compiled.h"
#include "language/frontend/instruction_lookup.h"
#include "language/code/instruction_slots.h"
#include "language/tables/instruction_table.h"
#include "language/tables/option_table.h"
#include "language/tables/param_table.h"
#include "language/interpreter/reinitialize.h"
#include "language/frontend/source_stack.h"
#include "language/workspace/symbol_table.h"
#include "language/types/type_table.h"

namespace zota::testing {

enum FakeKind : int64_t { kConst = 1, kAddress, kLoad, kCompare, kSlotWord, kSlotValue, kText };

inline std::map<std::string, int64_t>& Variables() {
  static std::map<std::string, int64_t> variables;
  return variables;
}
inline std::vector<std::vector<int64_t>>& Recorded() {
  static std::vector<std::vector<int64_t>> recorded;
  return recorded;
}
inline std::vector<std::string>& Texts() {
  static std::vector<std::string> texts;
  return texts;
}

inline bool EndsItem(int16_t c, int16_t mode) {
  if (c == '\n' || c == ';' || c < 0) return true;
  switch (mode) {
    case 0: return c == ' ' || c == '\t';
    case 2: return c == '=';
    case 3: return c == ',' || c == ')';
    case 4: return c == '{';
    case 5: return c == ',';
    default: return false;
  }
}

inline bool WantsAddress(ETYPECODE type) {
  return type == 48 || (ttypes->Kind(type) == kKindAnnotated && ttypes->Element(type) == 3);
}

inline const int64_t* FakeBlock(std::vector<int64_t> words) {
  static std::vector<int64_t> block;
  block = std::move(words);
  block.insert(block.begin(), int64_t(block.size() + 1));
  return block.data();
}

inline int64_t VariableAddress(const std::string& name) {
  return reinterpret_cast<intptr_t>(&Variables()[name]);
}

inline const int64_t* FakeName(const std::string& name, ETYPECODE type) {
  HASHENTRY entry{};
  if (compiler != nullptr && HashTableOut(name.c_str(), &entry, 2)) {
    if (entry.kind == kSymbolOption) return FakeBlock({kSlotWord, entry.word});
    if (entry.kind == kSymbolParamValue) return FakeBlock({kSlotValue, entry.word});
  }
  if (WantsAddress(type)) return FakeBlock({kAddress, VariableAddress(name)});
  return FakeBlock({kLoad, VariableAddress(name)});
}

inline const int64_t* FakeExpression(ETYPECODE type, int16_t mode, TextSource& source) {
  int16_t c = source.CharGetNext();
  while (c == ' ' || c == '\t') c = source.CharGetNext();
  std::string text;
  while (!EndsItem(c, mode)) {
    text += char(c);
    c = source.CharGetNext();
  }
  source.CharPushBack(c);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  if (text.empty()) return FakeBlock({kConst, 0});
  if (text[0] == '"') {
    Texts().push_back(text.substr(1, text.size() - 2));
    return FakeBlock({kText, int64_t(Texts().size() - 1)});
  }
  if (std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-') {
    return FakeBlock({kConst, std::stoll(text)});
  }
  for (const char* op : {"==", "<", ">"}) {
    const size_t at = text.find(op);
    if (at == std::string::npos) continue;
    const int64_t k = std::stoll(text.substr(at + std::strlen(op)));
    return FakeBlock({kCompare, VariableAddress(text.substr(0, at)), int64_t(op[0]), k});
  }
  for (char& ch : text) ch = char(std::toupper(static_cast<unsigned char>(ch)));
  return FakeName(text, type);
}

inline EVALSTACKTYPE& FakeResult() {
  static EVALSTACKTYPE result;
  return result;
}

inline ETYPECODE FakeEvaluate(int64_t* block) {
  EVALSTACKTYPE& r = FakeResult();
  evalState.eStack = &r;
  r.type = kTypeInteger;
  switch (block[1]) {
    case kConst: r.integer = block[2]; break;
    case kAddress:
      r.type = 48;
      r.address = reinterpret_cast<void*>(block[2]);
      break;
    case kLoad: r.integer = *reinterpret_cast<int64_t*>(block[2]); break;
    case kCompare: {
      const int64_t v = *reinterpret_cast<int64_t*>(block[2]);
      r.integer = block[3] == '=' ? v == block[4] : block[3] == '<' ? v < block[4] : v > block[4];
      break;
    }
    case kSlotWord: r.integer = ExecuteData[block[2]]; break;
    case kSlotValue: r.integer = *reinterpret_cast<int64_t*>(ExecuteData[block[2] + 1]); break;
    case kText:
      r.type = kTypeString;
      r.address = Texts()[size_t(block[2])].data();
      break;
    default: ADD_FAILURE() << "bad fake block";
  }
  return r.type;
}

// "?" items: each a block, recorded by the handler.
inline LOGICAL FakeParamField(const INSTRDATA& row, TextSource& source) {
  if (&row != &instrData[kInstrDisplay - 1]) {
    compiler->CodeInsert(0);
    for (int64_t i = 0; i < row.parameterCount; ++i) {
      if (ParamData[row.parameterIndex + i] == argtype::kRestOfLine) return TRUE;
    }
    return FALSE;
  }
  const int64_t at = compiler->CodeLength();
  compiler->CodeInsert(0);
  int64_t count = 0;
  for (;;) {
    int16_t c = source.CharGetNext();
    while (c == ' ' || c == '\t') c = source.CharGetNext();
    source.CharPushBack(c);
    if (c == '\n' || c == ';' || c < 0) break;
    compiler->CodeInsertBlock(FakeExpression(kTypeInteger, 0, source));
    ++count;
  }
  *compiler->Word(at) = count;
  return FALSE;
}

inline void RecordDisplay() {
  std::vector<int64_t> values;
  for (long i = 1; i <= numberParms; ++i) values.push_back(CurrentParms[i].integer);
  Recorded().push_back(values);
}

// Runs programs written to a scratch file as batch runs, with the stand-in language.
class BlockProgram : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    SetupUnits();
    // The loop's first run installs the block compiler; it comes first, so that the
    // recorder below replaces DISPLAY's handler for the tests.
    StringSource empty("");
    ZOTAControlLoop(empty);
  }

  void SetUp() override {
    Reinitialize(TRUE);
    InstallBlockCompiler();  // other tests may have replaced the compiler's hooks
    blockCompilerHooks.expression = FakeExpression;
    blockCompilerHooks.paramField = FakeParamField;
    execHooks.evaluate = FakeEvaluate;
    RegisterInstruction(kInstrDisplay, RecordDisplay);
    errorMessageFunction = [](const char* text) { Messages().push_back(text); };
    Variables().clear();
    Recorded().clear();
    Messages().clear();
    Interactive() = 0;
  }
  void TearDown() override {
    blockCompilerHooks = savedCompilerHooks_;
    execHooks = savedExecHooks_;
    RegisterInstruction(kInstrDisplay, saved_);
    RegisterInstruction(kInstrHalt, savedHalt_);
    errorMessageFunction = savedFunction_;
    Interactive() = savedInteractive_;
    hadError = 0;
  }

  static std::vector<std::string>& Messages() {
    static std::vector<std::string> messages;
    return messages;
  }

  // Runs the text as a batch program; the output printed is returned.
  std::string Run(const std::string& text) {
    const std::string path = folder_.Write("prog.zpf", text);
    CaptureOutput output;
    UNIT* input = UNIT::FileSet("INPUT", path.c_str(), 0);
    EXPECT_GT(input->IsOpen(0, 141), 0);
    TheUnits().Manager->ResolveAliases();
    hadError = 0;
    ZOTAControlLoop();
    fmtFlushPending();
    TheUnits().Manager->Lookup("INPUT", 3)->UnitClose();
    return output.Text();
  }
  int64_t Var(const char* name) { return Variables()[name]; }
  std::vector<int64_t> Column(size_t item = 0) {
    std::vector<int64_t> values;
    for (const auto& line : Recorded()) values.push_back(line.at(item));
    return values;
  }

  ScratchFolder folder_;
  MessageFile messages_{
      "1007.1007\n1008.1008 %s\n1011.1011 %s\n1012.1012\n1018.1018 %s\n1021.1021 %s\n"
      "304.304 %s\n203.203 %s\n204.204 %s\n205.205 %s\n208.208 %s\n1003.1003\n1001.1001\n1004.1004\n"};

 protected:
  // Kept from before the test: SetUp may run again inside a test.
  BlockCompilerHooks savedCompilerHooks_ = blockCompilerHooks;
  ExecHooks savedExecHooks_ = execHooks;
  InstructionHandler saved_ = RegisteredInstruction(kInstrDisplay);
  InstructionHandler savedHalt_ = RegisteredInstruction(kInstrHalt);
  ErrorMessageFunction savedFunction_ = errorMessageFunction;
  int16_t savedInteractive_ = Interactive();
};

}  // namespace zota::testing
