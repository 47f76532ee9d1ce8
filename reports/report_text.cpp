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

void PutAt(std::string& line, size_t at, const std::string& text) {
  if (line.size() < at + text.size()) line.resize(at + text.size(), ' ');
  line.replace(at, text.size(), text);
}

void EndLine(std::string& line, std::string& out) {
  const size_t end = line.find_last_not_of(' ');
  line.resize(end == std::string::npos ? 0 : end + 1);
  out += line;
  out += '\n';
}

}  // namespace

void ReportToText(const SPREADREPORT& report, std::string& out) {
  const long nColumns = report.BoundColumns();
  const long nRows = report.BoundRows();
  // The rendered cells, row by row.
  std::vector<std::vector<Placed>> rows(size_t(std::max(nRows, 0L)));
  std::vector<size_t> widths(size_t(nColumns), 0), left(size_t(nColumns), 0),
      right(size_t(nColumns), 0);
  char buffer[5120];
  SPRDCELL cell;
  for (long r = 0; r < nRows; ++r) {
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
      if (placed.end == placed.column && placed.column < nColumns) {
        const size_t c = size_t(placed.column);
        if (rec.modifiers & kModDecimal) {
          const size_t split = DecimalSplit(placed.text);
          left[c] = std::max(left[c], split);
          right[c] = std::max(right[c], placed.text.size() - split);
        } else {
          widths[c] = std::max(widths[c], placed.text.size());
        }
      }
      rows[size_t(r)].push_back(std::move(placed));
    }
  }
  bool titles = false;
  for (long c = 0; c < nColumns; ++c) {
    const long at = report.FindBorder(c, -1);
    size_t w = std::max(widths[size_t(c)], left[size_t(c)] + right[size_t(c)]);
    if (at >= 0) {
      const BORDERREC& rec = ReportAccess::Borders(report)->As<BORDERREC>()[at];
      w = std::max({w, size_t(std::max<int64_t>(rec.width, 0)),
                    size_t(std::max<int64_t>(rec.autoWidth, 0))});
      const size_t title = std::strlen(ReportAccess::Text(report, rec.title));
      if (title > 0) titles = true;
      w = std::max(w, title);
    }
    widths[size_t(c)] = w;
  }
  std::vector<size_t> start(size_t(nColumns) + 1, 0);
  for (long c = 0; c < nColumns; ++c) start[size_t(c) + 1] = start[size_t(c)] + widths[size_t(c)] + 1;
  auto fieldWidth = [&](long first, long last) {
    last = std::min(last, nColumns - 1);
    return start[size_t(last) + 1] - 1 - start[size_t(first)];
  };

  std::string line;
  if (titles) {
    line.clear();
    for (long c = 0; c < nColumns; ++c) {
      const long at = report.FindBorder(c, -1);
      if (at < 0) continue;
      const BORDERREC& rec = ReportAccess::Borders(report)->As<BORDERREC>()[at];
      const std::string title = ReportAccess::Text(report, rec.title);
      const size_t w = widths[size_t(c)];
      size_t pos = start[size_t(c)];
      if (rec.titleModifier & kModRight) pos += w - title.size();
      else if (!(rec.titleModifier & kModLeft)) pos += (w - title.size()) / 2;
      PutAt(line, pos, title);
    }
    EndLine(line, out);
  }
  std::string rule;
  for (long r = 0; r < nRows; ++r) {
    line.clear();
    rule.clear();
    size_t used = 0;
    for (const Placed& p : rows[size_t(r)]) {
      if (p.column >= nColumns) continue;
      const size_t from = start[size_t(p.column)];
      const size_t w = fieldWidth(p.column, p.end);
      std::string text = p.text;
      if ((p.modifiers & kModDecimal) && p.end == p.column) {
        const size_t c = size_t(p.column);
        const size_t split = DecimalSplit(text);
        text = std::string(left[c] - split, ' ') + text;
        text += std::string(left[c] + right[c] - text.size(), ' ');
      }
      size_t pos = from;
      if (text.size() < w) {
        const bool isText = p.kind == kCellText;
        if (p.modifiers & kModCentre) pos += (w - text.size()) / 2;
        else if (p.modifiers & (kModRight | kModDecimal)) pos += w - text.size();
        else if (!(p.modifiers & kModLeft) && !isText) pos += w - text.size();
      }
      if (used > 0 && pos < used + 1 && !text.empty()) pos = used + 1;
      if (!text.empty()) {
        PutAt(line, pos, text);
        used = std::max(used, pos + text.size());
      }
      if (p.modifiers & kModRule) PutAt(rule, from, std::string(std::max<size_t>(w, 1), '*'));
    }
    EndLine(line, out);
    if (!rule.empty()) EndLine(rule, out);
  }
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
