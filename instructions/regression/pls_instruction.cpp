// PLS: penalised least squares (lasso or ridge) on the cross-product moments of the data or
// of the kept cross-moment matrix. The handler fixes the regressors and the sample, poses
// the moments, lets the estimator solve them, and writes the report and results last, so a
// refused PLS changes nothing.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/memory.h"
#include "base/messages.h"
#include "estimators/least_squares/lasso.h"
#include "estimators/least_squares/penalized_fit.h"
#include "estimators/least_squares/regression_residuals.h"
#include "estimators/work_arrays.h"
#include "instructions/regression/regressor_list.h"
#include "instructions/regression/residual_series.h"
#include "instructions/regression/variant_instructions.h"
#include "language/code/interpreter_state.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "language/workspace/cross_moment.h"
#include "language/workspace/equation.h"
#include "language/workspace/frml.h"
#include "language/workspace/matrix.h"
#include "language/workspace/range.h"
#include "language/workspace/series.h"
#include "language/workspace/series_generate.h"
#include "numerics/optimisers/cross_products.h"
#include "numerics/optimisers/optimiser_record.h"
#include "reports/regression_ending.h"
#include "reports/regression_report.h"
#include "reports/regression_results.h"
#include "reports/regressor_labels.h"

namespace zota {

namespace {

// A VECTOR option of k values, k x 1, copied so the solve never writes the user's array.
double* VectorOption(int slot, long k) {
  auto* v = OptionObject<MATRIX>(slot);
  if (v == nullptr) error(msg::kArrayUnusable);
  if (v->data == nullptr) error(msg::kArrayNotDimensioned, v->name);
  if (!(v->rows == k && v->columns <= 1))
    error(msg::kWrongDimensions, int(k), 1, int(v->rows), int(v->columns));
  double* copy = TempDoubles(k);
  std::memcpy(copy, v->data, sizeof(double) * size_t(k));
  return copy;
}

// Where a variable sits in the kept table; 1405 with its label when it is not there.
long KeptPosition(const VARLAG& v, bool dependent) {
  for (int64_t i = 0; i < CMoment.Count; ++i)
    if (CMoment.Table[i].series == v.series && CMoment.Table[i].lag == v.lag) return long(i);
  char label[kRegressorLabelBytes];
  RegressorLabel(v, label);
  if (dependent) label[16] = '\0';
  error(msg::kNotInCrossMoment, label);
}

// A scale that no variation gave (missing) leaves a zero row: any factor serves, 1 keeps
// the coefficient as solved.
double KeptScale(long position) {
  const double s = CMoment.Scales[position];
  return IsMissing(s) || s == 0 ? 1.0 : s;
}

// Drops the coefficients that are exactly 0 with their table entries, keeping the order;
// returns the count left.
long DropZeroCoefficients(VARLAG* table, double* coefficients, long count) {
  long kept = 0;
  for (long i = 0; i < count; ++i) {
    if (coefficients[i] == 0) continue;
    table[kept] = table[i];
    coefficients[kept] = coefficients[i];
    ++kept;
  }
  return kept;
}

// What the steps of one PLS pass on to each other: the model, the sample, the penalized fit
// and the residuals.
struct PlsRun {
  SERIES* dependent = nullptr;
  EQUATION* equation = nullptr;
  REGRESSIONINFO r;
  long k = 0;
  double lambda = 0;
  bool kept = false;
  RANGE range;
  PENALIZEDFIT fit;
  NONLININFO nl;
  long count = 0;
  double* residuals = nullptr;

