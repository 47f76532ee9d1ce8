// The LIST instruction: an INTEGER index variable and the values it takes, one per card
// of a following CARDS line, which stands for a series of template cards.
#pragma once

#include <cstdint>

#include "base/textsource.h"
#include "base/types.h"
#include "language/frontend/supp_cards.h"

namespace zota {

class ECoding;

void ListInstruction();
// Appends the compiled form of a LIST line read from source to code (the block compiler).
void ListCompile(ECoding* code, TextSource& source);

}  // namespace zota
