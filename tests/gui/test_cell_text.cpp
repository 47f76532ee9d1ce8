// A grid cell's text, shaped once for its measure and its drawing, lands on the same pixels as
// the painter's own text drawing placed by separate measures.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <cstring>

#include "gui/framework/colours.h"
#include "gui/framework/display.h"
#include "gui_test.h"

namespace zota {
namespace {

// The box drawn the way the painter places a text itself: measured, then drawn by drawText.
QImage Reference(QRectF box, const CELLFORMAT& format, const char* text) {
  QImage img(220, 30, QImage::Format_RGB32);
  img.fill(Qt::magenta);
  QPainter painter(&img);
  EDisplay display;
  painter.fillRect(box, UnpackColour(display.StdBackgroundColor()));
  const QFont font = StandardDisplayFont(StandardFontSize());
  const QFontMetricsF metrics(font);
  const QString shown = QString::fromUtf8(text);
  const double w = metrics.horizontalAdvance(shown);
  double x = box.x();
  if (format.justification == kJustRight) x += box.width() - w;
  if (format.justification == kJustCentre) x += (box.width() - w) * 0.5;
  if (format.justification == kJustDecimal) {
    const char* point = std::strchr(text, '.');
    const double fraction = point != nullptr ? metrics.horizontalAdvance(QString::fromUtf8(point)) : 0;
    x = box.x() + box.width() - double(format.decimals) * metrics.horizontalAdvance(QStringLiteral("0")) -
        (w - fraction);
  }
  painter.setFont(font);
  painter.setPen(UnpackColour(display.StdTextColor()));
  painter.drawText(QPointF(x, box.y() + metrics.ascent()), shown);
  return img;
}

QImage Drawn(QRectF box, const CELLFORMAT& format, const char* text) {
  QImage img(220, 30, QImage::Format_RGB32);
  img.fill(Qt::magenta);
  QPainter painter(&img);
  EDisplay display;
  display.SetDisplayContext(&painter);
  display.DrawTextBox(0, box, box, kDisplayNormal, format, text);
  display.SetDisplayContext(nullptr);
  return img;
}

TEST(CellText, SamePixelsAsThePaintersOwnDrawing) {
  struct Case {
    const char* text;
    JSTATE justification;
    int32_t decimals;
  };
  const Case cases[] = {
      {"row 20040", kJustLeft, 0},     {"25051.25", kJustRight, 0},  {"-0.5", kJustRight, 0},
      {"column 3", kJustCentre, 0},    {"AVAWAY To.", kJustCentre, 0}, {"1234.5", kJustDecimal, 2},
      {"7.", kJustDecimal, 3},         {".25", kJustDecimal, 2},     {"12", kJustDecimal, 2},
      {"r\xC3\xA9sum\xC3\xA9 \xE2\x82\xAC", kJustRight, 0}, {"a\tb", kJustRight, 0}, {"", kJustCentre, 0},
      {"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D 12", kJustRight, 0}, {"\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85", kJustLeft, 0},
  };
  // Whole and fractional origins: the glyphs' placement must round alike.
  for (const QRectF box : {QRectF(0, 0, 200, 24), QRectF(3.5, 2.25, 171.75, 20)}) {
    for (const Case& c : cases) {
      CELLFORMAT format;
      format.justification = c.justification;
      format.decimals = c.decimals;
      EXPECT_EQ(Drawn(box, format, c.text), Reference(box, format, c.text)) << '"' << c.text << "\" at " << box.x();
    }
  }
}

}  // namespace
}  // namespace zota
