// The sheet scanner. Element and attribute names are compared without their namespace
// prefix. Text is taken only inside v elements and inside t elements of inline strings
// (phonetic runs left out), with the five named entities and character references decoded.
#include "datafiles/spreadsheets/sheet_xml.h"

#include <charconv>
#include <cstring>
#include <vector>

#include "base/strings.h"

namespace zota {

namespace {

constexpr size_t kDepthLimit = 100;

std::string_view Local(std::string_view name) {
  const size_t colon = name.rfind(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Appends text with its entities decoded; false on an unknown or unterminated entity.
bool AppendDecoded(std::string& out, std::string_view text) {
  size_t at = 0;
  for (;;) {
    const size_t amp = text.find('&', at);
    out.append(text.data() + at, (amp == std::string_view::npos ? text.size() : amp) - at);
    if (amp == std::string_view::npos) return true;
    const size_t semi = text.find(';', amp);
    if (semi == std::string_view::npos || semi - amp > 12) return false;
    const std::string_view name = text.substr(amp + 1, semi - amp - 1);
    if (name == "lt") out += '<';
    else if (name == "gt") out += '>';
    else if (name == "amp") out += '&';
    else if (name == "quot") out += '"';
    else if (name == "apos") out += '\'';
    else if (name.size() >= 2 && name[0] == '#') {
      const bool hex = name[1] == 'x' || name[1] == 'X';
      const char* first = name.data() + (hex ? 2 : 1);
      const char* last = name.data() + name.size();
      uint32_t code = 0;
      const auto r = std::from_chars(first, last, code, hex ? 16 : 10);
      if (r.ec != std::errc() || r.ptr != last || code == 0 || code > 0x10FFFF) return false;
      AppendUTF8(out, code);
    } else {
      return false;
    }
    at = semi + 1;
  }
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Calls take(local name, value) for each attribute of a tag's attribute text; false when
// the text is not a list of name="value" pairs.
template <typename Take>
bool ForEachAttribute(std::string_view attributes, Take take) {
  size_t at = 0;
  for (;;) {
    while (at < attributes.size() && IsSpace(attributes[at])) ++at;
    if (at >= attributes.size()) return true;
    const size_t eq = attributes.find('=', at);
    if (eq == std::string_view::npos) return false;
    size_t nameEnd = eq;
    while (nameEnd > at && IsSpace(attributes[nameEnd - 1])) --nameEnd;
    size_t q = eq + 1;
    while (q < attributes.size() && IsSpace(attributes[q])) ++q;
    if (q >= attributes.size() || (attributes[q] != '"' && attributes[q] != '\'')) return false;
    const size_t close = attributes.find(attributes[q], q + 1);
    if (close == std::string_view::npos) return false;
    take(Local(attributes.substr(at, nameEnd - at)), attributes.substr(q + 1, close - q - 1));
    at = close + 1;
  }
}

// The value of an attribute (by local name) in a tag's attribute text.
bool FindAttribute(std::string_view attributes, std::string_view name, std::string_view& value) {
  bool found = false;
  ForEachAttribute(attributes, [&](std::string_view key, std::string_view v) {
    if (!found && key == name) {
      value = v;
      found = true;
    }
  });
  return found;
}

long AttributeNumber(std::string_view attributes, std::string_view name) {
  std::string_view text;
  long value = 0;
  if (FindAttribute(attributes, name, text)) std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// The position of the '>' that ends the tag starting at `at`: the first '>' outside
// quotes, npos when the text ends first. The first '>' ends it unless it stands inside a
// quoted value, which an odd count of quotes before it shows; only then are quotes
// followed one by one.
size_t TagEnd(std::string_view text, size_t at) {
  size_t end = text.find('>', at + 1);
  if (end != std::string_view::npos) {
    size_t quotes = 0;
    bool apostrophe = false;
    for (size_t k = at + 1; k < end; ++k) {
      quotes += text[k] == '"';
      apostrophe |= text[k] == '\'';
    }
    if (quotes % 2 == 0 && !apostrophe) return end;
  }
  char quote = 0;
  for (end = at + 1; end < text.size(); ++end) {
    const char c = text[end];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      return end;
    }
  }
  return std::string_view::npos;
}

}  // namespace

bool SheetXMLScanner::Feed(std::string_view piece) {
  size_t used = 0;
  if (held_.empty()) {
    if (!Scan(piece, used)) return false;
    held_.assign(piece.substr(used));
    return true;
  }
  held_.append(piece);
  if (!Scan(held_, used)) return false;
  held_.erase(0, used);
  return true;
}

bool SheetXMLScanner::Finish() {
  if (!held_.empty()) {
    // Whatever is held could not be finished: an unterminated construct, or text after
    // the last tag with a broken entity.
    size_t used = 0;
    if (!Scan(held_, used)) return false;
    if (used < held_.size()) return Fail("the text ends inside a tag or an entity");
  }
  if (!open_.empty()) return Fail("elements left open at the end");
  return true;
}

bool SheetXMLScanner::CloseElement(std::string_view fullName, std::string_view name) {
  if (open_.empty() || open_.back() != fullName) return Fail("unbalanced tags");
  open_.pop_back();
  if (name == "c" && inCell_) {
    inCell_ = false;
    if (!sink_.Cell(cell_)) return Fail("");
  } else if (name == "v") {
    inValue_ = false;
  } else if (name == "is") {
    inInline_ = false;
  } else if (name == "t") {
    inInlineText_ = false;
  } else if (name == "rPh") {
    --phonetic_;
  }
  return true;
}

bool SheetXMLScanner::OpenElement(std::string_view fullName, std::string_view name,
                                  std::string_view attributes, bool empty) {
  if (!empty) {
    if (open_.size() >= kDepthLimit) return Fail("elements nested too deep");
    open_.emplace_back(fullName);
  }
  if (name == "row") {
    if (!sink_.Row(AttributeNumber(attributes, "r"))) return Fail("");
  } else if (name == "c") {
    inCell_ = !empty;
    cell_.type.clear();
    cell_.reference.clear();
    cell_.style = 0;
    cell_.hasValue = false;
    cell_.value.clear();
    cell_.inlineText.clear();
    // One pass over the cell's attributes: a cell has several, and there are millions.
    if (!ForEachAttribute(attributes, [&](std::string_view key, std::string_view value) {
          if (key == "r") {
            cell_.reference.assign(value);
          } else if (key == "t") {
            cell_.type.assign(value);
          } else if (key == "s") {
            std::from_chars(value.data(), value.data() + value.size(), cell_.style);
          }
        }))
      return Fail("a malformed attribute");
    if (empty && !sink_.Cell(cell_)) return Fail("");
  } else if (name == "v" && inCell_ && !empty) {
    inValue_ = true;
    cell_.hasValue = true;
  } else if (name == "is" && inCell_ && !empty) {
    inInline_ = true;
  } else if (name == "rPh" && !empty) {
    ++phonetic_;
  } else if (name == "t" && inInline_ && phonetic_ == 0 && !empty) {
    inInlineText_ = true;
  }
  return true;
}

// Scans text from its start; used is how much was settled. A construct cut off by the end
// of the text is left unused (the next piece completes it).
bool SheetXMLScanner::Scan(std::string_view text, size_t& used) {
  size_t at = 0;
  used = 0;
  while (at < text.size()) {
    const size_t lt = text.find('<', at);
    const size_t textEnd = lt == std::string_view::npos ? text.size() : lt;
    if ((inValue_ || inInlineText_) && textEnd > at) {
      std::string_view content = text.substr(at, textEnd - at);
      if (lt == std::string_view::npos) {
        // Keep back an entity the piece may have cut.
        const size_t amp = content.rfind('&');
        if (amp != std::string_view::npos && content.find(';', amp) == std::string_view::npos)
          content = content.substr(0, amp);
      }
      if (!AppendDecoded(inValue_ ? cell_.value : cell_.inlineText, content)) return Fail("a bad entity");
      at += content.size();
      used = at;
      if (lt == std::string_view::npos) return true;
    }
    if (lt == std::string_view::npos) {
      used = text.size();
      return true;
    }
    at = lt;
    used = at;
    const std::string_view rest = text.substr(at);
    if (rest.size() < 9 && std::string_view("<![CDATA[").substr(0, rest.size()) == rest) return true;
    if (rest.substr(0, 4) == "<!--") {
      const size_t end = text.find("-->", at + 4);
      if (end == std::string_view::npos) return true;
      at = end + 3;
      used = at;
      continue;
    }
    if (rest.substr(0, 9) == "<![CDATA[") {
      const size_t end = text.find("]]>", at + 9);
      if (end == std::string_view::npos) return true;
      if (inValue_ || inInlineText_)
        (inValue_ ? cell_.value : cell_.inlineText).append(text.substr(at + 9, end - at - 9));
      at = end + 3;
      used = at;
      continue;
    }
    if (rest.substr(0, 2) == "<?") {
      const size_t end = text.find("?>", at + 2);
      if (end == std::string_view::npos) return true;
      at = end + 2;
      used = at;
      continue;
    }
    if (rest.size() < 4 && rest.size() >= 2 && rest[1] == '!') return true;  // "<!-" cut short
    if (rest.substr(0, 2) == "<!") return Fail("a document type declaration");
    const size_t end = TagEnd(text, at);
    if (end == std::string_view::npos) return true;  // the rest of the tag is in the next piece
    const bool closing = text[at + 1] == '/';
    const bool empty = !closing && text[end - 1] == '/';
    const size_t nameStart = at + (closing ? 2 : 1);
    size_t nameEnd = nameStart;
    while (nameEnd < end && !IsSpace(text[nameEnd]) && text[nameEnd] != '/') ++nameEnd;
    const std::string_view fullName = text.substr(nameStart, nameEnd - nameStart);
    if (fullName.empty()) return Fail("a tag without a name");
    const std::string_view name = Local(fullName);
    const std::string_view attributes = text.substr(nameEnd, (empty ? end - 1 : end) - nameEnd);
    at = end + 1;
    used = at;
    if (!(closing ? CloseElement(fullName, name) : OpenElement(fullName, name, attributes, empty)))
      return false;
  }
  used = at;
  return true;
}

bool ScanSheetXML(std::string_view text, SheetXMLSink& sink, std::string& why) {
  SheetXMLScanner scanner(sink);
  const bool ok = scanner.Feed(text) && scanner.Finish();
  why = scanner.why;
  return ok;
}

}  // namespace zota
