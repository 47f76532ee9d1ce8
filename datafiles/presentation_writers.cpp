// The presentation writers. Rows are gathered cell by cell, so callers may insert cells in
// any order or leave some out; a row is written when the next one starts or the table ends.
#include "datafiles/presentation_writers.h"

#include <cstdio>
#include <cstring>

#include "base/messages.h"
#include "datafiles/number_text.h"

namespace zota {

namespace {

// A missing value ignores the picture and comes out as NA. Without a picture the shortest text
// that reads back as the same double is used.
std::string NumberText(double value, const char* picture) {
  char text[128];
  if (picture != nullptr && *picture != '\0' && !IsMissing(value)) {
    // The picture goes to the C library: one that asks for anything but one real is refused.
    if (!TakesOneReal(picture)) error(msg::kExpectedFound, "number format", picture);
    std::snprintf(text, sizeof text, picture, value);
    return text;
  }
  NumberToText(value, text);
  return text;
}

}  // namespace

// All inserts of the gathering writers end here. A new row number writes out the row held so far;
// a second insert into the same cell replaces the first. Going back to an earlier row number does
// not reopen that row but writes another one after it.
void CopyTableText::Place(long row, long column, std::string text, bool number, double value,
                          bool missingValue) {
  if (!begun_) Begin(0, 0);
  if (row != row_) {
    FlushRow();
    row_ = row;
  }
  // A negative column stores nothing, but the change of row above has already taken effect.
  if (column < 0) return;
  columns_ = std::max(columns_, column + 1);
  cells_[column] = PresentationCell{std::move(text), number, value, missingValue};
}

// A row without cells writes nothing. row_ is kept, so cells inserted under the same number after
// a flush form a further row.
void CopyTableText::FlushRow() {
  if (row_ < 0 || cells_.empty()) return;
  // Sized by the highest column, relying on cells_ being ordered by column. Cells at columns 0 and
  // 3 give four, and the two between stay default cells, which keep the later ones in their place.
  std::vector<PresentationCell> cells(size_t(cells_.rbegin()->first + 1));
  for (auto& [column, cell] : cells_) cells[size_t(column)] = cell;
  out_ += format_.rowText(cells, row_);
  cells_.clear();
  // Text goes out in pieces of a little over 65536 bytes, so a long table is not held whole in
  // memory.
  if (out_.size() > (size_t(1) << 16)) {
    Put(out_);
    out_.clear();
  }
}

void CopyTableText::Begin(long rows, long columns) {
  begun_ = true;
  columns_ = columns;
  row_ = -1;
  cells_.clear();
  // This replaces whatever text is still held, so a table must be ended before the next begins.
  // The preamble is made from the count given here; a format that declares its columns at the top,
  // as TeX does, does not see columns added later.
  out_ = format_.preamble(columns);
}

void CopyTableText::StartRow(long row) {
  if (!begun_) Begin(0, 0);
  if (row != row_) {
    FlushRow();
    row_ = row;
  }
}

// The row number plays no part: the row being gathered is written, and the next StartRow then
// finds nothing left to flush.
void CopyTableText::EndRow(long row) { FlushRow(); }

// Text is escaped on its way into the cell, so the row functions put cell.text into the markup as
// it stands and must not escape it again.
void CopyTableText::InsertString(long row, long column, const char* text) {
  Place(row, column, format_.escape(text != nullptr ? text : ""), false);
}

// The value travels with its text because the XML workbook writes the number itself, not the text.
// A missing value is not marked as a number, so HTML and RTF align its NA like text.
void CopyTableText::InsertReal(long row, long column, double value, const char* picture) {
  Place(row, column, format_.escape(NumberText(value, picture)), !IsMissing(value), value, IsMissing(value));
}

// The caller's text is what the table shows, for example "(0.10)", with the value kept beside it;
// a null or empty text falls back to the plain number.
void CopyTableText::InsertReal(long row, long column, double value, const char* text,
                               JSTATE justification, BOXSTATE box) {
  if (text != nullptr && *text != '\0')
    Place(row, column, format_.escape(text), !IsMissing(value), value, IsMissing(value));
  else InsertReal(row, column, value, static_cast<const char*>(nullptr));
}

void CopyTableText::InsertInteger(long row, long column, long value, JSTATE justification,
                                  BOXSTATE box) {
  Place(row, column, std::to_string(value), true, double(value));
}

// An empty cell is still a cell, so a row made only of blanks is written.
void CopyTableText::InsertBlank(long row, long column, BOXSTATE box) { Place(row, column, "", false); }

void CopyTableText::End() {
  // A table that received no cells still gets its preamble and postamble.
  if (!begun_) Begin(0, 0);
  // The last row has no successor to push it out, so it is written here, ahead of the postamble.
  FlushRow();
  out_ += format_.postamble;
  Put(out_);
  out_.clear();
  begun_ = false;
}

// series must not be empty: the calendar for the date labels comes from its first element.
void CopyTableText::WriteSeries(std::vector<CopiedSeries>& series, const SDATAINFO& layout) {
  const EntrySpan span = SpanOf(series);
  const DATEINFO& dates = series.front().info.dates;
  const long dateColumns = layout.withDates ? 1 : 0;
  // Counts one row per entry of the span plus the header: entries 1..10 give 11.
  Begin(long(span.last - span.first + 2), long(series.size()) + dateColumns);
  if (dateColumns) InsertString(0, 0, "Date");
  for (size_t j = 0; j < series.size(); ++j)
    Header(long(j) + dateColumns,
           series[j].variable.name[0] ? series[j].variable.name : series[j].info.name, 0, 0, nullptr);
  long row = 1;
  for (int64_t entry = span.first; entry <= span.last; ++entry) {
    // A skipped entry uses no row number, so rows stay consecutive: entries 1 to 4 without 2
    // become rows 1, 2 and 3.
    if (Excluded(entry)) continue;
    StartRow(row);
    if (dateColumns) InsertString(row, 0, DateLabel(dates, long(entry)).c_str());
    const char* picture = numberFormat.empty() ? nullptr : numberFormat.c_str();
    for (size_t j = 0; j < series.size(); ++j)
      InsertReal(row, long(j) + dateColumns, ValueAt(series[j], entry), picture);
    EndRow(row);
    ++row;
  }
  End();
}

namespace {

// Each character of text through escape: the text it becomes, or null to keep it.
template <typename Escape>
std::string EscapeEach(const std::string& text, Escape escape) {
  // One pass over the source characters, so replacements are not escaped in turn: "<" gives
  // "&lt;", never "&amp;lt;". An empty replacement drops the character, while null keeps it.
  std::string out;
  for (char c : text) {
    if (const char* replacement = escape(c)) {
      out += replacement;
    } else {
      out += c;
    }
  }
  return out;
}

// ---- HTML ----

// The entity of a character markup (HTML, XML) reserves; null for any other.
const char* MarkupEntity(char c) {
  switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '"': return "&quot;";
    default: return nullptr;
  }
}

std::string HTMLEscape(const std::string& text) { return EscapeEach(text, MarkupEntity); }

std::string HTMLPreamble(long) { return "<table>\n"; }

std::string HTMLRow(const std::vector<PresentationCell>& cells, long row) {
  std::string out = "<tr>";
  // Row 0 is taken as the header, so a table's column names belong there.
  const char* tag = row == 0 ? "th" : "td";
  for (const PresentationCell& cell : cells) {
    out += std::string("<") + tag + (cell.number ? " align=\"right\">" : ">") + cell.text + "</" + tag + ">";
  }
  return out + "</tr>\n";
}


// ---- TeX ----

std::string TeXEscape(const std::string& text) {
  return EscapeEach(text, [](char c) -> const char* {
    switch (c) {
      // The empty braces end the command name, so letters that follow are not read as part of it
      // and a following blank is not swallowed.
      case '\\': return "\\textbackslash{}";
      case '&': return "\\&";
      case '%': return "\\%";
      case '$': return "\\$";
      case '#': return "\\#";
      case '_': return "\\_";
      case '{': return "\\{";
      case '}': return "\\}";
      case '~': return "\\textasciitilde{}";
      case '^': return "\\textasciicircum{}";
      default: return nullptr;
    }
  });
}

std::string TeXPreamble(long columns) {
  // A tabular needs at least one column, so a count of 0 still gives one; a count of 3 gives
  // {rrr}.
  return "\\begin{tabular}{" + std::string(size_t(std::max(1L, columns)), 'r') + "}\n";
}

std::string TeXRow(const std::vector<PresentationCell>& cells, long) {
  std::string out;
  for (size_t k = 0; k < cells.size(); ++k) {
    if (k > 0) out += " & ";
    out += cells[k].text;
  }
  // The C++ literal stands for two backslashes, the end of a tabular row, and a line break.
  return out + " \\\\\n";
}


// ---- RTF ----

std::string RTFEscape(const std::string& text) {
  std::string out;
  for (size_t k = 0; k < text.size(); ++k) {
    const unsigned char c = static_cast<unsigned char>(text[k]);
    if (c == '\\' || c == '{' || c == '}') {
      out += '\\';
      out += char(c);
    } else if (c < 0x80) {
      out += char(c);
    } else {
      // UTF-8 to a \u escape (signed 16-bit, with "?" for readers that do not know it).
      int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
      long code = length == 1 ? c : c & (0x3F >> (length - 1));
      // Stops at the end of the text, so a sequence cut short is not read past its last byte.
      for (int i = 1; i < length && k + 1 < text.size(); ++i) code = (code << 6) | (text[++k] & 0x3F);
      // A code point above FFFF does not fit one 16-bit escape and becomes a question mark.
      if (code > 0xFFFF) code = '?';
      // The escape takes a signed number, so codes above 32767 wrap to negative ones: 65533 is
      // written as -3.
      out += "\\u" + std::to_string(code > 32767 ? code - 65536 : code) + "?";
    }
  }
  return out;
}

std::string RTFPreamble(long) { return "{\\rtf1\\ansi\\deff0\n"; }

std::string RTFRow(const std::vector<PresentationCell>& cells, long) {
  std::string out = "\\trowd";
  // RTF wants the right edges of all cells before their contents, measured from the left margin
  // and not as widths: three cells give 1440, 2880 and 4320.
  for (size_t k = 0; k < cells.size(); ++k) out += "\\cellx" + std::to_string(1440 * long(k + 1));
  out += "\n";
  // The alignment is named for each cell because in RTF it would otherwise carry over from the one
  // before. The blank after a control word ends it and is not shown.
  for (const PresentationCell& cell : cells) out += (cell.number ? "\\qr " : "\\ql ") + cell.text + "\\cell ";
  return out + "\\row\n";
}


// ---- XML workbook ----

std::string XMLEscape(const std::string& text) {
  return EscapeEach(text, [](char c) -> const char* {
    // Kept apart from MarkupEntity, which HTML shares, so the apostrophe is replaced in XML only.
    if (c == '\'') return "&apos;";
    // Control characters other than tab and line ends are not allowed in XML.
    if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') return "";
    return MarkupEntity(c);
  });
}

std::string XMLWorkbookPreamble(long) {
  return "<?xml version=\"1.0\"?>\n"
         "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"\n"
         " xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\n"
         "<Worksheet ss:Name=\"Sheet1\">\n<Table>\n";
}

std::string XMLWorkbookRow(const std::vector<PresentationCell>& cells, long) {
  std::string out = "<Row>";
  for (const PresentationCell& cell : cells) {
    // A number cell holds the value itself (a display text such as "(0.10)" is no number
    // to a reader); a missing value is the sheet's own #N/A, so the column stays numeric.
    if (cell.missingValue) {
      out += "<Cell><Data ss:Type=\"Error\">#N/A</Data></Cell>";
    } else if (cell.number) {
      char number[kNumberTextSize];
      NumberToText(cell.value, number);
      out += std::string("<Cell><Data ss:Type=\"Number\">") + number + "</Data></Cell>";
    } else if (cell.text.empty()) {
      // An empty cell is still written, so the cells after it keep their columns.
      out += "<Cell/>";
    } else {
      out += "<Cell><Data ss:Type=\"String\">" + cell.text + "</Data></Cell>";
    }
  }
  return out + "</Row>\n";
}

}  // namespace

