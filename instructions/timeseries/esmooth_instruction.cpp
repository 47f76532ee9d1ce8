// ESMOOTH: exponential smoothing of one series with given constants or constants chosen by
// the simplex, over one model or, with SELECT, the admissible combinations of trend and
// seasonal, the one with the smallest Schwarz criterion kept; the smoothed components, the
// errors and the forecasts into series.
#include <algorithm>
#include <cstdio>

#include "base/dateinfo.h"
#include "base/messages.h"
#include "estimators/forecasting/exp_smoothing.h"
#include "estimators/sample_size.h"
#include "estimators/work_arrays.h"
#include "instructions/regression/residual_series.h"
#include "instructions/timeseries/forecast_family.h"
#include "instructions/transforms/transform_support.h"
#include "language/code/interpreter_state.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "language/workspace/series.h"
#include "numerics/optimisers/front_end.h"
#include "reports/report_show.h"
#include "reports/spread_report.h"

namespace zota {

namespace {

constexpr int64_t kSearchIterations = 30;
constexpr const char* kTrendTitle[] = {"None", "Linear", "Exponential"};
constexpr const char* kSeasonalTitle[] = {"None", "Additive", "Multiplicative"};

// The seasonal span: SPAN, else the calendar's periods per year, 1 for undated data.
int64_t SeasonalSpan() {
  if (OptionGiven(kEsmoothOptSpa) && OptionInteger(kEsmoothOptSpa) < 0)
    ArgumentOutOfRange("SPAN", double(OptionInteger(kEsmoothOptSpa)), ">=0 (0: the calendar's)");
  if (OptionInteger(kEsmoothOptSpa) > 0) return OptionInteger(kEsmoothOptSpa);
  const bool dated = BaseDate().dateClass > kCalendarIrregular &&
                     !(BaseDate().dateClass == kCalendarMapped && !BaseDate().HasMap());
  return dated ? std::max<int64_t>(BaseDate().periods, 1) : 1;
}

// An array over start - span .. end + steps, addressed by entry.
double* EntryAddressed(const RANGEINFO& r, int64_t span, int64_t steps) {
  return TempDoubles(long(r.end + steps - (r.start - span) + 1)) - (r.start - span);
}

struct Candidate {
  int32_t trend = kSmoothNone, seasonal = kSmoothNone;
  double constants[3] = {};
  double ssr = 0, sbc = 0;
  int32_t status = kStatusConverged;
  int64_t iterations = 0;
};

class Smoother {
 public:
  EXPSMOOTHINFO es;
  bool searching = false;
  NONLININFO info;
  double gamma = 0.3, delta = 0.3;  // the component-form constants given

  // Start values, then the recursions at the given constants or the search's best vertex.
  Candidate Fit(int32_t trend, int32_t seasonal) {
    es.SetKinds(trend, seasonal);
    es.Initialize();
    Candidate c;
    c.trend = trend, c.seasonal = seasonal;
    if (!searching) {
      if (!es.Resids(nullptr)) error(msg::kSmoothingFailed);
    } else {
      RequireEntries(es.range.end - es.range.start + 1, es.ConstantCount());
      Search();
      // A component the model lacks keeps the constant given, in component form, at the
      // level constant found.
      if (!es.HasTrend()) es.g = es.a * gamma;
      if (!es.HasSeasonal()) es.d = (1 - es.a) * delta;
      c.status = info.status;
      c.iterations = info.iterations;
    }
    c.ssr = es.SumOfSquares();
    const int64_t n = es.range.end - es.range.start + 1;
    c.sbc = ExpSmoothSBC(c.ssr, n, es.ConstantCount());
    c.constants[0] = es.a, c.constants[1] = es.g, c.constants[2] = es.d;
    return c;
  }

