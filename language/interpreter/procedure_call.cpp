// Binding one procedure call: option records, the caller's option field, parameters, the
// defaults of options not given, and the run.
#include "language/interpreter/procedure_call.h"

#include <cctype>
#include <cstring>

#include "base/messages.h"
#include "language/interpreter/block_compiler.h"
#include "language/eval/evaluator.h"
#include "language/interpreter/exec_compiled.h"
#include "language/parser/expression_parser.h"
#include "language/code/program_code.h"
#include "language/frontend/source_stack.h"
#include "language/types/type_table.h"
#include "language/interpreter/user_functions.h"
#include "language/workspace/variable_factory.h"

namespace zota {

// The range test comes first because isalnum is undefined for most negative values and for codes
// beyond an unsigned char.
bool IsProcedureNameChar(int16_t c) {
  return c >= 0 && c < 256 && (std::isalnum(c) || c == '@' || c == '_' || c == '%');
}

int16_t PeekAfterBlanks(TextSource& source) {
  int16_t c = source.CharGetNext();
  while (CharIsWordBlank(c)) c = source.CharGetNext();
  source.CharPushBack(c);
  return c;
}

namespace {

void SkipWord(TextSource& source) {
  while (IsProcedureNameChar(source.CharTestNext())) source.CharGetNext();
}

ETYPECODE Unwrapped(ETYPECODE type) {
  if (ttypes != nullptr && ttypes->Kind(type) == kKindAnnotated) return ttypes->Extra(type);
  return type;
}

}  // namespace

ProcedureCall::ProcedureCall(ECoding* code) : code_(code) {
  base_ = code->Words();
  data_ = base_ + base_[kCodeDataArea];
  // The given flags are kept in the procedure's code and outlast a call, so a new call clears
  // them. Record offsets count from base_, and 0 ends the chain.
  for (int64_t r = base_[kCodeFirstOption]; r != 0; r = base_[r + kRecordNext]) {
    base_[r + kRecordGiven] = 0;
  }
}

ProcedureCall::ProcedureCall(ECoding* code, int64_t* data) : code_(code) {
  base_ = code->Words();
  data_ = data;
  for (int64_t r = base_[kCodeFirstOption]; r != 0; r = base_[r + kRecordNext]) {
    base_[r + kRecordGiven] = 0;
  }
}

ETYPECODE ProcedureCall::ParameterType(int64_t i) const {
  return ETYPECODE(Slot(base_[kCodeHeaderWords + i])[0]);
}

// Modes 0 and 1 (switch and choice) return the result as an integer, 0 when there is no value.
// Mode 2 binds the value into the slot and returns slot[1] as bound, so that SetOptionExpression
// and Run, which assign the return value to slot[1], do not overwrite the binding.
int64_t ProcedureCall::Evaluate(int64_t mode, ETYPECODE type, int64_t* slot, int64_t* block) {
  const ETYPECODE result = ExecEvaluate(block);
  EVALSTACKTYPE* value = ExecResult();
  slot[2] = Unwrapped(result);
  if (mode != 2) return value != nullptr ? ExecResultInteger() : 0;
  BindValueSlot(slot, type, value, true);
  return slot[1];
}

void ProcedureCall::BindParameter(int64_t i, int64_t* block) {
  int64_t* slot = Slot(base_[kCodeHeaderWords + i]);
  if (block == nullptr) {
    BindValueSlot(slot, ETYPECODE(slot[0]), nullptr, true);
    return;
  }
  ExecEvaluate(block);
  BindValueSlot(slot, ETYPECODE(slot[0]), ExecResult(), true);
}

// Names are stored as three letters padded with zeros, so a shorter name matches only in full. The
// first record wins when two share their letters: PRINT and PRIOR are both PRI.
int64_t ProcedureCall::FindOption(const char* code3) const {
  for (int64_t r = base_[kCodeFirstOption]; r != 0; r = base_[r + kRecordNext]) {
    const char* name = reinterpret_cast<const char*>(base_ + r + kRecordName);
    if (std::strncmp(name, code3, 3) == 0) return r;
  }
  return 0;
}

// Choice words follow the default, whose first word is its length in words, itself included; a
// lone 0 still takes one word. With record 100 and a default of 4 words the choices start at 105 +
// 4 = 109, so a match at word 110 returns 2.
int64_t ProcedureCall::ChoiceNumber(int64_t record, const char* word3) const {
  const int16_t type = OptionType(record);
  if (type >= 0) return 0;
  const int64_t defaultLength = base_[record + kRecordDefault];
  const int64_t first = record + kRecordDefault + (defaultLength == 0 ? 1 : defaultLength);
  for (int64_t i = 0; i < -type; ++i) {
    const char* name = reinterpret_cast<const char*>(base_ + first + i);
    if (std::strncmp(name, word3, 3) == 0) return i + 1;
  }
  return 0;
}

int64_t ProcedureCall::OptionMode(int64_t record) const {
  const int16_t type = OptionType(record);
  return type == 0 ? 0 : type < 0 ? 1 : 2;
}

void ProcedureCall::SetOption(int64_t record, int64_t value) {
  Slot(base_[record + kRecordSlot])[1] = value;
  base_[record + kRecordGiven] = 1;
}

void ProcedureCall::SetOptionExpression(int64_t record, int64_t* block) {
  int64_t* slot = Slot(base_[record + kRecordSlot]);
  slot[1] = Evaluate(OptionMode(record), OptionType(record), slot, block);
  base_[record + kRecordGiven] = 1;
}

void ProcedureCall::Run() {
  ActiveDefinition running(code_);
  // The third word of a chain record is the index of the data word that holds the object's
  // address, hence the double lookup.
  for (int64_t link = data_[kDataLocalChain]; link != 0; link = data_[link]) {
    VariableRegister(ETYPECODE(data_[link + 1]), reinterpret_cast<void*>(data_[data_[link + 2]]));
  }
  execmode->PushExec(code_);
  // Defaults are evaluated in declaration order, after PushExec, and only for options the caller
  // left out.
  for (int64_t r = base_[kCodeFirstOption]; r != 0; r = base_[r + kRecordNext]) {
    if (OptionGiven(r)) continue;
    int64_t* slot = Slot(base_[r + kRecordSlot]);
    if (base_[r + kRecordDefault] != 0) {
      slot[1] = Evaluate(OptionMode(r), OptionType(r), slot, base_ + r + kRecordDefault);
      base_[r + kRecordGiven] = 1;
    } else {
      // With no default, slot[1] of a typed option is left alone, because it may hold the address
      // of the storage CompileTypedOption made for it.
      slot[2] = 0;
      if (OptionMode(r) != 2) slot[1] = 0;
    }
  }
  ExecCompiled(TRUE);
}

namespace {

// One "name[=value]" setting; FALSE when a malformed typed value ends the call.
bool ReadOneOption(ProcedureCall& call, TextSource& source, bool compiling) {
  // NOPRINT becomes code PRI with negated set. WordCodeAndLeave leaves the text unread, so the two
  // letters are then consumed by hand.
  char no[3] = {};
  source.WordCodeAndLeave(2, no);
  const bool negated = std::strcmp(no, "NO") == 0;
  if (negated) {
    source.CharGetNext();
    source.CharGetNext();
  }
  char code[4] = {};
  source.WordCodeAndLeave(3, code);
  SkipWord(source);
  const int64_t r = call.FindOption(code);
  if (r == 0) syntaxError(msg::kUnknownOption, code);
  if (call.OptionGiven(r)) syntaxError(msg::kOptionTwice, code);
  const int16_t type = call.OptionType(r);
  int16_t c = PeekAfterBlanks(source);
  // -1 means no constant was found; switches give 0 or 1 and choices 1 upwards, so a value from 0
  // is final.
  int64_t constant = -1;
  ETYPECODE valueType = kTypeInteger;
  if (type == 0 && c != '=') {
    constant = negated ? 0 : 1;
  } else {
    if (type != 0 && negated) syntaxError(msg::kOptionNotSwitch, code);
    if (c != '=') syntaxError(msg::kOptionNeedsValue, code);
    source.CharGetNext();
    PeekAfterBlanks(source);
    if (type < 0) {
      char word[4] = {};
      source.WordCodeAndLeave(3, word);
      // A word that names no choice stays unread and is parsed below as an integer expression.
      constant = word[0] != '\0' ? call.ChoiceNumber(r, word) : 0;
      if (constant > 0) {
        SkipWord(source);
      } else {
        constant = -1;
      }
    } else if (type > 0) {
      valueType = type;
    }
  }
  if (constant >= 0) {
    if (compiling) {
      // Writes record, 0 and value; an expression setting has its value type as second word and
      // the block after it. MarkGiven lets a repeated option be caught although nothing is bound
      // yet.
      compiler->CodeInsert(r, 0, constant);
      call.MarkGiven(r);
    } else {
      call.SetOption(r, constant);
    }
    return true;
  }
  const int64_t* block = blockCompilerHooks.expression(valueType, kParseOption, source);
  // A malformed number is reported rather than letting the call go on without it.
  if (block == nullptr) syntaxError(msg::kInvalidOptionValue, "", code);
  if (compiling) {
    compiler->CodeInsert(r, valueType);
    compiler->CodeInsertBlock(block);
    call.MarkGiven(r);
  } else {
    // block[0] counts the whole block, itself included. The copy gives SetOptionExpression
    // writable words of its own.
    std::vector<int64_t> copy(block, block + block[0]);
    call.SetOptionExpression(r, copy.data());
  }
  return true;
}

}  // namespace

int64_t ReadOptionField(ProcedureCall& call, TextSource& source, bool compiling) {
  SkipWord(source);
  // The field must touch the name: a blank, line end or semicolon here means no options.
  const int16_t first = source.CharTestNext();
  if (first == '\n' || first == ';' || first == '\t' || first == '\r' || first == ' ' ||
      first == kCharEnd || CharIsWordBlank(first)) {
    return 0;
  }
  if (first != '(') syntaxError(msg::kExpectedParenOrBlank);
  int64_t count = 0;
  for (;;) {
    const int16_t c = PeekAfterBlanks(source);
    if (c == ')') {
      source.CharGetNext();
      break;
    }
    const int16_t separator = source.CharGetNext();
    // The opening parenthesis serves as the first setting's separator, so "(PRINT,NOGRAPH)" takes
    // "(" at count 0, "," at count 1 and returns 2.
    if (separator != (count == 0 ? '(' : ',')) syntaxError(msg::kOptionsNeedCommas);
    PeekAfterBlanks(source);
    if (!ReadOneOption(call, source, compiling)) return -1;
    ++count;
  }
  const int16_t after = source.CharTestNext();
  if (!(after == '\t' || after == '\n' || after == '\r' || after == ' ' || after == ';' ||
        after == kCharEnd || CharIsWordBlank(after))) {
    syntaxError(msg::kTextAfterOptions);
  }
  return count;
}

}  // namespace zota
