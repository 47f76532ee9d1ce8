// The sheet scanner. Element and attribute names are compared without their namespace
// prefix. Text is taken only inside v elements and inside t elements of inline strings
// (phonetic runs left out), with the five named entities and character references decoded.
#include "datafiles/spreadsheets/sheet_xml.h"

#include <charconv>
#include <cstring>
#include <vector>

namespace zota {

namespace {

constexpr size_t kDepthLimit = 100;

std::string_view Local(std::string_view name) {
  const size_t colon = name.rfind(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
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

}  // namespace

bool ScanSheetXML(std::string_view text, SheetXMLSink& sink, std::string& why) {
  std::vector<std::string_view> open;  // the names of the open elements
  open.reserve(kDepthLimit);
  SheetXMLCell cell;
  std::string_view referenceText;
  bool inCell = false, inValue = false, inInline = false, inInlineText = false;
  int phonetic = 0;  // depth inside a phonetic run
  size_t at = 0;
  auto fail = [&](const char* reason) {
    why = reason;
    return false;
  };
  while (at < text.size()) {
    const size_t lt = text.find('<', at);
    const size_t textEnd = lt == std::string_view::npos ? text.size() : lt;
    if ((inValue || inInlineText) && textEnd > at) {
      if (!AppendDecoded(inValue ? cell.value : cell.inlineText, text.substr(at, textEnd - at)))
        return fail("a bad entity");
    }
    if (lt == std::string_view::npos) break;
    at = lt;
    std::string_view rest = text.substr(at);
    if (rest.substr(0, 4) == "<!--") {
      const size_t end = text.find("-->", at + 4);
      if (end == std::string_view::npos) return fail("an unterminated comment");
      at = end + 3;
      continue;
    }
    if (rest.substr(0, 9) == "<![CDATA[") {
      const size_t end = text.find("]]>", at + 9);
      if (end == std::string_view::npos) return fail("an unterminated CDATA section");
      if (inValue || inInlineText) (inValue ? cell.value : cell.inlineText).append(text.substr(at + 9, end - at - 9));
      at = end + 3;
      continue;
    }
    if (rest.substr(0, 2) == "<?") {
      const size_t end = text.find("?>", at + 2);
      if (end == std::string_view::npos) return fail("an unterminated processing instruction");
      at = end + 2;
      continue;
    }
    if (rest.substr(0, 2) == "<!") return fail("a document type declaration");
    // A tag: its end is the first '>' outside quotes.
    // The first '>' ends the tag unless it stands inside a quoted value, which an odd
    // count of quotes before it shows; only then are quotes followed one by one.
    size_t end = text.find('>', at + 1);
    if (end != std::string_view::npos) {
      size_t quotes = 0;
      bool apostrophe = false;
      for (size_t k = at + 1; k < end; ++k) {
        quotes += text[k] == '"';
        apostrophe |= text[k] == '\'';
      }
      if (quotes % 2 != 0 || apostrophe) end = std::string_view::npos;
    }
    if (end == std::string_view::npos) {
      char quote = 0;
      for (end = at + 1; end < text.size(); ++end) {
        const char c = text[end];
        if (quote != 0) {
          if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
          quote = c;
        } else if (c == '>') {
          break;
        }
      }
      if (end >= text.size()) return fail("an unterminated tag");
    }
    const bool closing = text[at + 1] == '/';
    const bool empty = !closing && text[end - 1] == '/';
    const size_t nameStart = at + (closing ? 2 : 1);
    size_t nameEnd = nameStart;
    while (nameEnd < end && text[nameEnd] != ' ' && text[nameEnd] != '\t' && text[nameEnd] != '\n' &&
           text[nameEnd] != '\r' && text[nameEnd] != '/')
      ++nameEnd;
    const std::string_view fullName = text.substr(nameStart, nameEnd - nameStart);
    if (fullName.empty()) return fail("a tag without a name");
    const std::string_view name = Local(fullName);
    const std::string_view attributes = text.substr(nameEnd, (empty ? end - 1 : end) - nameEnd);
    at = end + 1;
    if (closing) {
      if (open.empty() || open.back() != fullName) return fail("unbalanced tags");
      open.pop_back();
      if (name == "c" && inCell) {
        inCell = false;
        cell.reference = referenceText.empty() ? nullptr : referenceText.data();
        cell.referenceLength = referenceText.size();
        if (!sink.Cell(cell)) return fail("");
      } else if (name == "v") {
        inValue = false;
      } else if (name == "is") {
        inInline = false;
      } else if (name == "t") {
        inInlineText = false;
      } else if (name == "rPh") {
        --phonetic;
      }
      continue;
    }
    if (!empty) {
      if (open.size() >= kDepthLimit) return fail("elements nested too deep");
      open.push_back(fullName);
    }
    if (name == "row") {
      if (!sink.Row(AttributeNumber(attributes, "r"))) return fail("");
    } else if (name == "c") {
      inCell = !empty;
      cell.type = {};
      referenceText = {};
      cell.style = 0;
      // One pass over the cell's attributes: a cell has several, and there are millions.
      if (!ForEachAttribute(attributes, [&](std::string_view key, std::string_view value) {
            if (key == "r") {
              referenceText = value;
            } else if (key == "t") {
              cell.type = value;
            } else if (key == "s") {
              std::from_chars(value.data(), value.data() + value.size(), cell.style);
            }
          }))
        return fail("a malformed attribute");
      cell.hasValue = false;
      cell.value.clear();
      cell.inlineText.clear();
      if (empty) {
        cell.reference = referenceText.empty() ? nullptr : referenceText.data();
        cell.referenceLength = referenceText.size();
        if (!sink.Cell(cell)) return fail("");
      }
    } else if (name == "v" && inCell && !empty) {
      inValue = true;
      cell.hasValue = true;
    } else if (name == "is" && inCell && !empty) {
      inInline = true;
    } else if (name == "rPh" && !empty) {
      ++phonetic;
    } else if (name == "t" && inInline && phonetic == 0 && !empty) {
      inInlineText = true;
    }
  }
  if (!open.empty()) return fail("elements left open at the end");
  return true;
}

}  // namespace zota
