// Number formats of a report: the format pool, pictures and decorations over rectangles,
// the per-column default for numbers without a picture, and the text a cell shows.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/fmt.h"
#include "reports/report_store.h"

namespace zota {

namespace {

constexpr long kDefaultWidth = 12;

// TRUE when the picture shows a non-zero value as nothing but zeros.
bool PrintsAsZero(const char* picture, double x) {
  if (x == 0 || IsMissing(x)) return false;
  char text[64];
  fmtStringN(text, sizeof text, picture, x);
  for (const char* p = text; *p; ++p) {
    if (*p >= '1' && *p <= '9') return false;
  }
  return true;
}

template <typename F>
void ForEachCell(SPREADREPORT& report, long top, long bottom, long left, long right, F f) {
  top = RectLow(top);
  left = RectLow(left);
  bottom = RectHigh(bottom, report.RowCount() - 1);
  right = RectHigh(right, report.BoundColumns() - 1);
  for (long r = top; r <= bottom && r < report.RowCount(); ++r) {
    ROWREC* row = ReportAccess::Row(report, r);
    if (row == nullptr || row->cells == nullptr) continue;
    for (long k = 0; k < long(row->cells->count); ++k) {
      CELLREC& cell = row->cells->As<CELLREC>()[k];
      if (cell.column >= left && cell.column <= right) f(cell);
    }
  }
  ReportAccess::Touch(report);
}

}  // namespace

LOGICAL IsRealPicture(const char* picture) {
  if (picture == nullptr || strnlen(picture, CFORMAT::kSize) >= size_t(CFORMAT::kSize))
    return FALSE;
  int conversions = 0;
  for (const char* p = picture; *p != '\0';) {
    if (*p != '%') {
      ++p;
      continue;
    }
    if (p[1] == '%') {
      p += 2;
      continue;
    }
    char flag, modifier, conversion;
    LOGICAL zero;
    int width, precision;
    p = CFORMAT::Parse(p + 1, flag, zero, width, precision, modifier, conversion);
    // No "*": its width would be read from an argument that is not there.
    if (std::strchr("fegEG", conversion) == nullptr || conversion == 0 || width == -1 ||
        precision == -1 || (modifier != 0 && modifier != 'l')) {
      return FALSE;
    }
    ++conversions;
  }
  return conversions == 1 ? TRUE : FALSE;
}

namespace {

// The picture of a column of values. A fixed picture wide enough for large values can
// lose small ones entirely; a column that would show a non-zero value as zero takes the
// general form instead.
void ColumnPicture(const std::vector<double>& values, long width, CFORMAT& picture) {
  MinimalRep::FromData(values.data(), long(values.size()), width, picture);
  // Only a fixed form rounds a number to zero, and it rounds no larger one so when it
  // shows the smallest with a digit: the finite value nearest zero answers for the others,
  // so a long column is not printed value by value.
  bool zero = false;
  double least = 0;
  for (double x : values) {
    if (!std::isfinite(x)) {
      zero = zero || PrintsAsZero(picture.text, x);
    } else if (x != 0 && (least == 0 || std::fabs(x) < std::fabs(least))) {
      least = x;
    }
  }
  if (zero || PrintsAsZero(picture.text, least)) std::snprintf(picture.text, CFORMAT::kSize, "%%%ldlg", width);
}

}  // namespace

int32_t SPREADREPORT::AddFormat(const CFORMAT& given) {
  CFORMAT picture = given;
  picture.text[CFORMAT::kSize - 1] = '\0';
  if (!IsRealPicture(picture.text)) std::strcpy(picture.text, "%lg");
  for (long i = 0; i < FormatCount(); ++i) {
    if (std::strncmp(formats_->As<CFORMAT>()[i].text, picture.text, CFORMAT::kSize) == 0) {
      return int32_t(i);
    }
  }
  formats_->AddOneStruct(&picture);
  return int32_t(FormatCount() - 1);
}

const char* SPREADREPORT::FormatText(int32_t index) const {
  if (index < 0 || index >= FormatCount()) return nullptr;
  return formats_->As<CFORMAT>()[index].text;
}

long SPREADREPORT::FormatCount() const { return formats_ == nullptr ? 0 : long(formats_->count); }

void SPREADREPORT::FloatingFormatRectSet(long top, long bottom, long left, long right,
                                         const CFORMAT& picture) {
  const int32_t index = AddFormat(picture);
  ForEachCell(*this, top, bottom, left, right, [&](CELLREC& c) {
    if ((c.type & 0xFF) == kCellReal) c.formatIndex = index;
  });
}

void SPREADREPORT::FloatingFormatRectFigure(long top, long bottom, long left, long right,
                                            long width) {
  std::vector<double> values;
  ForEachCell(*this, top, bottom, left, right, [&](CELLREC& c) {
    if ((c.type & 0xFF) == kCellReal && !IsMissing(c.value)) values.push_back(c.value);
  });
  CFORMAT picture;
  ColumnPicture(values, width, picture);
  FloatingFormatRectSet(top, bottom, left, right, picture);
}

void SPREADREPORT::RectSetAlignment(long top, long bottom, long left, long right,
                                    SPRDMODIFIER alignment) {
  ForEachCell(*this, top, bottom, left, right, [&](CELLREC& c) {
    c.modifiers = (c.modifiers & ~kModAlignMask) | (alignment & kModAlignMask);
  });
}

void SPREADREPORT::RectSetModifiers(long top, long bottom, long left, long right, SPRDMODIFIER set,
                                    SPRDMODIFIER clear) {
  ForEachCell(*this, top, bottom, left, right,
              [&](CELLREC& c) { c.modifiers = (c.modifiers & ~clear) | set; });
}

void SPREADREPORT::RectSetPrefixSuffix(long top, long bottom, long left, long right,
                                       const char* prefix, const char* suffix) {
  const int64_t p = prefix != nullptr && *prefix ? ReportAccess::AddText(*this, prefix) : -1;
  const int64_t s = suffix != nullptr && *suffix ? ReportAccess::AddText(*this, suffix) : -1;
  ForEachCell(*this, top, bottom, left, right, [&](CELLREC& c) {
    if (prefix != nullptr) {
      c.prefix = p;
      c.modifiers = p >= 0 ? (c.modifiers | kModPrefix) : (c.modifiers & ~kModPrefix);
    }
    if (suffix != nullptr) {
      c.suffix = s;
      c.modifiers = s >= 0 ? (c.modifiers | kModSuffix) : (c.modifiers & ~kModSuffix);
    }
  });
}

const char* SPREADREPORT::DefaultFormat(long column) const {
  if (!defaultsValid_) {
    // One pass over every cell: the default of each column from its unformatted numbers.
    std::vector<std::vector<double>> byColumn(size_t(std::max(boundColumns_, 0L)));
    for (long r = 0; r < RowCount(); ++r) {
      const ROWREC* row = ReportAccess::Row(*this, r);
      if (row->cells == nullptr) continue;
      for (long k = 0; k < long(row->cells->count); ++k) {
        const CELLREC& c = row->cells->As<CELLREC>()[k];
        if ((c.type & 0xFF) == kCellReal && c.formatIndex < 0 && !IsMissing(c.value) &&
            c.column < boundColumns_) {
          byColumn[size_t(c.column)].push_back(c.value);
        }
      }
    }
    defaults_->Adjust(long(byColumn.size()));
    for (size_t c = 0; c < byColumn.size(); ++c) {
      CFORMAT& picture = defaults_->As<CFORMAT>()[c];
      ColumnPicture(byColumn[c], kDefaultWidth, picture);
    }
    defaultsValid_ = TRUE;
  }
  if (column < 0 || column >= long(defaults_->count)) return "%12lg";
  return defaults_->As<CFORMAT>()[column].text;
}

void SPREADREPORT::CellText(const SPRDCELL& cell, char* out, size_t size) const {
  if (size == 0) return;
  std::string text;
  if (cell.modifiers & kModPrefix) text += cell.prefix;
  if (cell.modifiers & kModParens)
    text += '(';
  else if (cell.modifiers & kModBrackets)
    text += '[';
  char value[128];
  switch (cell.Kind()) {
    case kCellInteger:
      fmtStringN(value, sizeof value, "%ld", long(cell.integer));
      text += value;
      break;
    case kCellReal:
      if (IsMissing(cell.value)) {
        text += "NA";
      } else {
        const char* picture = FormatText(cell.formatIndex);
        if (picture == nullptr) picture = DefaultFormat(cell.column);
        fmtStringN(value, sizeof value, picture, cell.value);
        // Decorations hug the number, not the blanks of its picture.
        const char* start = value;
        if (cell.modifiers & (kModParens | kModBrackets | kModPrefix)) {
          while (*start == ' ') ++start;
        }
        text += start;
      }
      break;
    case kCellText:
      text += cell.text;
      break;
    default:
      break;
  }
  if (cell.modifiers & kModParens)
    text += ')';
  else if (cell.modifiers & kModBrackets)
    text += ']';
  if (cell.modifiers & kModThreeStars)
    text += "***";
  else if (cell.modifiers & kModTwoStars)
    text += "**";
  else if (cell.modifiers & kModOneStar)
    text += "*";
  if (cell.modifiers & kModSuffix) text += cell.suffix;
  const size_t n = std::min(text.size(), size - 1);
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
}

}  // namespace zota
