// Reading zipped XML workbooks. Parts are located through the relationships, so packages
// written by any program are found; targets resolve to entry names inside the archive and
// are never used as paths. Element names are compared without their namespace prefix.
#include "datafiles/spreadsheets/xlsx_reader.h"

#include <tinyxml2.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <new>
#include <strings.h>

#include "base/messages.h"
#include "base/types.h"

namespace zota {

namespace {

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

// The most cells a sheet may span (rows times columns of its used range).
constexpr uint64_t kCellLimit = uint64_t(1) << 27;
constexpr long kMaxRows = 1048576;
constexpr long kMaxColumns = 16384;

const char* LocalName(const XMLElement* e) {
  const char* name = e->Name();
  const char* colon = std::strchr(name, ':');
  return colon != nullptr ? colon + 1 : name;
}

bool Is(const XMLElement* e, const char* name) { return std::strcmp(LocalName(e), name) == 0; }

const XMLElement* Child(const XMLElement* parent, const char* name) {
  if (parent == nullptr) return nullptr;
  for (const XMLElement* e = parent->FirstChildElement(); e; e = e->NextSiblingElement())
    if (Is(e, name)) return e;
  return nullptr;
}

const XMLElement* Next(const XMLElement* e, const char* name) {
  for (e = e->NextSiblingElement(); e; e = e->NextSiblingElement())
    if (Is(e, name)) return e;
  return nullptr;
}

// An attribute by its local name (r:id and id are both found as "id").
const char* Attribute(const XMLElement* e, const char* name) {
  for (const tinyxml2::XMLAttribute* a = e->FirstAttribute(); a; a = a->Next()) {
    const char* n = a->Name();
    const char* colon = std::strchr(n, ':');
    if (std::strcmp(colon != nullptr ? colon + 1 : n, name) == 0) return a->Value();
  }
  return nullptr;
}

bool EndsWith(const char* text, const char* tail) {
  const size_t a = std::strlen(text), b = std::strlen(tail);
  return a >= b && std::strcmp(text + a - b, tail) == 0;
}

// A relationship target as an entry name: absolute targets from the package root,
// relative ones from the folder of the part that names them. Empty when ".." climbs out.
std::string ResolveTarget(const std::string& folder, const char* target) {
  std::string joined = target[0] == '/' ? std::string(target + 1) : folder + target;
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= joined.size()) {
    size_t slash = joined.find('/', start);
    if (slash == std::string::npos) slash = joined.size();
    const std::string part = joined.substr(start, slash - start);
    if (part == "..") {
      if (parts.empty()) return "";
      parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = slash + 1;
  }
  std::string name;
  for (const std::string& p : parts) name += (name.empty() ? "" : "/") + p;
  return name;
}

std::string FolderOf(const std::string& part) {
  const size_t slash = part.rfind('/');
  return slash == std::string::npos ? "" : part.substr(0, slash + 1);
}

std::string RelationshipsOf(const std::string& part) {
  return FolderOf(part) + "_rels/" + part.substr(FolderOf(part).size()) + ".rels";
}

// The text of a string item: its plain text, or its runs joined (phonetic hints left out).
void AppendItemText(const XMLElement* item, std::string& text) {
  for (const XMLElement* e = item->FirstChildElement(); e; e = e->NextSiblingElement()) {
    if (Is(e, "t")) {
      if (const char* t = e->GetText()) text += t;
    } else if (Is(e, "r")) {
      AppendItemText(e, text);
    }
  }
}

// Column and row (0-based) of a reference such as "AB12".
bool ParseReference(const char* ref, long& row, long& column) {
  long c = 0;
  const char* p = ref;
  for (; (*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z'); ++p) {
    c = c * 26 + ((*p | 0x20) - 'a' + 1);
    if (c > kMaxColumns) return false;
  }
  long r = 0;
  const char* digits = p;
  for (; *p >= '0' && *p <= '9'; ++p) {
    r = r * 10 + (*p - '0');
    if (r > kMaxRows) return false;
  }
  if (c == 0 || p == digits || r == 0 || *p != 0) return false;
  row = r - 1;
  column = c - 1;
  return true;
}

bool ParseNumber(const char* text, double& value) {
  if (text == nullptr) return false;
  while (*text == ' ') ++text;
  const char* end = text + std::strlen(text);
  while (end > text && end[-1] == ' ') --end;
  if (text < end && *text == '+') ++text;
  const auto result = std::from_chars(text, end, value);
  return result.ec == std::errc() && result.ptr == end && text < end;
}

}  // namespace

bool SpreadsheetDate(double serial, bool system1904, char* text) {
  if (!(serial >= 1 && serial < 2958466)) return false;  // up to 9999-12-31
  long days = long(serial);
  // Day 1 is 1900-01-01 and day 60 the 29 February 1900 the 1900 system counts; days from
  // 61 on are days since 1899-12-30.
  long fromEpoch;  // days since 1970-01-01
  if (system1904) {
    fromEpoch = days - 24107;
  } else if (days >= 61) {
    fromEpoch = days - 25569;
  } else if (days == 60) {
    return false;
  } else {
    fromEpoch = days - 25568;
  }
  // Civil date from a day count (proleptic Gregorian).
  const long z = fromEpoch + 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long doe = z - era * 146097;
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long year = yoe + era * 400;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  const long day = doy - (153 * mp + 2) / 5 + 1;
  const long month = mp < 10 ? mp + 3 : mp - 9;
  if (month <= 2) ++year;
  const long fields[3] = {year, month, day};
  char* p = text;
  for (int k = 0; k < 3; ++k) {
    const int digits = k == 0 ? 4 : 2;
    long v = fields[k];
    for (int d = digits - 1; d >= 0; --d, v /= 10) p[d] = char('0' + v % 10);
    p += digits;
    *p++ = k < 2 ? '-' : 0;
  }
  return true;
}

bool IsDateFormat(int id, const char* code) {
  if ((id >= 14 && id <= 22) || (id >= 45 && id <= 47)) return true;
  if (code == nullptr) return false;
  bool date = false;
  for (const char* p = code; *p; ++p) {
    switch (*p) {
      case '"':
        return false;  // quoted text: a number with words, not a date
      case '\\':
      case '_':
      case '*':
        if (p[1] != 0) ++p;  // an escaped or spacing character
        break;
      case '[':  // colours, conditions, locales
        while (*p && *p != ']') ++p;
        if (*p == 0) return date;
        break;
      case 'd': case 'D': case 'm': case 'M': case 'y': case 'Y':
        date = true;
        break;
      default:
        break;
    }
  }
  return date;
}

void DataXLSX::Damaged(const std::string& why) { error(msg::kDamagedFile, "XLSX", why.c_str()); }

LOGICAL DataXLSX::Header() {
  if (headerRead_) return TRUE;
  headerWhy_.clear();
  sheetNames.clear();
  sheetParts_.clear();
  sharedStrings_.clear();
  dateStyles_.clear();
  date1904_ = false;
  if (unit == nullptr) {
    headerWhy_ = "no unit";
    return FALSE;
  }
  const int opened = archive_.OpenUnit(unit);
  if (opened != ZipArchive::kRead) {
    headerWhy_ = archive_.Why();
    return FALSE;
  }
  auto parse = [&](const std::string& part, XMLDocument& document) {
    std::string text;
    if (archive_.Read(part, text) != ZipArchive::kRead) {
      headerWhy_ = archive_.Why();
      return false;
    }
    if (document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS ||
        document.RootElement() == nullptr) {
      headerWhy_ = part + ": not well-formed XML";
      return false;
    }
    return true;
  };
  // The workbook part, named by the package's relationships.
  std::string workbook = "xl/workbook.xml";
  if (archive_.Has("_rels/.rels")) {
    XMLDocument rels;
    if (!parse("_rels/.rels", rels)) return FALSE;
    for (const XMLElement* r = Child(rels.RootElement(), "Relationship"); r; r = Next(r, "Relationship")) {
      const char* type = Attribute(r, "Type");
      const char* target = Attribute(r, "Target");
      if (type != nullptr && target != nullptr && EndsWith(type, "/officeDocument")) {
        workbook = ResolveTarget("", target);
        break;
      }
    }
  }
  XMLDocument book;
  if (workbook.empty() || !parse(workbook, book)) {
    if (headerWhy_.empty()) headerWhy_ = "no workbook part";
    return FALSE;
  }
  if (const XMLElement* properties = Child(book.RootElement(), "workbookPr")) {
    const char* flag = Attribute(properties, "date1904");
    date1904_ = flag != nullptr && (std::strcmp(flag, "1") == 0 || std::strcmp(flag, "true") == 0);
  }
  // Relationship ids to parts.
  std::vector<std::pair<std::string, std::string>> targets;
  std::string sharedPart, stylesPart;
  const std::string relsPart = RelationshipsOf(workbook);
  if (archive_.Has(relsPart)) {
    XMLDocument rels;
    if (!parse(relsPart, rels)) return FALSE;
    for (const XMLElement* r = Child(rels.RootElement(), "Relationship"); r; r = Next(r, "Relationship")) {
      const char* id = Attribute(r, "Id");
      const char* type = Attribute(r, "Type");
      const char* target = Attribute(r, "Target");
      if (id == nullptr || type == nullptr || target == nullptr) continue;
      const std::string part = ResolveTarget(FolderOf(workbook), target);
      if (EndsWith(type, "/sharedStrings")) sharedPart = part;
      if (EndsWith(type, "/styles")) stylesPart = part;
      targets.emplace_back(id, part);
    }
  }
  for (const XMLElement* s = Child(Child(book.RootElement(), "sheets"), "sheet"); s; s = Next(s, "sheet")) {
    const char* name = Attribute(s, "name");
    const char* id = Attribute(s, "id");
    std::string part;
    for (const auto& [rid, target] : targets)
      if (id != nullptr && rid == id) part = target;
    sheetNames.emplace_back(name != nullptr ? name : "");
    sheetParts_.push_back(part);
  }
  if (sheetNames.empty()) {
    headerWhy_ = "the workbook has no sheets";
    return FALSE;
  }
  if (sharedPart.empty() && archive_.Has("xl/sharedStrings.xml")) sharedPart = "xl/sharedStrings.xml";
  if (!sharedPart.empty()) {
    XMLDocument strings;
    if (!parse(sharedPart, strings)) return FALSE;
    for (const XMLElement* si = Child(strings.RootElement(), "si"); si; si = Next(si, "si")) {
      sharedStrings_.emplace_back();
      AppendItemText(si, sharedStrings_.back());
    }
  }
  if (stylesPart.empty() && archive_.Has("xl/styles.xml")) stylesPart = "xl/styles.xml";
  if (!stylesPart.empty()) {
    XMLDocument styles;
    if (!parse(stylesPart, styles)) return FALSE;
    const XMLElement* root = styles.RootElement();
    std::vector<std::pair<int, bool>> custom;
    for (const XMLElement* f = Child(Child(root, "numFmts"), "numFmt"); f; f = Next(f, "numFmt"))
      custom.emplace_back(f->IntAttribute("numFmtId", -1), IsDateFormat(-1, Attribute(f, "formatCode")));
    for (const XMLElement* xf = Child(Child(root, "cellXfs"), "xf"); xf; xf = Next(xf, "xf")) {
      const int id = xf->IntAttribute("numFmtId", 0);
      bool date = IsDateFormat(id, nullptr);
      for (const auto& [customId, isDate] : custom)
        if (customId == id) date = isDate;
      dateStyles_.push_back(date);
    }
  }
  sheet_ = 0;
  headerRead_ = true;
  return TRUE;
}

void DataXLSX::Process(EDataTarget* into) {
  ReadHeaderOrFail();
  ETableRead::Process(into);
}

void DataXLSX::ReadHeaderOrFail() {
  if (!Header()) Damaged(headerWhy_);
}

LOGICAL DataXLSX::SheetFind() {
  ReadHeaderOrFail();
  for (size_t k = 0; k < sheetNames.size(); ++k) {
    if (strcasecmp(sheetNames[k].c_str(), sheetName.c_str()) == 0) {
      sheet_ = long(k);
      return TRUE;
    }
  }
  return FALSE;
}

LOGICAL DataXLSX::SheetReload(long index) {
  ReadHeaderOrFail();
  if (index < 0 || size_t(index) >= sheetNames.size()) return FALSE;
  sheet_ = index;
  sheetFlag = FALSE;
  imported_ = false;
  return TRUE;
}

void DataXLSX::SheetEnumerate() { ReadHeaderOrFail(); }

void DataXLSX::ClearSheet() {
  table.Clear();
  imported_ = false;
}

void DataXLSX::ImportToTable() {
  ReadHeaderOrFail();
  if (sheetFlag && !sheetName.empty() && !SheetFind()) error(msg::kSheetNotFound, sheetName.c_str());
  const std::string& part = sheetParts_[size_t(sheet_)];
  if (part.empty() || !archive_.Has(part))
    Damaged("sheet " + sheetNames[size_t(sheet_)] + " has no part in the archive");
  std::string text;
  if (archive_.Read(part, text) != ZipArchive::kRead) Damaged(archive_.Why());
  XMLDocument document;
  if (document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS || document.RootElement() == nullptr)
    Damaged(part + ": not well-formed XML");
  text.clear();
  text.shrink_to_fit();
  const XMLElement* data = Child(document.RootElement(), "sheetData");

  // First pass: the extent of the used cells; second: the cells themselves.
  long rows = 0, columns = 0;
  for (int pass = 0; pass < 2; ++pass) {
    long row = -1;
    for (const XMLElement* r = Child(data, "row"); r; r = Next(r, "row")) {
      const long numbered = r->IntAttribute("r", 0);
      row = numbered >= 1 && numbered <= kMaxRows ? numbered - 1 : row + 1;
      if (row >= kMaxRows) Damaged("more rows than a sheet holds");
      long column = -1;
      for (const XMLElement* c = Child(r, "c"); c; c = Next(c, "c")) {
        long cellRow = row, cellColumn = column + 1;
        if (const char* ref = Attribute(c, "r")) {
          if (!ParseReference(ref, cellRow, cellColumn)) Damaged(std::string("bad cell reference ") + ref);
        }
        if (cellColumn >= kMaxColumns) Damaged("more columns than a sheet holds");
        column = cellColumn;
        if (pass == 0) {
          rows = std::max(rows, cellRow + 1);
          columns = std::max(columns, cellColumn + 1);
          continue;
        }
        const char* type = Attribute(c, "t");
        const XMLElement* v = Child(c, "v");
        const char* value = v != nullptr ? v->GetText() : nullptr;
        double cell = DataTable::Blank();
        double number;
        if (type != nullptr && std::strcmp(type, "s") == 0) {
          long index = -1;
          if (value != nullptr) index = std::atol(value);
          if (index < 0 || size_t(index) >= sharedStrings_.size())
            Damaged("a cell names a shared string that does not exist");
          cell = table.Text(sharedStrings_[size_t(index)]);
        } else if (type != nullptr && std::strcmp(type, "inlineStr") == 0) {
          std::string inlineText;
          if (const XMLElement* is = Child(c, "is")) AppendItemText(is, inlineText);
          cell = table.Text(std::move(inlineText));
        } else if (type != nullptr && (std::strcmp(type, "str") == 0 || std::strcmp(type, "d") == 0)) {
          if (value != nullptr) cell = table.Text(value);
        } else if (type != nullptr && std::strcmp(type, "e") == 0) {
          cell = missing;  // #N/A, #DIV/0! and the like
        } else if (value != nullptr) {
          if (!ParseNumber(value, number)) Damaged(std::string("bad number ") + value);
          cell = number;
          const int style = c->IntAttribute("s", 0);
          char date[16];
          if ((type == nullptr || std::strcmp(type, "n") == 0) && style >= 0 && size_t(style) < dateStyles_.size() &&
              dateStyles_[size_t(style)] && SpreadsheetDate(number, date1904_, date))
            cell = table.Text(date);
        }
        table.cells[size_t(cellRow * columns + cellColumn)] = cell;
      }
    }
    if (pass == 0) {
      if (uint64_t(rows) * uint64_t(columns) > kCellLimit) Damaged("the sheet's used range is too large");
      try {
        table.rows = rows;
        table.columns = columns;
        table.cells.assign(size_t(rows * columns), DataTable::Blank());
      } catch (const std::bad_alloc&) {
        table.Clear();
        error(msg::kNoMemory, double(rows) * double(columns) * 8);
      }
    }
  }
}

}  // namespace zota
