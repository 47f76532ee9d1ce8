// Playback of the texts around the plot: header, subheader, footer and the axis titles.
// Each draws along one edge of the current viewport and leaves in the work rectangle the
// part its band does not take; the viewport_towork that follows shrinks the viewport to it.
#include <algorithm>
#include <vector>

#include "graphics/graph_ops.h"
#include "graphics/player.h"
#include "graphics/recorder.h"

namespace zota {

namespace {

// Measures text as a stack of lines, draws it against an edge or a given point, and works out the
// area left for the plot. PlayOuterLabel sets the font and picks the drawing method for titles;
// DoPlaceText does the same job for text at any position, and can narrow the saved viewport
// itself. Both rely on the font being set before anything is measured, and pass the remaining area
// through the shared work rectangle. The frame around the plot is drawn here too.
struct Block {
  std::vector<std::string> lines;
  double sumHeight = 0, sumWidth = 0, widest = 0;
  TEXTGRID last;
};

// Uses the player's current font and orientation, so both must be set first. Stacked horizontal
// lines take up sumHeight; for turned text the lines lie side by side and take up sumWidth.
Block MeasureBlock(GraphPlayer& p, const std::string& text) {
  Block b;
  b.lines = SplitLines(text);
  for (const std::string& line : b.lines) {
    b.last = p.Measure(line);
    b.sumHeight += b.last.height;
    b.sumWidth += b.last.width;
    b.widest = std::max(b.widest, b.last.width);
  }
  return b;
}

// The point is the top of the first line, and each further line drops by the height of the last
// one measured.
void DrawBlock(GraphPlayer& p, const Block& b, JUSTIFY h, VPOINT at) {
  for (const std::string& line : b.lines) {
    p.DrawString(line.c_str(), h, justify::kTop, 2, at);
    at.y -= b.last.height;
  }
}
}  // namespace

void GraphPlayer::PlayOuterLabel(int code, const OuterLabelRecord& r, int headersOff) {
  ApplyFont(r.font, code == gop::kVLabels ? kUpward : 0);
  switch (code) {
    case gop::kHeader:
    case gop::kSubheader:
      // Bit 1 of headersOff suppresses the header, subheader and horizontal label; bit 2
      // suppresses the footer.
      if ((headersOff & 1) == 0) DoHeader(r.text);
      break;
    case gop::kFooter:
      if ((headersOff & 2) == 0) DoFooter(r.text);
      break;
    case gop::kHLabel:
      if ((headersOff & 1) == 0) DoHLabel(r.text);
      break;
    default: DoVLabels(r.position, r.text, r.rightText); break;
  }
}

void GraphPlayer::DoHeader(const std::string& text) {
  const Block b = MeasureBlock(*this, text);
  DrawBlock(*this, b, justify::kCentre, {0.5, 1.0});
  // The band is the text plus a quarter of its height as a gap: two lines of 0.04 take 0.1,
  // leaving a top of 0.9.
  work = {1 - 1.25 * b.sumHeight, 0, 0, 1};
}

void GraphPlayer::DoFooter(const std::string& text) {
  const Block b = MeasureBlock(*this, text);
  // Starting at the summed height makes the stack end on the bottom edge of the viewport.
  DrawBlock(*this, b, justify::kLeft, {0, b.sumHeight});
  work = {1, 0, 1.25 * b.sumHeight, 1};
}

void GraphPlayer::DoHLabel(const std::string& text) {
  const Block b = MeasureBlock(*this, text);
  DrawBlock(*this, b, justify::kCentre, {0.5, b.sumHeight});
  work = {1, 0, 1.25 * b.sumHeight, 1};
}

void GraphPlayer::DoVLabels(int position, const std::string& left, const std::string& right) {
  const int p = scale::Low12(position);
  // An empty right text repeats the left one, so a single title can serve both sides.
  const std::string& rightText = right.empty() ? left : right;
  double newLeft = 0, newRight = 1;
  if (scale::OnLeft(p)) {
    const Block b = MeasureBlock(*this, left);
    double x = 0;
    for (const std::string& line : b.lines) {
      DrawString(line.c_str(), justify::kCentre, justify::kTop, 2, {x, 0.5});
      // Upward text has its top towards the left edge, so later lines step right, into the
      // viewport. Two lines of width 0.03 start at 0 and 0.03, and newLeft becomes 0.075.
      x += b.last.width;
    }
    newLeft = 1.25 * b.sumWidth;
  }
  if (scale::OnRight(p)) {
    // The turn must come before measuring and drawing. Downward text has its top towards the right
    // edge, so its lines step left from 1.
    FontSetOrientation(kDownward);
    const Block b = MeasureBlock(*this, rightText);
    double x = 1;
    for (const std::string& line : b.lines) {
      DrawString(line.c_str(), justify::kCentre, justify::kTop, 2, {x, 0.5});
      x -= b.last.width;
    }
    newRight = 1 - 1.25 * b.sumWidth;
  }
  // A side without a title keeps its initial 0 or 1, so no space is taken there.
  work = {1, newLeft, 0, newRight};
}

}  // namespace zota

