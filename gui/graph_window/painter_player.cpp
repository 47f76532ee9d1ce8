// Drawing a graph through a QPainter.
#include "gui/graph_window/painter_player.h"

#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <QPaintDevice>
#include <QStringDecoder>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <vector>

#include "graphics/devices/cairo_device.h"
#include "graphics/devices/styles.h"
#include "graphics/renderer.h"
#include "gui/framework/fonts.h"

namespace zota {

namespace {

QColor AsColour(int c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// The hatches of fill patterns 1 to 6 as Qt's brush patterns draw them.
Qt::BrushStyle HatchStyle(long pattern) {
  switch (pattern) {
    case 1: return Qt::DiagCrossPattern;
    case 2: return Qt::BDiagPattern;
    case 3: return Qt::FDiagPattern;
    case 4: return Qt::CrossPattern;
    case 5: return Qt::VerPattern;
    case 6: return Qt::HorPattern;
    default: return Qt::SolidPattern;
  }
}

// A band of pixel columns [left, right) and the points [first, last] its pixels depend on.
struct LineBand {
  int left, right;
  qsizetype first, last;
};

// About this many of a line's points fall in one band: Qt's fill pays for the square of a
// band's points, and each band pays for its margins besides.
constexpr qsizetype kBandPoints = 8;

// The stroke of a point reaches half the pen's width from it; the quarter pixel is room for
// the rasteriser's rounding.
double BandMargin(double width) { return width / 2 + 0.25; }

// A painter whose pixel grid the bands' integer edges fall on: whole translations, whole
// uniform scales.
bool OnPixelGrid(const QTransform& t) {
  if (t.type() > QTransform::TxScale) return false;
  auto whole = [](double v) { return v == std::round(v); };
  return t.m11() == t.m22() && t.m11() >= 1 && whole(t.m11()) && whole(t.dx()) && whole(t.dy());
}

// Bands over the whole line; empty when banding would draw far more points than the line has.
std::vector<LineBand> PlanBands(const QPolygonF& line, double width) {
  const qsizetype n = line.size();
  const double margin = BandMargin(width);
  // The furthest right any point up to i has gone, the furthest left any from i will go.
  std::vector<double> reach(static_cast<size_t>(n)), after(static_cast<size_t>(n));
  for (qsizetype i = 0; i < n; ++i) {
    reach[size_t(i)] = i == 0 ? line[0].x() : std::max(reach[size_t(i - 1)], line[i].x());
  }
  for (qsizetype i = n - 1; i >= 0; --i) {
    after[size_t(i)] = i == n - 1 ? line[i].x() : std::min(after[size_t(i + 1)], line[i].x());
  }
  const int start = int(std::floor(after[0] - margin)) - 1;
  const int end = int(std::ceil(reach[size_t(n - 1)] + margin)) + 1;
  std::vector<LineBand> bands;
  qsizetype next = 0, first = 0, last = 0, drawn = 0;
  for (int left = start; left < end;) {
    while (next < n && reach[size_t(next)] < left) ++next;
    const qsizetype ahead = next + kBandPoints;
    const int right = ahead >= n - 1 ? end
                                     : std::max(left + 1, int(std::ceil(reach[size_t(ahead)])));
    // Every point before `first` stays left of the band and every point after `last` right of
    // it, so the pieces of the stroke the band leaves out never reach its pixels.
    while (first + 1 < n && reach[size_t(first + 1)] < left - margin) ++first;
    last = std::max(last, first);
    while (last + 1 < n && after[size_t(last)] <= right + margin) ++last;
    bands.push_back({left, right, first, last});
    drawn += last - first + 1;
    if (drawn > 3 * n + 64) return {};
    left = right;
  }
  return bands;
}

}  // namespace

void StrokePolyline(QPainter& painter, const QPolygonF& line, const QPen& pen) {
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  // Only Qt's own rasteriser is known to give a band's pixels as the whole line gives them;
  // pages and files get the one stroke.
  const QPaintEngine* engine = painter.paintEngine();
  const bool bandable = engine != nullptr && engine->type() == QPaintEngine::Raster &&
                        line.size() > 4 * kBandPoints && pen.style() == Qt::SolidLine &&
                        !pen.isCosmetic() && pen.widthF() > 1 &&
                        painter.testRenderHint(QPainter::Antialiasing) &&
                        OnPixelGrid(painter.deviceTransform());
  const std::vector<LineBand> bands = bandable ? PlanBands(line, pen.widthF())
                                               : std::vector<LineBand>();
  if (bands.empty()) {
    painter.drawPolyline(line);
    return;
  }
  const QRectF bounds = line.boundingRect();
  const double margin = BandMargin(pen.widthF());
  const int top = int(std::floor(bounds.top() - margin)) - 1;
  const int bottom = int(std::ceil(bounds.bottom() + margin)) + 1;
  for (const LineBand& band : bands) {
    painter.save();
    painter.setClipRect(QRect(band.left, top, band.right - band.left, bottom - top),
                        Qt::IntersectClip);
    painter.drawPolyline(line.constData() + band.first, int(band.last - band.first + 1));
    painter.restore();
  }
}

QString GraphText(const char* text) {
  const QByteArray bytes(text != nullptr ? text : "");
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString out = decoder(bytes);
  if (decoder.hasError()) out = QString::fromLatin1(bytes);
  return out;
}

QtPainterPlayer::QtPainterPlayer(QPainter* painter, double width, double height,
                                 double unitsPerPoint, bool pixels)
    : painter_(painter), drawWidth_(width), drawHeight_(height), unitsPerPoint_(unitsPerPoint),
      pixels_(pixels), styles_(CurrentGraphStyles()),
      polyline_(std::make_unique<PolylineThinner>(pixels ? 1.0 : 0.5 * unitsPerPoint)) {
  deviceWidth = int(width);
  deviceHeight = int(height);
  pageWidth = 720;
  pageHeight = 576;
  flip = TRUE;
  viewMode = FALSE;
  // Metrics unhinted, as on the file devices: a text measures the same at every size.
  font_.setHintingPreference(QFont::PreferNoHinting);
  font_.setFamily(PlatformFamily("Helvetica"));
  SetFontUnits(12 * unitsPerPoint_);
  painter_->setRenderHint(QPainter::Antialiasing, true);
  painter_->setRenderHint(QPainter::TextAntialiasing, true);
}

QtPainterPlayer::~QtPainterPlayer() = default;

short QtPainterPlayer::OpenPage() {
  base = ProportionMap(source, deviceWidth, deviceHeight);
  InitializeMappings();
  NotifyOnViewportChange();
  painter_->fillRect(QRectF(0, 0, drawWidth_, drawHeight_), Qt::white);
  return 1;
}

QPen QtPainterPlayer::StrokePen() const {
  QPen pen(stroke_, lineWidth_, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
  if (!dashes_.isEmpty()) pen.setDashPattern(dashes_);
  return pen;
}

double QtPainterPlayer::Snap(double v) const { return SnapToPixel(v, lineWidth_); }

void QtPainterPlayer::MoveTo(VPOINT p) {
  if (pathOpen_) LineDone();
  APOINT a;
  VirtualToActual(a, p);
  polyline_->Start(a);
  pathOpen_ = true;
}

void QtPainterPlayer::LineTo(VPOINT p) {
  APOINT a;
  VirtualToActual(a, p);
  if (!pathOpen_) {
    polyline_->Start(a);
    pathOpen_ = true;
    return;
  }
  polyline_->Add(a);
}

void QtPainterPlayer::LineDone() {
  if (!pathOpen_) return;
  pathOpen_ = false;
  const std::vector<APOINT>& points = polyline_->Finish();
  if (points.size() < 2) return;
  QPolygonF line;
  line.reserve(qsizetype(points.size()));
  for (const APOINT& a : points) line.append(QPointF(a.x, a.y));
  // On a bitmap the horizontal and vertical pieces of a stroke of whole pixels cover whole
  // pixels, as a one-pixel frame or tick is drawn one pixel wide.
  if (pixels_) {
    const QPolygonF exact = line;
    for (qsizetype i = 0; i + 1 < exact.size(); ++i) {
      if (std::fabs(exact[i].x() - exact[i + 1].x()) < 1e-6) {
        line[i].setX(Snap(exact[i].x()));
        line[i + 1].setX(Snap(exact[i].x()));
      }
      if (std::fabs(exact[i].y() - exact[i + 1].y()) < 1e-6) {
        line[i].setY(Snap(exact[i].y()));
        line[i + 1].setY(Snap(exact[i].y()));
      }
    }
  }
  StrokePolyline(*painter_, line, StrokePen());
}

void QtPainterPlayer::DotAt(VPOINT p) {
  APOINT a;
  VirtualToActual(a, p);
  painter_->setPen(Qt::NoPen);
  painter_->setBrush(fill_);
  painter_->drawEllipse(QPointF(a.x, a.y), 0.5, 0.5);
}

void QtPainterPlayer::FillCurrent(const QPainterPath& path) {
  QBrush brush(fill_, HatchStyle(fillPattern_));
  // A hatch is drawn on the screen's pixel grid whatever the painter's scale.
  if (brush.style() != Qt::SolidPattern) brush.setTransform(painter_->transform().inverted());
  painter_->fillPath(path, brush);
}

void QtPainterPlayer::PaintBox(const VPOINT* corners, LOGICAL outline) {
  if (pathOpen_) LineDone();
  APOINT a, b;
  VirtualToActual(a, corners[0]);
  VirtualToActual(b, corners[1]);
  if (pixels_) {
    // Edges on the pixel grid: between pixels for a fill alone, on the centres the outline
    // is crisp on.
    for (double* v : {&a.x, &a.y, &b.x, &b.y}) *v = outline ? Snap(*v) : std::round(*v);
  }
  const QRectF box = QRectF(QPointF(a.x, a.y), QPointF(b.x, b.y)).normalized();
  QPainterPath path;
  path.addRect(box);
  FillCurrent(path);
  if (outline) {
    painter_->setPen(StrokePen());
    painter_->setBrush(Qt::NoBrush);
    painter_->drawRect(box);
  }
}

void QtPainterPlayer::PaintPolygon(const VPOINT* vertices) {
  if (pathOpen_) LineDone();
  QPolygonF shape;
  for (int i = 0; i < 4; ++i) {
    APOINT a;
    VirtualToActual(a, vertices[i]);
    shape.append(QPointF(a.x, a.y));
  }
  QPainterPath path;
  path.addPolygon(shape);
  path.closeSubpath();
  FillCurrent(path);
}

void QtPainterPlayer::WhiteOutBox(const VPOINT* corners, LOGICAL outline) {
  if (pathOpen_) LineDone();
  APOINT a, b;
  VirtualToActual(a, corners[0]);
  VirtualToActual(b, corners[1]);
  if (pixels_) {
    for (double* v : {&a.x, &a.y, &b.x, &b.y}) *v = std::floor(*v) + 0.5;
  }
  QRectF box = QRectF(QPointF(a.x, a.y), QPointF(b.x, b.y)).normalized();
  if (!outline) box.adjust(1, 1, -1, -1);
  if (box.width() < 0 || box.height() < 0) return;
  painter_->fillRect(box, Qt::white);
  if (outline) {
    painter_->setPen(QPen(Qt::black, 1));
    painter_->setBrush(Qt::NoBrush);
    painter_->drawRect(box);
  }
}

double QtPainterPlayer::ActualLineThickness(double thickness) { return DeviceLineThickness(thickness); }

void QtPainterPlayer::LineChoice(short style, GENERALMODE mode, LINETYPEMODIFIER modifier) {
  const ResolvedLine line = ResolveLine(*styles_, style, UseColour(mode), modifier);
  lineWidth_ = ActualLineThickness(line.thickness);
  const double unit = DashUnit(lineWidth_);
  const DashPattern dash = LinePattern(line.pattern);
  dashes_.clear();
  for (int i = 0; i < dash.count; ++i) dashes_.append(dash.entries[i] * unit / lineWidth_);
  // A pen's pattern needs drawn and blank pairs.
  if (dashes_.size() % 2 == 1) dashes_.append(dashes_.back());
  stroke_ = AsColour(line.colour);
}

void QtPainterPlayer::FillChoice(short style, GENERALMODE mode) {
  const ResolvedFill f = ResolveFill(*styles_, style, UseColour(mode));
  fillPattern_ = f.pattern;
  fill_ = stroke_ = AsColour(f.colour);
  lineWidth_ = 1;
  dashes_.clear();
}

void QtPainterPlayer::FillLevel(short level, GENERALMODE mode, short first, short count) {
  const ResolvedFill f = ResolveFill(*styles_, level, UseColour(mode));
  fillPattern_ = 0;
  fill_ = stroke_ = AsColour(LightenColour(f.colour, double(first + 1) / double(count + 1)));
}

void QtPainterPlayer::SymbolChoice(short style, GENERALMODE mode, LOGICAL withFill) {
  const ResolvedSymbol s = ResolveSymbol(*styles_, style, UseColour(mode), withFill);
  symbolNumber = short(s.shape);
  symbolFilled = s.filled;
  symbolsReady = FALSE;
  fill_ = stroke_ = AsColour(s.colour);
  fillPattern_ = 0;
  lineWidth_ = 1;
  dashes_.clear();
}

void QtPainterPlayer::SymbolDraw(VPOINT p) {
  if (pathOpen_) LineDone();
  SymbolSetup();
  APOINT centre;
  VirtualToActual(centre, p);
  bool filled = symbolFilled;
  painter_->save();
  painter_->setPen(QPen(stroke_, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  QPainterPath path;
  auto finish = [&] {
    if (filled) {
      painter_->fillPath(path, fill_);
    } else {
      painter_->strokePath(path, painter_->pen());
    }
    path = QPainterPath();
  };
  QPointF corner;
  for (int i = 0; i < vertexCount; ++i) {
    const QPointF e(centre.x + vertices[i].x, centre.y + vertices[i].y);
    switch (commands[i]) {
      case 0: finish(); painter_->restore(); return;
      case 7: filled = false; [[fallthrough]];
      case 1:
        painter_->strokePath(path, painter_->pen());
        path = QPainterPath();
        path.moveTo(e);
        break;
      case 2: path.lineTo(e); break;
      case 3: corner = e; break;
      case 5: {
        const QRectF oval = QRectF(corner, e).normalized();
        if (oval.width() > 0 && oval.height() > 0) {
          QPainterPath ellipse;
          ellipse.addEllipse(oval);
          if (filled) {
            painter_->fillPath(ellipse, fill_);
          } else {
            painter_->strokePath(ellipse, painter_->pen());
          }
        }
        break;
      }
      case 6: painter_->drawPoint(e); break;
      default: break;
    }
  }
  finish();
  painter_->restore();
}

void QtPainterPlayer::FontSetOrientation(ORIENTATION o) {
  orientationIndex_ = QuarterTurns(o, orientationIndex_);
}

// A font's size is in points of the painter's device, which its density turns into the
// painter's units (before the painter's own scale, which applies to text as to lines).
void QtPainterPlayer::SetFontUnits(double units) {
  const QPaintDevice* device = painter_->device();
  const double dpi = device != nullptr && device->logicalDpiY() > 0 ? device->logicalDpiY() : 72;
  font_.setPointSizeF(std::clamp(units, 0.5, 4000.0) * 72 / dpi);
}

void QtPainterPlayer::FontSetSize(short points) {
  SetFontUnits(std::max(ViewportFontSize(points), kSmallestPoints * unitsPerPoint_));
}

void QtPainterPlayer::FontSetStyle(LOGICAL bold, LOGICAL italic) {
  font_.setBold(bold != FALSE);
  font_.setItalic(italic != FALSE);
}

void QtPainterPlayer::FontSetFace(const char* face) {
  font_.setFamily(PlatformFamily(face != nullptr ? face : ""));
}

void QtPainterPlayer::Measure(const QString& text, double& width, double& height) const {
  const QFontMetricsF metrics(font_, painter_->device());
  const QStringList lines = text.split('\n');
  width = 0;
  for (const QString& line : lines) width = std::max(width, metrics.horizontalAdvance(line));
  height = metrics.height() + (lines.size() - 1) * metrics.lineSpacing();
}

void QtPainterPlayer::StringSize(const char* text, TEXTGRID& size) {
  double w = 0, h = 0;
  Measure(GraphText(text), w, h);
  size = ViewportTextSize(w, h, orientationIndex_ == 1 || orientationIndex_ == 3);
}

void QtPainterPlayer::DrawString(const char* text, JUSTIFY h, JUSTIFY v, TEXTBACKGROUND,
                                 VPOINT at) {
  if (pathOpen_) LineDone();
  const QString s = GraphText(text);
  double w = 0, height = 0;
  Measure(s, w, height);
  APOINT p;
  VirtualToActual(p, at);
  int r = orientationIndex_;
  if (viewMode) r = r == 0 ? 3 : (r == 1 ? 0 : 2);
  // Turned counter-clockwise as seen, by quarter turns; the painter's y runs downward.
  static constexpr double kAngles[4] = {0, 270, 180, 90};
  const double dx = h == justify::kCentre ? w / 2 : (h == justify::kRight ? w : 0);
  const double dy = v == justify::kCentre ? height / 2 : (v == justify::kBottom ? height : 0);
  painter_->save();
  painter_->translate(p.x, p.y);
  painter_->rotate(-kAngles[r]);
  painter_->setFont(font_);
  painter_->setPen(Qt::black);
  // Lines laid out from the top left, as the file devices lay them.
  painter_->drawText(QRectF(-dx, -dy, w + 1, height + 1), Qt::AlignLeft | Qt::AlignTop |
                     Qt::TextDontClip, s);
  painter_->restore();
}

}  // namespace zota
