// Helpers for the instruction front-end tests: a message file that shows each message's
// number and arguments, a probe of whether expressions can be compiled and run yet, and
// scopes that give a test its own option and parameter blocks and running text.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/messages.h"
#include "base/textsource.h"
#include "language/eval/evaluator.h"
#include "language/parser/expression_parser.h"
#include "language/code/instruction_slots.h"
#include "language/frontend/option_parse.h"
#include "language/frontend/param_parse.h"
#include "language/interpreter/reinitialize.h"
#include "language/frontend/source_stack.h"
#include "language/types/type_table.h"

namespace zota::testing {

// Texts "N a|b" for the front end's messages.
class FrontEndMessages {
 public:
  FrontEndMessages() {
    char path[] = "/tmp/zota_frontend_messages_XXXXXX";
    const int fd = mkstemp(path);
    path_ = path;
    const char lines[] =
        "101.101 %s|%s\n103.103\n104.104\n105.105\n114.114\n201.201\n202.202\n203.203 %s\n"
        "204.204 %s\n205.205 %s|%s\n207.207 %s|%s\n208.208 %s\n301.301 %s\n303.303 %s\n"
        "304.304 %s\n306.306 %s\n402.402\n513.513\n701.701\n703.703 %d|%d\n704.704\n705.705\n"
        "706.706\n707.707 %d|%d\n1022.1022 %s\n1803.1803 %s\n";
    if (fd >= 0) {
      (void)!write(fd, lines, sizeof lines - 1);
      close(fd);
    }
    errorOpenFile(path_.c_str());
  }
  ~FrontEndMessages() {
    errorOpenFile(nullptr);
    std::remove(path_.c_str());
  }
  FrontEndMessages(const FrontEndMessages&) = delete;
  FrontEndMessages& operator=(const FrontEndMessages&) = delete;

 private:
  std::string path_;
};

// Runs action; the number of the message it raised (-1 when none) and the message's text.
struct Raised {
  int64_t number = -1;
  std::string text;
};

inline std::vector<std::string>& ShownMessages() {
  static std::vector<std::string> shown;
  return shown;
}

template <typename Action>
Raised RaiseOf(Action action) {
  const int32_t savedHandling = errorHandling;
  const ErrorMessageFunction savedFunction = errorMessageFunction;
  errorHandling = 1;
  errorMessageFunction = [](const char* text) { ShownMessages().push_back(text); };
  ShownMessages().clear();
  ErrorCode = 0;
  Raised raised;
  try {
    action();
  } catch (int) {
    raised.number = ErrorCode;
    if (!ShownMessages().empty()) raised.text = ShownMessages().back();
  }
  errorHandling = savedHandling;
  errorMessageFunction = savedFunction;
  return raised;
}

// True once the evaluator runs a hand-made block pushing 7.
inline bool EvaluatorAvailable() {
  static const bool available = [] {
    const int32_t savedHandling = errorHandling;
    errorHandling = 2;
    bool ok = false;
    try {
      int64_t block[] = {11, 8, 0, 0, 0, 0, 4, 7, 0, 6, 2};
      ok = evaluateRPN(block) == kTypeInteger;
    } catch (int) {
      ok = false;
    }
    errorHandling = savedHandling;
    return ok;
  }();
  return available;
}

#define ZOTA_NEEDS_EVALUATOR()                                                \
  do {                                                                        \
    if (!::zota::testing::EvaluatorAvailable())                               \
      GTEST_SKIP() << "needs the evaluator";                                  \
    if (::zota::ttypes == nullptr) ::zota::Reinitialize(TRUE);               \
  } while (0)

// True once the expression parser and the evaluator are both built: "7" compiles, and a
// hand-made block pushing 7 runs.
inline bool ExpressionsAvailable() {
  static const bool available = [] {
    const int32_t savedHandling = errorHandling;
    errorHandling = 2;
    bool ok = false;
    try {
      if (ttypes == nullptr) Reinitialize(TRUE);  // the parser needs the type table
      // Header, push the integer 7, end, one operand span.
      int64_t block[] = {11, 8, 0, 0, 0, 0, 4, 7, 0, 6, 2};
      ok = ParseFromText(kTypeInteger, "7") == 1 && evaluateRPN(block) == kTypeInteger;
    } catch (int) {
      ok = false;
    }
    errorHandling = savedHandling;
    return ok;
  }();
  return available;
}

#define ZOTA_NEEDS_EXPRESSIONS()                                              \
  do {                                                                        \
    if (!::zota::testing::ExpressionsAvailable())                             \
      GTEST_SKIP() << "needs the expression parser and the evaluator";       \
    if (::zota::ttypes == nullptr) ::zota::Reinitialize(TRUE);               \
  } while (0)

// A test's own option slots and parameter block, current for the scope, and the text that
// handlers read as the running program.
class InstructionScope {
 public:
  explicit InstructionScope(const char* text = "")
      : source_(text),
        savedOptions_(CurrentOptions),
        savedBlock_(CurrentParamBlock),
        savedParms_(CurrentParms),
        savedCount_(numberParms),
        savedSource_(EUnitSource::isource),
        savedExec_(execmode) {
    options_.assign(kOptionSlots, OPTIONSLOT{});
    CurrentOptions = options_.data();
    block_ = new (kLocked) PARAMBLOCK(200, 200);
    CurrentParamBlock = block_;
    CurrentParms = block_->Slot(0);
    numberParms = 0;
    EUnitSource::isource = &source_;
    execmode = nullptr;  // cards come from the text here
  }
  ~InstructionScope() {
    delete block_;
    CurrentOptions = savedOptions_;
    CurrentParamBlock = savedBlock_;
    CurrentParms = savedParms_;
    numberParms = savedCount_;
    EUnitSource::isource = savedSource_;
    execmode = savedExec_;
  }
  InstructionScope(const InstructionScope&) = delete;
  InstructionScope& operator=(const InstructionScope&) = delete;

  StringSource& Source() { return source_; }
  PARAMBLOCK& Block() { return *block_; }

 private:
  StringSource source_;
  std::vector<OPTIONSLOT> options_;
  PARAMBLOCK* block_ = nullptr;
  OPTIONSLOT* savedOptions_;
  PARAMBLOCK* savedBlock_;
  PARMSLOT* savedParms_;
  long savedCount_;
  TextSource* savedSource_;
  EExecute* savedExec_;
};

}  // namespace zota::testing
