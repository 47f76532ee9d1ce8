// Playback of text-labelled axes: one label per category under the plot, spread over up to
// five rows when neighbours would overlap, and the row and column labels around the cells
// of a multi-graph page.
#include <algorithm>

#include "graphics/player.h"

namespace zota {

namespace {

// The extents of a label of several lines in the current orientation.
struct MultiSize {
  std::vector<std::string> lines;
  double across = 0;  // horizontal extent
  double height = 0;  // vertical extent
  double step = 0;    // line step: the last line's size across the lines
};

// Measures in whatever orientation the player's font has at the moment, so the caller sets the
// orientation first and passes the matching turned. Upright lines stack downwards, so their
// heights add and the widest counts; turned lines stand side by side, so their widths add and the
// greatest height counts.
MultiSize MeasureMulti(GraphPlayer& p, const std::string& text, bool turned) {
  MultiSize m;
  m.lines = SplitLines(text);
  for (const std::string& line : m.lines) {
    const TEXTGRID s = p.Measure(line);
    if (turned) {
      m.across += s.width;
      m.height = std::max(m.height, s.height);
      m.step = s.width;
    } else {
      m.across = std::max(m.across, s.width);
      m.height += s.height;
      m.step = s.height;
    }
  }
  return m;
}

// Draws the lines from a start point, moving one line step along (dx, dy) after each.
void DrawLines(GraphPlayer& p, const MultiSize& m, JUSTIFY h, VPOINT at, double dx, double dy) {
  for (const std::string& line : m.lines) {
    p.DrawString(line.c_str(), h, justify::kTop, 2, at);
    at.x += dx * m.step;
    at.y += dy * m.step;
  }
}

// The number of rows that keeps neighbouring labels apart (1 to 5).
int LabelRows(const std::vector<double>& centres, const std::vector<MultiSize>& sizes) {
  // R[k] is the right end of the label k + 1 places back among those with a width, and flag[k]
  // records that a later label started left of it. Centres 0.1, 0.3 and 0.5 with widths of 0.5
  // give right ends 0.35, 0.55 and 0.75; the third label starts at 0.25, left of 0.35, so flag[1]
  // is set and the result is 3 rows.
  double R[4] = {};
  bool flag[4] = {};
  bool seen = false;
  for (size_t i = 0; i < sizes.size(); ++i) {
    const double w = sizes[i].across;
    if (w == 0) continue;
    const double L = centres[i] - w / 2, right = centres[i] + w / 2;
    if (!seen) {
      std::fill(R, R + 4, right);
      seen = true;
      continue;
    }
    // The first label's end fills all four places of R, so i >= k + 1 keeps it from counting at
    // distances that do not exist yet.
    for (size_t k = 0; k < 4; ++k) {
      if (R[k] > L && i >= k + 1) flag[k] = true;
    }
    R[3] = R[2];
    R[2] = R[1];
    R[1] = R[0];
    R[0] = right;
  }
  for (int k = 3; k >= 0; --k) {
    if (flag[k]) return k + 2;
  }
  return 1;
}
}  // namespace

// Needs work.left and work.right settled and verticalTick set, as PlayVAxisInit does. The top and
// bottom are set here, because the depth depends on the number of rows.
void GraphPlayer::PlayStringAxis(const StringAxisRecord& r) {
  ApplyFont(r.font);
  const long N = long(r.labels.size());
  double W = work.right - work.left, offset = 0, divisor = 1;
  if (r.scaleType == scale::kHorizCells) {
    const double cells = std::max(r.cells, 1);
    offset = W / (2 * cells);
    divisor = cells;
  } else {
    if (r.scaleType == scale::kHorizIndented) {
      offset = W / 20;
      W -= 2 * W / 20;
    }
    // With W = 0.8, four centred labels fall at 0.1, 0.3, 0.5 and 0.7, the middles of equal slots;
    // five uncentred ones run from 0 to 0.8 in steps of 0.2.
    if (r.centred) {
      offset += N > 0 ? W / (2.0 * N) : 0;
      divisor = double(N);
    } else {
      divisor = double(N - 1);
    }
  }
  std::vector<double> centres;
  std::vector<MultiSize> sizes;
  double H = 0;
  for (long i = 0; i < N; ++i) {
    // A single uncentred label makes the divisor 0, so the first label takes the offset without
    // dividing.
    centres.push_back(i == 0 || divisor <= 0 ? offset : offset + double(i) * W / divisor);
    sizes.push_back(MeasureMulti(*this, r.labels[size_t(i)], false));
    if (sizes.back().across > 0) H = std::max(H, sizes.back().height);
  }
  const int rows = LabelRows(centres, sizes);
  const double tickPart = r.tickStyle == scale::kTickOutside ? verticalTick : verticalTick / 2;
  work.top = 1;
  work.bottom = rows * H + tickPart;
  const int pos = scale::Low12(r.position);
  const double v = verticalTick;
  for (long i = 0; i < N; ++i) {
    const double x = work.left + centres[size_t(i)];
    const MultiSize& m = sizes[size_t(i)];
    const long row = i % rows;
    // Row 0 lies nearest the plot, and adding m.height rests a short label on the floor of its
    // row. With two rows, H = 0.05 and a tick part of 0.01, work.bottom is 0.11, and a label 0.03
    // high in row 0 reaches from 0.08 down to 0.05.
    DrawLines(*this, m, justify::kCentre, {x, work.bottom - tickPart - double(row + 1) * H + m.height}, 0, -1);
    const bool end = i == 0 || i == N - 1;
    const bool marked = r.tickStyle == scale::kTickOutside ||
                        (!end || r.scaleType == scale::kHorizIndented);
    if (!marked || r.tickStyle == scale::kTickNone) continue;
    if (r.tickStyle == scale::kTickExtended) {
      LineChoice(-1, GENERALMODE(0), 0);
      Stroke({x, work.top}, {x, work.bottom});
      continue;
    }
    const double out = r.tickStyle == scale::kTickOutside ? -v : v;
    if (pos == scale::kLeftBottom || pos == scale::kBoth) {
      LineChoice(0, GENERALMODE(0), 0);
      Stroke({x, work.bottom}, {x, work.bottom + out});
    }
    if (pos == scale::kRightTop || pos == scale::kBoth) {
      LineChoice(0, GENERALMODE(0), 0);
      Stroke({x, work.top}, {x, work.top - out});
    }
  }
}

void GraphPlayer::PlayMatrixLabels(const MatrixLabelRecord& r) {
  ApplyFont(r.font);
  const bool turned = (r.rowPosition & scale::kRotated) != 0;
  const int p = scale::Low12(r.rowPosition), q = scale::Low12(r.columnPosition);
  if (turned) FontSetOrientation(kUpward);
  double N = 0;
  // The widest row label sets the margin on either side, measured while the font is still turned;
  // the column labels need the orientation back at 0 before they are measured.
  for (const std::string& label : r.rowLabels) N = std::max(N, MeasureMulti(*this, label, turned).across);
  work.left = scale::OnLeft(p) ? N : 0;
  work.right = scale::OnRight(p) ? 1 - N : 1;
  FontSetOrientation(0);
  double P = 0;
  for (const std::string& label : r.columnLabels) P = std::max(P, MeasureMulti(*this, label, false).height);
  work.bottom = q == scale::kLeftBottom || q == scale::kBoth ? P : 0;
  work.top = q == scale::kRightTop || q == scale::kBoth ? 1 - P : 1;
  FontSetOrientation(turned ? kUpward : 0);

  const double rowCells = std::max(r.rowCells, 1), columnCells = std::max(r.columnCells, 1);
  for (size_t i = 0; i < r.rowLabels.size(); ++i) {
    // Row 0 is at the top. Two rows between 0.2 and 1 have their centres at 0.8 and 0.4.
    const double y = work.top - double(2 * i + 1) * (work.top - work.bottom) / (2 * rowCells);
    if (scale::OnLeft(p)) {
      FontSetOrientation(turned ? kUpward : 0);
      const MultiSize m = MeasureMulti(*this, r.rowLabels[i], turned);
      if (turned) {
        DrawLines(*this, m, justify::kCentre, {0, y}, 1, 0);
      } else {
        DrawLines(*this, m, justify::kRight, {work.left, y + m.height / 2}, 0, -1);
      }
    }
    if (scale::OnRight(p)) {
      // The right side turns the text the other way, so it is measured again, and its lines start
      // at the page's edge and step inwards.
      FontSetOrientation(turned ? kDownward : 0);
      const MultiSize m = MeasureMulti(*this, r.rowLabels[i], turned);
      if (turned) {
        DrawLines(*this, m, justify::kCentre, {1, y}, -1, 0);
      } else {
        DrawLines(*this, m, justify::kLeft, {work.right, y + m.height / 2}, 0, -1);
      }
    }
  }
  FontSetOrientation(0);
  for (size_t j = 0; j < r.columnLabels.size(); ++j) {
    const MultiSize m = MeasureMulti(*this, r.columnLabels[j], false);
    const double x = work.left + double(2 * j + 1) * (work.right - work.left) / (2 * columnCells);
    if (q == scale::kLeftBottom || q == scale::kBoth) {
      DrawLines(*this, m, justify::kCentre, {x, work.bottom}, 0, -1);
    }
    if (q == scale::kRightTop || q == scale::kBoth) {
      DrawLines(*this, m, justify::kCentre, {x, work.top + m.height}, 0, -1);
    }
  }
  // Comes last, since the labels above are placed in the coordinates that hold before the viewport
  // shrinks to the cells' area.
  ViewportFromRect(work);
}

}  // namespace zota
