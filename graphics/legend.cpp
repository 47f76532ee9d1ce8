// Legends: recorded as the list of entries, laid out at playback: measured at a fixed size,
// the number of columns that best fills the requested box, the key font shrunk when even
// that overflows, the box placed at one of eight positions, and for the outside positions
// the viewport narrowed to what the key leaves free.
#include <algorithm>
#include <cmath>

#include "graphics/player.h"
#include "graphics/recorder.h"

namespace zota {

namespace {
// Turns parallel arrays of labels and styles into a legend record, and later turns that record
// into a drawn key. PlayLegend settles the box size and the kind of sample, then DoLegend tries
// column counts, fixes the font and draws. The sample measurements are kept in the player's legend
// member and depend on the current font, so LegendSampleMetrics must run after each change of font
// size and before TestKeyLayout. Recording does no measuring; that waits until playback.
constexpr double kKeyGap = 0.01625;  // between an outside key and the plot
constexpr int kMeasuringSize = 60;

// Zero stands for an unspecified size: null, negative and NaN values all give 0, the NaN because
// the comparison is negated. Sizes above 1 are cut to the full viewport.
double ClampedSize(const double* v) {
  if (v == nullptr || !(*v > 0)) return 0;
  return std::min(*v, 1.0);
}

bool Blank(const char* label) {
  return label == nullptr || TrimBlanks(label).empty();
}
}  // namespace

void GraphRecorder::GraphLegend(const char* const* labels, const short* styleNumbers,
                                GENERALMODE mode, int where, short count, short secondCount,
                                int first, int second, const double* height, const double* width,
                                LOGICAL box) {
  LegendRecord r;
  r.font = Font(gfont::kKeyLabels);
  r.position = where;
  r.mode = mode.value;
  r.box = box;
  r.height = ClampedSize(height);
  r.width = ClampedSize(width);
  for (short i = 0; i < count; ++i) {
    if (Blank(labels[i])) continue;
    // Default styles follow the caller's index, not the entry's place in the record: labels A,
    // blank, C get styles 1 and 3.
    r.styles.push_back(styleNumbers != nullptr ? styleNumbers[i] : i + 1);
    // The last secondCount labels use the second representation, blanks included in the count:
    // with count 5 and secondCount 2, indexes 0 to 2 take first, 3 and 4 take second.
    r.reps.push_back(i < count - secondCount ? first : second);
    r.labels.push_back(CutText(labels[i]));
  }
  WriteLegend(r);
}

// The sample column is as wide as a run of Ms in the current font, longest for lines. When no
// entry has a sample, its width and gap are zero and labels start right after the margin.
void GraphPlayer::LegendSampleMetrics(int combined) {
  legend.sample = combined == scale::kRepLine ? "MMMMM" : combined == scale::kRepSymbol ? "MMM" : "MM";
  const TEXTGRID sample = Measure(legend.sample);
  legend.sampleHeight = sample.height;
  legend.sampleWidth = combined == scale::kRepLabel ? 0 : sample.width;
  legend.margin = Measure("MM").width;
  legend.sampleGap = combined == scale::kRepLabel ? 0 : legend.margin;
}

// Columns are filled top to bottom with the count per column rounded up, so 7 entries in 3 columns
// give 3, 3 and 1, while 5 entries in 4 columns need only three. A column of m one-line entries is
// 0.75 + 1.25m sample heights tall: 4.5 for three entries. The spacing must match the drawing loop
// in DoLegend, or the text leaves its box.
TEXTGRID GraphPlayer::TestKeyLayout(const std::vector<std::string>& labels, long columns) {
  const long n = long(labels.size());
  const long perColumn = (n - 1) / columns + 1;
  double W = legend.margin, H = 0, y = 0, widest = 0;
  for (long k = 0; k < n; ++k) {
    if (k % perColumn == 0) {
      y = 0.75 * legend.sampleHeight;
      widest = 0;
    }
    for (const std::string& line : SplitLines(labels[size_t(k)])) {
      widest = std::max(widest, Measure(line).width);
      y += legend.sampleHeight;
    }
    y += 0.25 * legend.sampleHeight;
    if (k + 1 == n || (k + 1) % perColumn == 0) {
      H = std::max(H, y);
      W += legend.sampleWidth + legend.sampleGap + widest + legend.margin;
    }
  }
  return {W, H};
}

void GraphPlayer::PlayLegend(LegendRecord r) {
  // With no size given, a key above or below spans the full width and one at the side the full
  // height, the zero leaving the other dimension free. Other positions get a third each way.
  if (r.height == 0 && r.width == 0) {
    const bool across = r.position == scale::kAbove || r.position == scale::kBelow;
    const bool down = r.position == scale::kKeyLeft || r.position == scale::kKeyRight;
    r.height = across ? 0 : down ? 1 : 1.0 / 3;
    r.width = across ? 1 : down ? 0 : 1.0 / 3;
  }
  int combined = scale::kRepLabel;
  for (int rep : r.reps) {
    // One line entry makes the whole key use line samples; otherwise the last entry that isn't a
    // bare label decides.
    if (rep == scale::kRepLine) combined = rep;
    else if (rep != scale::kRepLabel && combined != scale::kRepLine) combined = rep;
  }
  // A key without entries draws nothing.
  if (r.position == scale::kKeyNone || r.labels.empty()) return;
  DoLegend(r, combined);
}

void GraphPlayer::DoLegend(const LegendRecord& r, int combined) {
  const int f = fontCode & 0xFF;
  // Measurements taken at the fixed size are multiplied by s to estimate the real ones: font size
  // 12 gives 0.2.
  const double s = f / double(kMeasuringSize);
  FontSetSize(kMeasuringSize);
  LegendSampleMetrics(combined);
  const long n = long(r.labels.size());
  long chosen = 0;
  double chosenValue = 0, chosenScale = 1;
  for (long c = 1; c <= std::min(n, 9L); ++c) {
    const TEXTGRID size = TestKeyLayout(r.labels, c);
    double v, u;
    if (r.height == 0) {
      v = u = size.width * s / r.width;
    } else if (r.width == 0) {
      v = u = size.height * s / r.height;
    } else {
      const double a = size.width * s / r.width, b = size.height * s / r.height;
      // v ranks a layout and u is its tightest fit. Ratios 0.5 and 0.8 fit, giving v 0.5 and u
      // 0.8; 0.7 and 1.2 overflow, giving 1.2 for both.
      v = a < 1 && b < 1 ? std::min(a, b) : std::max(a, b);
      u = a < 1 && b < 1 ? std::max(a, b) : v;
    }
    // A fitting layout beats an overflowing one; among fitting ones the largest v wins, among
    // overflowing ones the smallest. A chosenValue of 0 accepts the first candidate, so chosen is
    // at least 1 in the divisions below.
    if (chosenValue == 0 || (v <= 1 && (chosenValue > 1 || v > chosenValue)) ||
        (v > 1 && chosenValue > 1 && v < chosenValue)) {
      chosen = c;
      chosenValue = v;
      chosenScale = u;
    }
  }
  // The font only shrinks, rounding down: size 12 with scale 1.25 becomes 9. The call is needed
  // even without shrinking, since the measuring size is still set.
  FontSetSize(short(int(f / std::max(1.0, chosenScale))));
  LegendSampleMetrics(combined);
  const TEXTGRID size = TestKeyLayout(r.labels, chosen);
  const double W = size.width, H = size.height;
  const int p = r.position;
  const double x = p == scale::kUpRight || p == scale::kLoRight || p == scale::kKeyRight ? 1 - W
                   : p == scale::kAbove || p == scale::kBelow                            ? 0.5 - W / 2
                                                                                          : 0;
  const double y = p == scale::kUpLeft || p == scale::kUpRight || p == scale::kAbove ? 1 - H
                   : p == scale::kKeyLeft || p == scale::kKeyRight                   ? 0.5 - H / 2
                                                                                      : 0;
  const VPOINT box[2] = {{x, y}, {x + W, y + H}};
  WhiteOutBox(box, r.box);

  const long perColumn = (n - 1) / chosen + 1;
  const GENERALMODE mode(r.mode);
  double yl = 0, sx = 0, lx = 0, widest = 0;
  for (long k = 0; k < n; ++k) {
    if (k % perColumn == 0) {
      // yl is the vertical centre of a row. Starting one sample height down leaves half a height
      // clear above the text.
      yl = y + H - legend.sampleHeight;
      // The next column starts past the widest label of the previous one, so widest must be read
      // here before it is reset.
      sx = (k == 0 ? x : lx + widest) + legend.margin;
      lx = sx + legend.sampleWidth + legend.sampleGap;
      widest = 0;
    }
    const short style = short(r.styles[size_t(k)]);
    const int rep = r.reps[size_t(k)];
    const double sw = legend.sampleWidth, sh = legend.sampleHeight;
    if (rep == scale::kRepPaint) {
      FillChoice(style, mode);
      const VPOINT sample[2] = {{sx, yl + sh / 2}, {sx + sw, yl - sh / 2}};
      PaintBox(sample, 1);
    } else if (rep == scale::kRepLine) {
      LineChoice(style, mode, 0);
      Stroke({sx, yl}, {sx + sw, yl});
    } else if (rep == scale::kRepSymbol) {
      SymbolChoice(style, mode, 0);
      SymbolSize(sw / 3);
      SymbolDraw({sx + sw / 2, yl});
    }
    // The sample is drawn before yl moves, which puts it beside the first line of a label with
    // several lines.
    for (const std::string& line : SplitLines(r.labels[size_t(k)])) {
      widest = std::max(widest, Measure(line).width);
      DrawString(line.c_str(), justify::kLeft, justify::kCentre, 2, {lx, yl});
      yl -= sh;
    }
    yl -= sh / 4;
  }
  // Outside keys leave the rest of the viewport to the plot.
  switch (p) {
    // Scale and offset keep the far edge at 1: with H = 0.2, a key below gives scale 0.78375 and
    // offset 0.21625. This comes after drawing because the key is placed in the full viewport.
    case scale::kAbove: ViewportCompose({1, 0, 0, 0, 1 - H - kKeyGap, 0}); break;
    case scale::kBelow: ViewportCompose({1, 0, 0, 0, 1 - H - kKeyGap, H + kKeyGap}); break;
    case scale::kKeyLeft: ViewportCompose({1 - W - kKeyGap, 0, W + kKeyGap, 0, 1, 0}); break;
    case scale::kKeyRight: ViewportCompose({1 - W - kKeyGap, 0, 0, 0, 1, 0}); break;
    default: break;
  }
}

}  // namespace zota
