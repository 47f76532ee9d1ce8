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
#include "datafiles/spreadsheets/cell_grid.h"
#include "datafiles/spreadsheets/sheet_xml.h"

namespace zota {

namespace {

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

// The largest sheet, whose last cell is XFD1048576: X, F and D are letters 24, 6 and 4, and 24 *
// 676 + 6 * 26 + 4 = 16384. Rows and columns are kept 0-based, so a valid index is below these
// limits.
constexpr long kMaxRows = 1048576;
constexpr long kMaxColumns = 16384;

// Points into the element's own name ("x:row" gives "row"), so the result lives only as long as
// the document.
const char* LocalName(const XMLElement* e) {
  const char* name = e->Name();
  const char* colon = std::strchr(name, ':');
  return colon != nullptr ? colon + 1 : name;
}

bool Is(const XMLElement* e, const char* name) { return std::strcmp(LocalName(e), name) == 0; }

// A null parent gives null, so lookups can be nested, as in Child(Child(root, "sheets"), "sheet"),
// with no check at each level.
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
  // The first attribute with a matching local name wins, whatever its prefix. The comparison is
  // exact, so a sheet's sheetId is not mistaken for its r:id.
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
  // With folder "xl/", "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml" and
  // "/xl/styles.xml" becomes "xl/styles.xml".
  std::string joined = target[0] == '/' ? std::string(target + 1) : folder + target;
  std::vector<std::string> parts;
  size_t start = 0;
  // The bound is inclusive because start may equal the size after a trailing slash or for an empty
  // name. That last round yields an empty part, which is dropped, and start then passes the size.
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

// Keeps the trailing slash so that a target can be appended directly; a part at the root has the
// folder "".
std::string FolderOf(const std::string& part) {
  const size_t slash = part.rfind('/');
  return slash == std::string::npos ? "" : part.substr(0, slash + 1);
}

// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels".
std::string RelationshipsOf(const std::string& part) {
  return FolderOf(part) + "_rels/" + part.substr(FolderOf(part).size()) + ".rels";
}

// The text of a string item: its plain text, or its runs joined (phonetic hints left out).
void AppendItemText(const XMLElement* item, std::string& text) {
  for (const XMLElement* e = item->FirstChildElement(); e; e = e->NextSiblingElement()) {
    if (Is(e, "t")) {
      if (const char* t = e->GetText()) text += t;
    } else if (Is(e, "r")) {
      // A run holds its text in "t" children of its own, so the same walk serves. Phonetic
      // elements have other names and match neither branch.
      AppendItemText(e, text);
    }
  }
}

// Column and row (0-based) of a reference such as "AB12".
bool ParseReference(const char* ref, size_t length, long& row, long& column) {
  // Letters are base-26 digits from 1 to 26: in "AB12", A gives 1 and B gives 1 * 26 + 2 = 28, so
  // column is 27 and row 11. Row and column are written only on success.
  long c = 0;
  const char* p = ref;
  const char* end = ref + length;
  for (; p < end && ((*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z')); ++p) {
    c = c * 26 + ((*p | 0x20) - 'a' + 1);
    // Checked at each letter, as the row is at each digit, so a very long reference is refused
    // before the value can overflow.
    if (c > kMaxColumns) return false;
  }
  long r = 0;
  const char* digits = p;
  for (; p < end && *p >= '0' && *p <= '9'; ++p) {
    r = r * 10 + (*p - '0');
    if (r > kMaxRows) return false;
  }
  // Refuses a reference without letters ("12"), without digits ("AB"), with row 0 ("A0") or with
  // anything after the digits ("A1x").
  if (c == 0 || p == digits || r == 0 || p != end) return false;
  row = r - 1;
  column = c - 1;
  return true;
}

bool ParseNumber(const std::string& whole, double& value) {
  const char* text = whole.data();
  const char* end = text + whole.size();
  while (text < end && *text == ' ') ++text;
  while (end > text && end[-1] == ' ') --end;
  // from_chars takes no leading plus sign, so it is skipped here.
  if (text < end && *text == '+') ++text;
  const auto result = std::from_chars(text, end, value);
  // The whole text must be used up: "12abc" fails, and so do an empty text and a number beyond the
  // range of a double. The decimal point is a dot in every locale.
  return result.ec == std::errc() && result.ptr == end && text < end;
}

}  // namespace

// On success writes ten characters and a terminating zero, so text needs room for 11 bytes. On
// false it is left untouched.
bool SpreadsheetDate(double serial, bool system1904, char* text) {
  // Written as a negated range so that a NaN, for which both comparisons are false, is refused
  // too.
  if (!(serial >= 1 && serial < 2958466)) return false;  // up to 9999-12-31
  // The fraction is the time of day and is dropped: 45292.75 gives the same date as 45292.
  long days = long(serial);
  // Day 1 is 1900-01-01 and day 60 the 29 February 1900 the 1900 system counts; days from
  // 61 on are days since 1899-12-30.
  long fromEpoch;  // days since 1970-01-01
  if (system1904) {
    fromEpoch = days - 24107;
  } else if (days >= 61) {
    fromEpoch = days - 25569;
  } else if (days == 60) {
    // No such day exists in the calendar, so the caller keeps the plain number.
    return false;
  } else {
    fromEpoch = days - 25568;
  }
  // Civil date from a day count (proleptic Gregorian).
  const long z = fromEpoch + 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  // The steps from here count years from 1 March, which puts the leap day last. Serial 45292 is
  // 19723 days from 1970, so z is 739191, era 5 and doe 8706; then yoe is 23, year 2023, doy 306,
  // mp 10, day 1 and month 1.
  const long doe = z - era * 146097;
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long year = yoe + era * 400;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  const long day = doy - (153 * mp + 2) / 5 + 1;
  const long month = mp < 10 ? mp + 3 : mp - 9;
  // January and February close a year that began in March, so they belong to the next calendar
  // year: the example above becomes 2024-01-01.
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

// Built-in time formats count as well, but a time below one day, such as 0.5, is refused by
// SpreadsheetDate and so stays a number.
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
        // The check keeps the loop from stepping over the terminating zero when the code ends in
        // such a character.
        if (p[1] != 0) ++p;  // an escaped or spacing character
        break;
      // Skipped whole, because a word in brackets may contain date letters: the "d" of "[Red]0.00"
      // does not make a date.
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

namespace {

// The workbook part the package's relationships name ("" for none).
std::string OfficeDocumentTarget(const XMLDocument& rels) {
  for (const XMLElement* r = Child(rels.RootElement(), "Relationship"); r; r = Next(r, "Relationship")) {
    // The type is a long URI whose beginning differs between the strict and transitional forms of
    // the format, so only its tail is compared.
    const char* type = Attribute(r, "Type");
    const char* target = Attribute(r, "Target");
    if (type != nullptr && target != nullptr && EndsWith(type, "/officeDocument"))
      return ResolveTarget("", target);
  }
  return "";
}

void SharedStringsOf(const XMLDocument& strings, std::vector<std::string>& out) {
  for (const XMLElement* si = Child(strings.RootElement(), "si"); si; si = Next(si, "si")) {
    // An item without text still takes a place, because cells name strings by position.
    out.emplace_back();
    AppendItemText(si, out.back());
  }
}

// Whether each cell style shows a date: its number format, built in or custom.
void DateStylesOf(const XMLDocument& styles, std::vector<bool>& out) {
  const XMLElement* root = styles.RootElement();
  std::vector<std::pair<int, bool>> custom;
  for (const XMLElement* f = Child(Child(root, "numFmts"), "numFmt"); f; f = Next(f, "numFmt"))
    custom.emplace_back(f->IntAttribute("numFmtId", -1), IsDateFormat(-1, Attribute(f, "formatCode")));
  // One entry for each xf in file order, since a cell's style number is an index into this list.
  for (const XMLElement* xf = Child(Child(root, "cellXfs"), "xf"); xf; xf = Next(xf, "xf")) {
    const int id = xf->IntAttribute("numFmtId", 0);
    bool date = IsDateFormat(id, nullptr);
    // A custom format with the same id overrides the built-in answer, and the last one wins if an
    // id is repeated.
    for (const auto& [customId, isDate] : custom)
      if (customId == id) date = isDate;
    out.push_back(date);
  }
}

}  // namespace

void DataXLSX::Damaged(const std::string& why) { error(msg::kDamagedFile, "XLSX", why.c_str()); }

// Fails quietly: the reason goes into headerWhy_ and ReadHeaderOrFail makes it a message.
// headerRead_ is set only at the very end, so a call after a failure starts again from cleared
// lists, while one after a success returns at once.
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
    // Empty when no relationship names the workbook or its target climbs out of the package; the
    // usual name then stays in force.
    const std::string target = OfficeDocumentTarget(rels);
    if (!target.empty()) workbook = target;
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
  // Without this part no sheet gets an entry name, which ImportToTable reports when it reaches the
  // sheet.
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
    // Names and parts are added together so that one index serves both lists. A sheet whose part
    // is unknown is kept with an empty one, and the other sheets stay readable.
    sheetNames.emplace_back(name != nullptr ? name : "");
    sheetParts_.push_back(part);
  }
  if (sheetNames.empty()) {
    headerWhy_ = "the workbook has no sheets";
    return FALSE;
  }
  // The usual name is tried when no relationship gives one. A workbook may have no shared strings
  // at all, but a part that a relationship names must be readable or the header fails.
  if (sharedPart.empty() && archive_.Has("xl/sharedStrings.xml")) sharedPart = "xl/sharedStrings.xml";
  if (!sharedPart.empty()) {
    XMLDocument strings;
    if (!parse(sharedPart, strings)) return FALSE;
    SharedStringsOf(strings, sharedStrings_);
  }
  if (stylesPart.empty() && archive_.Has("xl/styles.xml")) stylesPart = "xl/styles.xml";
  if (!stylesPart.empty()) {
    XMLDocument styles;
    if (!parse(stylesPart, styles)) return FALSE;
    DateStylesOf(styles, dateStyles_);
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

// Names are compared without regard to case and the first match is taken; when none matches, the
// current sheet stays selected.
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
  // Otherwise ImportToTable would look up sheetName again and replace the sheet chosen here by
  // index.
  sheetFlag = FALSE;
  imported_ = false;
  return TRUE;
}

void DataXLSX::SheetEnumerate() { ReadHeaderOrFail(); }

// Keeps the package data and the selected sheet, so another import need not read the header again.
void DataXLSX::ClearSheet() {
  table.Clear();
  imported_ = false;
}

namespace {

// Lays the scanned cells into the grid: shared strings looked up, dates in a date style
// made texts, error cells missing, booleans 1 and 0.
class SheetCells : public SheetXMLSink {
 public:
  // The strings and styles are held by reference and must outlive this object; ImportToTable
  // passes the reader's own members.
  SheetCells(DataTable& table, const std::vector<std::string>& strings, const std::vector<bool>& dateStyles,
             bool date1904)
      : table_(table), strings_(strings), dateStyles_(dateStyles), date1904_(date1904) {}
  CellGrid grid;
  std::string why;

  bool Row(long number) override {
    // A number outside the sheet's range means the row after the previous one. As row_ starts at
    // -1, a first row without a number is row 0.
    row_ = number >= 1 && number <= kMaxRows ? number - 1 : row_ + 1;
    column_ = -1;
    if (row_ >= kMaxRows) return Fail("more rows than a sheet holds");
    return true;
  }

  bool Cell(const SheetXMLCell& c) override {
    // A cell without a reference goes just right of the previous cell in the current row; a
    // reference replaces both values.
    long row = row_, column = column_ + 1;
    if (!c.reference.empty() && !ParseReference(c.reference.data(), c.reference.size(), row, column))
      return Fail("bad cell reference " + c.reference.substr(0, 40));
    if (row < 0) return Fail("a cell outside a row");
    // ParseReference already limits written references, so this catches cells placed by counting.
    if (column >= kMaxColumns) return Fail("more columns than a sheet holds");
    column_ = column;
    // Stays blank for a cell that has a style but no value.
    double cell = DataTable::Blank();
    const std::string_view type = c.type;
    if (type == "s") {
      long index = -1;
      const auto r = std::from_chars(c.value.data(), c.value.data() + c.value.size(), index);
      if (r.ec != std::errc() || index < 0 || size_t(index) >= strings_.size())
        return Fail("a cell names a shared string that does not exist");
      cell = table_.Text(strings_[size_t(index)]);
    } else if (type == "inlineStr") {
      cell = table_.Text(c.inlineText);
    } else if (type == "str" || type == "d") {
      if (c.hasValue) cell = table_.Text(c.value);
    } else if (type == "e") {
      cell = missing;  // #N/A, #DIV/0! and the like
    } else if (c.hasValue) {
      double number;
      // Booleans arrive here too, as "1" or "0", and so do formula results without a type.
      if (!ParseNumber(c.value, number)) return Fail("bad number " + c.value.substr(0, 40));
      cell = number;
      char date[16];
      // Only plain numbers can become dates, so a boolean in a date style stays 1 or 0. A number
      // that SpreadsheetDate refuses also stays as it is.
      if ((type.empty() || type == "n") && c.style >= 0 && size_t(c.style) < dateStyles_.size() &&
          dateStyles_[size_t(c.style)] && SpreadsheetDate(number, date1904_, date))
        cell = table_.Text(date);
    }
    if (!grid.Add(row, column, cell)) return Fail("the sheet's used range is too large");
    return true;
  }

 private:
  bool Fail(std::string reason) {
    why = std::move(reason);
    return false;
  }
  DataTable& table_;
  const std::vector<std::string>& strings_;
  const std::vector<bool>& dateStyles_;
  bool date1904_;
  long row_ = -1, column_ = -1;
};

}  // namespace

void DataXLSX::ImportToTable() {
  ReadHeaderOrFail();
  if (sheetFlag && !sheetName.empty() && !SheetFind()) error(msg::kSheetNotFound, sheetName.c_str());
  // The index is in range: Header refuses a workbook without sheets and starts at 0, and SheetFind
  // and SheetReload set only checked values.
  const std::string& part = sheetParts_[size_t(sheet_)];
  if (part.empty() || !archive_.Has(part))
    Damaged("sheet " + sheetNames[size_t(sheet_)] + " has no part in the archive");
  // The sheet is scanned as it inflates; what was scanned counts only once the entry's
  // CRC has been checked at its end.
  SheetCells cells(table, sharedStrings_, dateStyles_, date1904_);
  SheetXMLScanner scanner(cells);
  const int status = archive_.ReadPieces(part, [&](const char* piece, size_t size) {
    return scanner.Feed(std::string_view(piece, size));
  });
  const bool scanned = status == ZipArchive::kRead && scanner.Finish();
  if (!scanned) {
    // The scan has already handed texts to the table, so they are dropped before the failure is
    // reported.
    table.Clear();
    // Damaged does not return, so the first reason found is the one shown: the cell's, then the
    // scanner's, then the archive's.
    if (!cells.why.empty()) Damaged(part + ": " + cells.why);
    if (!scanner.why.empty()) Damaged(part + ": " + scanner.why);
    Damaged(archive_.Why());
  }
  if (!cells.grid.Fill(table)) Damaged("the sheet's used range is too large");
}

}  // namespace zota
