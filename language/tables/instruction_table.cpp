// The table lookup of an instruction word. The instruction and alias tables themselves are
// made from instructions.tbl at build time.
#include "language/tables/instruction_table.h"

#include <cstring>


namespace zota {

namespace {

// Compares the first three bytes of two NUL-padded words.
bool SameCode(const char* a, const char* b) { return std::memcmp(a, b, 3) == 0; }

}  // namespace

INSTRSEARCH InstructionSearch(std::string_view word) {
  INSTRSEARCH found{-1, {}, nullptr};
  std::memcpy(found.word, word.data(), word.size() < 3 ? word.size() : 3);
  for (const ALIASDATA& alias : aliasData) {
    if (SameCode(found.word, alias.word)) {
      std::memset(found.word, 0, sizeof found.word);
      std::memcpy(found.word, alias.replacement, std::strlen(alias.replacement));
      found.pushBack = alias.pushBack;
      break;
    }
  }
  for (int16_t row = 0; row < numberOfInstructions; ++row) {
    if (SameCode(found.word, instrData[row].code)) {
      found.pos = row;
      break;
    }
  }
  return found;
}

}  // namespace zota
