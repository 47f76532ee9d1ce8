// The drawing surface: text boxes, erasing and scrolling, the standard font's measures and
// the highlight strokes.
#include "gui/framework/display.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "gui/framework/colours.h"
#include "gui/framework/fonts.h"
#include "gui/framework/gui_application.h"
#include "gui/framework/main_thread.h"
#include "gui/platform/scroll_view.h"

namespace zota {

namespace {

// The size the preferences chose (GUI thread).
struct DisplayFontSize {
  int points = kStandardFontSize;
};

}  // namespace

int StandardFontSize() { return theGui != nullptr ? SessionRecord<DisplayFontSize>().points : kStandardFontSize; }
void SetStandardFontSize(int points) { SessionRecord<DisplayFontSize>().points = points; }

int DisplayLineHeight(const QFont& font) { return int(QFontMetricsF(font).lineSpacing()) + 1; }

QFont StandardDisplayFont(int size) {
  QFont font(PlatformFamily("Lucida Grande"));
  // Points, as the program text's size is given: grids read as large as the windows beside them.
  font.setPointSize(std::max(1, size));
  return font;
}

uint32_t EDisplay::StdBackgroundColor() const { return Colours().StdBackgroundColor(); }
uint32_t EDisplay::StdTextColor() const { return Colours().StdTextColor(); }
uint32_t EDisplay::HighlightBackgroundColor() const { return Colours().HighlightBackgroundColor(); }
uint32_t EDisplay::HighlightTextColor() const { return Colours().HighlightTextColor(); }
uint32_t EDisplay::HeaderBackgroundColor() const { return Colours().HeaderBackgroundColor(); }
uint32_t EDisplay::HeaderTextColor() const { return Colours().HeaderTextColor(); }
uint32_t EDisplay::DistinctBackgroundColor() const { return Colours().DistinctBackgroundColor(); }
uint32_t EDisplay::DistinctTextColor() const { return Colours().DistinctTextColor(); }
uint32_t EDisplay::HotSpotColor() const { return Colours().HotSpotColor(); }

void EDisplay::SetDisplayContext(QPainter* painter) {
  context = painter;
  if (painter != nullptr) painter->setBrush(UnpackColour(StdBackgroundColor()));
}

// A font use: the first one builds the font at the current standard size.
void EDisplay::UseFont() const {
  if (++fontUseCount <= 1) font = StandardDisplayFont(StandardFontSize());
}

void EDisplay::DoneWithFont() const {
  if (--fontUseCount <= 0) font.reset();
}

void EDisplay::FixFont() const { UseFont(); }

void EDisplay::UnfixFont(long) const { DoneWithFont(); }

double EDisplay::StringWidth(const char* text) const {
  UseFont();
  const double width = QFontMetricsF(*font).horizontalAdvance(QString::fromUtf8(text != nullptr ? text : ""));
  DoneWithFont();
  return width;
}

double EDisplay::FieldWidth(long n, char c) const {
  // A field is never wider than 511 characters.
  const std::string field(size_t(std::clamp(n, 0L, 511L)), c);
  return StringWidth(field.c_str());
}

void EDisplay::FontSizeInfo(FONTSIZEINFO* info) const {
  UseFont();
  const QFontMetricsF metrics(*font);
  // The widest of the printable characters the grids and lists draw: the font's own maximum
  // counts symbols far wider than any letter or digit (three times a digit in the desktop's
  // sans font), which made every column a third full.
  double widest = 0;
  for (char16_t c = 0x20; c < 0x7f; ++c) widest = std::max(widest, metrics.horizontalAdvance(QChar(c)));
  info->width = int16_t(widest);
  info->lineHeight = int16_t(DisplayLineHeight(*font));
  info->ascent = int16_t(metrics.ascent());
  DoneWithFont();
}

void EDisplay::DrawTextBox(long offset, QRectF textBox, QRectF fillBox, DISPLAYSTATE state,
                           const CELLFORMAT& format, const char* text) {
  uint32_t background = 0, foreground = 0;
  switch (state) {
    case kDisplayNormal: background = StdBackgroundColor(); foreground = StdTextColor(); break;
    case kDisplayHeader: background = HeaderBackgroundColor(); foreground = HeaderTextColor(); break;
    case kDisplayHighlighted:
      background = HighlightBackgroundColor();
      foreground = HighlightTextColor();
      break;
    case kDisplayDistinct:
      background = DistinctBackgroundColor();
      foreground = DistinctTextColor();
      break;
    default: break;  // black on black
  }
  if (context != nullptr) context->fillRect(fillBox, UnpackColour(background));
  if (text == nullptr) return;
  UseFont();
  const QFontMetricsF metrics(*font);
  const QString shown = QString::fromUtf8(text);
  // A cell's text is shaped once: its width, its point's place and its glyphs come from one
  // layout. Texts with tabs or line ends keep the painter's own handling of them.
  const bool plain = std::none_of(shown.cbegin(), shown.cend(), [](QChar c) { return c.unicode() < 0x20; });
  QTextLayout layout;
  QTextLine line;
  if (plain) {
    layout.setText(shown);
    layout.setFont(*font);
    layout.setCacheEnabled(true);  // or the drawing shapes the text again
    // The painter's own direction, as its text drawing takes, not one guessed from the text.
    QTextOption option;
    option.setTextDirection(context != nullptr ? context->layoutDirection() : Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    line = layout.createLine();
    layout.endLayout();
  }
  const double w = plain ? line.horizontalAdvance() : metrics.horizontalAdvance(shown);
  double x = textBox.x();
  switch (format.justification) {
    case kJustDecimal: {
      const double digit = metrics.horizontalAdvance(QStringLiteral("0"));
      const qsizetype point = shown.indexOf(QLatin1Char('.'));
      double fraction = 0;
      if (point >= 0) fraction = plain ? w - line.cursorToX(int(point)) : metrics.horizontalAdvance(shown.mid(point));
      x = textBox.x() + textBox.width() - double(format.decimals) * digit - (w - fraction);
      break;
    }
    case kJustRight: x += textBox.width() - w; break;
    case kJustCentre: x += (textBox.width() - w) * 0.5; break;
    default: break;
  }
  if (context != nullptr) {
    context->save();
    context->setFont(*font);
    context->setPen(UnpackColour(foreground));
    // Views are flipped: the text's top sits at the box's top.
    const QPointF baseline(x + double(offset), textBox.y() + metrics.ascent());
    if (plain) {
      layout.draw(context, QPointF(baseline.x(), baseline.y() - line.ascent()));
    } else {
      context->drawText(baseline, shown);
    }
    context->restore();
  }
  DoneWithFont();
}

namespace {

// The widget and the origin a box in document points is drawn at.
QWidget* Surface(QWidget* view, QPointF& origin) {
  origin = QPointF();
  if (auto* area = qobject_cast<ENSScrollView*>(view)) {
    origin = area->origin();
    return area->viewport();
  }
  if (auto* zone = qobject_cast<StdDocZone*>(view)) {
    if (auto* area = qobject_cast<ENSScrollView*>(zone->parentWidget())) origin = area->origin();
    return zone;
  }
  return view;
}

}  // namespace

void EDisplay::EraseBox(QRectF box) {
  // A cleared box shows the view's background.
  if (context != nullptr) context->fillRect(box, UnpackColour(StdBackgroundColor()));
  QWidget* target = view;
  OnMainThread([target, box] {
    QPointF origin;
    if (QWidget* surface = Surface(target, origin)) surface->update(box.translated(-origin).toAlignedRect());
  });
}

void EDisplay::ScrollBox(QRectF box, double dx, double dy) {
  QWidget* target = view;
  OnMainThread([target, box, dx, dy] {
    QPointF origin;
    QWidget* surface = Surface(target, origin);
    if (surface == nullptr) return;
    const QRectF local = box.translated(-origin);
    if (std::abs(dx) < box.width() && std::abs(dy) < box.height()) {
      // What stays visible: the box less the distance, on the side it moves from.
      QRectF moving = local;
      moving.setHeight(local.height() - std::abs(dy));
      moving.setWidth(local.width() - std::abs(dx));
      if (dy < 0) moving.moveTop(local.top() - dy);
      if (dx < 0) moving.moveLeft(local.left() - dx);
      surface->scroll(int(std::lround(dx)), int(std::lround(dy)), moving.toAlignedRect());
    } else {
      surface->update(local.toAlignedRect());
    }
  });
}

void EDisplay::Stroke(QRectF r, double red, double green, double blue) {
  if (context == nullptr) return;
  context->save();
  context->setCompositionMode(QPainter::CompositionMode_Difference);
  context->setBrush(Qt::NoBrush);
  context->setPen(QPen(QColor::fromRgbF(float(red), float(green), float(blue), 1.0f), 1.0));
  context->drawRect(QRectF(r.x() + 0.5, r.y() + 0.5, r.width() - 1, r.height() - 1));
  context->restore();
}

void EDisplay::FocusBox(QRectF r, LOGICAL) { Stroke(r, 0.9, 0.5, 0.1); }

void EDisplay::OutlineBox(QRectF r, LOGICAL) { Stroke(r, 0.1, 0.5, 0.9); }

void EDisplay::ShowSpecialHighlights() {
  if (highlighted == 1) OutlineBox(target, FALSE);
  if (visibility == kFocusHidden) ShowFocus();
  if (visibility == kFocusShown && enabled == 1) FocusBox(box, FALSE);
}

StdDocZone* EEventHandler::CreateWorkZone() {
  StdDocZone* view = EEventZone::CreateWorkZone();
  OnMainThread([this, view] { view->setHandler(this); });
  return view;
}

}  // namespace zota
