// The recorder through which every graph is laid out. Graph instructions never draw: they
// compute positions in the unit square of the current viewport and call these operations,
// and the recorder appends one record per call. Convert turns the recording into a
// playable GraphSource. Two recorders implement it: the binary stream (zgf_recorder.h) and
// the JSON array (json_recorder.h).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/cformat.h"
#include "graphics/graph_ops.h"
#include "graphics/graph_ranges.h"
#include "graphics/graph_records.h"
#include "graphics/mappings.h"
#include "graphics/player.h"

namespace zota {

class GraphSource;

// The font slots of the graph parameters.
namespace gfont {
constexpr int kHeader = 0, kSubheader = 1, kHLabel = 2, kVLabel = 3, kAxisLabels = 4,
              kMonthLabels = 5, kKeyLabels = 6, kMatrixLabels = 7, kFooter = 8, kCount = 9;
}

// One axis request: automatic round-number labels with a count of intervals in a range,
// or the label values outright.
struct TICKINFO {
  BUCKETINFO* buckets = nullptr;
  GRAPHMAP* map = nullptr;
  double* values = nullptr;   // null: automatic labels
  long minCount = 0;
  long maxCount = 0;          // with values: how many
  int position = 1;
  int tickStyle = 0;
  int scaleType = 0;
  int16_t hasFormat = 0;
  CFORMAT format;
  LOGICAL zeroLine = FALSE;
};

class GraphRecorder {
 public:
  // One nesting level of multi-graph pages.
  struct PageRecord {
    short flag = 0;
    long columns = 1, rows = 1;
    long nextColumn = 1, nextRow = 1;
    short sameScale = 0;
    int fill = 2;  // 1 fills down each column first, 2 across each row
  };
  static constexpr int kPageLevels = 4;

  PageRecord pages[kPageLevels];
  long pageLevel = -1;
  double width = 0, height = 0;
  // The graph parameters' font codes, by gfont slot.
  int fonts[gfont::kCount] = {0x110, 0x0C, 0x0C, 0x0C, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A};
  // The colour mode a converted source starts with, and its grid and shading styles.
  GENERALMODE colourMode{1};
  short gridStyle = 0, shadeStyle = 0, backgroundFill = 0;

  virtual ~GraphRecorder() = default;

  virtual std::unique_ptr<GraphSource> Convert() = 0;
  virtual void Clear() = 0;
  virtual void Initialize(double widthInches, double heightInches) = 0;
  virtual void BeginGraphSegment() = 0;
  virtual void EndGraphSegment() = 0;
  virtual void VPShrink(const AFFINE* map) = 0;
  virtual void VPSave() = 0;
  virtual void VPRestore() = 0;
  virtual void MoveTo(double x, double y) = 0;
  virtual void LineTo(double x, double y) = 0;
  virtual void LineDone() = 0;
  virtual void DotAt(double x, double y) = 0;
  virtual void HairLine(double x1, double y1, double x2, double y2) = 0;
  virtual void PaintBox(double x1, double y1, double x2, double y2) = 0;
  virtual void ShadeBox(double x1, double y1, double x2, double y2) = 0;
  virtual void PaintPolygon(double x0, double y0, double x1, double y1, double x2, double y2,
                            double x3, double y3) = 0;
  virtual void FontSize(short points) = 0;
  virtual void SetStyle(LOGICAL bold, LOGICAL italic) = 0;
  virtual void SetOrientation(ORIENTATION o) = 0;
  virtual void DrawString(const char* text, JUSTIFY h, JUSTIFY v, double x, double y) = 0;
  virtual void SetViewMode(LOGICAL portrait) = 0;
  virtual void SetHeaviness(LOGICAL heavy) = 0;
  virtual void RestoreGraphSettings() = 0;
  virtual void DrawSymbol(double x, double y) = 0;
  virtual void SetSymbolNumber(short n) = 0;
  virtual void SetSymbolColor(short c) = 0;
  virtual void SetSymbolDot(long n) = 0;
  virtual void FontSelect(short code) = 0;
  virtual void AxesAreDone() = 0;
  virtual void OuterLabelsDone() = 0;

  // Records 26: the lowest and highest label of a vertical axis, for the room they take.
  void VAxisInitialize(int position, int tickStyle, LOGICAL standardize, const char* lowest,
                       const char* highest);
  // Records 27 (vertical) or 28 (horizontal): an axis of automatic labels.
  void DoAxisLabeling(const BUCKETINFO* layout, int position, int scaleType, int tickStyle,
                      LOGICAL zeroLine, const GRAPHMAP* map, const CFORMAT* format);
  // Records 53 or 54: labels at the given values (missing values skipped).
  void DoAxisLabeling(const double* values, long count, int position, int scaleType,
                      int tickStyle, LOGICAL zeroLine, const GRAPHMAP* map,
                      const CFORMAT* format);

  // Records 42: a horizontal axis with one text label per category.
  void DoAxisLabelingStringsSetup(int position, int scaleType, int tickStyle, LOGICAL centred,
                                  long cells, const std::vector<std::string>& labels);
  // Records 43: the row and column labels of a multi-graph page.
  void GraphMatrixLabelSetup(const std::vector<std::string>& rowLabels, long rowCells,
                             int rowPosition, const std::vector<std::string>& columnLabels,
                             long columnCells, int columnPosition);

