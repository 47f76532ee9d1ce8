// Long lines in graph windows go out in bands of pixel columns: the pixels must be the ones a
// single stroke of the whole line gives, for smooth and spiky series, at several sizes, pen
// widths and painter set-ups, and for lines that step back over their columns.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <cmath>
#include <functional>
#include <random>
#include <string>

#include "gui/graph_window/painter_player.h"

namespace zota::testing {
namespace {

// As the screen's thinning leaves a series: up to four points a pixel column (a line of
// random heights takes one, as its whole-line stroke is slow to draw).
QPolygonF Series(const std::string& kind, int width, int height) {
  QPolygonF line;
  std::mt19937 random(7);
  std::uniform_real_distribution<double> unit(0, 1);
  const double step = kind == "spiky" ? 1 : 0.25;
  const int points = int((width - 40) / step);
  for (int i = 0; i < points; ++i) {
    const double x = 20 + step * i + 0.2 * unit(random);
    double y = height / 2.0;
    if (kind == "smooth") y += height / 3.0 * std::sin(i / 90.0);
    if (kind == "spiky") y = 10 + (height - 20) * unit(random);
    // Steps back a few pixels now and then, as snapped pieces and scatter lines do.
    if (kind == "backward") {
      line.append(QPointF(i % 50 == 49 ? x - 3 : x, height / 2.0 + height / 3.0 * std::sin(i / 7.0)));
      continue;
    }
    line.append(QPointF(x, y));
  }
  if (kind == "scatter") {
    // Back and forth across the whole width.
    for (qsizetype i = 0; i < line.size(); ++i) line[i].setX(i % 2 == 0 ? 20 : width - 20);
  }
  return line;
}

QImage Drawn(int width, int height, const std::function<void(QPainter&)>& setUp,
             const std::function<void(QPainter&)>& draw) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, true);
  setUp(painter);
  draw(painter);
  return image;
}

TEST(GraphLineBands, BandedLinesGiveTheWholeStrokesPixels) {
  struct Case {
    const char* kind;
    int width, height;
    double pen;
  };
  const Case cases[] = {
      {"smooth", 600, 400, 1.5944}, {"spiky", 600, 400, 1.5944}, {"smooth", 797, 499, 2},
      {"spiky", 420, 260, 3.19},    {"smooth", 640, 300, 6},       {"backward", 700, 450, 1.5944},
      {"scatter", 300, 200, 2},
  };
  struct SetUp {
    const char* name;
    std::function<void(QPainter&)> apply;
  };
  const SetUp setUps[] = {
      {"plain", [](QPainter&) {}},
      {"translated", [](QPainter& p) { p.translate(3, 5); }},
      {"clipped", [](QPainter& p) { p.setClipRect(QRect(50, 30, 200, 150)); }},
      {"doubled", [](QPainter& p) { p.scale(2, 2); }},
      {"fractional", [](QPainter& p) { p.scale(1.5, 1.5); }},
  };
  for (const Case& c : cases) {
    const QPolygonF line = Series(c.kind, c.width, c.height);
    const QPen pen(Qt::red, c.pen, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
    for (const SetUp& s : setUps) {
      SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.width) + " pen " +
                   std::to_string(c.pen) + " " + s.name);
      const QImage whole = Drawn(c.width, c.height, s.apply, [&](QPainter& p) {
        p.setPen(pen);
        p.drawPolyline(line);
      });
      const QImage banded = Drawn(c.width, c.height, s.apply,
                                  [&](QPainter& p) { StrokePolyline(p, line, pen); });
      ASSERT_GT(whole.width(), 0);
      EXPECT_TRUE(banded == whole);
    }
  }
}

}  // namespace
}  // namespace zota::testing
