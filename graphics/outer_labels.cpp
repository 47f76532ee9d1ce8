// Playback of the texts around the plot: header, subheader, footer and the axis titles.
// Each draws along one edge of the current viewport and leaves in the work rectangle the
// part its band does not take; the viewport_towork that follows shrinks the viewport to it.
#include <algorithm>
#include <vector>

#include "graphics/graph_ops.h"
#include "graphics/player.h"

namespace zota {

namespace {
// Orientations of the vertical axis titles: reading upward on the left, downward on the right.
constexpr ORIENTATION kUpward = 12, kDownward = 13;

struct Block {
  std::vector<std::string> lines;
  double sumHeight = 0, sumWidth = 0, widest = 0;
  TEXTGRID last;
};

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
  work = {1 - 1.25 * b.sumHeight, 0, 0, 1};
}

void GraphPlayer::DoFooter(const std::string& text) {
  const Block b = MeasureBlock(*this, text);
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
  const std::string& rightText = right.empty() ? left : right;
  double newLeft = 0, newRight = 1;
  if (scale::OnLeft(p)) {
    const Block b = MeasureBlock(*this, left);
    double x = 0;
    for (const std::string& line : b.lines) {
      DrawString(line.c_str(), justify::kCentre, justify::kTop, 2, {x, 0.5});
      x += b.last.width;
    }
    newLeft = 1.25 * b.sumWidth;
  }
  if (scale::OnRight(p)) {
    FontSetOrientation(kDownward);
    const Block b = MeasureBlock(*this, rightText);
    double x = 1;
    for (const std::string& line : b.lines) {
      DrawString(line.c_str(), justify::kCentre, justify::kTop, 2, {x, 0.5});
      x -= b.last.width;
    }
    newRight = 1 - 1.25 * b.sumWidth;
  }
  work = {1, newLeft, 0, newRight};
}

}  // namespace zota