  // Time-series families (ts_families.cpp): the group's series as family 1 or family 2.
  void DrawLineGraph(const GRAPHINFO& info);
  void DrawBarGraph(const GRAPHINFO& info);
  // Key labels placed beside their own lines (attached_keys.cpp), where each line leaves
  // the most room; labels holds one label per series of the group.
  void TSAttachedKeys(const GRAPHINFO& info, const char* const* labels);
  // Records 29 (date_axis.cpp): a time-series horizontal axis over entries first..last of
  // the calendar, with ticks or without.
  void DoTSLabeling(const DATEINFO& calendar, long first, long last, LOGICAL ticks);
  // Records 44: the entries first..last whose shade value is neither 0 nor missing as
  // shaded runs, those whose grid value is so as grid lines; either array (indexed from 0
  // at first) may be null.
  void DoTSHighlights(const double* grid, const double* shade, long first, long last);
  // Scatter graphs (scatter_layout.cpp): the group's pairs, and a line y = a + b x clipped to
  // the data ranges as a hair line.
  void DrawScatterGraph(const GRAPHINFO& info);
  void DrawScatterLine(double a, double b, const GRAPHMAP& horizontal, const GRAPHMAP& vertical);

  // Contour lines of f over the grid x (nx values) by y (ny values), f(x_i, y_j) at
  // f[i + j nx], at each of the ascending levels (contour.cpp); each segment is a short line.
  void Contours(const double* x, const double* y, long nx, long ny, const double* f,
                const double* levels, long levelCount, const GRAPHMAP& horizontal,
                const GRAPHMAP& vertical);
  // A box and whiskers of n values sorted ascending, across the rectangle's left to right,
  // values placed by map (box_plot.cpp). Nothing is recorded for n = 0.
  void BoxPlot(const double* const* sorted, long n, const VRECT& rect, const GRAPHMAP& map);

  // Records 40 (legend.cpp): the legend of the non-blank labels; the last secondCount of the
  // count entries show as second, the others as first. height and width may be null.
  void GraphLegend(const char* const* labels, const short* styleNumbers, GENERALMODE mode,
                   int where, short count, short secondCount, int first, int second,
                   const double* height, const double* width, LOGICAL box);

  // Records 39: the frame style (1 box, 2 none, 3 bottom and left, 4 bottom only).
  virtual void SetGraphFrame(int frame) = 0;
  // Records 41: placed text (outer_labels.cpp).
  void TextPlace(const char* text, long fontCode, int jux, double x, double y);

  // Header-type records, each followed by viewport_towork.
  void RecordHeader(const char* text) { RecordOuter(gop::kHeader, gfont::kHeader, text); }
  void RecordSubheader(const char* text) { RecordOuter(gop::kSubheader, gfont::kSubheader, text); }
  void RecordFooter(const char* text) { RecordOuter(gop::kFooter, gfont::kFooter, text); }
  void RecordHLabel(const char* text) { RecordOuter(gop::kHLabel, gfont::kHLabel, text); }
  void RecordVLabels(const char* left, const char* right, int position);

  // Selects the cell of the current multi-graph page for the next graph and records the
  // push and the shrink into it.
  void ChooseViewport(long row, long column);

  // Axis scaling (axis_scaling.cpp): lo and hi hold the data range on entry and the axis
  // range on return.
  void AdjustAxisLabelingTicks(TICKINFO& request, double* lo, double* hi, LOGICAL standardize);
  void AdjustAxisLabeling(double* lo, double* hi, const double* values, long count,
                          int scaleType, int position, int tickStyle, LOGICAL standardize,
                          const CFORMAT* format);
  void AdjustAxisLabeling(double* lo, double* hi, BUCKETINFO* buckets, long minCount,
                          long maxCount, int scaleType, int position, int tickStyle,
                          LOGICAL standardize, const CFORMAT* format);
  void DoAxisLabelingTicks(TICKINFO& request);

 protected:
  FontRecord Font(int slot) const;
  // How each form writes the feature records.
  virtual void WriteVAxisInit(const VAxisInitRecord& r) = 0;
  virtual void WriteAxis(int code, const AxisRecord& r) = 0;
  virtual void WriteOuterLabel(int code, const OuterLabelRecord& r) = 0;
  virtual void WriteStringAxis(const StringAxisRecord& r) = 0;
  virtual void WriteTSFamily(int code, const TSFamilyRecord& r) = 0;
  virtual void WriteScatter(const ScatterRecord& r) = 0;
  virtual void WriteLegend(const LegendRecord& r) = 0;
  virtual void WritePlacedText(const PlacedTextRecord& r) = 0;
  virtual void WriteMatrixLabels(const MatrixLabelRecord& r) = 0;
  virtual void WriteTSAxis(const TSAxisRecord& r) = 0;
  virtual void WriteTSHighlights(const TSHighlightsRecord& r) = 0;

 private:
  void RecordOuter(int code, int slot, const char* text);
};

}  // namespace zota
