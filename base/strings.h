// String helpers shared by the whole system: a fixed line buffer, wildcard matching of
// names, trimming, finding, decoding of quoted XML attribute values, and a similarity
// measure for suggesting a close match to a mistyped name.
#pragma once

#include <cstdint>
#include <string>

#include "base/types.h"

namespace zota {

// A 256-byte text buffer with its characters inline, copyable by value.
struct CSTRING {
  static constexpr int kSize = 256;
  char text[kSize] = {};

  CSTRING() = default;
  explicit CSTRING(const char* s) { Set(s); }
  // Copies at most 255 characters and terminates.
  void Set(const char* s);
  const char* c_str() const { return text; }
};

// One element of a compiled wildcard pattern.
struct CSMPPATTERN {
  enum Kind : int32_t {
    kEnd = -1,      // end of the text, or a blank (the rest after a blank is ignored)
    kLiteral = 0,   // that character, compared after upper-casing both sides
    kDigit = 1,     // "#": one decimal digit
    kAny = 2,       // "?": any one character
    kRun = 3,       // "*": any run of characters, including none
  };
  int32_t kind;
  int64_t character;  // literals only, upper-cased
};

// Patterns hold at most this many characters (one more element for the end marker).
constexpr int kPatternLength = 255;

// TRUE when the pattern matches the NUL-terminated text. A length of 0 or less means
// the text's own length; the length bounds only what a "*" may cover. A pattern longer
// than 255 characters matches nothing.
LOGICAL CharStringMatchPattern(const char* text, const char* pattern, long length);
// Matches the compiled elements from a position of the text: the position just after
// a successful match, or -1.
long CharStringMatchSubPat(const char* text, long position, long length,
                           const CSMPPATTERN* elements);

// The first length characters (0: all; negative: none) without trailing tabs, blanks,
// 0xA0 and 0xFE; out may be in. Returns out.
char* CharStringTrim(char* out, const char* in, long length);
// The same without leading ones either.
char* CharStringTrimBoth(char* out, const char* in, long length);

// The first occurrence of pattern in text, letters folded to upper case when ignoreCase;
// null when there is none or the text is empty.
const char* CharStringFind(const char* text, const char* pattern, LOGICAL ignoreCase);
inline char* CharStringFind(char* text, const char* pattern, LOGICAL ignoreCase) {
  return const_cast<char*>(CharStringFind(static_cast<const char*>(text), pattern, ignoreCase));
}

// The value of a possibly quoted XML attribute (in starts after the "="), with the five
// standard entities decoded and any other entity given as a blank; at most size - 1
// characters are written and out is always terminated (size 1 gives the empty text).
void CharStringQuoteDelimitedXML(char* out, const char* in, short size);

// Similarity from 0 to 1 by the count of insertions and deletions that turn a into b.
double fstrcmp(const char* a, const char* b);

// Appends the code point c encoded as UTF-8 (one to four bytes).
void AppendUTF8(std::string& out, uint32_t c);

}  // namespace zota
