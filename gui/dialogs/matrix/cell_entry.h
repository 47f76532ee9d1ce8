// What a user typed into a number cell of a matrix window or a dialog grid: every grid reads
// its entries through this one routine, so an entry means the same thing everywhere.
#pragma once

namespace zota {

enum class CellEntry {
  kRefused,  // not a number: the cell keeps its value and the editor stays open
  kEmpty,    // nothing typed: the cell keeps its value
  kMissing,  // "na", "." and the like: the missing value
  kNumber,   // a plain decimal number, in value
};

// Plain decimals only: an optional sign, digits with at most one point, blanks around;
// no exponent, and no second number after a blank. A lone sign reads as 0.
CellEntry ReadCellEntry(const char* text, double& value);
// Whether the grid takes the entry (empty ones too), and whether it changes the cell, to
// value.
bool CellEntryAccepted(const char* text);
bool CellEntryValue(const char* text, double& value);

}  // namespace zota
