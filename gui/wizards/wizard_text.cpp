#include "gui/wizards/wizard_text.h"

#include <cstring>

#include "base/dateinfo.h"

namespace zota {

namespace {

// A line is broken before the next item once its counted length reaches this.
constexpr int kWrapColumn = 101;
// The longest physical line the reader takes whole.
constexpr size_t kLineMax = 255;

// Blank, tab, and the no-break space. The text is UTF-8, so the no-break space is its
// two-byte form; a lone 0xA0 would be the tail of another character.
size_t SpaceAt(const std::string& s, size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  if (c == ' ' || c == '\t' || c == 0xFE) return 1;
  if (c == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0xA0) return 2;
  return 0;
}

// The length of s without its trailing white space.
size_t TrimmedEnd(const std::string& s) {
  size_t end = s.size();
  while (end > 0) {
    const auto c = static_cast<unsigned char>(s[end - 1]);
    if (c == ' ' || c == '\t' || c == 0xFE) {
      --end;
    } else if (c == 0xA0 && end >= 2 && static_cast<unsigned char>(s[end - 2]) == 0xC2) {
      end -= 2;
    } else {
      break;
    }
  }
  return end;
}

std::string Trimmed(const char* value) {
  const std::string s(value);
  size_t start = 0;
  while (start < s.size()) {
    const size_t n = SpaceAt(s, start);
    if (n == 0) break;
    start += n;
  }
  return s.substr(start, TrimmedEnd(s) - start);
}

// At most room bytes of s, never cutting a character in two.
size_t CutAtCharacter(const std::string& s, size_t room) {
  if (s.size() <= room) return s.size();
  size_t n = room;
  while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
  return n;
}

}  // namespace

void WizardText::GlueInstruction(const char* name, const std::vector<std::string>* options,
                                 const std::vector<std::string>* params, int level) {
  if (level > 0) text.append(size_t(indenting) * size_t(level), ' ');
  std::string line = name != nullptr ? name : "";
  long counted = long(line.size());
  auto breakLine = [&] {
    line += "$\n";
    text += line;
    line.assign(1, ' ');
    counted = 1;
  };
  if (options != nullptr && !options->empty()) {
    line += '(';
    for (size_t i = 0; i < options->size(); ++i) {
      if (i > 0) line += ',';
      if (counted >= kWrapColumn) breakLine();
      line += (*options)[i];
      counted += long((*options)[i].size()) + 1;
    }
    line += ')';
  }
  if (params != nullptr) {
    for (size_t i = 0; i < params->size(); ++i) {
      const std::string& p = (*params)[i];
      if (p == "/") {
        // The default range says nothing at the end of the line or before "=".
        if (i + 1 == params->size()) break;
        if ((*params)[i + 1] == "=") continue;
      }
      line += ' ';
      if (counted >= kWrapColumn) breakLine();
      // One blank before the item; a continuation line keeps its one blank.
      const size_t end = TrimmedEnd(line);
      if (end == 0) {
        line.assign(1, ' ');
      } else {
        line.erase(end);
        line += ' ';
      }
      const size_t room = line.size() <= kLineMax ? kLineMax - line.size() : 0;
      const size_t kept = CutAtCharacter(p, room);
      line.append(p, 0, kept);
      if (kept < p.size()) cut = true;
      counted += long(p.size()) + 1;
    }
  }
  line += '\n';
  text += line;
}

bool WizardText::GlueOption(const char* value, const char* keyword, std::vector<std::string>& options) {
  if (value == nullptr || *value == '\0') return false;
  const std::string trimmed = Trimmed(value);
  if (trimmed.empty()) return false;
  options.push_back((keyword != nullptr ? std::string(keyword) : std::string()) + trimmed);
  return true;
}

std::string WizardText::DateText(const DATEINFO& calendar, long entry) {
  char buffer[kDateTextSize + 2] = {};
  const char* date = calendar.dateField(entry, buffer, TRUE);
  return date != nullptr ? std::string(date) : std::string();
}

bool WizardText::GlueRange(int start, int end, int mode, const DATEINFO& calendar,
                           std::vector<std::string>& params) {
  if (start == kEntryNotGiven && end == kEntryNotGiven) {
    if (mode == 0) params.emplace_back("/");
    return true;
  }
  params.push_back(start == kEntryNotGiven ? std::string("*") : DateText(calendar, start));
  params.push_back(end == kEntryNotGiven ? std::string("*") : DateText(calendar, end));
  return true;
}

void WizardText::InsertComments(const char* source, int level) {
  if (source == nullptr || *source == '\0') return;
  const size_t indent = size_t(indenting) * size_t(level > 0 ? level : 0);
  const std::string prefix = std::string(indent, ' ') + "* ";
  auto write = [&](const std::string& line) { text += prefix + line + "\n"; };
  std::string pending;
  long counted = long(indent) + 1;
  bool lineStart = true, anything = false;
  for (const char* p = source; *p != '\0'; ++p) {
    char c = *p;
    if (c == '\r') continue;
    if (c == '\n') {
      lineStart = true;
      continue;
    }
    if (lineStart) {
      if (c == ' ' || c == '\t' || c == '*') continue;
      lineStart = false;
      if (anything) {
        // The separator between source lines is not measured against the width.
        pending += ' ';
        ++counted;
      }
    }
    anything = true;
    if (c == '\t') c = ' ';
    if (counted > commentWidth) {
      const size_t blank = pending.rfind(' ');
      if (blank == std::string::npos) {
        write(pending);
        pending.clear();
        counted = 0;
      } else {
        write(pending.substr(0, blank));
        pending.erase(0, blank + 1);
        counted = long(pending.size());
      }
    }
    pending += c;
    ++counted;
  }
  if (counted > 0) write(pending);
}

}  // namespace zota
