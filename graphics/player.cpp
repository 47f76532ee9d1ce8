// The player base: viewport operations, line scale, device points and the symbol shapes.
#include "graphics/player.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace zota {

namespace {
// Symbol shapes, one per symbol number: a count byte, then vertex directions k (angle
// k * 2 pi / 64 on the symbol's circle) and command letters 64-68 that apply to the next
// vertex: 64 start a path, 65/66 the corners of an ellipse's box, 67 nothing, 68 start a
// stroke-only path.
constexpr signed char kSymbolMap[13][13] = {
    {4, 65, 56, 66, 24},
    {5, 8, 24, 40, 56, 8},
    {5, 0, 16, 32, 48, 0},
    {4, 16, 37, 59, 16},
    {4, 5, 27, 48, 5},
    {4, 11, 32, 53, 11},
    {4, 0, 21, 43, 0},
    {12, 68, 0, 32, 64, 8, 40, 64, 16, 48, 64, 24, 56},
    {6, 16, 42, 3, 29, 54, 16},
    {6, 68, 16, 48, 64, 0, 32},
    {6, 68, 8, 40, 64, 24, 56},
    {6, 16, 29, 42, 54, 3, 16},
    {9, 0, 8, 16, 24, 32, 40, 48, 56, 0},
};
constexpr double kStandardSymbol = 0.01625;

// Expects letters 64 to 68. No result is 0, because SymbolSetup reads 0 as no letter waiting.
int LetterCommand(int letter) {
  switch (letter) {
    case 64: return 1;
    case 65: return 3;
    case 66: return 5;
    case 67: return 4;
    default: return 7;  // 68
  }
}

double Sign(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }
}  // namespace

const signed char* SymbolShape(int shape) { return kSymbolMap[shape >= 0 && shape < 13 ? shape : 0]; }

// Offsets and extents are divided by the page size they are counted in, a vertically and b
// horizontally. With b = 800, c = 200 and e = 400, x is scaled by 0.5 and moved by 0.25.
void GraphPlayer::ViewPort(long a, long b, long c, long e, long f, long h) {
  if (a == 0 || b == 0) return;  // a degenerate page has no viewport to set
  viewport = {double(e) / b, 0, double(c) / b, 0, double(h) / a, double(f) / a};
  Recompose();
}

// Clearing symbolsReady makes the next SymbolSetup compute the vertices again; without it the old
// size would stay in use.
void GraphPlayer::SymbolSize(double size) {
  symbolSize = size;
  symbolsReady = FALSE;
}

// Shrinks the symbol once count squares of side 2 * size would no longer fit the unit square: 2500
// points give sqrt(1 / 10000) = 0.01, while up to 946 points keep the standard size, as does a
// count of zero or less.
void GraphPlayer::SymbolSetDot(long count) {
  double size = kStandardSymbol;
  if (count > 0) {
    const double small = std::sqrt(1.0 / (4.0 * double(count)));
    if (small < kStandardSymbol) size = small;
  }
  SymbolSize(size);
  SymbolChoice(1, GENERALMODE(0), 1);
}

void GraphPlayer::AxesAreDone() { ViewportFromRect(work); }

void GraphPlayer::NotifyOnViewportChange() {
  const AFFINE& m = composed;
  // The differences leave one term each for an upright or a quarter-turned map. A whole-page map
  // on an 800 by 400 device gives 1200 / 1200 = 1.
  lineScale = (deviceWidth * std::fabs(m.a - m.b) + deviceHeight * std::fabs(m.e - m.d)) / 1200;
}

void GraphPlayer::VirtualToActual(APOINT& out, VPOINT v) {
  const VPOINT p = Apply(composed, v);
  // Maps 0 and 1 to the centres of the first and last pixels: 0.5 and 799.5 on a width of 800.
  out = {(deviceWidth - 1) * p.x + 0.5, (deviceHeight - 1) * p.y + 0.5};
}

double GraphPlayer::DeviceLineThickness(double thickness) const {
  return std::max(1.0, thickness * lineScale * 4 / 3);
}

double GraphPlayer::DashUnit(double width) const {
  return std::max(width, double(float(2 * lineScale + 0.5)));
}

double GraphPlayer::SnapToPixel(double v, double width) {
  const double w = std::round(width);
  // A fractional width cannot cover whole pixels, so v stays. Otherwise 10.3 becomes 10.5 for
  // width 1, covering 10 to 11, and 10 for width 2, covering 9 to 11.
  if (std::fabs(width - w) > 1e-6) return v;
  return int64_t(w) % 2 == 1 ? std::floor(v) + 0.5 : std::round(v);
}