 private:
  // The simplex from (1, 0, ..), (1, .5 in coordinate i, ..) and the origin; the front end
  // leaves the recursions at the best vertex, not the last trial.
  void Search() {
    const long np = es.ConstantCount();
    double vertices[4 * 3] = {};
    vertices[0] = 1;
    for (long i = 1; i < np; ++i) {
      vertices[i * np] = 1;
      vertices[i * np + i] = 0.5;
    }
    OptimiserSetup(&info, np);
    info.CopySettings(baseNonlin);
    info.trace = 0;
    std::copy(vertices, vertices + np, info.coeffs);
    OptimiserProblem problem;
    problem.objective = ExpSmoothFunc;
    problem.user = &es;
    problem.simplexVertices = vertices;
    const OptimiserStage stage{kStageSimplex, kSearchIterations};
    RunOptimiserStages(&info, &stage, 1, problem);
  }
};

void CopyOver(SERIES* target, const double* values, const RANGEINFO& r) {
  double* out = PrepareWriting(target, r.start, r.end);
  if (out == nullptr) return;
  std::copy(values + r.start, values + r.end + 1, out + r.start);
}

void Report(const char* series, const Candidate* rows, int count, bool select, const Candidate& chosen) {
  SPREADREPORT* r = SPREADREPORT::Create(kTemporary, FALSE);
  r->Setup();
  char text[SPREADREPORT::kTitleBytes];
  std::snprintf(text, sizeof text, "Exponential Smoothing for Series %s", series);
  r->SetTitle(text);
  long row = 0;
  r->ReplaceCell(row++, {0, kLastRowCol}, kModSpan | kModLeft, text);
  if (select) {
    r->ReplaceCell(row++, {0, kLastRowCol}, kModSpan | kModLeft, "Model Selection");
    const char* heads[] = {"TREND", "SEASONAL", "SumSquares", "SBC"};
    for (long c = 0; c < 4; ++c) r->ReplaceCell(SPRDCELL::Text(row, c, heads[c], c < 2 ? kModLeft : kModRight));
    ++row;
    // A fit whose search stopped short is ranked on its best point so far: marked, so that
    // its criterion is not read as that model's.
    bool marked = false;
    for (int i = 0; i < count; ++i, ++row) {
      r->ReplaceCell(SPRDCELL::Text(row, 0, kTrendTitle[rows[i].trend - 1], kModLeft));
      r->ReplaceCell(SPRDCELL::Text(row, 1, kSeasonalTitle[rows[i].seasonal - 1], kModLeft));
      r->ReplaceCell(SPRDCELL::Real(row, 2, rows[i].ssr, kModRight));
      r->ReplaceCell(SPRDCELL::Real(row, 3, rows[i].sbc, kModRight));
      if (rows[i].status != kStatusConverged) {
        r->ReplaceCell(SPRDCELL::Text(row, 4, "not converged", kModLeft));
        marked = true;
      }
    }
    if (marked) r->ReplaceCell(row++, {0, kLastRowCol}, kModSpan | kModLeft, "A model marked not converged is ranked at the best constants its search found");
    ++row;
  }
  std::snprintf(text, sizeof text, "Model with TREND=%s , SEASONAL=%s", kTrendTitle[chosen.trend - 1],
                kSeasonalTitle[chosen.seasonal - 1]);
  r->ReplaceCell(row++, {0, kLastRowCol}, kModSpan | kModLeft, text);
  const double a = chosen.constants[0];
  r->ReplaceCell(SPRDCELL::Text(row, 0, "Alpha (level)", kModLeft));
  r->ReplaceCell(SPRDCELL::Real(row++, 1, a, kModRight));
  // The component forms divide by a and 1 - a: no value at the ends.
  if (chosen.trend != kSmoothNone) {
    r->ReplaceCell(SPRDCELL::Text(row, 0, "Gamma (trend)", kModLeft));
    r->ReplaceCell(SPRDCELL::Real(row++, 1, a != 0 ? chosen.constants[1] / a : missing, kModRight));
  }
  if (chosen.seasonal != kSmoothNone) {
    r->ReplaceCell(SPRDCELL::Text(row, 0, "Delta (seasonal)", kModLeft));
    r->ReplaceCell(SPRDCELL::Real(row++, 1, a != 1 ? chosen.constants[2] / (1 - a) : missing, kModRight));
  }
  r->FloatingFormatRectFigure(0, kLastRowCol, 2, 2, 10);
  r->FloatingFormatRectFigure(0, kLastRowCol, 3, 3, 7);
  for (long c = 0; c < 5; ++c) r->ColumnAutowidth(c);
  ReportShow(r, nullptr);
}

}  // namespace

namespace {

// What to smooth, and which trend and seasonal kinds the data allow.
struct SmoothSettings {
  SERIES* series = nullptr;
  RANGE range;
  const double* y = nullptr;
  int32_t trendOption = 0, seasonalOption = 0;
  int64_t span = 1, steps = 0;
  bool positive = true;
};

void ReadSmoothSettings(SmoothSettings& o) {
  o.series = ParamSeries(1);
  SERIES* series = o.series;
  if (series == nullptr) error(msg::kSeriesDoesNotExist);
  o.range = ReadingRange(series, 2, nullptr);
  RANGE& range = o.range;
  range.SMPLRefineFromSeriesLag(series, 0);
  o.y = PrepareReading(series, range);
  const double* y = o.y;

  o.trendOption = int32_t(OptionInteger(kEsmoothOptTre));
  o.seasonalOption = int32_t(OptionInteger(kEsmoothOptSea));
  o.span = SeasonalSpan();
  if (o.span == 1) o.seasonalOption = kSmoothNone;
  for (int64_t t = range.start; t <= range.end; ++t)
    if (range.InSample(t) && !IsMissing(y[t]) && y[t] <= 0) o.positive = false;
  if (!o.positive && (o.trendOption == kSmoothMultiplicative || o.seasonalOption == kSmoothMultiplicative)) {
    warn(msg::kDataNotPositiveLinear);
    if (o.trendOption == kSmoothMultiplicative) o.trendOption = kSmoothLinear;
    if (o.seasonalOption == kSmoothMultiplicative) o.seasonalOption = kSmoothLinear;
  }
  o.steps = ParamInteger(5, 0) > 0 ? ParamInteger(5, 0) : std::max<int64_t>(OptionInteger(kEsmoothOptSte), 0);
}

// The smoother's arrays and starting constants; whether it searches for the constants.
void SetUpSmoother(Smoother& s, const SmoothSettings& o) {
  const RANGE& range = o.range;
  const int64_t span = o.span, steps = o.steps;
  EXPSMOOTHINFO& es = s.es;
  es.range = range;
  es.data = o.y;
  es.span = span;
  es.trend = EntryAddressed(range, span, steps);
  es.level = EntryAddressed(range, span, steps);
  es.seasonal = EntryAddressed(range, span, steps);
  es.resids = EntryAddressed(range, span, steps);
  es.fitted = EntryAddressed(range, span, steps);
  es.counts = TempDoubles(long(span));
  es.constrain = OptionInteger(kEsmoothOptCon) != 0 ? 1 : 0;
  es.fullStart = OptionInteger(kEsmoothOptIni) == 1 ? 1 : 0;
  // The level's constant is a weight between the last level and the new entry.
  const double given = OptionReal(kEsmoothOptAlp, 0.3);
  if (OptionGiven(kEsmoothOptAlp) && !(given >= 0 && given <= 1)) ArgumentOutOfRange("ALPHA", given, "between 0 and 1");
  const double alpha = OptionReal(kEsmoothOptAlp, 0.3);
  s.gamma = OptionReal(kEsmoothOptGam, 0.3);
  s.delta = OptionReal(kEsmoothOptDel, 0.3);
  es.a = alpha;
  es.g = alpha * s.gamma;
  es.d = (1 - alpha) * s.delta;
}

// Fits each allowed model into rows; gives the index of the one with the least SBC.
int FitCandidates(Smoother& s, const SmoothSettings& o, Candidate* rows, int& count) {
  int best = -1;
  count = 0;
  for (int32_t t = kSmoothNone; t <= kSmoothMultiplicative; ++t) {
    if (o.trendOption != kSmoothSelect && o.trendOption != t) continue;
    if (t == kSmoothMultiplicative && !o.positive) continue;
    for (int32_t k = kSmoothNone; k <= kSmoothMultiplicative; ++k) {
      if (o.seasonalOption != kSmoothSelect && o.seasonalOption != k) continue;
      if (k == kSmoothMultiplicative && !o.positive) continue;
      rows[count] = s.Fit(t, k);
      if (best < 0 || rows[count].sbc < rows[best].sbc) best = count;
      ++count;
    }
  }
  return best;
}

// The smoothed, seasonal, residual, fitted and forecast series, and the reserved results.
void SaveSmoothResults(EXPSMOOTHINFO& es, const SmoothSettings& o, const Candidate& chosen, bool stopped) {
  const RANGE& range = o.range;
  const int64_t steps = o.steps;
  CopyOver(OptionObject<SERIES>(kEsmoothOptSmo), es.level, range);
  CopyOver(OptionObject<SERIES>(kEsmoothOptFac), es.seasonal, range);
  CopyOver(OptionObject<SERIES>(kEsmoothOptRes), es.resids, range);
  CopyOver(OptionObject<SERIES>(kEsmoothOptFit), es.fitted, range);
  if (resSeries != nullptr) SeriesRewrite(resSeries, es.resids, range);
  SERIES* forecasts = ParamSeries(4) != nullptr ? ParamSeries(4) : OptionObject<SERIES>(kEsmoothOptFor);
  if (forecasts != nullptr && steps > 0) {
    double* out = PrepareWriting(forecasts, range.end + 1, range.end + steps);
    if (out != nullptr) es.Forecast(out, steps);
  }

  const int64_t n = range.end - range.start + 1;
  SetReserved("%NOBS", double(n));
  SetReserved("%RSS", chosen.ssr);
  SetReserved("%SSERROR", chosen.ssr);
  SetReserved("%ESALPHA", es.a);
  if (es.a != 0) SetReserved("%ESGAMMA", es.g / es.a);
  if (es.a != 1) SetReserved("%ESDELTA", es.d / (1 - es.a));
  SetReserved("%CONVERGED", stopped ? 0.0 : 1.0);
}

}  // namespace

void ESmoothInstruction() {
  SmoothSettings o;
  ReadSmoothSettings(o);
  Smoother s;
  EXPSMOOTHINFO& es = s.es;
  SetUpSmoother(s, o);

  const bool select = o.trendOption == kSmoothSelect || o.seasonalOption == kSmoothSelect;
  s.searching = OptionInteger(kEsmoothOptEst) != 0 || es.constrain != 0 || select;
  const bool report = s.searching && OptionInteger(kEsmoothOptPri) != 0;

  Candidate rows[9];
  int count = 0;
  const int best = FitCandidates(s, o, rows, count);
  const Candidate chosen = rows[best];
  // The arrays must be the chosen model's: fit it again when others came after it.
  if (best != count - 1) {
    es.SetKinds(chosen.trend, chosen.seasonal);
    es.Initialize();
    // The recursions take the constants of the components the model has, in order.
    double packed[3];
    long k = 0;
    packed[k++] = chosen.constants[0];
    if (es.HasTrend()) packed[k++] = chosen.constants[1];
    if (es.HasSeasonal()) packed[k++] = chosen.constants[2];
    es.Resids(packed);
  }
  es.a = chosen.constants[0], es.g = chosen.constants[1], es.d = chosen.constants[2];

  // ESMOOTH sets its own limit on the search and has no option to raise it: the message says
  // what happened, not what the optimisers' options would change.
  const bool stopped = s.searching && chosen.status != kStatusConverged;
  if (report) Report(o.series->name, rows, count, select, chosen);
  if (stopped) warn(msg::kSmoothingNotConverged, int(chosen.iterations));
  SaveSmoothResults(es, o, chosen, stopped);
}

}  // namespace zota
