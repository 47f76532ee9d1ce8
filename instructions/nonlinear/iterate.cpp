// ITERATE: re-estimates the coefficients of a linear equation, which may hold moving-average
// terms, starting from the coefficients it has, and writes them back into the equation and
// its formula. Without moving-average terms it is one least-squares pass.
#include <algorithm>
#include <cstring>
#include <vector>

#include "base/memory.h"
#include "base/messages.h"
#include "estimators/nonlinear/ma_recursion.h"
#include "estimators/sample_size.h"
#include "estimators/work_arrays.h"
#include "instructions/nonlinear/nonlinear_instructions.h"
#include "instructions/regression/regressor_list.h"
#include "instructions/regression/residual_series.h"
#include "language/code/interpreter_state.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "language/workspace/equation.h"
#include "language/workspace/frml.h"
#include "language/workspace/matrix.h"
#include "language/workspace/range.h"
#include "language/workspace/series.h"
#include "language/workspace/series_walk.h"
#include "reports/regression_ending.h"
#include "reports/regression_results.h"
#include "reports/regressor_labels.h"
#include "reports/result_variables.h"

namespace zota {

namespace {

// The clamp keeps a given value inside what an int16_t holds, since SUB's result is cast to that
// type: 40000 becomes 32767 and -5 becomes 0. The fallback is returned unclamped.
int64_t Limit(int slot, int64_t fallback) {
  if (!OptionGiven(slot)) return fallback;
  return std::clamp<int64_t>(OptionInteger(slot), 0, 32767);
}

// The recursion range: the given entries (the start from STA when given), narrowed to
// where the dependent series and the ordinary regressors have data.
RANGE RecursionRange(const EQUATION& e, const ParamEntries& entries, int64_t sta) {
  // A sta of 0 means not given, so the start then comes from the entries.
  RANGE range(sta != 0 ? sta : entries.start, entries.end);
  // Taken before the narrowing below, while kEntryNotGiven can still be seen in either end.
  range.open = int16_t(range.start == kEntryNotGiven || range.end == kEntryNotGiven);
  range.RefineFromSeriesLag(e.dependent, 0);
  for (int64_t i = 0; i < e.count; ++i) {
    // Moving-average terms have no data to narrow by: their values are residuals that the
    // recursion itself produces.
    if (e.regressors[i].series != movingAverage) {
      range.RefineFromSeriesLag(e.regressors[i].series, long(e.regressors[i].lag));
    }
  }
  range.Validate();
  // The ends are settled by now; this second pass works on the entry mask, where a gap inside the
  // range can show up as a 0.
  range.SMPLSetFromFRML(nullptr);
  range.SMPLRefineFromSeriesLag(e.dependent, 0);
  for (int64_t i = 0; i < e.count; ++i) {
    if (e.regressors[i].series != movingAverage) {
      range.SMPLRefineFromSeriesLag(e.regressors[i].series, long(e.regressors[i].lag));
    }
  }
  return range;
}

bool HasSkippedEntries(const RANGE& range) {
  // A null mask means that no entry is left out.
  if (range.smpl == nullptr) return false;
  for (int64_t t = range.start; t <= range.end; ++t) {
    if (range.smpl[t] == 0) return true;
  }
  return false;
}

// The regression record of the fit over the estimation range.
void FillRecord(REGRESSIONINFO& r, EQUATION* e, const MARECURSION& m, const RANGE& estimation) {
  const long n = long(m.n);
  // The count is set before the blocks are set up, and both come before the copies, which write n
  // labels, terms and coefficients and a packed triangle, 6 values for n = 3.
  r.NReg = n;
  r.SetupBlocks(0);
  RegressorLabels(e->regressors, n, r.Labels);
  std::copy(e->regressors, e->regressors + n, r.Table);
  std::copy(m.b, m.b + n, r.Coefficients);
  std::copy(m.xxinv, m.xxinv + PackedSize(n), r.CrossProducts);
  r.KindFlags = kRegHasRange;
  r.Range = estimation;
  r.Dependent = e->dependent;
  r.Entries = n;
  r.Rank = m.rank;
  r.NFree = n + 1;
  r.DFCorrection = CountOption(kIterateOptDfc, "DFC");
  r.StatisticType = 1;
  // A residual sum of squares that is not a valid number leaves the record without a covariance
  // matrix.
  r.HaveCovariance = int16_t(IsValidNumber(m.rss));
  r.FuncVal = m.rss;
}

// The report and the results; a fit that did not converge says so even when the report
// is not shown.
void EndFit(REGRESSIONINFO& r, NONLININFO& nl, EQUATION* e, const MARECURSION& m, const RANGE& estimation) {
  int64_t ar = 0, ma = 0;
  e->ARMAInfo(&ar, &ma, nullptr, nullptr);
  RegressionEnding ending;
  ending.print = OptionInteger(kIterateOptPri) == 1 ? TRUE : FALSE;
  ending.model = "ITERATE Equation";
  ending.method = m.q > 0 ? "Nonlinear Least Squares" : "Linear Least Squares";
  ending.optimiser = m.q > 0 ? &nl : nullptr;
  ending.sayUnconverged = true;
  ending.statistics = kLeastSquaresRows | kStatsLogL;
  // The Q statistic loses one degree of freedom per ARMA lag, so one AR and one MA lag give 2.
  ending.qRemoved = long(ar + ma);
  ending.residuals = m.resid;
  ending.dependent = m.dependent;
  ending.range = &estimation;
  ending.printCovariance = OptionInteger(kIterateOptVcv) == 1 ? TRUE : FALSE;
  ending.results = kRegVarBeta | kRegVarFit | kRegVarObs | kRegVarStdErrs | kRegVarSave;
  EndRegression(&r, ending);
}

}  // namespace

void IterateInstruction() {
  auto* e = ParamObject<EQUATION>(1);
  if (e == nullptr || e == EQUATION::kNotGiven) ArgumentMissing("ITERATE", "equation");
  e->UseCheck(false);
  const long n = long(e->count);
  int64_t q = 0;
  for (long i = 0; i < n; ++i) q += e->regressors[i].series == movingAverage ? 1 : 0;
  // The moving-average terms are the last q regressors.
  for (long i = n - long(q); i < n; ++i) {
    // With n = 4 and q = 2 the loop looks at regressors 2 and 3. A moving-average term at position
    // 1 leaves an ordinary one in that tail, which ends here.
    if (e->regressors[i].series != movingAverage) error(msg::kNotAvailable, "ITERATE with moving-average terms before other regressors");
  }

  const ParamEntries entries = ParamRange(2);
  const int64_t sta = OptionGiven(kIterateOptSta) ? OptionInteger(kIterateOptSta) : 0;
  RANGE recursion = RecursionRange(*e, entries, sta);
  // Each residual feeds later ones through the lags, so a gap would break the chain. A purely
  // linear fit can simply leave entries out.
  if (q > 0 && HasSkippedEntries(recursion)) error(msg::kCannotSkipEntries, "ITERATE");
  RANGE estimation = recursion;
  // With STA = 1 and a range starting at 13, the recursion runs from 1 to build up residuals while
  // the fit counts from 13. If data begin only at 15, both start at 15.
  if (sta != 0 && entries.start != kEntryNotGiven) estimation.start = std::max(entries.start, recursion.start);
  int64_t usable = 0;
  for (int64_t t = estimation.start; t <= estimation.end; ++t) usable += estimation.InSample(t) ? 1 : 0;
  RequireEntries(usable, n);
  // Only a fit with moving-average terms reads the equation's present coefficients, as starting
  // values, hence the second check before they are copied into m.b.
  if (q > 0) e->UseCheck(true);

  SERIES* residSeries = ParamSeries(4);
  SERIES* coefficientSeries = ParamSeries(5);
  ReserveCoefficientSeries(coefficientSeries, n);
  // Must come before LaggedData takes the dependent series' pointer, which extending the series
  // could leave stale.
  SERIES::ExtendRange(e->dependent, recursion, "Using");

  std::vector<const double*> values(size_t(std::max<long>(n, 1)));
  std::vector<int64_t> lags(size_t(std::max<int64_t>(q, 1)));
  // Only the first n - q pointers are filled; the last q stay null, and those terms are described
  // by their lags instead.
  for (long i = 0; i < n - q; ++i) {
    values[size_t(i)] = LaggedData(e->regressors[i].series, e->regressors[i].lag);
  }
  // A residual cannot depend on itself, so a lag of 0 is taken as 1.
  for (int64_t j = 0; j < q; ++j) lags[size_t(j)] = std::max<int64_t>(e->regressors[n - q + j].lag, 1);

  MARECURSION m;
  m.n = n;
  m.q = q;
  m.values = values.data();
  m.maLags = lags.data();
  m.dependent = LaggedData(e->dependent, 0);
  m.recursionStart = recursion.start;
  m.range = estimation;
  m.b = TempDoubles(n);
  if (q > 0) std::copy(e->Coefficients(), e->Coefficients() + n, m.b);
  // A copy, so the options below change the settings for this fit alone.
  NONLINSETTINGS settings = baseNonlin;
  settings.trace = int16_t(OptionInteger(kIterateOptTra) == 1);
  if (OptionGiven(kIterateOptSub)) settings.subiterations = int16_t(Limit(kIterateOptSub, 30));
  const double cvcrit = OptionReal(kIterateOptCvc, missing);
  if (OptionGiven(kIterateOptCvc) && !IsMissing(cvcrit)) settings.cvcrit = cvcrit;
  // Without moving-average terms the model is linear: one Gauss-Newton step from zero is
  // least squares.
  const int64_t iterations = q > 0 ? Limit(kIterateOptIte, 100) : 0;
  NONLININFO nl;
  MARecursionFit(m, settings, iterations, nl);
  nl.method = kMethodGaussNewton;

  REGRESSIONINFO r;
  FillRecord(r, e, m, estimation);
  EndFit(r, nl, e, m, estimation);

  if (q > 0) WriteDerivatives(kIterateOptDer, m.derivatives, n, estimation);
  RegressionSaveResiduals(&r, residSeries, m.resid, estimation);
  WriteCoefficientSeries(coefficientSeries, m.b, n);
  std::copy(m.b, m.b + n, e->Coefficients());
  e->SetResiduals(m.resid, estimation);
  // FillRecord does not assign SEESQ, so this is read only after EndFit has completed the record.
  e->variance = r.SEESQ;
  if (e->formula != nullptr) {
    e->formula->FromLinear(n, e->regressors, m.b, nullptr, nullptr);
    e->formula->dependent = e->dependent;
  }
}

}  // namespace zota
