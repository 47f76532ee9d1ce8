// Reading an instruction's option field, "(ROBUST,LAGS=4,NOPRINT)", against its option
// records: into the current option slots (run), into program code (compile), or into the
// records' defaults (the DEFAULT instruction).
#pragma once

#include <cstdint>

#include "base/textsource.h"
#include "base/types.h"
#include "language/eval/evaluator.h"
#include "language/code/interpreter_state.h"

namespace zota {

class ECoding;

enum OptionParseMode : int16_t {
  kOptionsRun = 0,      // values into CurrentOptions
  kOptionsCompile = 1,  // the field as program code
  kOptionsDefault = 2,  // values become the records' defaults
};

// The option slots an instruction has room for.
constexpr int kOptionSlots = 80;

// WorkingTemplate and WorkingSelect, read by %CHOICE: language/code/interpreter_state.h.

// Reads the option field that follows the instruction word on source. count and records
// are the instruction's option count and first record; InstrCode names the instruction for
// the synonym table. In compile mode the field is appended to code. Errors are syntax
// errors 201-208 and 104.
void OptionParseField(int64_t count, int64_t* records, int16_t mode, TextSource& source,
                      ECoding* code = nullptr);

// Puts every option slot back to its record's default, not given.
void OptionResetSlots(int64_t count, const int64_t* records);

// The 1-based number of word among the choices of option WorkingSelect, or -1.
int16_t OptionChoiceFunction(const char* word);

// The built-in %CHOICE: a LABEL to its choice number; its row for the list of families.
BuiltinFamily ChoiceFamily();

}  // namespace zota
