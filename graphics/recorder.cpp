// The recorder's own layout steps: the cell of a multi-graph page, and the feature records
// whose values both forms share (axes, outer labels), computed once here and written by
// each form in its own encoding.
#include "graphics/recorder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include "base/types.h"

namespace zota {

namespace {
// Every label text is formatted into a buffer of this size.
constexpr size_t kLabelBuffer = 40;

std::string FormatLabel(const char* format, double value) {
  char text[kLabelBuffer];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  std::snprintf(text, sizeof text, format, value);
#pragma GCC diagnostic pop
  return TrimBlanks(text);
}

double Raise(double base, double value) { return base > 1 ? std::pow(base, value) : value; }

// The label values of an automatic layout, accumulated by addition as the labels always were.
std::vector<double> LabelValues(const BUCKETINFO& layout) {
  const double interval = layout.stepsPer * layout.step;
  double value = double(layout.first) * layout.step;
  std::vector<double> values;
  for (long i = 0; i <= layout.buckets; ++i) {
    values.push_back(Raise(layout.logBase, value));
    value += interval;
  }
  return values;
}

// Whether a format shows the labels as labels must read: no two texts alike, and the first,
// the second and the last (which fix the scale for the reader) shown exactly, up to a
// millionth of a step.
bool ShowsLabels(const char* format, const std::vector<double>& values, double step) {
  if (std::strstr(format, "lg") != nullptr) return false;  // no common format
  std::set<std::string> seen;
  for (size_t i = 0; i < values.size(); ++i) {
    const std::string text = FormatLabel(format, values[i]);
    if (!seen.insert(text).second) return false;
    if (i <= 1 || i + 1 == values.size()) {
      const double tolerance = 1e-6 * (step > 0 ? step : std::fabs(values[i]));
      if (!(std::fabs(std::strtod(text.c_str(), nullptr) - values[i]) <= tolerance)) return false;
    }
  }
  return true;
}

// A base-10 axis of whole decades, at most three: there is room for the labels 2 and 5 of
// each decade between the powers of ten.
bool LogarithmicDecades(const BUCKETINFO& b) {
  return std::fabs(b.logBase - 10) < 1e-9 && b.stepsPer * b.step == 1 && b.buckets >= 1 &&
         b.buckets <= 3;
}

void SetBand(AxisRecord& r, const GRAPHMAP* map) {
  if (!scale::IsPartial(r.position) || map == nullptr) return;
  r.bandStart = map->low;
  r.bandLength = map->high - map->low;
}
}  // namespace

CFORMAT AxisLabelFormat(const BUCKETINFO& layout, const CFORMAT* user) {
  CFORMAT chosen;
  layout.Format(chosen);
  if (user != nullptr) {
    // A format the user gave is the user's to choose.
    CFORMAT copy = *user;
    chosen.MergePrecision(copy);
    return chosen;
  }
  const std::vector<double> values = LabelValues(layout);
  if (values.empty()) return chosen;
  const double step = layout.logBase > 1 ? 0 : std::fabs(layout.stepsPer * layout.step);
  if (ShowsLabels(chosen.text, values, step)) return chosen;
  // Magnitudes a fixed format of ten characters cannot show: the fewest decimals of the
  // exponent form that do.
  for (int decimals = 0; decimals <= 9; ++decimals) {
    std::snprintf(chosen.text, CFORMAT::kSize, "%%.%dle", decimals);
    if (ShowsLabels(chosen.text, values, step)) break;
  }
  return chosen;
}

AxisRecord GraphRecorder::AxisHead(int scaleType, int position, int tickStyle,
                                   const GRAPHMAP* map) const {
  AxisRecord r;
  r.font = Font(gfont::kAxisLabels);
  r.scaleType = scaleType;
  r.position = position;
  r.tickStyle = tickStyle;
  SetBand(r, map);
  return r;
}

FontRecord GraphRecorder::Font(int slot) const {
  FontRecord font;
  font.code = fonts[slot] & 0xFFFF;
  font.face = TrimBlanks(FontFaceName((font.code >> 12) & 15));
  return font;
}

void GraphRecorder::VAxisInitialize(int position, int tickStyle, LOGICAL standardize,
                                    const char* lowest, const char* highest) {
  VAxisInitRecord r;
  r.font = Font(gfont::kAxisLabels);
  r.position = position;
  r.tickStyle = tickStyle;
  r.standardize = standardize;
  r.lowest = CutText(TrimBlanks(lowest));
  r.highest = CutText(TrimBlanks(highest));
  WriteVAxisInit(r);
}

void GraphRecorder::DoAxisLabeling(const BUCKETINFO* layout, int position, int scaleType,
                                   int tickStyle, LOGICAL zeroLine, const GRAPHMAP* map,
                                   const CFORMAT* format) {
  const CFORMAT chosen = AxisLabelFormat(*layout, format);
  if (LogarithmicDecades(*layout)) {
    DoLogAxisLabeling(*layout, position, scaleType, tickStyle, map, chosen);
    return;
  }
  const double interval = layout->stepsPer * layout->step;
  const double lo = double(layout->first) * layout->step;
  const long n = layout->buckets;
  const double hi = lo + n * interval;
  const double base = layout->logBase;

  AxisRecord r = AxisHead(scaleType, position, tickStyle, map);
  r.intervals = n;
  r.first = FormatLabel(chosen.text, Raise(base, lo));
  r.last = FormatLabel(chosen.text, Raise(base, hi));
  // Accumulated by addition, as the labels always were; the format hides the last bits.
  double value = lo;
  for (long i = 0; i <= n; ++i) {
    r.labels.push_back(FormatLabel(chosen.text, Raise(base, value)));
    value += interval;
  }
  if (map != nullptr && lo < 0 && 0 < hi && !(base > 1)) {
    r.zero = zeroLine ? 1 : 0;
    r.zeroAt = map->Position(0);
  }
  WriteAxis(scaleType != scale::kVertical ? gop::kHAxisDraw : gop::kVAxisDraw, r);
}

// The powers of ten first, then the fives and the twos of each decade: playback draws the
// labels in this order and leaves out one that would overlap a label already drawn.
void GraphRecorder::DoLogAxisLabeling(const BUCKETINFO& layout, int position, int scaleType,
                                      int tickStyle, const GRAPHMAP* map, const CFORMAT& format) {
  AxisRecord r = AxisHead(scaleType, position, tickStyle, map);
  const double low = double(layout.first) * layout.step;
  const long n = layout.buckets;
  for (double factor : {1.0, 5.0, 2.0}) {
    for (long d = 0; d <= (factor == 1 ? n : n - 1); ++d) {
      const double value = factor * std::pow(10.0, low + double(d));
      r.labels.push_back(FormatLabel(format.text, value));
      r.places.push_back(map != nullptr ? map->Position(value)
                                        : (std::log10(value) - low) / double(n));
    }
  }
  WriteAxis(scaleType != scale::kVertical ? gop::kHAxisDrawUser : gop::kVAxisDrawUser, r);
}

void GraphRecorder::DoAxisLabeling(const double* values, long count, int position, int scaleType,
                                   int tickStyle, LOGICAL, const GRAPHMAP* map,
                                   const CFORMAT* format) {
  AxisRecord r = AxisHead(scaleType, position, tickStyle, map);
  for (long i = 0; i < count; ++i) {
    if (IsMissing(values[i])) continue;
    r.labels.push_back(FormatLabel(format != nullptr ? format->text : "%6.2lf", values[i]));
    const double at = map != nullptr ? map->Position(values[i]) : std::clamp(values[i], 0.0, 1.0);
    r.places.push_back(at);
  }
  WriteAxis(scaleType != scale::kVertical ? gop::kHAxisDrawUser : gop::kVAxisDrawUser, r);
}

void GraphRecorder::RecordOuter(int code, int slot, const char* text) {
  OuterLabelRecord r;
  r.font = Font(slot);
  r.text = text != nullptr ? text : "";
  WriteOuterLabel(code, r);
  ShrinkToWork();
}

void GraphRecorder::RecordVLabels(const char* left, const char* right, int position) {
  OuterLabelRecord r;
  r.font = Font(gfont::kVLabel);
  r.text = left != nullptr ? left : "";
  r.rightText = right != nullptr ? right : "";
  r.position = position;
  WriteOuterLabel(gop::kVLabels, r);
  ShrinkToWork();
}

void GraphRecorder::ChooseViewport(long row, long column) {
  AFFINE map;
  if (pageLevel >= 0 && pageLevel < kPageLevels) {
    PageRecord& page = pages[pageLevel];
    const long columns = std::max(page.columns, 1L), rows = std::max(page.rows, 1L);
    if (rows > 1 || columns > 1) {
      if (column > 0) page.nextColumn = column;
      if (row <= 0) row = page.nextRow;
      const long C = std::max(std::min(page.nextColumn, columns), 1L);
      const long R = std::max(std::min(row, rows), 1L);
      page.nextColumn = C;
      page.nextRow = R;
      map = {1.0 / columns, 0, double(C - 1) / columns, 0, 1.0 / rows, double(rows - R) / rows};
      if (page.fill == 1) {
        page.nextRow = R + 1;
        if (R >= rows) {
          page.nextRow = 1;
          page.nextColumn = C + 1;
        }
      } else {
        page.nextColumn = C + 1;
        if (C >= columns) {
          page.nextColumn = 1;
          page.nextRow = R + 1;
        }
      }
    }
  }
  VPSave();
  VPShrink(&map);
}

}  // namespace zota

