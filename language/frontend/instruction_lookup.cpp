// The reading side of the instruction lookup; the tables and the pure table search are in
// instruction_table.cpp.
#include "language/frontend/instruction_lookup.h"

#include <cstring>

#include "base/messages.h"
#include "language/frontend/source_stack.h"

namespace zota {


namespace {

bool IsWordChar(int16_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Takes the word's first three characters (fewer for a shorter word, NUL-padded), then
// consumes the whole word and leaves the character that ends it.
void ReadWordCode(TextSource& source, char* code) {
  source.WordCodeAndLeave(3, code);
  int16_t c = source.CharGetNext();
  while (IsWordChar(c)) c = source.CharGetNext();
  source.CharPushBack(c);
}

// Passes over the rest of an END(...) line and leaves a newline to be read.
void SkipEndForm(TextSource& source) {
  const int16_t c = source.CharScanToEOL(TRUE);
  (void)c;
  source.CharPushBack(kCharNewline);
}

void SetCode(int16_t code) {
  InstrCode = code;
  InstrPos = int16_t(code - 1);
}

void ResolveEnd(TextSource& source) {
  if (source.CharTestNext() != '(') {
    if (ExecMode == kModeCompile) return;  // the block compiler closes its block
    error(msg::kUnmatched, "END or }");
  }
  source.CharGetNext();
  int16_t c = source.CharGetNext();
  while (CharIsBlank(c)) c = source.CharGetNext();
  source.CharPushBack(c);
  if (!IsWordChar(c) && c != kCharEnd) syntaxError(msg::kExpectedWordAfterEnd);
  char word[4];
  ReadWordCode(source, word);
  if (std::strcmp(word, "SYS") == 0) {
    SetCode(kInstrEndSystem);
  } else if (std::strcmp(word, "RES") == 0) {
    SetCode(kInstrEndReset);
  } else {
    syntaxError(msg::kUnknownOption, word);
  }
  SkipEndForm(source);
}

}  // namespace

void ENDInstruction(TextSource& source) {
  if (InstrCode == kInstrRet) {
    SetCode(ExecMode == kModeCompile ? kInstrRet : kInstrReturn);
  } else if (InstrCode == kInstrEnd) {
    ResolveEnd(source);
  }
}

// The continuation switch is restored on return only: an error's recovery may remove the
// source (a SOURCE file) before the throw leaves this function, and the control loop resets
// the source that is read next.
INSTRDATA InstructionSearch(TextSource& source) {
  // The word and END's own words are read in upper case. A failed lookup leaves the switch
  // on; error recovery puts it right on the source read next.
  const int16_t savedContinuation = source.continuation;
  const int16_t savedUpper = source.upperCase;
  source.continuation = TRUE;
  source.upperCase = TRUE;
  int16_t c = source.CharGetNext();
  while (CharIsBlank(c) || c == 0xA0) c = source.CharGetNext();
  source.CharPushBack(c);
  char word[4] = {};
  if (IsWordChar(c)) {
    ReadWordCode(source, word);
  } else if (c == '?' || c == '@' || c == '{' || c == '}') {
    source.CharGetNext();
    word[0] = char(c);
    word[1] = ' ';
  } else {
    syntaxError(msg::kInvalidInstructionStart);
  }
  const INSTRSEARCH found = InstructionSearch(std::string_view(word, 3));
  if (found.pushBack != nullptr) source.CharPushBackText(found.pushBack);
  if (found.pos < 0) {
    InstrPos = -1;
    syntaxError(msg::kUnknownInstruction, found.word);
  }
  SetCode(int16_t(found.pos + 1));
  std::memcpy(InstructionCode, found.word, sizeof InstructionCode);
  InstructionCode[sizeof InstructionCode - 1] = '\0';
  if (InstrCode == kInstrRet || InstrCode == kInstrEnd) ENDInstruction(source);
  source.continuation = savedContinuation;
  source.upperCase = savedUpper;
  return instrData[InstrPos];
}

}  // namespace zota
