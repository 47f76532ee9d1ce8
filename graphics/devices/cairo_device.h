// The graph device that draws on a cairo surface: bitmaps, PDF and SVG pages (and, later, a
// window). Text is laid out by Pango with fonts found by fontconfig; face 0 "Helvetica" is
// drawn in DejaVu Sans, which every installation carries, so a batch run needs no display
// and lays text out the same way on every machine with the same fonts.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/devices/graph_libraries.h"
#include "graphics/devices/styles.h"
#include "graphics/player.h"

typedef struct _PangoLayout PangoLayout;
typedef struct _PangoContext PangoContext;

namespace zota {

// The font half of a device: face, size in device units, bold and italic, and the Pango
// layout that measures and draws text in them.
class TextFont {
 public:
  // Measures on a surface of its own when cr is null.
  explicit TextFont(cairo_t* cr = nullptr);
  ~TextFont();
  TextFont(const TextFont&) = delete;
  TextFont& operator=(const TextFont&) = delete;

  void SetFace(const char* face);
  void SetSize(double deviceUnits);
  void SetStyle(bool bold, bool italic);
  // Width and height of the text's lines in device units.
  void Measure(const char* text, double& width, double& height);
  // Draws the text with its top left at the current point of cr.
  void Show(cairo_t* cr, const char* text);

 private:
  void Prepare(const char* text);
  cairo_surface_t* ownSurface_ = nullptr;
  cairo_t* ownContext_ = nullptr;
  PangoLayout* layout_ = nullptr;
  std::string face_ = "Helvetica";
  double size_ = 12;
  bool bold_ = false, italic_ = false, changed_ = true;
};

// The points of one polyline, collected until it is stroked as one path. Runs of points
// that fall in one column of the device's resolution are thinned to the first, the lowest,
// the highest and the last of them: the pen crosses every row between the lowest and the
// highest either way. A column with fewer points keeps them all.
class PolylineThinner {
 public:
  // Columns of this width in device units; 0 keeps every point.
  explicit PolylineThinner(double column = 0) : column_(column) {}
  void Start(APOINT p);
  void Add(APOINT p);
  // The points to stroke, the pending column included.
  const std::vector<APOINT>& Finish();
  size_t Size() const { return points_.size() + pending_.size(); }

 private:
  void Flush();
  double column_;
  double current_ = 0;
  std::vector<APOINT> points_, pending_;
};

// The symbols of one choice, thinned to one a cell of the device's resolution (these pages
// and bitmaps, and PostScript pages): a symbol centred in a cell that already holds one of
// the same choice draws the same mark to the eye, and a page would otherwise record every
// one of 10^7 scatter points.
class SymbolThinner {
 public:
  // Cells of this size in device units over a drawing area of width by height; 0 keeps all.
  SymbolThinner(double cell, double width, double height);
  // A new choice: no cell holds a symbol of it.
  void Reset();
  // True when p's cell held no symbol of the choice yet (it holds one now). Points off the
  // drawing area are always drawn.
  bool Take(APOINT p);

 private:
  double cell_;
  long columns_ = 0, rows_ = 0;
  uint16_t choice_ = 1;          // cells stamped with it hold a symbol of the choice
  std::vector<uint16_t> stamps_;  // made at the first symbol
};

class CairoPlayer : public GraphPlayer {
 public:
  // The surface's drawing area in its own units; y runs downward on every cairo surface.
  // unitsPerPoint: the surface's units in a point (a bitmap's pixels, 1 on a page); pixels
  // says the surface is a bitmap, whose strokes sit on pixel centres.
  CairoPlayer(cairo_t* cr, double width, double height, double unitsPerPoint = 1,
              bool pixels = false);
  ~CairoPlayer() override;

  short OpenPage() override;
  void MoveTo(VPOINT p) override;
  void LineTo(VPOINT p) override;
  void DotAt(VPOINT p) override;
  void PaintBox(const VPOINT* corners, LOGICAL outline) override;
  void PaintPolygon(const VPOINT* vertices) override;
  void DrawString(const char* text, JUSTIFY h, JUSTIFY v, TEXTBACKGROUND background,
                  VPOINT at) override;
  void SetHeaviness(LOGICAL) override {}
  void SymbolDraw(VPOINT p) override;
  void LineChoice(short style, GENERALMODE mode, LINETYPEMODIFIER modifier) override;
  void FillChoice(short style, GENERALMODE mode) override;
  void FillLevel(short level, GENERALMODE mode, short first, short count) override;
  void SymbolChoice(short style, GENERALMODE mode, LOGICAL withFill) override;
  void StringSize(const char* text, TEXTGRID& size) override;
  void LineDone() override;
  double ActualLineThickness(double thickness) override;
  void FontSetOrientation(ORIENTATION o) override;
  void FontSetSize(short points) override;
  void FontSetStyle(LOGICAL bold, LOGICAL italic) override;
  void FontSetFace(const char* face) override;
  void WhiteOutBox(const VPOINT* corners, LOGICAL outline) override;

  static constexpr int kBackground = 0xFFFFFF, kForeground = 0;

 protected:
  cairo_t* cr_;
  double drawWidth_, drawHeight_;

 private:
  struct Colour {
    double r = 0, g = 0, b = 0;
  };
  void SetColour(const Colour& c) { Drawing().cairo_set_source_rgb(cr_, c.r, c.g, c.b); }
  void StrokeState();
  void FillPath();
  void StrokePolyline();
  // A bitmap coordinate moved to the pixel grid a stroke of the current width is crisp on.
  double Snap(double v) const;
  // The colour rendering only when both the recording and the device ask for colour.
  bool UseColour(GENERALMODE mode) const { return mode.value == 1 && deviceMode.value == 1; }
  cairo_pattern_t* Hatch(long pattern);

  std::shared_ptr<const GraphStyles> styles_;
  TextFont font_;
  int orientationIndex_ = 0;
  double unitsPerPoint_ = 1;
  bool pixels_ = false;
  bool pathOpen_ = false;
  PolylineThinner polyline_;
  SymbolThinner symbols_;
  // The stroke and fill state of this device alone (playbacks never share them).
  Colour stroke_, fill_;
  double lineWidth_ = 1;
  std::vector<double> dashes_;
  long fillPattern_ = 0;
  cairo_pattern_t* hatches_[7] = {};
};

// Where a graph goes on a page of the device's size: the graph's own proportions kept and
// centred when the source asks for it, else stretched (a base map of the unit page).
AFFINE ProportionMap(const GraphSource* source, double deviceWidth, double deviceHeight);

}  // namespace zota
