// The text form of a report, as every batch listing shows it: columns one blank apart,
// each as wide as its widest cell (never cut), optional column titles, rules of '*' under
// ruled cells, and numbers lined up on their decimal points where asked.
#include "reports/report_text.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/fmt.h"
#include "reports/report_store.h"

namespace zota {

namespace {

struct Placed {
  long column;
  long end;
  int32_t modifiers;
  int32_t kind;
  std::string text;
};

// Where a decimal-aligned text splits: at its point, else just after its last digit.
size_t DecimalSplit(const std::string& text) {
  const size_t point = text.find('.');
  if (point != std::string::npos) return point;
  for (size_t i = text.size(); i > 0; --i) {
    if (text[i - 1] >= '0' && text[i - 1] <= '9') return i;
  }
  return text.size();
}

std::string Trimmed(const char* text) {
  while (*text == ' ') ++text;
  return text;
}

bool Wide(uint32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF && c != 0x303F) ||
         (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
         (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1F64F) ||
         (c >= 0x1F900 && c <= 0x1F9FF) || (c >= 0x20000 && c <= 0x3FFFD);
}

// The byte of a line where its display column at starts (its end when shorter).
size_t ByteOfColumn(const std::string& line, size_t at) {
  size_t columns = 0, i = 0;
  while (i < line.size() && columns < at) {
    size_t next = i + 1;
    while (next < line.size() && (static_cast<unsigned char>(line[next]) & 0xC0) == 0x80) ++next;
    columns += TextDisplayWidth(std::string_view(line).substr(i, next - i));
    i = next;
  }
  return i;
}

// Puts text at display column at: cells are placed left to right, so what lies at or
// beyond that column is replaced.
void PutAt(std::string& line, size_t at, const std::string& text) {
  const size_t used = TextDisplayWidth(line);
  if (used <= at) {
    line.append(at - used, ' ');
  } else {
    line.resize(ByteOfColumn(line, at));
    const size_t reached = TextDisplayWidth(line);
    if (reached < at) line.append(at - reached, ' ');  // a wide character cut in two
  }
  line += text;
}

void EndLine(std::string& line, std::string& out) {
  const size_t end = line.find_last_not_of(' ');
  line.resize(end == std::string::npos ? 0 : end + 1);
  out += line;
  out += '\n';
}

// The rendered cells of every row and the widths they ask of their columns.
struct Layout {
  long nColumns = 0;
  std::vector<std::vector<Placed>> rows;
  std::vector<size_t> widths, left, right;  // left/right: decimal-aligned parts
  std::vector<size_t> start;                // first character of each column
  bool titles = false;

