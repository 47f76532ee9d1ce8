// Time-series line and bar graphs: the layout that records a group as one family operation,
// and the playback that lays the entries out across the plot and draws them.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/types.h"
#include "graphics/player.h"
#include "graphics/recorder.h"

namespace zota {

namespace {
// The position of zero, from which bars and filled areas grow. When zero is outside the map's
// range the result is -1, which playback raises to 0, so they grow from the bottom of the plot
// instead.
double Base(const GRAPHMAP& map) {
  return map.minValue <= 0 && 0 <= map.maxValue ? map.Position(0) : -1;
}

TSFamilyRecord Intro(const GRAPHINFO& info) {
  TSFamilyRecord r;
  // Limits the count to the series really supplied, and a negative count to 0, so the loops over
  // r.n stay inside info.series.
  r.n = std::max(0L, std::min<long>(info.count, long(info.series.size())));
  r.first = info.first;
  r.last = info.last;
  r.lineStyle = info.lineStyle;
  r.mode = info.mode.value;
  r.barType = info.barType;
  r.base = Base(info.vertical);
  for (long s = 0; s < r.n; ++s) r.styles.push_back(info.Style(s));
  return r;
}
}  // namespace

void GraphRecorder::DrawLineGraph(const GRAPHINFO& info) {
  // The points go to the recording as they are found: a long series takes a few bytes a
  // point there and nothing more on the way.
  const TSFamilyRecord r = Intro(info);
  TSFamilyHead(gop::kTSFamily1, r);
  out_->BeginArray("series");
  for (long s = 0; s < r.n; ++s) {
    TSSeriesBegin(r.styles[size_t(s)]);
    // A missing value writes no point. Playback finds the gap from the jump in entry numbers, and
    // a series without points still gets its begin and end, which keeps the series in step with
    // the styles.
    for (long t = info.first; t <= info.last; ++t) {
      double v;
      if (info.Value(info.series, s, t, v)) TSSeriesPoint(t, info.vertical.Position(v));
    }
    TSSeriesEnd();
  }
  out_->Close();
  out_->End();
}

void GraphRecorder::DrawBarGraph(const GRAPHINFO& info) {
  TSFamilyRecord r = Intro(info);
  for (long t = info.first; t <= info.last; ++t) {
    // An entry without values still gets its empty list, because playback finds entry t at index t
    // - first. Values 2, -1 and 3 in a stacked graph are recorded as the positions of 2, -1 and 5.
    std::vector<TSBar>& bars = r.entries.emplace_back();
    double up = 0, down = 0;
    for (long s = 0; s < r.n; ++s) {
      double v;
      if (!info.Value(info.series, s, t, v)) continue;
      // Stacked bars record the running end of each side of the stack.
      if (info.lineStyle == scale::kStackedBar) v = v >= 0 ? (up += v) : (down += v);
      bars.push_back({int(s), info.vertical.Position(v)});
    }
  }
  WriteTSFamily(gop::kTSFamily2, r);
}

namespace {
// The slots of the entries across the plot, with a margin of 0.05 on each side.
struct Slots {
  long first;
  double factor, divisor;
  Slots(long first, long last) : first(first), factor(0.9) {
    long d = last - first + 1;
    // Very long ranges halve divisor and factor together until the divisor before the
    // halving was at most 60001; the slot width is unchanged.
    if (last - first >= 30000) {
      long before;
      // For 100000 entries, d goes to 50000 and then 25000, and factor to 0.45 and then 0.225; the
      // width stays 0.000009.
      do {
        before = d;
        d /= 2;
        factor /= 2;
      } while (before > 60001);
    }
    // A range with last before first gives a count of 0 or less, which must not become the
    // divisor.
    divisor = double(std::max(d, 1L));
  }
  // X1(t) equals X0(t + 1), so neighbouring slots meet. Ten entries have slots 0.09 wide, the
  // first from 0.05 to 0.14 and the last ending at 0.95.
  double X0(long t) const { return double(t - first) * factor / divisor + 0.05; }
  double X1(long t) const { return double(t - first + 1) * factor / divisor + 0.05; }
  double Centre(long t) const { return (X0(t) + X1(t)) / 2; }
  double Width() const { return factor / divisor; }
};

// Only 8 to 15 entries give a size between the limits: 10 entries give 0.025, while 7 or fewer get
// 0.0325 and 16 or more get 0.01625.
double ClampedSymbol(long entries) {
  const double d = 1.0 / (4.0 * double(std::max(entries, 1L)));
  return std::clamp(d, 0.01625, 0.0325);
}
// Where each series' bar or spike sits in its slot: fat bars fill it when there are many
// entries; several series share it side by side, or overlapping by half.
struct BarLayout {
  bool fat;
  double gap, step, barWidth;
};

BarLayout LayoutBars(const TSFamilyRecord& r, double w) {
  const int style = r.lineStyle;
  const bool fat = r.last - r.first >= 20 && (r.barType == scale::kFat || r.barType == scale::kEither);
  const double gap = fat ? 0 : w / 10, group = fat ? w : 4 * w / 5;
  double step = group, barWidth = group;
  // Overlapping bars are two steps wide, so the last one ends exactly at the end of the group.
  // Three skinny bars start at 0, 0.2w and 0.4w within the group, are each 0.4w wide, and fill its
  // 0.8w.
  if (r.n >= 2 && style == scale::kOverlappingBar) {
    step = group / double(r.n + 1);
    barWidth = 2 * step;
  } else if (r.n >= 2 && (style == scale::kSimpleBar || style == scale::kSpike)) {
    step = barWidth = group / double(r.n);
  }
  return {fat, gap, step, barWidth};
}

}  // namespace

void GraphPlayer::DoTSFamily1(const TSFamilyRecord& r) {
  if (r.n <= 0) return;
  const long M = r.last - r.first + 1;
  const Slots slots(r.first, r.last);
  const double w = slots.Width();
  const int style = r.lineStyle;
  const GENERALMODE mode(r.mode);
  const double base = std::max(r.base, 0.0);
  long period = 1;
  if (style == scale::kSymbols || style == scale::kDots) {
    const double size = ClampedSymbol(M);
    // Thins the markers so that they do not crowd. For 100 entries the size is 0.01625, 30 markers
    // fit by this measure, and 100 / 30 + 1 = 4 marks each fourth entry. The limits on the size
    // keep the truncated divisor at 15 or more.
    if (style == scale::kSymbols) period = M / long(std::trunc(1 / (2 * size))) + 1;
    SymbolSize(size);
  }
  const auto [fat, gap, step, barWidth] = LayoutBars(r, w);
  for (long s = 0; s < r.n && size_t(s) < r.series.size(); ++s) {
    const short c = short(size_t(s) < r.styles.size() ? r.styles[size_t(s)] : s + 1);
    auto seriesStyle = [&] {
      if (style == scale::kSymbols) SymbolChoice(c, mode, 0);
      else LineChoice(c, mode, 0);
    };
    switch (style) {
      case scale::kSpike: LineChoice(c, mode, 1); break;
      case scale::kPolygonal: case scale::kSimpleBar: case scale::kOverlappingBar:
      case scale::kMidPolygon: FillChoice(c, mode); break;
      case scale::kSymbols: SymbolChoice(c, mode, 0); break;
      case scale::kDots: SymbolChoice(c, mode, 1); break;
      default: LineChoice(c, mode, 0); break;
    }
    bool havePrevious = false, gapStyle = false;
    long previousEntry = 0;
    VPOINT previous;
    for (const TSPoint& point : r.series[size_t(s)]) {
      const long t = point.entry;
      if (t < 0) break;
      const double y = point.position, x0 = slots.X0(t), x1 = slots.X1(t), xc = slots.Centre(t);
      // Missing entries lie between the two points. Lines and symbols bridge them in another line
      // choice, starting again from the previous point; the other styles forget that point, so no
      // step or filled area spans the gap.
      if (havePrevious && t > previousEntry + 1) {
        if (style == scale::kLine || style == scale::kSymbols) {
          LineDone();
          LineChoice(c, mode, 2);
          MoveTo(previous);
          gapStyle = true;
        } else {
          if (style == scale::kStep) LineDone();
          havePrevious = false;
        }
      }
      switch (style) {
        case scale::kPolygonal:
        case scale::kMidPolygon:
          if (havePrevious) {
            // One piece of the filled area, between two neighbouring points and the base. A point
            // with no neighbour therefore paints nothing.
            const VPOINT v[4] = {previous, {previous.x, base}, {xc, base}, {xc, y}};
            PaintPolygon(v);
          }
          break;
        case scale::kSimpleBar:
        case scale::kOverlappingBar: {
          const double left = x0 + gap + double(s) * step;
          // The last fat bar ends at the slot's own edge rather than at a sum of steps, so
          // rounding leaves no sliver before the next entry.
          const double right = fat && s == r.n - 1 ? x1 : left + barWidth;
          const VPOINT box[2] = {{left, base}, {right, y}};
          PaintBox(box, 1);
          break;
        }
        case scale::kStep:
          // The previous step ended at the x where this slot begins, so this stroke is the
          // vertical riser.
          if (havePrevious) LineTo({x0, y}); else MoveTo({x0, y});
          LineTo({x1, y});
          break;
        case scale::kDots: SymbolDraw({xc, y}); break;
        case scale::kSpike: {
          const double x = x0 + gap + double(s) * step + step / 2;
          Stroke({x, base}, {x, y});
          break;
        }
        default:
          if (havePrevious) {
            LineTo({xc, y});
            // The bridge is finished, so the line is ended, the series' own choice restored and
            // the path reopened at this point.
            if (gapStyle) {
              LineDone();
              seriesStyle();
              MoveTo({xc, y});
              gapStyle = false;
            }
          } else {
            MoveTo({xc, y});
          }
          break;
      }
      // The open line must be ended before the symbol and reopened at the same point, so that the
      // next LineTo goes on from here. The period counts from entry 0, not from the first entry
      // shown.
      if (style == scale::kSymbols && t % period == 0) {
        LineDone();
        SymbolDraw({xc, y});
        MoveTo({xc, y});
      }
      previous = style == scale::kStep ? VPOINT{x1, y} : VPOINT{xc, y};
      previousEntry = t;
      havePrevious = true;
    }
    LineDone();
  }
}

void GraphPlayer::DoTSFamily2(const TSFamilyRecord& r) {
  const int style = r.lineStyle;
  const GENERALMODE mode(r.mode);
  const double base = std::max(r.base, 0.0);
  const long span = r.last - r.first;
  if (style == scale::kHighLowClose) {
    SymbolChoice(1, mode, 1);
    // The cap of 0.01625 holds for short ranges; a span of 2499 entries gives sqrt(1 / 10000) =
    // 0.01.
    const double R = span < 25 ? 24 : double(span);
    SymbolSize(std::min(std::sqrt(1 / (4 * R + 4)), 0.01625));
  }
  LineChoice(0, GENERALMODE(0), 0);
  if (r.last < r.first) return;
  const Slots slots(r.first, r.last);
  const double w = slots.Width();
  double barWidth = w, gap = 0;
  bool extended = false;
  if (style == scale::kStackedBar && span >= 20 && r.barType != scale::kSkinny) {
    extended = true;
  } else if (style == scale::kStackedBar || style == scale::kHighLowClose) {
    barWidth = 4 * w / 5;
    gap = w / 10;
  }
  const double half = barWidth / 2;
  const size_t n = size_t(std::max(r.n, 0L));
  std::vector<VPOINT> previous(n), current(n);
  bool previousHadBars = false;
  for (long t = r.first; t <= r.last; ++t) {
    const size_t k = size_t(t - r.first);
    // A named empty list, since bars is a reference and needs an object that lives as long as it
    // does when the record has no such entry.
    const std::vector<TSBar> none;
    const std::vector<TSBar>& bars = k < r.entries.size() ? r.entries[k] : none;
    const double x0 = slots.X0(t), xc = slots.Centre(t);
    const double left = x0 + gap, right = left + barWidth, edge = extended ? slots.X1(t) : right;
    double top = base, bottom = base, highest = 0, lowest = 0, firstY = 0;
    long count = 0;
    for (const TSBar& bar : bars) {
      if (bar.series < 0) break;
      const double y = bar.position;
      highest = count == 0 ? y : std::max(highest, y);
      lowest = count == 0 ? y : std::min(lowest, y);
      if (style == scale::kStackedBar) {
        const int c = size_t(bar.series) < r.styles.size() ? r.styles[size_t(bar.series)] : bar.series + 1;
        FillChoice(short(c), mode);
        VPOINT box[2];
        // The recorded ends are running totals, so each box starts where its side of the stack
        // stopped. With the base at 0.4, ends 0.6, 0.3 and 0.9 paint 0.4 to 0.6, 0.3 to 0.4 and
        // 0.6 to 0.9.
        if (y >= top) {
          box[0] = {left, top};
          box[1] = {edge, y};
          top = y;
        } else {
          box[0] = {left, y};
          box[1] = {edge, bottom};
          bottom = y;
        }
        PaintBox(box, 1);
      } else if (style == scale::kFan) {
        if (size_t(bar.series) < n) current[size_t(bar.series)] = {xc, y};
      } else if (style == scale::kHighLowClose) {
        // The first value is held back until the entry's count is known; the later ones are drawn
        // as cross strokes at once.
        if (count == 0) firstY = y; else Stroke({left, y}, {left + barWidth, y});
      }
      ++count;
    }
    if (style == scale::kHighLowClose && count > 0) {
      // The spine joins the extremes, and equal extremes would give it no length. With exactly two
      // values the first becomes a cross stroke as well; with one, or with three or more, it
      // becomes a symbol.
      if (count >= 2 && highest != lowest) Stroke({left + half, lowest}, {left + half, highest});
      if (count == 2) Stroke({left, firstY}, {left + barWidth, firstY});
      else SymbolDraw({left + half, firstY});
    }
    if (style == scale::kFan) {
      // Bands join two entries that both have points; an entry without any is left out.
      if (n >= 2 && previousHadBars && count > 0) {
        const short c = short(r.styles.empty() ? 1 : r.styles[0]);
        for (size_t j = 1; j < n; ++j) {
          const long nn = long(n);
          // The levels are symmetric about the middle, because division truncates towards zero:
          // five series give levels 1, 0, 0 and 1 out of 2. The arithmetic is signed since nn - 2j
          // turns negative past the middle.
          FillLevel(c, mode, short(std::labs((nn - 2 * long(j)) / 2)), short(nn / 2));
          // The corners go round the band, out along the previous entry and back along the current
          // one, so that its outline does not cross itself.
          const VPOINT band[4] = {previous[j - 1], previous[j], current[j], current[j - 1]};
          PaintPolygon(band);
        }
      }
      previous = current;
      previousHadBars = count > 0;
    }
  }
}

}  // namespace zota
