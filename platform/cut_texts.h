// Texts the command language kept only the first characters of. A path that equals one of
// them was cut, not written that way by the user, so the file layer refuses it rather than
// open a file nobody named.
#pragma once

#include <cstddef>

namespace zota {

// Remembers the first `length` characters of a text that was longer (the few most recent).
void NoteCutText(const char* kept, size_t length);
// True when the text is one that was noted as cut.
bool IsCutText(const char* text);

}  // namespace zota
