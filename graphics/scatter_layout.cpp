// Scatter graphs: the layout that maps every pair's points into the plot, the clipped line
// y = a + b x, and the playback of each scatter style.
#include <algorithm>
#include <cmath>

#include "base/types.h"
#include "graphics/player.h"
#include "graphics/recorder.h"

namespace zota {

// Maps every pair to plot positions and records them; nothing is drawn until DoScatter plays the
// record. Each entry gives one mark per pair, present or not, so a mark's index is its entry
// counted from info.first.
void GraphRecorder::DrawScatterGraph(const GRAPHINFO& info) {
  ScatterRecord r;
  r.style = info.scatterStyle;
  r.mode = info.mode.value;
  r.entries = info.last - info.first + 1;
  if (scale::HasBaseline(r.style)) {
    const GRAPHMAP& v = info.vertical;
    // A zero outside the vertical range is stored as -1, as with a range of 10 to 50; DoScatter
    // then uses 0 as its baseline.
    r.zero = v.minValue <= 0 && 0 <= v.maxValue ? v.Position(0) : -1;
  }
  // A pair needs both an x and a y series, so the smallest of the three counts wins: a count of 3
  // with only 2 y series gives 2 pairs, and a negative count gives none.
  const long pairs = std::max(0L, std::min<long>(info.count, long(std::min(info.series.size(), info.ySeries.size()))));
  for (long i = 0; i < pairs; ++i) {
    r.styles.push_back(info.Style(i));
    std::vector<ScatterMark>& marks = r.pairs.emplace_back();
    marks.reserve(size_t(std::max(0L, info.last - info.first + 1)));
    for (long t = info.first; t <= info.last; ++t) {
      double x, y;
      if (info.Value(info.series, i, t, x) && info.Value(info.ySeries, i, t, y)) {
        marks.push_back({true, {info.horizontal.Position(x), info.vertical.Position(y)}});
      } else {
        marks.push_back({});
      }
    }
  }
  WriteScatter(r);
}

void GraphRecorder::DrawScatterLine(double a, double b, const GRAPHMAP& horizontal,
                                    const GRAPHMAP& vertical) {
  const double xlo = horizontal.minValue, xhi = horizontal.maxValue;
  const double ylo = vertical.minValue, yhi = vertical.maxValue;
  VPOINT start, end;
  // A level line is handled apart because xAt divides by b.
  if (b == 0) {
    if (a < ylo || a > yhi) return;
    start = {xlo, a};
    end = {xhi, a};
  } else {
    auto xAt = [&](double y) { return (y - a) / b; };
    // An end outside the vertical range slides along the line to the edge it crosses. With y = 2x
    // and both ranges 0 to 10, the right end (10, 20) becomes (5, 10).
    auto clip = [&](double x) {
      const double y = a + b * x;
      if (y < ylo) return VPOINT{xAt(ylo), ylo};
      if (y > yhi) return VPOINT{xAt(yhi), yhi};
      return VPOINT{x, y};
    };
    start = clip(xlo);
    end = clip(xhi);
    // Testing the start is enough: once it lies inside the plot, the clipped end does too. For y =
    // 20 + x on the same ranges the start becomes (-10, 10), so nothing is recorded.
    if (start.x < xlo || start.x > xhi) return;  // the line misses the plot
  }
  HairLine(horizontal.Position(start.x), vertical.Position(start.y), horizontal.Position(end.x),
           vertical.Position(end.y));
}

void GraphPlayer::DoScatter(const ScatterRecord& r) {
  const int style = r.style;
  const GENERALMODE mode(r.mode);
  if (style == scale::kScatterDots || style == scale::kScatterSymbols) {
    // Symbols shrink as entries grow: up to 946 entries the cap of 0.01625 holds, while 10000 give
    // 0.005. The test on entries avoids a division by zero.
    SymbolSize(r.entries > 0 ? std::min(0.01625, std::sqrt(1 / (4.0 * double(r.entries)))) : 0.01625);
  }
  const double baseline = scale::HasBaseline(style) && r.zero >= 0 ? r.zero : 0;
  for (size_t i = 0; i < r.pairs.size(); ++i) {
    const short n = short(i < r.styles.size() ? r.styles[i] : int(i + 1));
    switch (style) {
      case scale::kScatterDots: SymbolChoice(n, mode, 1); break;
      case scale::kScatterSymbols: SymbolChoice(n, mode, 0); break;
      case scale::kScatterBar: case scale::kScatterPolygonal: case scale::kScatterMidPolygon:
        FillChoice(n, mode);
        break;
      default: LineChoice(n, mode, 0); break;
    }
    bool first = true, painted = false;
    VPOINT q;
    double left = 0, right = 0;
    for (const ScatterMark& mark : r.pairs[i]) {
      // Absent marks are passed over without touching q or first, so lines, steps, areas and bars
      // run straight across a gap.
      if (!mark.present) continue;
      const VPOINT p = mark.at;
      switch (style) {
        case scale::kScatterDots:
        case scale::kScatterSymbols: SymbolDraw(p); break;
        case scale::kScatterLines:
          if (first) MoveTo(p); else LineTo(p);
          break;
        case scale::kScatterStep:
          if (first) {
            MoveTo(p);
          } else {
            // The step keeps the previous height up to the new x, then rises or falls there.
            LineTo({p.x, q.y});
            LineTo(p);
          }
          break;
        case scale::kScatterSpike: Stroke({p.x, baseline}, p); break;
        case scale::kScatterPolygonal:
        case scale::kScatterMidPolygon:
          if (!first) {
            const VPOINT v[4] = {q, {q.x, baseline}, {p.x, baseline}, p};
            PaintPolygon(v);
          }
          break;
        case scale::kScatterBar:
          if (!first) {
            // A bar is painted one mark late, since its right edge is the midpoint to the next
            // mark. Marks at 0.2, 0.4 and 0.8 give bars 0.1 to 0.3 and 0.3 to 0.6.
            left = painted ? right : q.x - (p.x - q.x) / 2;
            right = (q.x + p.x) / 2;
            const VPOINT box[2] = {{left, q.y}, {right, baseline}};
            PaintBox(box, 1);
            painted = true;
          }
          break;
        default: break;
      }
      q = p;
      first = false;
    }
    if (style == scale::kScatterBar) {
      if (painted) {
        // The last bar has no next mark, so it reaches past its own by half the previous bar's
        // width: 0.6 to 0.95 in the same example. A lone mark paints no bar.
        const VPOINT box[2] = {{right, q.y}, {q.x + (right - left) / 2, baseline}};
        PaintBox(box, 1);
        LineDone();
      }
    } else if (style != scale::kScatterPolygonal && style != scale::kScatterMidPolygon) {
      LineDone();
    }
  }
}

}  // namespace zota
