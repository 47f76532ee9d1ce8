// The operands of feature records as both sources decode them, so that the binary and the
// JSON form hand the player the same values and one layout routine serves both.
#pragma once

#include <string>
#include <vector>

#include "base/dateinfo.h"
#include "base/types.h"
#include "graphics/mappings.h"

namespace zota {

// The longest text a record carries or a player draws, in bytes.
constexpr size_t kGraphTextLimit = 255;

// Cuts text to at most limit bytes without splitting a UTF-8 character.
std::string CutText(std::string text, size_t limit = kGraphTextLimit);
// Text as read from a graph: kept when it is UTF-8, else read as Latin-1.
std::string ToUTF8(const std::string& text);
// The lines of a label: separated by two backslashes, ended by an empty line, each cut to
// the text limit.
std::vector<std::string> SplitLines(const std::string& text);
// Removes blanks from both ends.
std::string TrimBlanks(const std::string& text);

// A font code: bits 0-7 the size in points, bit 8 bold, bit 9 italic, bits 12-15 the face.
struct FontRecord {
  int code = 0;
  std::string face;
};

// 26 vaxis_init: the room a vertical axis's labels take beside the plot.
struct VAxisInitRecord {
  FontRecord font;
  int position = 0;
  int tickStyle = 0;
  int standardize = 0;
  std::string lowest, highest;
};

// 27/28 (automatic labels) and 53/54 (labels at given places).
struct AxisRecord {
  FontRecord font;
  int scaleType = 0;
  long intervals = -1;      // automatic axes: n + 1 labels
  int position = 0;
  int tickStyle = 0;
  std::string first, last;  // automatic axes: the end labels
  double bandStart = 0, bandLength = 1;
  std::vector<std::string> labels;
  std::vector<double> places;  // user labels: fractions of the axis
  int zero = -1;               // -1: no zero position; 1 draws the zero line
  double zeroAt = 0;
};

// 32, 33, 45 (header, subheader, footer), 34 HLabel and 35 VLabels.
struct OuterLabelRecord {
  FontRecord font;
  std::string text;        // header, subheader, footer, horizontal label; left label
  std::string rightText;   // VLabels only
  int position = 1;        // VLabels only
};

// 42 haxis_strings: one text label per category of a horizontal axis.
struct StringAxisRecord {
  FontRecord font;
  int scaleType = 0;
  int position = 1;
  int tickStyle = 0;
  int centred = 0;
  int cells = 0;
  std::vector<std::string> labels;
};

// 43 matrix_labels: the row and column labels around the cells of a multi-graph page.
struct MatrixLabelRecord {
  FontRecord font;
  int rowCells = 0, rowPosition = 0;
  int columnCells = 0, columnPosition = 0;
  std::vector<std::string> rowLabels, columnLabels;
};

// 37 tsfamily1 (lines, polygons, simple bars, symbols...) and 38 tsfamily2 (stacked bars,
// high-low-close bars, fans). Vertical positions are fractions of the plot; horizontal
// positions stay entry numbers until playback.
struct TSPoint {
  long entry = 0;
  double position = 0;
};
struct TSBar {
  int series = 0;
  double position = 0;
};
struct TSFamilyRecord {
  long n = 0;
  long first = 0, last = -1;
  int lineStyle = 0, mode = 0, barType = 0;
  double base = -1;                          // -1: no zero line in range
  std::vector<int> styles;                   // style number per series
  std::vector<std::vector<TSPoint>> series;  // family 1: points per series
  std::vector<std::vector<TSBar>> entries;   // family 2: bars per entry, first to last
};

// 36 scatter: per pair its style number and its points in plot coordinates; an entry
// without a point is kept as a skip (the binary form records it, the JSON form does not).
struct ScatterMark {
  bool present = false;
  VPOINT at;
};
struct ScatterRecord {
  int style = 0, mode = 0;
  long entries = 0;
  double zero = -1;  // baseline of styles 4 to 7; -1 when 0 is outside the data
  std::vector<int> styles;
  std::vector<std::vector<ScatterMark>> pairs;
};

// 40 legend_draw: the non-blank labels with their style numbers and representations
// (1 paint, 2 line, 3 symbol, 4 label only).
struct LegendRecord {
  FontRecord font;
  int position = 1;
  int mode = 0;
  int box = 0;
  double height = 0, width = 0;  // fractions of the viewport; 0: no limit
  std::vector<int> styles, reps;
  std::vector<std::string> labels;
};

// 41 text_place: a text at a point with its own font; JUX digits from the units up: horizontal
// justification, vertical justification, background, side band, top or bottom band.
struct PlacedTextRecord {
  FontRecord font;
  int jux = 0;
  VPOINT at;
  std::string text;
};

// 29 TSAxis: the calendar and the graphed entries of a date (or entry number) axis; the
// labels are chosen at playback. A mapped calendar carries its day numbers in mapDays
// (entry 1 first); calendar.map is not used in the record.
struct TSAxisRecord {
  FontRecord font;
  int ticks = 1;
  long first = 1, last = 0;
  DATEINFO calendar;
  std::vector<double> mapDays;
};

// 44 TSHighlights: shaded runs (first index, index after the run) and grid lines, indices
// counted from 0 at the first graphed entry.
struct TSHighlightsRecord {
  std::vector<int> shading;  // consecutive first/end pairs
  std::vector<int> grid;
};

}  // namespace zota
