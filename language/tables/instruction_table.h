// The instruction table: for each instruction of the command language its three-letter code
// and its slices of the parameter table (param_table.h) and the option table (option_table.h);
// the alias table that maps other words and the one-character instructions onto table codes;
// and the table lookup of an instruction word. Rows are in instructions.tbl, params.tbl and
// options.tbl, from which the arrays are made at build time.
#pragma once

#include <cstdint>
#include <string_view>

#include "language/tables/instruction_codes.h"

namespace zota {

// One instruction; its index + 1 is the instruction code (InstrCode).
struct INSTRDATA {
  char code[8];            // first three letters of the keyword, upper case, NUL-padded
  int64_t parameterCount;  // entries of ParamData
  int64_t parameterIndex;  // index of the first of them
  int64_t optionCount;     // option records in OptionData
  int64_t optionIndex;     // word index of the first of them
};

extern const INSTRDATA instrData[numberOfInstructions];

// Instruction codes by name (kInstr<name>), as the dispatcher and the block compiler compare
// them, are made from instructions.tbl. The same three-letter code stands in rows 16 and 72
// (RET) and in 18, 41 and 173 (END); a lookup always finds 16 or 18 and the END/RETURN logic
// turns it into the others.

// One word that stands for a table code.
struct ALIASDATA {
  char word[8];             // three characters, or one character and a blank
  const char* replacement;  // the code it stands for
  const char* pushBack;     // text to read right after the word; null for none
};

extern const ALIASDATA aliasData[kAliasCount];

// What the table lookup of an instruction word found.
struct INSTRSEARCH {
  int16_t pos;           // row of instrData, -1 when no row has the word's code
  char word[8];          // the word after alias replacement, NUL-terminated (InstructionCode)
  const char* pushBack;  // the alias's text for the source to read next; null for none
};

// The table part of the instruction lookup: apply the first alias whose word equals the
// word's first three bytes, then take the first instrData row with the same three bytes.
// The word is the instruction word as read (already upper case; a two-letter word ends in
// NUL so that DO and DOF differ) or one of "? ", "@ ", "{ ", "} ". Rows 16 and 18 are
// returned as found; RETURN and the END forms are sorted out by the caller.
INSTRSEARCH InstructionSearch(std::string_view word);

}  // namespace zota
