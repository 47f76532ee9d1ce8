// GCONTOUR: the grid X by Y with values F (nx rows, ny columns), contour levels given (CON)
// or spread evenly between the smallest and largest value (NUMBER), on linear axes laid out
// as SCATTER's.
#include "instructions/graphs/gcontour_instruction.h"

#include <algorithm>
#include <vector>

#include "base/messages.h"
#include "instructions/graphs/graph_common.h"
#include "instructions/graphs/plot_axes.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "language/workspace/matrix.h"

namespace zota {

namespace {

const PlotSlots kSlots = {kGcontourOptVti, kGcontourOptHti, kGcontourOptVlo, kGcontourOptHlo,
                          kGcontourOptVpi, kGcontourOptHpi, kGcontourOptVsc, kGcontourOptHsc,
                          kGcontourOptExt, kGcontourOptAxi, kGcontourOptXla, kGcontourOptHgr,
                          kGcontourOptVgr, kGcontourOptHsh, kGcontourOptVsh, kGcontourOptLin};

constexpr long kMostLevels = 10000;

// A required array option: error 615 when absent, 601 when it has no data (or, for the
// grid's vectors, no element: the axes need a first and a last value).
const double* GridArray(int slot, long* rows, long* columns) {
  auto* array = OptionGiven(slot) ? OptionObject<MATRIX>(slot) : nullptr;
  if (array == nullptr) error(msg::kArrayUnusable);
  const auto* data = static_cast<const double*>(array->Use(rows, columns));
  if (*rows * *columns <= 0) error(msg::kArrayNotDimensioned, array->name);
  return data;
}

// The levels: CON sorted ascending, or NUMBER levels strictly between the extremes.
std::vector<double> Levels(const double* f, long count) {
  std::vector<double> levels;
  if (OptionGiven(kGcontourOptCon)) {
    levels = RealVectorOption(kGcontourOptCon);
    std::sort(levels.begin(), levels.end());
    return levels;
  }
  double low = 0, high = 0;
  bool found = false;
  for (long k = 0; k < count; ++k) {
    if (IsMissing(f[k])) continue;
    low = found ? std::min(low, f[k]) : f[k];
    high = found ? std::max(high, f[k]) : f[k];
    found = true;
  }
  if (!found) {
    warn(msg::kNoUsableEntries);
    return levels;
  }
  const long number = long(OptionInteger(kGcontourOptNum));
  // Each level may draw four pieces in every cell: a count beyond any readable picture
  // would only exhaust memory and time.
  if (number > kMostLevels) ArgumentOutOfRange("NUMBER", double(number), "<=10000");
  for (long l = 1; l <= number; ++l)
    levels.push_back(low + double(l) * (high - low) / double(number + 1));
  return levels;
}

}  // namespace

void GContourInstruction() {
  long nx = 0, ny = 0, rows = 0, columns = 0, one = 0;
  const double* x = GridArray(kGcontourOptX, &nx, &one);
  const double* y = GridArray(kGcontourOptY, &ny, &one);
  const double* f = GridArray(kGcontourOptF, &rows, &columns);
  // X and Y are vectors: their length whichever way they stand.
  nx = long(OptionObject<MATRIX>(kGcontourOptX)->Size());
  ny = long(OptionObject<MATRIX>(kGcontourOptY)->Size());
  if (rows != nx || columns != ny) error(msg::kWrongDimensions, nx, ny, rows, columns);
  const std::vector<double> levels = Levels(f, nx * ny);
  const PlotDecorations decorations = ReadPlotDecorations(kSlots);

  GraphCommonSlots slots;
  slots.window = kGcontourOptWin;
  slots.header = kGcontourOptHea;
  slots.subheader = kGcontourOptSub;
  slots.footer = kGcontourOptFoo;
  slots.hLabel = kGcontourOptHla;
  slots.vLabel = kGcontourOptVla;
  slots.box = kGcontourOptBox;
  slots.frame = kGcontourOptFra;
  slots.row = kGcontourOptRow;
  slots.column = kGcontourOptCol;
  slots.height = kGcontourOptHei;
  slots.width = kGcontourOptWid;
  const GraphCommonOptions options =
      ReadGraphCommonOptions(slots, long(ParamInteger(2, 0)), long(ParamInteger(1, 0)));
  GraphRecorder& recorder = BeginGraph(options);
  RecordHeaders(recorder, options);
  RecordAxisTitles(recorder, options, nullptr, scale::kLeftBottom);

  PlotAxes axes;
  MakePlotAxes(axes, kSlots, PlotVerticalScale(kSlots), scale::kHorizontal);
  double vLow = y[0], vHigh = y[ny - 1], hLow = x[0], hHigh = x[nx - 1];
  // The maps stay linear whatever the log bases: those only steer the labels' layout.
  GRAPHMAP vertical = AxisMap(recorder, axes.vertical, &vLow, &vHigh, 0, 1, 1);
  GRAPHMAP horizontal;
  if (decorations.hasXLabels) {
    horizontal = GRAPHMAP::Linear(0, 1, x[0], x[nx - 1]);
    recorder.DoAxisLabelingStringsSetup(axes.horizontal.tick.position, scale::kHorizontal,
                                        axes.horizontal.tick.tickStyle, FALSE,
                                        long(decorations.xLabels.size()), decorations.xLabels);
  } else {
    horizontal = AxisMap(recorder, axes.horizontal, &hLow, &hHigh, 0, 1, 1);
    axes.horizontal.tick.map = &horizontal;
    recorder.DoAxisLabelingTicks(axes.horizontal.tick);
  }
  axes.vertical.tick.map = &vertical;
  recorder.DoAxisLabelingTicks(axes.vertical.tick);
  recorder.AxesAreDone();
  recorder.SetGraphFrame(options.frame);
  RecordPlotDecorations(recorder, decorations, horizontal, vertical);
  recorder.Contours(x, y, nx, ny, f, levels.data(), long(levels.size()), horizontal, vertical);
  // GRTEXT places text at x and y values of the contour graph.
  GraphInfo.kind = 1;
  GraphInfo.horizontal = horizontal;
  GraphInfo.vertical = vertical;
  EndGraph();
}

}  // namespace zota