  size_t FieldWidth(long first, long last) const {
    last = std::min(last, nColumns - 1);
    return start[size_t(last) + 1] - 1 - start[size_t(first)];
  }
};

void Collect(const SPREADREPORT& report, Layout& layout) {
  const long nColumns = layout.nColumns;
  char buffer[5120];
  SPRDCELL cell;
  for (long r = 0; r < long(layout.rows.size()); ++r) {
    const ROWREC* row = ReportAccess::Row(report, r);
    if (row == nullptr || row->cells == nullptr) continue;
    for (long k = 0; k < long(row->cells->count); ++k) {
      const CELLREC& rec = row->cells->As<CELLREC>()[k];
      const int32_t kind = rec.type & 0xFF;
      if (kind != kCellInteger && kind != kCellReal && kind != kCellText) continue;
      ReportAccess::ToCell(report, r, rec, cell);
      report.CellText(cell, buffer, sizeof buffer);
      Placed placed{long(rec.column), ReportAccess::EffectiveEnd(report, rec), rec.modifiers, kind,
                    (rec.modifiers & kModDecimal) ? Trimmed(buffer) : std::string(buffer)};
      // Spanning cells widen nothing: they overflow instead.
      if (placed.end == placed.column && placed.column < nColumns) {
        const size_t c = size_t(placed.column);
        const size_t width = TextDisplayWidth(placed.text);
        if (rec.modifiers & kModDecimal) {
          const size_t split = TextDisplayWidth(std::string_view(placed.text).substr(0, DecimalSplit(placed.text)));
          layout.left[c] = std::max(layout.left[c], split);
          layout.right[c] = std::max(layout.right[c], width - split);
        } else {
          layout.widths[c] = std::max(layout.widths[c], width);
        }
      }
      layout.rows[size_t(r)].push_back(std::move(placed));
    }
  }
}

// Each column as wide as its widest cell, its minimum width and its title.
void Measure(const SPREADREPORT& report, Layout& layout) {
  for (long c = 0; c < layout.nColumns; ++c) {
    const size_t at = size_t(c);
    size_t w = std::max(layout.widths[at], layout.left[at] + layout.right[at]);
    const long border = report.FindBorder(c, -1);
    if (border >= 0) {
      const BORDERREC& rec = ReportAccess::Borders(report)->As<BORDERREC>()[border];
      w = std::max({w, size_t(std::max<int64_t>(rec.width, 0)),
                    size_t(std::max<int64_t>(rec.autoWidth, 0))});
      const size_t title = TextDisplayWidth(ReportAccess::Text(report, rec.title));
      if (title > 0) layout.titles = true;
      w = std::max(w, title);
    }
    layout.widths[at] = w;
  }
  layout.start.assign(size_t(layout.nColumns) + 1, 0);
  for (long c = 0; c < layout.nColumns; ++c) {
    layout.start[size_t(c) + 1] = layout.start[size_t(c)] + layout.widths[size_t(c)] + 1;
  }
}

void TitleLine(const SPREADREPORT& report, const Layout& layout, std::string& out) {
  std::string line;
  for (long c = 0; c < layout.nColumns; ++c) {
    const long at = report.FindBorder(c, -1);
    if (at < 0) continue;
    const BORDERREC& rec = ReportAccess::Borders(report)->As<BORDERREC>()[at];
    const std::string title = ReportAccess::Text(report, rec.title);
    const size_t w = layout.widths[size_t(c)];
    const size_t tw = TextDisplayWidth(title);
    size_t pos = layout.start[size_t(c)];
    if (rec.titleModifier & kModRight)
      pos += w - tw;
    else if (!(rec.titleModifier & kModLeft))
      pos += (w - tw) / 2;
    PutAt(line, pos, title);
  }
  EndLine(line, out);
}

// One row, and the line of '*' under its ruled cells.
void RowLines(const Layout& layout, const std::vector<Placed>& cells, std::string& out) {
  std::string line, rule;
  size_t used = 0;
  for (const Placed& p : cells) {
    if (p.column >= layout.nColumns) continue;
    const size_t from = layout.start[size_t(p.column)];
    const size_t w = layout.FieldWidth(p.column, p.end);
    std::string text = p.text;
    if ((p.modifiers & kModDecimal) && p.end == p.column) {
      const size_t c = size_t(p.column);
      const size_t split = TextDisplayWidth(std::string_view(text).substr(0, DecimalSplit(text)));
      text = std::string(layout.left[c] - split, ' ') + text;
      text += std::string(layout.left[c] + layout.right[c] - TextDisplayWidth(text), ' ');
    }
    const size_t tw = TextDisplayWidth(text);
    size_t pos = from;
    if (tw < w) {
      // Default: numbers right, text left.
      if (p.modifiers & kModCentre)
        pos += (w - tw) / 2;
      else if (p.modifiers & (kModRight | kModDecimal))
        pos += w - tw;
      else if (!(p.modifiers & kModLeft) && p.kind != kCellText)
        pos += w - tw;
    }
    // A cell that would overlap an overflowing one starts one blank after it.
    if (used > 0 && pos < used + 1 && !text.empty()) pos = used + 1;
    if (!text.empty()) {
      PutAt(line, pos, text);
      used = std::max(used, pos + tw);
    }
    if (p.modifiers & kModRule) PutAt(rule, from, std::string(std::max<size_t>(w, 1), '*'));
  }
  EndLine(line, out);
  if (!rule.empty()) EndLine(rule, out);
}

}  // namespace

size_t TextDisplayWidth(std::string_view text) {
  size_t width = 0;
  for (size_t i = 0; i < text.size();) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    int length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
    if (i + size_t(length) > text.size()) length = 1;
    uint32_t c = length == 1 ? b : b & (0xFF >> (length + 1));
    for (int k = 1; k < length; ++k) {
      const unsigned char t = static_cast<unsigned char>(text[i + size_t(k)]);
      if ((t & 0xC0) != 0x80) {
        length = 1;
        c = b;
        break;
      }
      c = (c << 6) | (t & 0x3F);
    }
    width += length > 1 && Wide(c) ? 2 : 1;
    i += size_t(length);
  }
  return width;
}

void ReportToText(const SPREADREPORT& report, std::string& out) {
  Layout layout;
  layout.nColumns = report.BoundColumns();
  const size_t columns = size_t(std::max(layout.nColumns, 0L));
  layout.rows.resize(size_t(std::max(report.BoundRows(), 0L)));
  layout.widths.assign(columns, 0);
  layout.left.assign(columns, 0);
  layout.right.assign(columns, 0);
  Collect(report, layout);
  Measure(report, layout);
  if (layout.titles) TitleLine(report, layout, out);
  for (const std::vector<Placed>& row : layout.rows) RowLines(layout, row, out);
}

void SPREADREPORT::TextToUnit(UNIT* unit) const {
  std::string text;
  ReportToText(*this, text);
  size_t from = 0;
  while (from < text.size()) {
    const size_t end = text.find('\n', from);
    fmtOutputUnit(unit, "%s\n", text.substr(from, end - from).c_str());
    from = end + 1;
  }
}

}  // namespace zota
