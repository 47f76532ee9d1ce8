// Numbers as the data-file writers put them into text: the shortest form that reads back
// as the same double, and NA for a missing value, so a file written and read again
// holds exactly what was written.
#pragma once

#include <cstddef>

namespace zota {

// Size of a buffer that always holds one number written by NumberToText.
constexpr size_t kNumberTextSize = 32;

// Writes value into buffer (kNumberTextSize bytes) and returns the text's length.
size_t NumberToText(double value, char* buffer);

// Reads a whole text as a number; TRUE with value set when it is one. Leading and trailing
// blanks are allowed; the missing-value spellings give the missing value.
bool TextToNumber(const char* first, const char* last, double& value);

// Whether a text (without blanks) is one of the spellings of a missing value.
bool IsMissingText(const char* first, const char* last);

}  // namespace zota