namespace zota {

void GraphRecorder::DoAxisLabelingStringsSetup(int position, int scaleType, int tickStyle,
                                               LOGICAL centred, long cells,
                                               const std::vector<std::string>& labels) {
  StringAxisRecord r;
  r.font = Font(gfont::kAxisLabels);
  r.scaleType = scaleType;
  r.position = position;
  r.tickStyle = tickStyle;
  r.centred = centred;
  r.cells = int(cells);
  for (const std::string& label : labels) r.labels.push_back(CutText(label));
  WriteStringAxis(r);
}

void GraphRecorder::GraphMatrixLabelSetup(const std::vector<std::string>& rowLabels,
                                          long rowCells, int rowPosition,
                                          const std::vector<std::string>& columnLabels,
                                          long columnCells, int columnPosition) {
  MatrixLabelRecord r;
  r.font = Font(gfont::kMatrixLabels);
  r.rowCells = int(rowCells);
  r.rowPosition = rowPosition;
  r.columnCells = int(columnCells);
  r.columnPosition = columnPosition;
  for (const std::string& label : rowLabels) r.rowLabels.push_back(CutText(label));
  for (const std::string& label : columnLabels) r.columnLabels.push_back(CutText(label));
  WriteMatrixLabels(r);
}

}  // namespace zota
