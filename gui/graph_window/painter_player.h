// The graph device that draws through a QPainter: graph windows on the screen, their copies
// as images and their printed pages. It lays a graph out exactly as the file devices do (the
// layout is the base player's) and differs only in drawing with Qt, text measured by Qt's
// font metrics on the painter's own device.
#pragma once

#include <QFont>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <memory>

#include "graphics/player.h"

class QPainter;

namespace zota {

struct GraphStyles;
class PolylineThinner;

class QtPainterPlayer : public GraphPlayer {
 public:
  // Draws in the painter's current coordinates over (0, 0, width, height); unitsPerPoint is
  // the units of those coordinates in a point (pixels on the screen, 1 on a printed page);
  // pixels says the units are a bitmap's pixels, where strokes sit on pixel centres.
  QtPainterPlayer(QPainter* painter, double width, double height, double unitsPerPoint = 1,
                  bool pixels = false);
  ~QtPainterPlayer() override;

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


 private:
  QPen StrokePen() const;
  // A bitmap coordinate moved to the pixel grid a stroke of the current width is crisp on.
  double Snap(double v) const;
  void FillCurrent(const QPainterPath& path);
  bool UseColour(GENERALMODE mode) const { return mode.value == 1 && deviceMode.value == 1; }
  void SetFontUnits(double units);
  // Width and height of the text's lines in the painter's units.
  void Measure(const QString& text, double& width, double& height) const;

  QPainter* painter_;
  double drawWidth_, drawHeight_;
  double unitsPerPoint_;
  bool pixels_;
  std::shared_ptr<const GraphStyles> styles_;
  QFont font_;
  int orientationIndex_ = 0;
  bool pathOpen_ = false;
  std::unique_ptr<PolylineThinner> polyline_;
  // The stroke and fill state of this playback alone.
  QColor stroke_{0, 0, 0}, fill_{0, 0, 0};
  double lineWidth_ = 1;
  QVector<qreal> dashes_;  // in units of the line's width, as a QPen takes them
  long fillPattern_ = 0;
};

// Strokes a polyline as one drawPolyline with `pen` would, pixel for pixel. Qt's antialiased
// fill of a wide stroke grows with the square of the points it holds, so on a bitmap a long
// solid line goes out in bands of pixel columns, each clipped to its own columns and given
// the points whose stroke can reach them; where that is not known to give the same pixels
// (pages and files, dashes, turned or fractional scales, lines that go back over their
// columns) it is drawn whole.
void StrokePolyline(QPainter& painter, const QPolygonF& line, const QPen& pen);

// The QString of a graph text: UTF-8, or Latin-1 when it is not valid UTF-8 (older files).
QString GraphText(const char* text);

}  // namespace zota
