// Wildcard matching of names, trimming, finding, and decoding of quoted XML attribute
// values.
#include "base/strings.h"

#include <cctype>
#include <cstring>

namespace zota {

namespace {

int Upper(char c) { return std::toupper(static_cast<unsigned char>(c)); }

// Compiles into elements ending with the end marker; false when the pattern is too long.
bool CompilePattern(const char* pattern, CSMPPATTERN (&elements)[kPatternLength + 1]) {
  int n = 0;
  for (const char* p = pattern ? pattern : ""; *p; ++p, ++n) {
    if (n == kPatternLength) return false;
    switch (*p) {
      case '#':
        elements[n] = {CSMPPATTERN::kDigit, 0};
        break;
      case '?':
        elements[n] = {CSMPPATTERN::kAny, 0};
        break;
      case '*':
        elements[n] = {CSMPPATTERN::kRun, 0};
        break;
      default:
        elements[n] = {CSMPPATTERN::kLiteral, Upper(*p)};
    }
  }
  elements[n] = {CSMPPATTERN::kEnd, 0};
  return true;
}

}  // namespace

LOGICAL CharStringMatchPattern(const char* text, const char* pattern, long length) {
  CSMPPATTERN elements[kPatternLength + 1];
  if (!CompilePattern(pattern, elements)) return FALSE;
  if (!text) text = "";
  if (length <= 0) length = long(std::strlen(text));
  return CharStringMatchSubPat(text, 0, length, elements) >= 0 ? TRUE : FALSE;
}

long CharStringMatchSubPat(const char* text, long position, long length,
                           const CSMPPATTERN* element) {
  for (; element->kind != CSMPPATTERN::kRun; ++element, ++position) {
    const char c = text[position];
    if (c == 0) return element->kind == CSMPPATTERN::kEnd ? position + 1 : -1;
    switch (element->kind) {
      case CSMPPATTERN::kLiteral:
        if (Upper(c) != element->character) return -1;
        break;
      case CSMPPATTERN::kDigit:
        if (c < '0' || c > '9') return -1;
        break;
      case CSMPPATTERN::kAny:
        break;
      default:  // end marker: a blank ends the name
        return c == ' ' ? position + 1 : -1;
    }
  }
  long end = position;
  while (end < length && text[end]) ++end;
  // The longest run that lets the rest match wins.
  for (long k = end; k >= position; --k) {
    const long matched = CharStringMatchSubPat(text, k, length, element + 1);
    if (matched >= 0) return matched;
  }
  return -1;
}

namespace {

bool IsTrimmed(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return u == '\t' || u == ' ' || u == 0xA0 || u == 0xFE;
}

size_t ConsideredLength(const char* in, long length) {
  if (!in || length < 0) return 0;
  return length == 0 ? std::strlen(in) : strnlen(in, size_t(length));
}

char* CopyOut(char* out, const char* from, size_t n) {
  if (n) std::memmove(out, from, n);
  out[n] = 0;
  return out;
}

}  // namespace

char* CharStringTrim(char* out, const char* in, long length) {
  size_t n = ConsideredLength(in, length);
  while (n > 0 && IsTrimmed(in[n - 1])) --n;
  return CopyOut(out, in, n);
}

char* CharStringTrimBoth(char* out, const char* in, long length) {
  if (!in) in = "";
  size_t n = ConsideredLength(in, length), start = 0;
  while (start < n && IsTrimmed(in[start])) ++start;
  while (n > start && IsTrimmed(in[n - 1])) --n;
  return CopyOut(out, in + start, n - start);
}

const char* CharStringFind(const char* text, const char* pattern, LOGICAL ignoreCase) {
  if (!text || !*text || !pattern) return nullptr;
  if (!ignoreCase) return std::strstr(text, pattern);
  for (const char* start = text; *start; ++start) {
    size_t i = 0;
    while (pattern[i] && start[i] && Upper(start[i]) == Upper(pattern[i])) ++i;
    if (!pattern[i]) return start;
    if (!start[i]) break;  // the rest of the text is shorter than the pattern
  }
  return nullptr;
}

void CSTRING::Set(const char* s) {
  const size_t n = s ? strnlen(s, kSize - 1) : 0;
  std::memcpy(text, s ? s : "", n);
  text[n] = 0;
}

namespace {

struct Entity {
  const char* name;
  char value;
};
const Entity kEscapes[] = {{"quot", '"'}, {"amp", '&'}, {"apos", '\''}, {"lt", '<'}, {"gt", '>'}};

// Entity names are bounded so that a stray "&" in spreadsheet text cannot make the
// decoder scan, or swallow, the rest of the value.
constexpr int kEntityNameLength = 31;

// Length of the entity name after "&" when a ";" closes it within the bound and before
// the closing quote; -1 otherwise.
int EntityNameLength(const char* name, char quote) {
  for (int i = 0; i <= kEntityNameLength; ++i) {
    if (name[i] == ';') return i;
    if (name[i] == 0 || (quote && name[i] == quote)) return -1;
  }
  return -1;
}

char EntityValue(const char* name, int n) {
  for (const Entity& e : kEscapes)
    if (int(std::strlen(e.name)) == n && std::strncmp(e.name, name, size_t(n)) == 0)
      return e.value;
  return ' ';
}

}  // namespace

void CharStringQuoteDelimitedXML(char* out, const char* in, short size) {
  if (!out || size <= 0) return;
  if (!in) in = "";
  char quote = 0;
  if (*in == '"' || *in == '\'') quote = *in++;
  int written = 0;
  while (*in && (!quote || *in != quote) && written < size - 1) {
    const int n = *in == '&' ? EntityNameLength(in + 1, quote) : -1;
    if (n < 0) {
      out[written++] = *in++;  // plain character, or an unclosed "&" kept as it stands
    } else {
      out[written++] = EntityValue(in + 1, n);
      in += n + 2;
    }
  }
  out[written] = 0;
}

void AppendUTF8(std::string& out, uint32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

}  // namespace zota
