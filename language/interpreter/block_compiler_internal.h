// Pieces of the block compiler shared by its files: reading helpers and the compilers of
// the instructions that have files of their own.
#pragma once

#include <cstdint>

#include "base/textsource.h"
#include "language/interpreter/block_compiler.h"

namespace zota {

// Skips blanks and returns the next character, left unread.
int16_t BlockSkipBlanks(TextSource& source);
// Reads a word up to a blank, tab, line end or ";" (left unread) into word, upper case,
// cut to the name length.
void ReadBlockWord(TextSource& source, char (&word)[kBlockNameLength + 1]);
// TRUE when only blanks are left on the statement.
bool LineEnds(TextSource& source);
// A card line's items into a data block of the cell code (-13 or -14).
void CompileCardItems(CompilerStatus& status, TextSource& source, int16_t cell);

void CompileProcedure(CompilerStatus& status, TextSource& source);
void CompileFunction(CompilerStatus& status, TextSource& source);
// END of a PROCEDURE or FUNCTION.
void EndDefinition(CompilerStatus& status);
void CompileDoFor(CompilerStatus& status, TextSource& source);
void CompileOption(CompilerStatus& status, TextSource& source);
void CompileFix(CompilerStatus& status, TextSource& source);

// Sizes of a DOFOR element type: the bytes its index variable's value takes, and whether
// elements are reached through an address (strings and objects).
int64_t DoForStorageSize(ETYPECODE type);
bool DoForIndirect(ETYPECODE type);

}  // namespace zota
