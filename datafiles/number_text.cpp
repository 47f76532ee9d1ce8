// Lossless number text: std::to_chars gives the shortest digits that round-trip, and
// std::from_chars reads them back without a locale.
#include "datafiles/number_text.h"

#include <charconv>
#include <cstring>

#include "base/types.h"

namespace zota {

size_t NumberToText(double value, char* buffer) {
  if (IsMissing(value) || value != value) {
    std::memcpy(buffer, "NA", 3);
    return 2;
  }
  const auto result = std::to_chars(buffer, buffer + kNumberTextSize - 1, value);
  *result.ptr = '\0';
  return size_t(result.ptr - buffer);
}

bool IsMissingText(const char* first, const char* last) {
  static const char* const kSpellings[] = {"NA", "na", "Na", "N/A", "#N/A", "#NA",
                                           "NAN", "nan", "NaN", "."};
  const size_t length = size_t(last - first);
  for (const char* spelling : kSpellings) {
    if (std::strlen(spelling) == length && std::memcmp(spelling, first, length) == 0) return true;
  }
  return false;
}

bool TextToNumber(const char* first, const char* last, double& value) {
  while (first < last && (*first == ' ' || *first == '\t')) ++first;
  while (last > first && (last[-1] == ' ' || last[-1] == '\t')) --last;
  if (first == last) return false;
  if (IsMissingText(first, last)) {
    value = missing;
    return true;
  }
  // from_chars refuses a leading "+", which other programs write.
  const char* start = *first == '+' && last - first > 1 && first[1] != '-' ? first + 1 : first;
  const auto result = std::from_chars(start, last, value);
  if (result.ec == std::errc::result_out_of_range) {
    // Beyond the range of a double: refused rather than read as zero or infinity.
    return false;
  }
  return result.ec == std::errc() && result.ptr == last;
}

}  // namespace zota