int GraphPlayer::QuarterTurns(ORIENTATION o, int current) {
  if (o == 0) return 0;
  if (o == kDownward) return 1;
  if (o == kUpward) return 3;
  return current;
}

double GraphPlayer::ViewportFontSize(short points) const {
  const AFFINE& m = composed;
  auto sgn = [](double v) { return v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0); };
  const double l = (std::fabs(m.a + m.d) + std::fabs(m.b + m.e)) * points / 2;
  // The sign sums are 1 for an upright or quarter-turned map and 0 when a direction has no extent,
  // which makes the size 0. The smaller ratio wins, so the text outgrows neither direction.
  return l * std::min(xRatio * std::fabs(sgn(m.a) + sgn(m.b)), yRatio * std::fabs(sgn(m.d) + sgn(m.e)));
}

TEXTGRID GraphPlayer::ViewportTextSize(double width, double height, bool turned) const {
  if (turned) std::swap(width, height);
  // The device lengths of the current viewport's sides.
  const AFFINE& m = composed;
  // Each side is the device length of a mapped unit vector, so turned viewports measure correctly
  // too. A side of length 0 yields size 0 instead of a division by zero.
  const double across = std::hypot(m.a * deviceWidth, m.d * deviceHeight);
  const double up = std::hypot(m.b * deviceWidth, m.e * deviceHeight);
  TEXTGRID size;
  size.width = across > 0 ? width / across : 0;
  size.height = up > 0 ? height / up : 0;
  return size;
}

void GraphPlayer::SymbolSetup() {
  // The vertices are kept until symbolsReady is cleared, so drawing many symbols costs one
  // computation.
  if (symbolsReady) return;
  symbolsReady = TRUE;
  const double s = symbolSize;
  const AFFINE& m = composed;
  const double A = m.a * s * pageWidth, B = m.b * s * pageWidth;
  const double D = m.d * s * pageHeight, E = m.e * s * pageHeight;
  const double o = (std::fabs(B + E) + std::fabs(D + A)) / 2;
  double u1 = xRatio * o * Sign(A), u2 = xRatio * o * Sign(B);
  double u3 = yRatio * o * Sign(D), u4 = yRatio * o * Sign(E);
  // Round on the device whatever the viewport's proportions: the smaller axis's radius.
  const double r = std::fmin(std::fabs(u1 + u2), std::fabs(u3 + u4));
  // Sign keeps a zero component at zero, so only the lengths become equal and the map's turn or
  // mirroring survives.
  u1 = r * Sign(u1);
  u2 = r * Sign(u2);
  u3 = r * Sign(u3);
  u4 = r * Sign(u4);

  const int number = symbolNumber >= 0 && symbolNumber < 13 ? symbolNumber : 0;
  const signed char* shape = kSymbolMap[number];
  const int count = shape[0];
  vertexCount = 0;
  int pending = 0;
  bool allZero = true;
  // The limit of 12 protects vertices and commands. A letter uses no vertex: shape 7 has 12 bytes
  // but yields 8 vertices, with commands 7, 2, 1, 2, 1, 2, 1, 2.
  for (int i = 1; i <= count && vertexCount < 12; ++i) {
    const int byte = shape[i];
    if (byte >= 64 && byte <= 68) {
      pending = LetterCommand(byte);
      continue;
    }
    const double theta = byte * 2 * M_PI / 64;
    VPOINT& v = vertices[vertexCount];
    v = {std::cos(theta) * u1 + std::sin(theta) * u2, std::cos(theta) * u3 + std::sin(theta) * u4};
    if (v.x != 0 || v.y != 0) allZero = false;
    commands[vertexCount] = pending != 0 ? pending : (vertexCount == 0 ? 1 : 2);
    pending = 0;
    ++vertexCount;
  }
  // With a symbol size of 0 all vertices fall on the centre; one vertex with command 6 then
  // replaces the shape.
  if (allZero || count <= 0) {
    vertices[0] = {0, 0};
    commands[0] = 6;
    vertexCount = 1;
  }
}

void GraphPlayer::Stroke(VPOINT from, VPOINT to) {
  MoveTo(from);
  LineTo(to);
  LineDone();
}

TEXTGRID GraphPlayer::Measure(const std::string& text) {
  TEXTGRID size;
  StringSize(text.c_str(), size);
  return size;
}

}  // namespace zota