namespace zota {

namespace {
constexpr double kBandGap = 0.01625;
}  // namespace

void GraphRecorder::TextPlace(const char* text, long fontCode, int jux, double x, double y) {
  PlacedTextRecord r;
  r.font.code = int(fontCode & 0xFFFF);
  // Bits 12 to 15 of the font code select the face: 0x300C looks up face 3.
  r.font.face = TrimBlanks(FontFaceName((r.font.code >> 12) & 15));
  r.jux = jux;
  r.at = {x, y};
  r.text = text != nullptr ? text : "";
  WritePlacedText(r);
}

void GraphPlayer::DoDrawFrame(int frame, short fill, GENERALMODE mode) {
  // The fill is painted first so that it can't cover the frame lines, and it is painted even when
  // frame 2 asks for no lines.
  if (fill != 0) {
    FillChoice(fill, mode);
    const VPOINT all[2] = {{0, 0}, {1, 1}};
    PaintBox(all, 0);
  }
  if (frame == 2) return;
  LineChoice(0, GENERALMODE(0), 0);
  MoveTo({1, 0});
  LineTo({0, 0});
  // The path starts at the lower right so that it can stop early: frame 4 is the bottom edge
  // alone, 3 adds the left edge, and other values close the box.
  if (frame != 4) {
    LineTo({0, 1});
    if (frame != 3) {
      LineTo({1, 1});
      LineTo({1, 0});
    }
  }
  LineDone();
}

void GraphPlayer::DoPlaceText(const PlacedTextRecord& r) {
  ApplyFont(r.font);
  const int jux = r.jux & 0xFFFF;
  // Each decimal digit of jux is a separate choice, read from the units up. 1123 means horizontal
  // 3, vertical 2, background 1 and a side band.
  const int horizontal = jux % 10, vertical = jux / 10 % 10, background = jux / 100 % 10;
  const bool sideBand = jux / 1000 % 10 != 0, topBottomBand = jux / 10000 % 10 != 0;
  const Block b = MeasureBlock(*this, r.text);
  const double H = b.sumHeight, W = b.widest, h = b.last.height;
  const double x = r.at.x, y = r.at.y;
  // Vertical 3 puts the block's bottom at y, 0 and 1 its middle, others its top. With y = 0.5 and
  // H = 0.1 the top is 0.6, 0.55 or 0.5.
  const double top = vertical == 3 ? y + H : vertical <= 1 ? y + H / 2 : y;
  double left, drawAt;
  JUSTIFY just;
  switch (horizontal) {
    case 3: left = x; drawAt = x; just = justify::kLeft; break;
    case 1: left = x - W / 2; drawAt = x; just = justify::kCentre; break;
    case 2: left = x - W; drawAt = x; just = justify::kRight; break;
    // The block ends at x as in case 2, but its lines share a left edge instead of a right one.
    default: left = x - W; drawAt = x - W; just = justify::kLeft; break;
  }
  if (background & 1) {
    // The whitened box extends half a line beyond the text, clipped to the viewport.
    const double m = h / 2, bottom = top - H;
    const VPOINT box[2] = {{std::max(0.0, left - m), std::min(1.0, top + m)},
                           {std::min(1.0, left + W + m), std::max(0.0, bottom - m)}};
    WhiteOutBox(box, 1);
  }
  VPOINT at{drawAt, top};
  for (const std::string& line : b.lines) {
    DrawString(line.c_str(), just, justify::kTop, TEXTBACKGROUND(background & 2), at);
    at.y -= h;
  }
  if (!sideBand && !topBottomBand) return;
  // The half of the viewport holding the point decides which side gives up space: x = 0.1 with W =
  // 0.2 moves the left edge to 0.21625.
  if (sideBand) work = x < 0.5 ? VRECT{1, W + kBandGap, 0, 1} : VRECT{1, 0, 0, 1 - W - kBandGap};
  if (topBottomBand) work = y < 0.5 ? VRECT{1, 0, H + kBandGap, 1} : VRECT{1 - H - kBandGap, 0, 0, 1};
  // The band is taken from the viewport saved before the graph, which is pushed again.
  if (!viewportStack.empty()) {
    viewport = viewportStack.back();
    viewportStack.pop_back();
  }
  ViewportFromRect(work);
  viewportStack.push_back(viewport);
}

}  // namespace zota
