// DENSITY: the grid (generated from the sample or read from a series), the bandwidth, and
// the kernel or empirical density on it, into series, %EBW and an optional table.
#include "instructions/statistics/density_instruction.h"

#include <algorithm>
#include <vector>

#include "base/fmt.h"
#include "base/messages.h"
#include "instructions/statistics/statistics_support.h"
#include "instructions/transforms/transform_support.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "language/workspace/series.h"
#include "numerics/statistics/density.h"
#include "numerics/statistics/density_grid.h"
#include "numerics/statistics/rank.h"
#include "reports/report_show.h"
#include "reports/result_variables.h"
#include "reports/spread_report.h"

namespace zota {

namespace {

// Estimates the density of a series on a grid and hands the results to output series, %EBW and a
// printed table. DensityInstruction ranks the sample for its quantiles, and from these come both
// the grid and the bandwidth. The grid is settled first, since its length and starting entry
// decide the size and placement of the density, the derivative and the table. Histograms and
// counts go through the empirical routine and everything else through the kernel routine, which
// alone uses the bandwidth.
constexpr int64_t kTypeHistogram = 7;
constexpr int64_t kGridInput = 2;
constexpr long kKernelGridPoints = 100;

// Sets the series' stored values to missing and forgets its defined range, then makes it
// writable over from..to with that as its defined range.
double* FreshOutput(SERIES* series, int64_t from, int64_t to) {
  // A series can be absent in two ways, as null or as the not-given marker, and both mean no
  // output.
  if (series == nullptr || series == SeriesNotGiven()) return nullptr;
  if (auto* d = reinterpret_cast<double*>(series->Data())) {
    // Data is addressed by entry number, so the loop runs over storageStart..storageEnd. Clearing
    // all of it keeps results of an earlier, longer run from surviving outside from..to.
    for (int64_t t = series->storageStart; t <= series->storageEnd; ++t) d[t] = missing;
  }
  series->definedStart = series->definedEnd = 0;
  double* d = PrepareWriting(series, from, to);
  series->definedStart = from;
  series->definedEnd = to;
  return d;
}

// A grid needs two points to place its cells (and a histogram one bucket).
[[noreturn]] void TooFewPoints(long n) { error(msg::kInvalidValue, "MAXGRID", double(n), ">1"); }

}  // namespace

namespace {

// The grid: an input series' points (missing ends trimmed) or an even grid over the data,
// written to parameter 4; *gridStart is the output entry of the first point.
std::vector<double> DensityGrid(const DensityQuantiles& q, long valid, bool histogram,
                                bool counts, int64_t* gridStart) {
  std::vector<double> grid;
  *gridStart = 1;
  // A MAXGRID below 1 is not an error for kernels or counts: it selects the default number of
  // points further down.
  const long maxGrid = long(OptionInteger(kDensityOptMax));
  SERIES* gridSeries = ParamSeries(4);
  if (OptionInteger(kDensityOptGri) == kGridInput && gridSeries != nullptr) {
    const auto* g = reinterpret_cast<const double*>(gridSeries->Data());
    int64_t a = gridSeries->definedStart, b = gridSeries->definedEnd;
    // The range 1..0 is empty, so both trimming loops stop before reading g, which may be null
    // here.
    if (g == nullptr || a <= 0) a = 1, b = 0;
    a = std::max(a, gridSeries->storageStart);
    b = std::min(b, gridSeries->storageEnd);
    while (b >= a && IsMissing(g[b])) --b;
    while (a <= b && IsMissing(g[a])) ++a;
    // Missing values inside the range are kept as grid points, so point k always belongs to entry
    // a + k.
    for (int64_t t = a; t <= b; ++t) grid.push_back(g[t]);
    *gridStart = a;
    // A kernel density can go on with a single point, or with none, in which case the caller skips
    // the computation.
    if ((histogram || counts) && grid.size() < 2) TooFewPoints(long(grid.size()));
    // Returning here leaves the input grid series unwritten; only a generated grid is stored in
    // it.
    return grid;
  }
  long n = maxGrid;
  double first = q.minimum, last = q.maximum;
  if (histogram) {
    if (maxGrid == 1) TooFewPoints(maxGrid);
    // HistogramGrid gets the sample's minimum and maximum by address and may move them; its result
    // replaces MAXGRID as the number of points.
    n = HistogramGrid(q, maxGrid, &first, &last);
    if (n < 2) TooFewPoints(n);
  } else if (n < 1) {
    n = kKernelGridPoints;
  } else if (n < 2) {
    TooFewPoints(n);
  }
  grid.resize(size_t(n));
  // With no valid entries there is no minimum or maximum to spread points over, so a kernel or
  // counts grid is filled with missing values.
  if (valid > 0 || histogram) {
    EvenGrid(first, last, n, grid.data());
  } else {
    std::fill(grid.begin(), grid.end(), missing);
  }
  // A generated grid always begins at entry 1, hence out + 1, which matches the initial value of
  // gridStart.
  if (double* out = FreshOutput(gridSeries, 1, n)) std::copy(grid.begin(), grid.end(), out + 1);
  return grid;
}

// The automatic bandwidth, scaled by SMOOTHING or replaced by BANDWIDTH; a value that is not
// positive is warned and left out.
double DensityBandwidthChosen(const DensityQuantiles& q) {
  // The order matters: SMOOTHING scales the automatic value, then BANDWIDTH overrides both. An
  // automatic 0.4 with SMOOTHING 1.5 becomes 0.6, and a BANDWIDTH of 0.25 then makes it 0.25. A
  // rejected value leaves h as it was.
  double h = DensityBandwidth(q);
  if (OptionGiven(kDensityOptSmo)) {
    const double smoothing = OptionReal(kDensityOptSmo, 1);
    if (smoothing > 0) {
      h *= smoothing;
    } else {
      warn(msg::kWrongValue, "SMOOTHING", ">0", smoothing);
    }
  }
  if (OptionGiven(kDensityOptBan)) {
    const double given = OptionReal(kDensityOptBan, missing);
    if (given > 0) {
      h = given;
    } else {
      warn(msg::kWrongValue, "BANDWIDTH", ">0", given);
    }
  }
  return h;
}

// The printed table: bucket edges and densities for a histogram, else points and densities.
void DensityReport(SERIES* series, bool histogram, const double* edges,
                   const std::vector<double>& grid, const std::vector<double>& density,
                   int64_t gridStart) {
  const long n = long(grid.size());
  SPREADREPORT* report = SPREADREPORT::Create(kTemporary, FALSE);
  char title[SPREADREPORT::kTitleBytes];
  fmtStringN(title, sizeof title, "Density Function for Series %s", SeriesNameOf(series));
  report->SetTitle(title);
  if (histogram && edges != nullptr) {
    report->ReplaceCell(SPRDCELL::Text(0, 0, "From", kModCentre));
    report->ReplaceCell(SPRDCELL::Text(0, 1, "To", kModCentre));
    report->ReplaceCell(SPRDCELL::Text(0, 2, "Density", kModCentre));
    // Bucket k runs from edges[k - 1] to edges[k], so edges must hold n + 1 values for n
    // densities. Counting from 1 keeps row 0 for the headings.
    for (long k = 1; k <= n; ++k) {
      report->ReplaceCell(SPRDCELL::Real(k, 0, edges[k - 1], kModRight));
      report->ReplaceCell(SPRDCELL::Real(k, 1, edges[k], kModRight));
      report->ReplaceCell(SPRDCELL::Real(k, 2, density[size_t(k - 1)], kModRight));
    }
    report->FloatingFormatRectFigure(1, n, 0, 1, 8);
    report->FloatingFormatRectFigure(1, n, 2, 2, 8);
  } else {
    report->ReplaceCell(SPRDCELL::Text(0, 0, "Value", kModCentre));
    report->ReplaceCell(SPRDCELL::Text(0, 1, "Density", kModCentre));
    for (long k = 0; k < n; ++k) {
      // The row number is the entry number: a grid read from entry 5 on is printed from row 5. As
      // gridStart is at least 1, the heading row is not overwritten.
      const long row = long(gridStart) + k;
      report->ReplaceCell(SPRDCELL::Real(row, 0, grid[size_t(k)], kModRight));
      report->ReplaceCell(SPRDCELL::Real(row, 1, density[size_t(k)], kModRight));
    }
    // The format runs to the last row rather than to n, because the rows start at gridStart.
    report->FloatingFormatRectFigure(1, kLastRowCol, 0, 0, 8);
    report->FloatingFormatRectFigure(1, kLastRowCol, 1, 1, 8);
  }
  for (long c = 0; c < report->BoundColumns(); ++c) report->ColumnAutowidth(c);
  ReportShow(report, nullptr);
}

}  // namespace

// Runs the whole instruction: sample, grid, bandwidth, density, outputs. Only the series is
// required, and each output is written only if its series was named.
void DensityInstruction() {
  SERIES* series = ParamSeries(1);
  if (series == nullptr) ArgumentMissing("DENSITY", "series");
  RANGE range = DescribedRange(
      series, 2, OptionObject<int64_t>(kDensityOptSmp),
      OptionGiven(kDensityOptWei) ? OptionObject<int64_t>(kDensityOptWei) : nullptr,
      OptionGiven(kDensityOptShu) ? OptionObject<SERIES>(kDensityOptShu) : nullptr);
  double* weights = range.weights;
  range.weights = nullptr;  // handed to the kernels apart
  auto* x = reinterpret_cast<double*>(series->Data());
  const int64_t type = OptionInteger(kDensityOptTyp);
  const bool histogram = type == kTypeHistogram;
  const bool counts = OptionInteger(kDensityOptCou) != 0;

  long inSample = 0, valid = 0;
  // The ranking serves only the quantiles; the density routines go back to x and the range.
  double** sorted = DataRank(x, range, TRUE, &inSample, &valid);
  const DensityQuantiles q = DensitySampleQuantiles(sorted, valid);
  int64_t gridStart = 1;
  std::vector<double> grid = DensityGrid(q, valid, histogram, counts, &gridStart);
  const long n = long(grid.size());
  const int64_t gridEnd = gridStart + n - 1;
  const double h = DensityBandwidthChosen(q);

  // Starts as missing and holds at least one element, so an empty grid still gives a valid vector.
  std::vector<double> density(static_cast<size_t>(std::max(n, 1L)), missing);
  double* derivative = nullptr;
  SERIES* derSeries = OptionObject<SERIES>(kDensityOptDer);
  // The pointer is moved so that element 0 is entry gridStart, the same indexing as the density
  // vector.
  if (derSeries != nullptr && derSeries != SeriesNotGiven() && n > 0)
    derivative = PrepareWriting(derSeries, gridStart, gridEnd) + gridStart;
  double* edges = nullptr;
  if (n > 0) {
    // The counts option takes this branch whatever the type, so it overrides a kernel choice.
    if (histogram || counts) {
      computeEmpiricalDensity(x, range, grid.data(), n, density.data(), &edges, weights,
                              counts ? TRUE : FALSE, FALSE);
      // An empirical density has no computed derivative, so the requested series is filled with
      // zeros.
      if (derivative != nullptr) std::fill(derivative, derivative + n, 0.0);
    } else {
      computeKernelDensity(x, range, grid.data(), n, short(type), h, density.data(), derivative,
                           weights);
    }
    // The output is cleared only after the density is computed, so x is still intact for the
    // computation even when parameter 5 names the same series.
    if (double* out = FreshOutput(ParamSeries(5), gridStart, gridEnd))
      std::copy(density.begin(), density.begin() + n, out + gridStart);
  }
  // Counts with a type other than histogram also set %EBW, although the bandwidth was not used for
  // them.
  if (!histogram) SetReserved("%EBW", h);
  if (OptionInteger(kDensityOptPri) != 0) DensityReport(series, histogram, edges, grid, density, gridStart);
}

}  // namespace zota
