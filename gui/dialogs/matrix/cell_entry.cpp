// The cell entry reader.
#include "gui/dialogs/matrix/cell_entry.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "base/types.h"

namespace zota {

// Sorts a cell's text into empty, missing, number or refused, in two passes. The first finds
// blanks and digits: without a digit, a point or an N means missing, so "." and "n/a" both do. The
// second checks the order of characters, so "-5 " is a number but "- 5" and "5 3" are refused. The
// value is written only for a missing entry or a number.
CellEntry ReadCellEntry(const char* text, double& value) {
  bool digit = false, blank = true;
  for (const char* p = text; *p != 0; ++p) {
    if (std::isdigit(static_cast<unsigned char>(*p))) digit = true;
    if (*p != ' ') blank = false;
  }
  if (blank) return CellEntry::kEmpty;
  if (!digit && std::strpbrk(text, ".Nn") != nullptr) {
    value = missing;
    return CellEntry::kMissing;
  }
  // 0 start, 1 after the sign, 2 in the integer part, 3 after the point, 4 trailing blanks.
  int state = 0;
  for (const char* p = text; *p != 0; ++p) {
    const char c = *p;
    if (c == '+' || c == '-') {
      if (state != 0) return CellEntry::kRefused;
      state = 1;
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      if (state == 4) return CellEntry::kRefused;
      if (state != 3) state = 2;
    } else if (c == '.') {
      if (state > 2) return CellEntry::kRefused;
      state = 3;
    } else if (c == ' ') {
      if (state == 1) return CellEntry::kRefused;
      if (state == 2 || state == 3) state = 4;
    } else {
      return CellEntry::kRefused;
    }
  }
  value = std::atof(text);
  return CellEntry::kNumber;
}

bool CellEntryAccepted(const char* text) {
  double value = 0;
  return ReadCellEntry(text, value) != CellEntry::kRefused;
}

// False for an empty entry too, though CellEntryAccepted takes it: value is then unchanged.
bool CellEntryValue(const char* text, double& value) {
  const CellEntry entry = ReadCellEntry(text, value);
  return entry == CellEntry::kNumber || entry == CellEntry::kMissing;
}

}  // namespace zota