  // The regressors, the dependent variable and LAMBDA; one slot past the regressors is
  // reserved for the constant.
  void ReadModel();
  // The sample (the kept cross moments' or the variables'), and the data.
  void SetSample();
  // The moments as posed: from the kept cross moments or the data, with their scales.
  void ReadMoments();
  // The penalized fit, and the optimiser's record of it.
  void Estimate();
  // Residuals over every regressor kept, the intercept included, and the record.
  void FillRecord();
  // The report, the last regression and the output series.
  void ReportAndSave();
};

void PlsRun::ReadModel() {
  dependent = ParamSeries(1);
  equation = OptionObject<EQUATION>(kPlsOptEqu);
  if (equation == EQUATION::kNotGiven) equation = nullptr;
  SetupRegressionVariables(r, dependent, equation, OptionInteger(kPlsOptLas) == 1,
                           long(OptionInteger(kPlsOptEnt)), "PLS");
  dependent = r.Dependent;
  k = long(r.NReg);
  if (!OptionGiven(kPlsOptLam)) ArgumentMissing("PLS", "LAM");
  lambda = OptionReal(kPlsOptLam, missing);
  if (IsMissing(lambda) || !std::isfinite(lambda) || lambda < 0)
    ArgumentOutOfRange("LAMBDA", IsMissing(lambda) ? -1 : lambda, "0 or above");

  // One slot past the regressors holds the constant, for an intercept recovered from
  // centred moments; it is reserved whatever supplied the regressors.
  {
    VARLAG* given = r.Table;
    r.NReg = k + 1;
    r.SetupBlocks(0);
    if (k > 0) std::memcpy(r.Table, given, sizeof(VARLAG) * size_t(k));
    r.Table[k] = VARLAG{SERIES::GetHandle(0), 0};
    r.NReg = k;
  }
}

void PlsRun::SetSample() {
  kept = OptionInteger(kPlsOptCmo) == 1;
  const ParamEntries entries = ParamRange(2);
  range = RANGE(entries.start, entries.end);
  if (kept) {
    CMomentRange(&range, true);
  } else {
    SetupRegressionSample(range, r, OptionObject<int64_t>(kPlsOptSmp));
    if (OptionGiven(kPlsOptSpr))
      range.spread = SeriesGenerateFromFRML(&range, OptionObject<int64_t>(kPlsOptSpr),
                                            kSmplDropNonPositive);
    if (OptionGiven(kPlsOptWei))
      range.weights = RegressionWeights(range, kPlsOptWei);
    range.Validate();
    if (OptionGiven(kPlsOptShu))
      range.map = RegressionShuffleMap(OptionObject<SERIES>(kPlsOptShu), range, r);
  }

  // Data and the extractor, over the regressors and the constant slot.
  r.NReg = k + 1;
  SetupRegressionExtractor(r, range);
  r.NReg = k;
}

void PlsRun::ReadMoments() {
  fit.k = k;
  fit.xx = TempDoubles(PackedSize(k));
  fit.xy = TempDoubles(k);
  double* scales = nullptr;
  if (kept) {
    long* at = static_cast<long*>(EMemoryManager::AllocTemp(uint64_t(k + 1), sizeof(long)));
    for (long i = 0; i < k; ++i) at[i] = KeptPosition(r.Table[i], false);
    const long y = KeptPosition(VARLAG{dependent, 0}, true);
    const double* c = CMoment.Matrix;
    for (long i = 0; i < k; ++i) {
      for (long j = 0; j <= i; ++j) fit.xx[PackedIndex(i, j)] = c[PackedIndex(at[i], at[j])];
      fit.xy[i] = c[PackedIndex(at[i], y)];
    }
    if (CMoment.Style & kCMomCentred) {
      double* means = TempDoubles(k);
      for (long i = 0; i < k; ++i) means[i] = CMoment.Means[at[i]];
      fit.means = means;
      fit.yMean = CMoment.Means[y];
    }
    if ((CMoment.Style & kCMomCorrelation) == kCMomCorrelation) {
      scales = TempDoubles(k);
      for (long i = 0; i < k; ++i) scales[i] = KeptScale(at[i]);
      fit.yScale = KeptScale(y);
    }
  } else {
    double* row = TempDoubles(k + 1);
    ComputeXX(fit.xx, nullptr, r.Extractor, k, row, range, 0);
    ComputeXY(fit.xy, r.Extractor, k, row, range, r.DependentData);
  }
  if (OptionGiven(kPlsOptSca)) {
    double* user = VectorOption(kPlsOptSca, k);
    for (long i = 0; i < k; ++i)
      if (IsMissing(user[i]) || !std::isfinite(user[i]) || user[i] == 0)
        ArgumentOutOfRange("SCALE factor", IsMissing(user[i]) ? -1 : user[i], "nonzero");
    fit.scaleBy = user;
    // The user's factors apply on top of any the kept moments carry.
    if (scales == nullptr) {
      scales = user;
    } else {
      for (long i = 0; i < k; ++i) scales[i] *= user[i];
    }
  }
  fit.scales = scales;
}

void PlsRun::Estimate() {
  fit.lambda = lambda;
  fit.penalty = OptionInteger(kPlsOptPen) == 2 ? kPenaltyL2 : kPenaltyL1;
  fit.weights = OptionGiven(kPlsOptPw) ? VectorOption(kPlsOptPw, k) : nullptr;
  fit.coefficients = r.Coefficients;
  for (long i = 0; i <= k; ++i) fit.coefficients[i] = 0;
  if (OptionGiven(kPlsOptIni)) {
    const double* start = VectorOption(kPlsOptIni, k);
    std::memcpy(fit.coefficients, start, sizeof(double) * size_t(k));
  }
  fit.cycleLimit = int32_t(OptionInteger(kPlsOptIte));
  fit.tolerance = Held(baseNonlin).cvcrit;
  const double cvc = OptionReal(kPlsOptCvc, missing);
  if (OptionGiven(kPlsOptCvc) && !IsMissing(cvc) && std::isfinite(cvc)) fit.tolerance = cvc;
  PenalizedFit(&fit);

  nl.CopySettings(baseNonlin);
  nl.cvcrit = fit.tolerance;
  nl.trace = OptionInteger(kPlsOptTra) == 1 ? 1 : 0;
  nl.n = k;
  nl.iterations = fit.cycles;
  nl.critValue = fit.remaining;
  nl.status = fit.converged ? 1 : 0;
}

void PlsRun::FillRecord() {
  count = fit.count;
  residuals = TempDoubles(long(range.end + 1));
  for (int64_t t = 0; t <= range.end; ++t) residuals[t] = missing;
  RegressionComputeResiduals(residuals, r.DependentData, r.Extractor, r.Coefficients, count,
                             r.RowBuffer, range);
  if (OptionInteger(kPlsOptSel) == 1 && fit.penalty == kPenaltyL1)
    count = DropZeroCoefficients(r.Table, r.Coefficients, count);
  for (long i = 0; i < count; ++i) r.DataPointers[i] = LaggedData(r.Table[i].series, r.Table[i].lag);
  r.Extractor.count = count;

  r.NReg = count;
  RegressorLabels(r.Table, count, r.Labels);
  // No coefficient covariance exists: what a later reader takes for one is missing.
  for (long i = 0; i < PackedSize(k + 1); ++i) r.CrossProducts[i] = missing;
  r.KindFlags = kRegAllLinear & ~kRegRestrictable;
  r.LeastSquares = 1;
  r.HaveCovariance = 0;
  r.VarianceTreatment = 0;
  r.DFCorrection = 0;
  r.SecondCorrection = 0;
  r.LogL = missing;
  r.NFree = count;
  r.Rank = count;
  r.Range = range;
  int64_t used = 0;
  for (int64_t t = range.start; t <= range.end; ++t) used += range.InSample(t) ? 1 : 0;
  r.NObs = used;
}

void PlsRun::ReportAndSave() {
  const bool l1 = fit.penalty == kPenaltyL1;
  char text[128];
  std::snprintf(text, sizeof text, "%s Penalty with Lambda=%.7lg", l1 ? "L1(LASSO)" : "L2(Ridge)",
                lambda);
  RegressionEnding ending;
  ending.print = OptionInteger(kPlsOptPri) == 1 ? TRUE : FALSE;
  ending.title = OptionText(kPlsOptTit);
  ending.model = "Penalized Least Squares";
  ending.method = l1 ? "L1/LASSO" : "L2/Ridge";
  ending.note = text;
  ending.optimiser = &nl;
  ending.residuals = residuals;
  ending.range = &range;
  ending.statistics = kLeastSquaresRows | kStatsRecount | kStatsLogL;
  ending.results |= kRegVarKeepNDF;
  EndRegression(&r, ending);
  EQUATION* define = OptionObject<EQUATION>(kPlsOptDef);
  if (define == EQUATION::kNotGiven) define = nullptr;
  if (define == nullptr) define = equation;
  if (define != nullptr) RegressionDefineEquation(&r, define, residuals);
  if (OptionGiven(kPlsOptFrm)) RegressionSaveFormula(&r, OptionObject<FRML>(kPlsOptFrm));
  RegressionSaveResiduals(&r, ParamSeries(4), residuals, range);
}

}  // namespace

void PlsInstruction() {
  PlsRun run;
  run.ReadModel();
  run.SetSample();
  run.ReadMoments();
  run.Estimate();
  run.FillRecord();
  run.ReportAndSave();
}

}  // namespace zota
