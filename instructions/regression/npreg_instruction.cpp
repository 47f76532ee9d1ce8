// NPREG: a nonparametric regression of one series on another, evaluated on a grid that is
// either spread evenly over x or read from a series. Grid and fit are computed into
// temporary arrays and written at the end, so an output series that is also an input (or
// the grid and the fit being one series) never feeds a half-written value back in.
#include <algorithm>
#include <cmath>

#include "base/memory.h"
#include "base/messages.h"
#include "estimators/least_squares/kernel_regression.h"
#include "estimators/work_arrays.h"
#include "instructions/regression/regressor_list.h"
#include "instructions/regression/variant_instructions.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "language/types/type_table.h"
#include "language/workspace/range.h"
#include "language/workspace/series.h"
#include "language/workspace/series_generate.h"
#include "reports/result_variables.h"

namespace zota {

namespace {

// Clears a series to be written: old values missing, nothing defined.
void ClearSeries(SERIES* s) {
  if (s->Data() != nullptr && s->definedStart > 0) {
    auto* d = reinterpret_cast<double*>(s->Data());
    const int64_t first = std::max(s->definedStart, s->storageStart);
    const int64_t last = std::min(s->definedEnd, s->storageEnd);
    for (int64_t t = first; t <= last; ++t) d[t] = missing;
  }
  s->definedStart = s->definedEnd = 0;
}

void WriteSeries(SERIES* s, const RANGEINFO& over, const double* values) {
  ClearSeries(s);
  SERIES::ExtendRange(s, over, "Writing");
  s->definedStart = over.start;
  s->definedEnd = over.end;
  auto* d = reinterpret_cast<double*>(s->Data());
  for (int64_t t = over.start; t <= over.end; ++t) d[t] = values[t - over.start];
}

SERIES* RealSeries(SERIES* s) {
  if (s != nullptr && s->elementType != kTypeReal) error(msg::kSeriesDoesNotExist);
  return s;
}

// FRACTION of the nearest-neighbour methods; a value outside (0,1) is warned and 0.5 kept.
double NeighbourFraction(int method) {
  double fraction = 0.5;
  if (method != kSmootherKernel && OptionGiven(kNpregOptFra)) {
    const double f = OptionReal(kNpregOptFra, 0.5);
    if (f > 0 && f < 1) {
      fraction = f;
    } else {
      warn(msg::kWrongValue, "FRACTION", "in (0.0,1.0)", f);
    }
  }
  return fraction;
}

// GRID=INPUT: the grid series' defined values without missing ends, into a temporary array
// over the grid range.
double* InputGrid(SERIES* gridSeries, RANGEINFO& gridRange) {
  int64_t first = gridSeries->definedStart, last = gridSeries->definedEnd;
  first = std::max(first, gridSeries->storageStart);
  last = std::min(last, gridSeries->storageEnd);
  const auto* g = reinterpret_cast<const double*>(gridSeries->Data());
  if (g == nullptr || gridSeries->definedStart <= 0) {
    first = 1, last = 0;
  } else {
    while (last >= first && IsMissing(g[last])) --last;
    while (first <= last && IsMissing(g[first])) ++first;
  }
  if (last < first) {
    gridRange.start = gridRange.end = kEntryEmpty;
    SERIES::ExtendRange(gridSeries, gridRange, "Using");  // refuses the empty range
  }
  gridRange.start = first;
  gridRange.end = last;
  double* grid = TempDoubles(long(last - first + 1));
  for (int64_t t = first; t <= last; ++t) grid[t - first] = g[t];
  return grid;
}

// MAXGRID evenly spaced points (100 by default) across the explanatory variable's values.
double* EvenGrid(const SMOOTHERSTATS& stats, RANGEINFO& gridRange) {
  int64_t m = OptionInteger(kNpregOptMax);
  if (!OptionGiven(kNpregOptMax) || m < 1) m = 100;
  gridRange.start = 1;
  gridRange.end = m;
  double* grid = TempDoubles(long(m));
  SmootherGrid(stats.min, stats.max, long(m), grid);
  return grid;
}

// The kernel's bandwidth: the rule's, scaled by SMOOTHING, or BANDWIDTH itself; a value
// that is not positive is warned and ignored.
double KernelBandwidth(const SMOOTHERSTATS& stats) {
  double bandwidth = SmootherBandwidth(stats);
  if (OptionGiven(kNpregOptSmo)) {
    const double smo = OptionReal(kNpregOptSmo, 1);
    if (smo > 0) {
      bandwidth *= smo;
    } else {
      warn(msg::kWrongValue, "SMOOTHING", ">0", smo);
    }
  }
  if (OptionGiven(kNpregOptBan)) {
    const double ban = OptionReal(kNpregOptBan, 0);
    if (ban > 0) {
      bandwidth = ban;
    } else {
      warn(msg::kWrongValue, "BANDWIDTH", ">0", ban);
    }
  }
  return bandwidth;
}

}  // namespace

void NPRegInstruction() {
  SERIES* y = RealSeries(ParamSeries(1));
  SERIES* x = RealSeries(ParamSeries(2));
  if (y == nullptr) ArgumentMissing("NPREG", "dependent series");
  if (x == nullptr) ArgumentMissing("NPREG", "explanatory series");
  SERIES* gridSeries = RealSeries(ParamSeries(5));
  SERIES* fitSeries = RealSeries(ParamSeries(6));
  if (gridSeries == nullptr) ArgumentMissing("NPREG", "grid");
  if (fitSeries == nullptr) ArgumentMissing("NPREG", "fit");

  // The sample.
  const ParamEntries entries = ParamRange(3);
  RANGE range(entries.start, entries.end);
  const VARLAG explanatory{x, 0};
  SetupRegressionSample(range, y, &explanatory, 1, OptionObject<int64_t>(kNpregOptSmp));
  range.Validate();
  // Both x and y must have a value at every mapped entry.
  if (OptionGiven(kNpregOptShu))
    range.map = SampleShuffleMap(OptionObject<SERIES>(kNpregOptShu), range);
  SERIES::ExtendRange(y, range, "Using");
  SERIES::ExtendRange(x, range, "Using");
  double* yData = LaggedData(y, 0);
  double* xData = LaggedData(x, 0);
  if (yData == nullptr || xData == nullptr) error(msg::kSeriesDoesNotExist);

  const int method = int(OptionInteger(kNpregOptMet));
  const double fraction = NeighbourFraction(method);
  SMOOTHERSTATS stats;
  SmootherStatistics(xData, range, &stats);
  RANGEINFO gridRange;
  const bool inputGrid = OptionInteger(kNpregOptGri) == 2;
  double* grid = inputGrid ? InputGrid(gridSeries, gridRange) : EvenGrid(stats, gridRange);
  const long nGrid = long(gridRange.end - gridRange.start + 1);

  SMOOTHERFIT fit;
  fit.y = yData;
  fit.x = xData;
  fit.range = &range;
  fit.stats = &stats;
  fit.grid = grid;
  fit.nGrid = nGrid;
  fit.method = method;
  fit.fraction = fraction;
  fit.fitted = TempDoubles(nGrid);
  double bandwidth = 0;
  if (method == kSmootherKernel) {
    bandwidth = KernelBandwidth(stats);
    // Weights come after the bandwidth: entries they drop still count in its statistics.
    if (OptionGiven(kNpregOptWei))
      range.weights = SeriesGenerateFromFRML(&range, OptionObject<int64_t>(kNpregOptWei),
                                             kSmplDropNegative);
    fit.kernel = short(OptionInteger(kNpregOptTyp));
    fit.bandwidth = bandwidth;
  }
  SmootherFit(&fit);

  // Everything that can refuse has run.
  if (!inputGrid) WriteSeries(gridSeries, gridRange, grid);
  WriteSeries(fitSeries, gridRange, fit.fitted);
  if (method == kSmootherKernel) SetResultNumber("%EBW", bandwidth);
}

}  // namespace zota
