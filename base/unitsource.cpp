// The bridge from a unit to the character reader.
#include "base/unitsource.h"

#include "base/unit.h"

namespace zota {

int16_t UnitSource::FromSource() {
  LOGICAL wasAtLineStart = FALSE;
  const int16_t c = UnitReadCharacter(unit, wasAtLineStart);
  if (c == kCharEnd) {
    atEndOfInput = TRUE;
    return EOFHandler();
  }
  if (c == kCharNotYet) return c;
  EchoHandler(c, wasAtLineStart);
  return c;
}

}  // namespace zota