// In each format the postamble closes what its preamble opened, so the two must be changed
// together.
const PresentationFormat kHTMLFormat{"HTML", HTMLEscape, HTMLPreamble, HTMLRow, "</table>\n"};
const PresentationFormat kTeXFormat{"TEX", TeXEscape, TeXPreamble, TeXRow, "\\end{tabular}\n"};
const PresentationFormat kRTFFormat{"RTF", RTFEscape, RTFPreamble, RTFRow, "}\n"};
const PresentationFormat kXMLWorkbookFormat{"XML", XMLEscape, XMLWorkbookPreamble,
                                            XMLWorkbookRow,
                                            "</Table>\n</Worksheet>\n</Workbook>\n"};

// ---- tab-separated table ----

void CopyTDF::Cell(long column, const char* text, bool isText) {
  // Unlike the gathering writers, this one puts each cell out at once, so cells must arrive in
  // column order. A skipped column leaves no separator behind.
  if (text == nullptr) text = "";
  const bool comma = kind_ == kCSV, tab = kind_ == kTab;
  std::string cell = column == 0 ? "" : comma ? "," : tab ? "\t" : " ";
  bool quote = false;
  // CSV quotes by content, numbers included, since a picture may print a comma. With free_ set, a
  // text is quoted when it is empty or holds a blank, tab or quote, so it stays one field.
  // Otherwise tab-separated cells are not quoted and other texts always are.
  if (comma) quote = std::strpbrk(text, ",\"\r\n") != nullptr;
  else if (free_) quote = isText && (*text == '\0' || std::strpbrk(text, " \t\"") != nullptr);
  else if (!tab) quote = isText;
  if (quote) {
    cell += '"';
    for (const char* c = text; *c != '\0'; ++c) {
      // A quote within the text is doubled, so a"b is written as "a""b".
      if (*c == '"') cell += '"';
      cell += *c;
    }
    cell += '"';
  } else {
    cell += text;
  }
  Put(cell);
}

void CopyTDF::InsertString(long row, long column, const char* text) { Cell(column, text, true); }

// Only this call ends the line; row numbers are not looked at, so without it two rows would run
// together.
void CopyTDF::EndRow(long row) { Put("\n", 1); }

void CopyTDF::InsertReal(long row, long column, double value, const char* picture) {
  // Passed as no text, so outside CSV a number is not quoted, NA included.
  Cell(column, NumberText(value, picture).c_str(), false);
}

void CopyTDF::InsertReal(long row, long column, double value, const char* text,
                         JSTATE justification, BOXSTATE box) {
  if (text != nullptr && *text != '\0') Cell(column, text, false);
  else InsertReal(row, column, value, static_cast<const char*>(nullptr));
}

void CopyTDF::InsertInteger(long row, long column, long value, JSTATE justification, BOXSTATE box) {
  Cell(column, std::to_string(value).c_str(), false);
}

// Goes through as an empty text, so a blank-separated row shows it as "" where quoting applies,
// while CSV has nothing between the commas.
void CopyTDF::InsertBlank(long row, long column, BOXSTATE box) { InsertString(row, column, ""); }

}  // namespace zota
