// Walking FORTRAN formats: the parsed descriptors are unrolled into plain items once, so
// reading and writing are simple loops over them.
#include "datafiles/text/fortran_format.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/fortran.h"
#include "base/messages.h"
#include "datafiles/number_text.h"

namespace zota {

namespace {

// More items than this in one pass is a format no data file needs.
constexpr size_t kMaxItems = 100000;

// Appends the descriptors in [from, to) to out as plain items, recursing into groups. A "("
// descriptor holds in decimals the distance to its closing parenthesis, so the body is i + 1 up to
// close, and the walk goes on after close. A repeat below 1 counts as 1. In (2X,F10.2,3(I5)) the
// group becomes three I5 items.
void Unroll(const FORTRANDESCRIPTOR* d, int from, int to, std::vector<FortranItem>& out) {
  for (int i = from; i < to; ++i) {
    const FORTRANDESCRIPTOR& x = d[i];
    const int repeat = x.repeat < 1 ? 1 : x.repeat;
    if (x.code == '(') {
      const int close = i + x.decimals;
      for (int k = 0; k < repeat; ++k) Unroll(d, i + 1, close, out);
      i = close;
      continue;
    }
    // Nested repeats multiply, so even a short format can ask for a huge number of items.
    if (out.size() > kMaxItems) error(1825, "(...)");
    FortranItem item;
    item.kind = FortranItem::kSkip;
    item.code = x.code;
    switch (x.code) {
      case 'A': case 'I': case 'F': case 'E': case 'D': case 'G':
        item.kind = FortranItem::kData;
        item.width = x.width;
        item.decimals = x.decimals;
        for (int k = 0; k < repeat; ++k) out.push_back(item);
        break;
      case 'X':
        item.width = x.width;
        out.push_back(item);
        break;
      case 'H':
        item.kind = FortranItem::kLiteral;
        item.text = x.text != nullptr ? x.text : "";
        item.width = int(item.text.size());
        out.push_back(item);
        break;
      case '/':
        item.kind = FortranItem::kNewLine;
        for (int k = 0; k < repeat; ++k) out.push_back(item);
        break;
      default:  // B, ":" and ")" carry no data
        break;
    }
  }
}

}  // namespace

// Refills both lists from scratch. The range 1 to count - 1 leaves out the format's own outer
// parentheses.
void FortranPlan::Build(const char* format) {
  Fortran parsed;
  parsed.ParseFormat(format);
  const FORTRANDESCRIPTOR* d = parsed.descriptors;
  const int count = parsed.count;
  first.clear();
  again.clear();
  Unroll(d, 1, count - 1, first);
  // Later passes resume at the last group of the outer level, with its repeat.
  int resume = -1;
  // For a "(" the width is its nesting level, 2 being directly inside the outer parentheses. The
  // last match wins, so (2X,F10.2,3(I5)) resumes at 3(I5) and again holds three I5 items.
  for (int i = 1; i < count - 1; ++i) {
    if (d[i].code == '(' && d[i].width == 2) resume = i;
  }
  if (resume < 0) again = first;
  else Unroll(d, resume, count - 1, again);
  bool data = false;
  // Later passes must hold a data field, or repeating them would never use up a value.
  for (const FortranItem& item : again) data = data || item.kind == FortranItem::kData;
  if (!data) error(1822);
}

void DataFortran::ExtraSpecs(const char* text) {
  plan_.Build(text);
  planned_ = true;
}

// Needs ExtraSpecs to have run first, else error 1826. Each pass through the items makes one table
// row.
void DataFortran::ImportToTable() {
  if (!planned_) error(1826);
  const std::string bytes = ReadAllBytes(unit);
  size_t at = 0;
  std::string line;
  auto nextLine = [&]() {
    // After a last line without a line end, at is one past the size, hence >= and not ==. A final
    // line end adds no empty line.
    if (at >= bytes.size()) return false;
    size_t end = bytes.find('\n', at);
    if (end == std::string::npos) end = bytes.size();
    line.assign(bytes, at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    at = end + 1;
    return true;
  };
  bool firstPass = true;
  std::vector<double> row;
  while (nextLine()) {
    const std::vector<FortranItem>& items = firstPass ? plan_.first : plan_.again;
    firstPass = false;
    size_t column = 0;
    row.clear();
    bool ended = false;
    for (const FortranItem& item : items) {
      if (item.kind == FortranItem::kNewLine) {
        // The file may end in the middle of a pass: values already gathered still make a row,
        // while an empty row ends the import.
        if (!nextLine()) {
          ended = true;
          break;
        }
        column = 0;
        continue;
      }
      if (item.kind != FortranItem::kData) {
        column += size_t(item.width);
        continue;
      }
      // A line shorter than the format gives short or empty fields. The test also keeps substr
      // from throwing when column is past the end.
      std::string field = column < line.size() ? line.substr(column, size_t(item.width)) : "";
      column += size_t(item.width);
      if (item.code == 'A') {
        row.push_back(table.Text(field));
        continue;
      }
      double value;
      const char* first = field.c_str();
      const char* last = first + field.size();
      std::string trimmed(first, last);
      trimmed.erase(0, trimmed.find_first_not_of(' '));
      trimmed.erase(trimmed.find_last_not_of(' ') + 1);
      if (trimmed.empty()) {
        // An all-blank numeric field is a blank cell, not zero.
        row.push_back(DataTable::Blank());
      } else if (TextToNumber(trimmed.data(), trimmed.data() + trimmed.size(), value)) {
        // Without a point, w.d places the point d digits from the right.
        if (item.code != 'I' && item.decimals > 0 && trimmed.find_first_of(".eEdD") == std::string::npos &&
            !IsMissing(value))
          value /= std::pow(10.0, item.decimals);
        row.push_back(value);
      } else {
        // Text refused as it stands is tried once more with a FORTRAN D exponent turned into E, as
        // in 1.5D3.
        for (char& c : trimmed) {
          if (c == 'D' || c == 'd') c = 'E';
        }
        if (!TextToNumber(trimmed.data(), trimmed.data() + trimmed.size(), value))
          error(1840, "real number", trimmed.c_str());
        row.push_back(value);
      }
    }
    if (ended && row.empty()) break;
    if (table.rows == 0) table.columns = long(row.size());
    // The first row sets the column count. Later rows are padded with blanks or cut to it, so
    // cells stays rows times columns.
    row.resize(size_t(table.columns), DataTable::Blank());
    table.cells.insert(table.cells.end(), row.begin(), row.end());
    ++table.rows;
  }
}

void CopyFortran::ExtraSpecs(const char* text) {
  plan_.Build(text);
  planned_ = true;
}

void CopyFortran::WriteSeries(std::vector<CopiedSeries>& series, const SDATAINFO& layout) {
  if (!planned_) error(1826);
  const EntrySpan span = SpanOf(series);
  std::string out, field;
  char text[64];
  for (int64_t entry = span.first; entry <= span.last; ++entry) {
    // Every entry starts again with the first pass. Six series under (2X,F10.2,3(I5)) give four
    // values on one line and two on the next.
    const std::vector<FortranItem>* items = &plan_.first;
    size_t next = 0, written = 0;
    while (next < series.size()) {
      for (const FortranItem& item : *items) {
        if (item.kind == FortranItem::kNewLine) {
          out += '\n';
          continue;
        }
        if (item.kind == FortranItem::kSkip) {
          out.append(size_t(item.width), ' ');
          continue;
        }
        if (item.kind == FortranItem::kLiteral) {
          out += item.text;
          continue;
        }
        // Output stops at the first data field with no value left, so literals and skips before
        // that field are still written.
        if (next >= series.size()) break;
        const double x = ValueAt(series[next++], entry);
        const int w = item.width, dec = item.decimals;
        // Missing values are right-aligned as NA, whatever the field's type.
        if (IsMissing(x)) std::snprintf(text, sizeof text, "%*s", w, "NA");
        else if (item.code == 'I') std::snprintf(text, sizeof text, "%*.0f", w, x);
        else if (item.code == 'E' || item.code == 'D') std::snprintf(text, sizeof text, "%*.*E", w, dec, x);
        else if (item.code == 'G') std::snprintf(text, sizeof text, "%*.*G", w, dec, x);
        else if (item.code == 'A') std::snprintf(text, sizeof text, "%*s", w, "");
        else std::snprintf(text, sizeof text, "%*.*f", w, dec, x);
        field = text;
        // A number wider than its field shows as asterisks, as FORTRAN writes it.
        if (int(field.size()) > w) field.assign(size_t(w), '*');
        out += field;
        ++written;
      }
      out += '\n';
      items = &plan_.again;
      if (written == 0) break;
      written = 0;
    }
    // Text is handed on in pieces of about 64 KB, which bounds the memory used; the last Put
    // writes the rest.
    if (out.size() > (size_t(1) << 16)) {
      Put(out);
      out.clear();
    }
  }
  Put(out);
}

}  // namespace zota
