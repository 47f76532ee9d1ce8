// The recorder through which every graph is laid out. Graph instructions never draw: they
// compute positions in the unit square of the current viewport and call these operations,
// and the recorder appends one record per call through the operand writer of its form.
// Convert turns the recording into a playable GraphSource. The forms' stores are in
// zgf_recorder.h (the binary stream, what graphs record in) and json_recorder.h (the JSON
// array, a save form).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/cformat.h"
#include "graphics/graph_ops.h"
#include "graphics/graph_ranges.h"
#include "graphics/graph_records.h"
#include "graphics/mappings.h"
#include "graphics/operands.h"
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

// The format of an automatic axis's labels: the layout's fixed format (with the user's
// precision merged in when a format was given), or when that cannot show the labels (two
// alike, or the first, second or last not exact) the exponent form with the fewest decimals
// that can. One format serves every label of the axis.
CFORMAT AxisLabelFormat(const BUCKETINFO& layout, const CFORMAT* user);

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
  GraphRecorder(const GraphRecorder&) = delete;
  GraphRecorder& operator=(const GraphRecorder&) = delete;

  // The recording as a playable source; the form's own store says which.
  virtual std::unique_ptr<GraphSource> Convert() = 0;
  // The same for a finished graph, whose recording then moves into the source.
  virtual std::unique_ptr<GraphSource> Release();
  virtual void Clear() = 0;
  // Which form the recording is in.
  bool Binary() const { return out_->binary; }

  void Initialize(double widthInches, double heightInches);
  void BeginGraphSegment() { out_->Bare(gop::kStartItem); }
  void EndGraphSegment() { out_->Bare(gop::kEndItem); }
  void VPShrink(const AFFINE* map);
  void VPSave() { out_->Bare(gop::kViewportPush); }
  void VPRestore() { out_->Bare(gop::kViewportPop); }
  void ShrinkToWork() { out_->Bare(gop::kViewportToWork); }
  void MoveTo(double x, double y) { Point(gop::kMoveTo, x, y); }
  void LineTo(double x, double y) { Point(gop::kLineTo, x, y); }
  void LineDone() { out_->Bare(gop::kLineDone); }
  void DotAt(double x, double y) { Point(gop::kDotAt, x, y); }
  void HairLine(double x1, double y1, double x2, double y2);
  void PaintBox(double x1, double y1, double x2, double y2) { Box(gop::kPaintBox, x1, y1, x2, y2); }
  void ShadeBox(double x1, double y1, double x2, double y2) { Box(gop::kShadeBox, x1, y1, x2, y2); }
  void PaintPolygon(double x0, double y0, double x1, double y1, double x2, double y2,
                    double x3, double y3);
  void FontSize(short points) { out_->Scalar(gop::kFontSize, points); }
  void SetStyle(LOGICAL bold, LOGICAL italic);
  void SetOrientation(ORIENTATION o) { out_->Scalar(gop::kFontOrientation, o); }
  void DrawString(const char* text, JUSTIFY h, JUSTIFY v, double x, double y);
  void SetViewMode(LOGICAL portrait) {
    out_->Word(gop::kViewMode, portrait, portrait ? "Portrait" : "Landscape");
  }
  void SetHeaviness(LOGICAL heavy) { out_->Scalar(gop::kSetHeaviness, heavy); }
  void RestoreGraphSettings() { out_->Bare(gop::kRestoreStandard); }
  void DrawSymbol(double x, double y) { Point(gop::kSymbolAt, x, y); }
  void SetSymbolNumber(short n) { out_->Scalar(gop::kSymbolNo, n); }
  void SetSymbolColor(short c) { out_->Scalar(gop::kSymbolColor, c); }
  void SetSymbolDot(long n) { out_->Scalar(gop::kSymbolSetDot, n); }
  void FontSelect(short code) { out_->Scalar(gop::kFontSelect, code); }
  void AxesAreDone() { out_->Bare(gop::kAxesDone); }
  void OuterLabelsDone() { out_->Bare(gop::kHeadersDone); }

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
  void SetGraphFrame(int frame) { out_->Scalar(gop::kGraphFrame, frame); }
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

  // The feature records as decoded, written in this recording's form (copies between the
  // forms write what a decoder read).
  void WriteVAxisInit(const VAxisInitRecord& r);
  void WriteAxis(int code, const AxisRecord& r);
  void WriteOuterLabel(int code, const OuterLabelRecord& r);
  void WriteStringAxis(const StringAxisRecord& r);
  void WriteTSFamily(int code, const TSFamilyRecord& r);
  void WriteScatter(const ScatterRecord& r);
  void WriteLegend(const LegendRecord& r);
  void WritePlacedText(const PlacedTextRecord& r);
  void WriteMatrixLabels(const MatrixLabelRecord& r);
  void WriteTSAxis(const TSAxisRecord& r);
  void WriteTSHighlights(const TSHighlightsRecord& r);

 protected:
  explicit GraphRecorder(std::unique_ptr<OperandWriter> out) : out_(std::move(out)) {}
  // Copies the graph parameters a source starts with.
  void PassSettings(GraphSource& source) const;
  FontRecord Font(int slot) const;

 private:
  void RecordOuter(int code, int slot, const char* text);
  // A family-1 record written piece by piece: its head, then each series' points.
  void TSFamilyHead(int code, const TSFamilyRecord& r);
  void TSSeriesBegin(int style);
  void TSSeriesPoint(long entry, double position);
  void TSSeriesEnd();
  // An axis record with the font, type, position, tick style and band filled in.
  AxisRecord AxisHead(int scaleType, int position, int tickStyle, const GRAPHMAP* map) const;
  void DoLogAxisLabeling(const BUCKETINFO& layout, int position, int scaleType, int tickStyle,
                         const GRAPHMAP* map, const CFORMAT& format);
  void Point(int code, double x, double y) {
    out_->Begin(code);
    out_->Point(nullptr, VPOINT{x, y});
    out_->End();
  }
  void Box(int code, double x1, double y1, double x2, double y2);

  std::unique_ptr<OperandWriter> out_;
};

}  // namespace zota
