// The LIST instruction: an INTEGER index variable and the values it takes, one per card
// of a following CARDS line, which stands for a series of template cards.
#pragma once

#include <cstdint>

#include "base/textsource.h"
#include "base/types.h"

namespace zota {

class ECoding;

// The list in force (interpreter thread): the index variable (null when no LIST has
// completed since the last one started), its values (permanent) and their number.
extern int64_t* ListIndex;
extern int64_t* ListValues;
extern long ListLength;

void ListInstruction();
// The reset's part: no list, no CARDS code.
void ListStateReset();
// Appends the compiled form of a LIST line read from source to code (the block compiler).
void ListCompile(ECoding* code, TextSource& source);

}  // namespace zota
