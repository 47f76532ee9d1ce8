// The axes and decorations of x-y plots.
#include "instructions/graphs/plot_axes.h"

#include <cmath>

#include "base/messages.h"
#include "language/frontend/handler_args.h"
#include "language/workspace/matrix.h"

namespace zota {

namespace {

// EXTEND and AXI choices: NONE, VERTICAL, HORIZONTAL, BOTH. An extended tick crosses the
// plot, so "horizontal" extends the vertical axis' ticks; the same for the zero lines.
constexpr int kChoiceVertical = 2, kChoiceHorizontal = 3, kChoiceBoth = 4;

bool Picks(int choice, int direction) { return choice == direction || choice == kChoiceBoth; }

double LogBase(int slot) {
  double base = 1;
  if (!ValidRealOption(slot, &base) || base < 1) return 1;
  return base;
}

// The rows (a, b) of an N x 2 array option; a 2 x 1 array is one row when oneRowAllowed.
std::vector<std::array<double, 2>> PairRows(int slot, const char* word, bool oneRowAllowed) {
  std::vector<std::array<double, 2>> rows;
  if (!OptionGiven(slot)) return rows;
  auto* array = OptionObject<MATRIX>(slot);
  if (array == nullptr) return rows;
  long n = 0, columns = 0;
  const auto* v = static_cast<const double*>(array->Use(&n, &columns));
  if (oneRowAllowed && n == 2 && columns == 1) {
    rows.push_back({v[0], v[1]});
    return rows;
  }
  if (columns != 2) error(msg::kWrongMatrixShape, n, columns, word, "Nx2");
  for (long r = 0; r < n; ++r) rows.push_back({v[r], v[r + n]});
  return rows;
}

}  // namespace

PlotDecorations ReadPlotDecorations(const PlotSlots& slots) {
  PlotDecorations d;
  if (OptionGiven(slots.xLabels)) {
    d.xLabels = StringVectorOption(slots.xLabels);
    d.hasXLabels = true;
  }
  d.hGrid = RealVectorOption(slots.hGrid);
  d.vGrid = RealVectorOption(slots.vGrid);
  d.hShade = PairRows(slots.hShade, "HSHADE", false);
  d.vShade = PairRows(slots.vShade, "VSHADE", false);
  d.lines = PairRows(slots.lines, "LINES", true);
  return d;
}

void RecordPlotDecorations(GraphRecorder& recorder, const PlotDecorations& d,
                           const GRAPHMAP& horizontal, const GRAPHMAP& vertical) {
  for (const auto& band : d.hShade)
    recorder.ShadeBox(horizontal.Position(band[0]), 0, horizontal.Position(band[1]), 1);
  for (const auto& band : d.vShade)
    recorder.ShadeBox(0, vertical.Position(band[0]), 1, vertical.Position(band[1]));
  for (double x : d.hGrid) {
    if (IsMissing(x)) continue;
    const double at = horizontal.Position(x);
    recorder.HairLine(at, 0, at, 1);
  }
  RecordGridLines(recorder, d.vGrid, vertical);
  for (const auto& line : d.lines) recorder.DrawScatterLine(line[0], line[1], horizontal, vertical);
}

int PlotVerticalScale(const PlotSlots& slots) { return int(OptionInteger(slots.vScale)); }

void MakePlotAxes(PlotAxes& axes, const PlotSlots& slots, int verticalPosition,
                  int horizontalScaleType) {
  const int extend = int(OptionInteger(slots.extend)), axis = int(OptionInteger(slots.axis));
  axes.vLog = LogBase(slots.vLog);
  axes.hLog = LogBase(slots.hLog);
  MakeAxisRequest(axes.vertical, slots.vIntervals, slots.vPicture, verticalPosition,
                  Picks(extend, kChoiceHorizontal) ? scale::kTickExtended : scale::kTickOutside,
                  Picks(axis, kChoiceHorizontal) ? TRUE : FALSE, axes.vLog);
  MakeAxisRequest(axes.horizontal, slots.hIntervals, slots.hPicture,
                  int(OptionInteger(slots.hScale)),
                  Picks(extend, kChoiceVertical) ? scale::kTickExtended : scale::kTickOutside,
                  Picks(axis, kChoiceVertical) ? TRUE : FALSE, axes.hLog);
  TICKINFO& h = axes.horizontal.tick;
  h.scaleType = horizontalScaleType;
  // The table's default of HTI is 7 intervals, where the vertical axis has 9.
  if (!OptionGiven(slots.hIntervals)) h.maxCount = long(OptionInteger(slots.hIntervals));
}

}  // namespace zota
