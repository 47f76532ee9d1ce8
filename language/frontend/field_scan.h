// Small readers shared by the option, parameter and card parsers: blanks, the end of a
// statement, three-letter word codes, and the style and target of an annotated type.
#pragma once

#include <cstdint>

#include "base/textsource.h"
#include "base/types.h"
#include "language/types/type_table.h"

namespace zota {

class EParser;

// Characters that end a statement: a newline, ";", the end of input or nothing read yet.
bool IsStatementEnd(const TextSource& source, int16_t c);
// A separator after a word or a closing parenthesis: tab, newline, return, blank, ";" or
// the end of the statement.
bool IsFieldSeparator(const TextSource& source, int16_t c);
bool IsWordChar(int16_t c);  // letters, digits, @, _ and %
bool IsAlnumChar(int16_t c);

// Passes blanks (blank, tab, the non-breaking space) and returns the next character, left
// on the source.
int16_t SkipBlanksPeek(TextSource& source);
// Reads the first three letters or digits of a word, upper-cased and zero-padded, into
// code (4 bytes), and consumes the whole word.
void TakeWordCode(TextSource& source, char* code);
// The same without consuming anything.
void PeekWordCode(TextSource& source, char* code);
// Consumes the rest of a word (letters, digits, @, _, %).
void SkipWordRest(TextSource& source);
// Consumes up to the end of the statement and leaves that end to be read.
void SkipStatementRest(TextSource& source);

// The interpreter's expression parser, made on first use when the reset has not made it.
EParser& FieldParser();

// The block the parser just finished (RPNCode), copied where the next parse cannot
// overwrite it: a formula value keeps pointing at its own code while the instruction runs.
int64_t* KeepBlock(MEMTYPE storage);
// True for the styles whose value is a formula (4 and 7).
bool IsFormulaStyle(ETYPECODE type);

// The style of an annotated type (kind 16), or -1 for a type that is not one.
int64_t TypeStyle(ETYPECODE type);
// The base type of an annotated type, else the type itself.
ETYPECODE TypeTarget(ETYPECODE type);
// Bytes a value of the type takes in a slot: 16 for COMPLEX and LABEL, else 8.
inline int ValueBytes(ETYPECODE type) {
  return type == kTypeComplex || type == kTypeLabel ? 16 : 8;
}

}  // namespace zota
