// The one device interface every graph is played onto. A device (a bitmap, a PDF or EPS
// file, a window) derives from GraphPlayer and supplies the drawing operations; the base
// keeps the mapping state, the work rectangle, the symbol shapes and the axis layouts, so
// every device lays a graph out the same way and differs only in how it draws.
#pragma once

#include <string>
#include <vector>

#include "graphics/graph_records.h"
#include "graphics/mappings.h"
#include "graphics/value_lists.h"

namespace zota {

class GraphSource;

using JUSTIFY = short;         // 1 centred, 2 ends at the point, 3 starts at the point
using ORIENTATION = short;
// Text orientations of the font records: reading upward (left axis titles, turned row
// labels) and downward (right axis titles).
constexpr ORIENTATION kUpward = 12, kDownward = 13;
using TEXTBACKGROUND = short;
using LINETYPEMODIFIER = short;

namespace justify {
// Horizontal: centred, right-aligned (ends at the point), left-aligned.
constexpr JUSTIFY kCentre = 1, kRight = 2, kLeft = 3;
// Vertical: centred, top at the point, bottom at the point.
constexpr JUSTIFY kTop = 2, kBottom = 3;
}  // namespace justify

// The size of a text in virtual units.
struct TEXTGRID {
  double width = 0, height = 0;
};

// The outline of symbol shape 0 to 12: a count byte, then vertex directions k (angle
// k * 2 pi / 64) and command letters 64-68 (devices that draw symbols their own way).
const signed char* SymbolShape(int shape);

class GraphPlayer : public MAPINFO {
 public:
  GraphSource* source = nullptr;
  GENERALMODE deviceMode{1};
  double lineScale = 1;
  VRECT work;
  LOGICAL hairLine = FALSE;
  short symbolNumber = 0;
  short vertexCount = 0;
  double symbolSize = 0.01625;
  VPOINT vertices[12];
  int commands[12] = {};
  LOGICAL symbolsReady = FALSE;
  LOGICAL symbolFilled = FALSE;
  // Tick lengths until a vaxis_init sets them from the axis font.
  double horizontalTick = 0.01, verticalTick = 0.015;
  short pageCount = 0;
  int fontCode = 0;

  ~GraphPlayer() override = default;

  virtual void SetSource(GraphSource* s) { source = s; }
  virtual short OpenDevice() { return 1; }
  virtual short CloseDevice() { return 1; }
  virtual short OpenPage() = 0;  // 0 refuses the page
  virtual short ClosePage() { return 1; }
  virtual void StartSegment() {}
  virtual void EndSegment() {}
  virtual void MoveTo(VPOINT p) = 0;
  virtual void LineTo(VPOINT p) = 0;
  virtual void DotAt(VPOINT p) = 0;
  virtual void PaintBox(const VPOINT* corners, LOGICAL outline) = 0;
  virtual void PaintPolygon(const VPOINT* vertices) = 0;
  virtual void DrawString(const char* text, JUSTIFY h, JUSTIFY v, TEXTBACKGROUND background,
                          VPOINT at) = 0;
  virtual void ViewMode(LOGICAL portrait) { FixViewMode(portrait); }
  virtual void ViewPort(long a, long b, long c, long e, long f, long h);
  virtual void SetHeaviness(LOGICAL heavy) = 0;
  virtual void SymbolDraw(VPOINT p) = 0;
  virtual void SymbolSize(double size);
  virtual void SymbolSetDot(long count);
  virtual void LineChoice(short style, GENERALMODE mode, LINETYPEMODIFIER modifier) = 0;
  virtual void FillChoice(short style, GENERALMODE mode) = 0;
  virtual void FillLevel(short level, GENERALMODE mode, short first, short count) = 0;
  virtual void SymbolChoice(short style, GENERALMODE mode, LOGICAL third) = 0;
  virtual void SetColor(short) {}
  virtual void StringSize(const char* text, TEXTGRID& size) = 0;
  virtual void LineDone() = 0;
  virtual void AxesAreDone();
  virtual double ActualLineThickness(double thickness) = 0;
  virtual void FontSetOrientation(ORIENTATION o) = 0;
  virtual void FontSetSize(short points) = 0;
  virtual void FontSetStyle(LOGICAL bold, LOGICAL italic) = 0;
  virtual void FontSetFace(const char* face) = 0;
  virtual void WhiteOutBox(const VPOINT* corners, LOGICAL outline) = 0;
  virtual void NotifyOnViewportChange();
  virtual void VirtualToActual(APOINT& out, VPOINT v);

