// ZOTAVNAME::Check. Letters are those of the running locale's character classes, so data
// files with accented names are read under the locale they were written in.
#include "base/series_name_check.h"

#include <cctype>

namespace zota {

short ZOTAVNAME::Check(const char* text, char* out) {
  if (text[0] == '\0') {
    if (out != nullptr) out[0] = '\0';
    return 1;
  }
  enum { kBefore, kInside, kAfter } state = kBefore;
  long length = 0;
  // Reading stays ahead of writing, so out may be text itself.
  for (const char* p = text; *p != '\0'; ++p) {
    const int c = static_cast<unsigned char>(*p);
    if (c == ' ') {
      if (state == kInside) state = kAfter;
      continue;
    }
    if (state == kAfter) return -21;
    if (!std::isalnum(c) && c != '$' && c != '%' && c != '_') return -23;
    if (state == kBefore && (std::isdigit(c) || c == '$')) return -22;
    if (out != nullptr) out[length++] = char(std::toupper(c));
    state = kInside;
  }
  if (out != nullptr) out[length] = '\0';
  return 0;
}

}  // namespace zota
