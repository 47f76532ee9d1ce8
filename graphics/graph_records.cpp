// Text helpers shared by the recorders and the sources.
#include "graphics/graph_records.h"

namespace zota {

// Puts text into a form that can be stored and drawn, working on the bytes of std::string. ToUTF8
// asks IsUTF8 whether the bytes already form UTF-8 and converts them if not. It belongs before
// CutText, which finds character boundaries only in UTF-8, and since converting can double the
// length. SplitLines passes each line through CutText itself.
std::string CutText(std::string text, size_t limit) {
  if (text.size() <= limit) return text;
  // text[end] is the first byte dropped. With limit 255 and a two-byte character at 254 and 255,
  // end moves back to 254 and the whole character goes.
  size_t end = limit;
  // Back off over continuation bytes so that a character is kept whole or dropped.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.resize(end);
  return text;
}

namespace {
bool IsUTF8(const std::string& text) {
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0 || (extra == 1 && c < 0xC2)) return false;  // 0xC0, 0xC1: overlong
    if (extra > 0 && i + size_t(extra) >= text.size()) return false;
    for (int k = 1; k <= extra; ++k) {
      if ((static_cast<unsigned char>(text[i + size_t(k)]) & 0xC0) != 0x80) return false;
    }
    i += size_t(extra) + 1;
  }
  return true;
}
}  // namespace

std::string ToUTF8(const std::string& text) {
  if (IsUTF8(text)) return text;
  std::string out;
  out.reserve(text.size() * 2);
  for (char ch : text) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      out.push_back(ch);
    } else {
      // Latin-1 codes equal Unicode code points, so two bytes suffice: 0xE9 becomes 0xC3 0xA9.
      out.push_back(char(0xC0 | (c >> 6)));
      out.push_back(char(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    const size_t at = text.find("\\\\", start);
    std::string line = text.substr(start, at == std::string::npos ? std::string::npos : at - start);
    if (line.empty()) break;
    lines.push_back(CutText(std::move(line)));
    if (at == std::string::npos) break;
    start = at + 2;
  }
  return lines;
}

std::string TrimBlanks(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  const size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

}  // namespace zota