  // Prepares the current symbol's vertices for the current size and maps.
  void SymbolSetup();

  // Nothing is drawn in a smaller type on the page, whatever the pane scaling gives.
  static constexpr double kSmallestPoints = 8;

  // The rules every device that draws in its own units shares (the bitmap and page devices,
  // the window's painter), so that a graph has the same sizes on each.
  // A line's width for a style's thickness: never below one unit.
  double DeviceLineThickness(double thickness) const;
  // The length one dash-pattern step stands for at that width.
  double DashUnit(double width) const;
  // A coordinate moved so that a line of a whole width covers whole pixels.
  static double SnapToPixel(double v, double width);
  // The quarter turns (0 along, 1 downward, 3 upward) of an orientation; others keep current.
  static int QuarterTurns(ORIENTATION o, int current);
  // A font size in device units for the points asked, scaled as the current viewport is.
  double ViewportFontSize(short points) const;
  // A text's device width and height (turned a quarter when asked) as viewport units.
  TEXTGRID ViewportTextSize(double width, double height, bool turned) const;

  // Feature layouts, shared by every device (value_axes.cpp, outer_labels.cpp).
  void ApplyFont(const FontRecord& font, ORIENTATION orientation = 0);
  void PlayVAxisInit(const VAxisInitRecord& r);
  void PlayAxis(int code, const AxisRecord& r);
  void DoVerticalAxisLabeling(const AxisRecord& r);
  void DoHorizontalAxisLabeling(const AxisRecord& r);
  void DoVerticalAxisUserLabeling(const AxisRecord& r);
  void DoHorizontalAxisUserLabeling(const AxisRecord& r);

  void PlayStringAxis(const StringAxisRecord& r);
  void PlayMatrixLabels(const MatrixLabelRecord& r);
  void DoTSFamily1(const TSFamilyRecord& r);
  void DoTSFamily2(const TSFamilyRecord& r);
  void DoScatter(const ScatterRecord& r);
  // Legends (legend.cpp): the record as decoded; the player substitutes the default box,
  // combines the representations and lays the key out.
  void PlayLegend(LegendRecord r);
  void DoLegend(const LegendRecord& r, int combined);
  // The size of the key laid out in the given number of columns at the current metrics.
  TEXTGRID TestKeyLayout(const std::vector<std::string>& labels, long columns);
  struct LegendMetrics {
    std::string sample;
    double sampleHeight = 0, sampleGap = 0, sampleWidth = 0, margin = 0;
  } legend;
  void LegendSampleMetrics(int combined);

  // Date axes and highlights of time-series graphs (date_axis.cpp). The axis fixes the
  // horizontal layout of the graph's entries, which the highlights then use.
  struct TimeSeriesLayout {
    double usableWidth = 0, leftBase = 0;
    long entries = 0;
    double bWidth[3] = {};  // one year, one month, one entry
    double swidth[2] = {};  // the year label's width, the month label's with its gap
  } tsLayout;
  void DoTimeSeriesAxisLabeling(LOGICAL ticks, long first, long last, const DATEINFO& calendar);
  void DoGridAndShading(const std::vector<int>& shading, const std::vector<int>& grid);
  // The boundary before entry k and the centre of entry k of the date axis played last.
  double EntryBoundary(double k) const;
  double EntryCentre(long k) const;

  void DoDrawFrame(int frame, short fill, GENERALMODE mode);
  void DoPlaceText(const PlacedTextRecord& r);
  void PlayOuterLabel(int code, const OuterLabelRecord& r, int headersOff);
  void DoHeader(const std::string& text);
  void DoFooter(const std::string& text);
  void DoHLabel(const std::string& text);
  void DoVLabels(int position, const std::string& left, const std::string& right);

  // Draws a stroke with the current line: MoveTo, LineTo, LineDone.
  void Stroke(VPOINT from, VPOINT to);
  TEXTGRID Measure(const std::string& text);
};

}  // namespace zota
