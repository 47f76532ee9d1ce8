// LINREG. The handler reads its arguments, fixes the sample, calls the least-squares or
// instrumental-variables estimator, builds the report and saves the last regression.
// Everything that can refuse runs before anything is written, so a failed LINREG leaves
// the last regression, %RESIDS and the output series as they were.
#include "instructions/regression/linreg_instruction.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/memory.h"
#include "base/messages.h"
#include "estimators/covariance/robust_covariance.h"
#include "estimators/least_squares/householder_fit.h"
#include "estimators/least_squares/regression_residuals.h"
#include "estimators/work_arrays.h"
#include "instructions/regression/regression_unravel.h"
#include "instructions/regression/regressor_list.h"
#include "instructions/regression/residual_series.h"
#include "language/code/interpreter_state.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "language/workspace/cross_moment.h"
#include "language/workspace/equation.h"
#include "language/workspace/frml.h"
#include "language/workspace/instrument_list.h"
#include "language/workspace/matrix.h"
#include "language/workspace/range.h"
#include "language/workspace/series.h"
#include "language/workspace/series_generate.h"
#include "numerics/linalg/symalg.h"
#include "reports/regression_ending.h"
#include "reports/regression_report.h"
#include "reports/regression_results.h"
#include "reports/regressor_labels.h"
#include "reports/result_variables.h"

namespace zota {

namespace {

// A VECTOR option of n values (1 x n or n x 1).
const double* VectorOption(int slot, long n) {
  auto* v = OptionObject<MATRIX>(slot);
  if (v == nullptr) error(msg::kArrayUnusable);
  if (v->data == nullptr) error(msg::kArrayNotDimensioned, v->name);
  if (!((v->rows == 1 && v->columns == n) || (v->rows == n && v->columns <= 1)))
    error(msg::kWrongDimensions, int(n), 1, int(v->rows), int(v->columns));
  return static_cast<const double*>(v->data);
}

// What the steps of one LINREG pass on to each other: the switches, the model, its sample
// and record, and the estimator's state.
struct LinregRun {
  REGRESSIONINFO r;
  bool ivFlag = false;
  bool create = false;
  bool fromCMom = false;
  SERIES* dependent = nullptr;
  EQUATION* equation = nullptr;
  long k = 0;
  RANGE range;
  double* residuals = nullptr;
  int64_t regCount = 0;
  GMMINFO gmm;
  NONLININFO nonlin;
  LINREGIV iv;
  bool robustAsked = false;
  bool hacAsked = false;

  // The switches, the regressors and the dependent variable.
  void ReadModel();
  // The sample: from the cross-moment matrix, or the variables', SMPL, SPREAD and WEIGHT.
  void SetSample();
  // The data, the statistic type, the residuals' storage and the covariance asked for.
  void SetupData();
  // The coefficients and covariance: given (CREATE), or least squares or instrumental
  // variables with their robust covariance.
  void Estimate();
  // CREATE: the coefficients, covariance and residuals given, or the last regression's.
  void UseGiven();
  // Least squares or instrumental variables, with the covariance asked for.
  void Fit();
  // The record: its labels, degrees of freedom and the HC1 correction.
  void FillRecord();
  // The report, the last regression and the output series.
  void ReportAndSave();
};

void LinregRun::ReadModel() {
  ivFlag = OptionInteger(kLinregOptIns) == 1;
  create = OptionInteger(kLinregOptCre) == 1;
  fromCMom = OptionInteger(kLinregOptCmo) == 1;
  dependent = ParamSeries(1);
  equation = OptionObject<EQUATION>(kLinregOptEqu);
  if (equation == EQUATION::kNotGiven) equation = nullptr;

  // Regressors and the dependent variable.
  SetupRegressionVariables(r, dependent, equation, OptionInteger(kLinregOptLas) == 1,
                           long(OptionInteger(kLinregOptEnt)), "LINREG");
  dependent = r.Dependent;
  k = long(r.NReg);
  if (ivFlag && NumberInstruments == 0) error(msg::kNoInstruments);
}

void LinregRun::SetSample() {
  const ParamEntries entries = ParamRange(2);
  range = RANGE(entries.start, entries.end);
  if (fromCMom) {
    CMomentRange(&range);
  } else {
    SetupRegressionSample(range, r, OptionObject<int64_t>(kLinregOptSmp),
                          ivFlag ? static_cast<VARLAG*>(InstrumentTable) : nullptr, ivFlag ? int64_t{NumberInstruments} : 0);
    if (OptionGiven(kLinregOptSpr))
      range.spread = SeriesGenerateFromFRML(&range, OptionObject<int64_t>(kLinregOptSpr),
                                            kSmplDropNonPositive);
    if (OptionGiven(kLinregOptWei))
      range.weights = RegressionWeights(range, kLinregOptWei);
    range.Validate();
    if (OptionGiven(kLinregOptShu))
      range.map = RegressionShuffleMap(OptionObject<SERIES>(kLinregOptShu), range, r);
  }
  if (!create) RequireRegressionEntries(range, k);
}

void LinregRun::SetupData() {
  SetupRegressionExtractor(r, range);

  const bool haveFor = OptionGiven(kLinregOptFor);
  r.StatisticType = haveFor ? int32_t(OptionInteger(kLinregOptFor))
                            : (OptionInteger(kLinregOptSca) == 1 ? 1 : 2);
  r.VarianceTreatment = r.StatisticType == 1 ? 0 : 2;

  // Every entry starts missing, written once: zeroing first would double the writes over a
  // long sample. The least-squares fit's residual pass writes every entry of the range, a
  // residual or a missing value, so there only the entries before the range are filled.
  const int64_t entries = std::max<int64_t>(range.end + 1, 0);
  residuals = static_cast<double*>(
      EMemoryManager::AllocTemp(uint64_t(std::max<int64_t>(entries, 1)), sizeof(double)));
  residuals[0] = 0;
  const bool fitWritesRange = !create && !ivFlag && !fromCMom && range.map == nullptr;
  const int64_t filled = fitWritesRange ? std::clamp<int64_t>(range.start, 0, entries) : entries;
  std::fill(residuals, residuals + filled, missing);
  regCount = create ? OptionInteger(kLinregOptReg) : 0;
  robustAsked = OptionInteger(kLinregOptRob) == 1;
  hacAsked =
      OptionGiven(kLinregOptLwi) || OptionGiven(kLinregOptClu) || OptionGiven(kLinregOptLag);
}

void LinregRun::Estimate() {
  if (create) {
    UseGiven();
  } else {
    Fit();
  }
}

void LinregRun::UseGiven() {
  const REGRESSIONINFO& s = REGRESSIONINFO::Saved();
  const bool both = OptionGiven(kLinregOptCoe) && OptionGiven(kLinregOptCov);
  if (!both && (!REGRESSIONINFO::HaveSaved() || s.NReg != k || !(s.KindFlags & kRegHasArrays)))
    error(msg::kRegressorCountDiffers, "LINREG(CREATE)");
  r.Rank = k;
  const double* b = OptionGiven(kLinregOptCoe) ? VectorOption(kLinregOptCoe, k) : s.Coefficients;
  std::memcpy(r.Coefficients, b, sizeof(double) * size_t(k));
  if (OptionGiven(kLinregOptCov)) {
    auto* v = OptionObject<MATRIX>(kLinregOptCov);
    if (v == nullptr) error(msg::kArrayUnusable);
    if (v->data == nullptr) error(msg::kArrayNotDimensioned, v->name);
    if (v->rows != k || (v->columns != k && v->columns != 0))
      error(msg::kWrongDimensions, int(k), int(k), int(v->rows), int(v->columns));
    std::memcpy(r.CrossProducts, v->data, sizeof(double) * size_t(PackedSize(k)));
  } else {
    std::memcpy(r.CrossProducts, s.CrossProducts, sizeof(double) * size_t(PackedSize(k)));
  }
  if (OptionGiven(kLinregOptRes)) {
    auto* res = OptionObject<SERIES>(kLinregOptRes);
    if (res == nullptr || res->elementType != 2) error(msg::kSeriesDoesNotExist);
    SERIES::ExtendRange(res, range, "Using");
    const auto* d = reinterpret_cast<const double*>(res->Data());
    for (int64_t t = range.start; t <= range.end; ++t)
      residuals[t] = range.InSample(t) ? d[t] : missing;
  } else {
    RegressionComputeResiduals(residuals, r.DependentData, r.Extractor, r.Coefficients, k,
                               r.RowBuffer, range);
  }
  r.JDegrees = 0;
}

void LinregRun::Fit() {
  nonlin.trace = OptionInteger(kLinregOptTra) == 1 ? 1 : 0;
  const double cvc = OptionReal(kLinregOptCvc, missing);
  if (OptionGiven(kLinregOptCvc) && std::isfinite(cvc) && !IsMissing(cvc)) nonlin.cvcrit = cvc;
  double* clusters = nullptr;
  if (OptionGiven(kLinregOptClu)) {
    clusters = SeriesGenerateFromFRML(&range, OptionObject<int64_t>(kLinregOptClu),
                                      kSmplDropMissing);
    if (range.smpl != nullptr) {
      r.Extractor.smplFunc = StdSMPLFunc;
      r.Extractor.smplData = range.smpl;
    }
  }
  SetupRegressionCovariance(r.Covariance[1], kLinregOptLag, kLinregOptLwi, kLinregOptLwf,
                            kLinregOptDam, clusters, range);
  gmm.mcov = &r.Covariance[1];

  iv.record = &r;
  iv.gmm = &gmm;
  iv.nonlin = &nonlin;
  iv.range = &range;
  iv.residuals = residuals;
  if (ivFlag) {
    LinregIVSetup(&iv);
  } else {
    gmm.SetupBlocks(k, k);
    gmm.instruments = r.Extractor;
  }
  r.CovarianceNote = (robustAsked || (iv.method == 1 && hacAsked)) ? 1 : 0;
  if (r.CovarianceNote || iv.method != 1 || OptionGiven(kLinregOptWma) ||
      OptionGiven(kLinregOptIwm))
    r.StatisticType = 2;
  iv.robust = r.CovarianceNote != 0;

  if (ivFlag) {
    LinregIVEstimate(&iv);
  } else if (fromCMom) {
    CMomentCrossProducts(&r);
    r.Rank = symalg(r.CrossProducts, k, SYMALG_INVERSE, nullptr, nullptr);
    PackedTimes(r.CrossProducts, r.RightHandSide, r.Coefficients, k);
    RegressionComputeResiduals(residuals, r.DependentData, r.Extractor, r.Coefficients, k,
                               r.RowBuffer, range);
  } else {
    long dropped = 0;
    r.Rank = HouseholderFit(r.Extractor, k, r.DependentData, range, r.Coefficients,
                            r.CrossProducts, &dropped);
    RegressionComputeResiduals(residuals, r.DependentData, r.Extractor, r.Coefficients, k,
                               r.RowBuffer, range);
  }
  if (!ivFlag) {
    r.LeastSquares = 1;
    if (r.CovarianceNote) {
      gmm.RobustSetup(r.CrossProducts);
      const double* u = residuals;
      if (r.Covariance[1].window == kWindowHC2)
        u = RegressionLeverageAdjusted(r, residuals, range);
      ComputeLSRobustCovariance(r.CrossProducts, const_cast<double*>(u), &r.Extractor, range,
                                &gmm);
    }
  }
  nonlin.n = k;
}

void LinregRun::FillRecord() {
  if (!ivFlag) r.JForm = 0;

  if (OptionInteger(kLinregOptUnr) == 1) RegressionUnravel(&r, 0);
  RegressorLabels(r.Table, long(r.NReg), r.Labels);

  r.KindFlags = kRegAllLinear;
  r.LeastSquares = (!ivFlag && !create) ? 1 : 0;
  // Without the constant among the regressors the F tests every coefficient, over the
  // uncentred sum of squares.
  bool constant = false;
  for (int64_t j = 0; j < r.NReg; ++j) {
    const SERIES* s = r.Table[j].series;
    constant = constant || (s != nullptr && s->number == 0 && s->computed && r.Table[j].lag == 0);
  }
  if (!constant) {
    r.FHasConstant = 0;
    r.FUncentred = 1;
  }
  r.HaveCovariance = 1;
  r.DFCorrection = CountOption(kLinregOptDfc, "DFC");
  r.SecondCorrection = r.Rank - r.NReg - regCount;
  r.LogL = missing;
  r.NFree = r.Rank - regCount + (r.VarianceTreatment == 0 ? 1 : 0);
  r.Range = range;
  int64_t used = 0;
  for (int64_t t = range.start; t <= range.end; ++t) used += range.InSample(t) ? 1 : 0;
  r.NObs = used;

  if ((OptionInteger(kLinregOptHc1) == 1 || r.Covariance[1].window == kWindowHC1) && r.CovarianceNote) {
    r.Covariance[1].window = kWindowHC1;
    const double left = double(r.NObs - (r.NReg + r.DFCorrection + r.SecondCorrection));
    // With no degrees of freedom left the factor does not exist: no standard errors.
    const double f = left > 0 ? double(r.NObs) / left : missing;
    for (long i = 0; i < PackedSize(long(r.NReg)); ++i)
      r.CrossProducts[i] = IsMissing(f) ? missing : r.CrossProducts[i] * f;
  }
}

void LinregRun::ReportAndSave() {
  const char* method = "Least Squares";
  if (create) {
    method = "User";
  } else if (ivFlag) {
    method = iv.method != 1 ? "GMM" : "Instrumental Variables";
  } else if (range.spread != nullptr) {
    method = "Weighted Least Squares";
  }
  RegressionEnding ending;
  ending.print = OptionInteger(kLinregOptPri) == 1 ? TRUE : FALSE;
  ending.title = OptionText(kLinregOptTit);
  ending.model = "Linear Regression";
  ending.method = method;
  ending.covarianceNote = true;
  ending.optimiser = iv.iterated ? &nonlin : nullptr;
  ending.optimiserMessage = false;
  ending.residuals = residuals;
  ending.range = &range;
  ending.statistics = kLeastSquaresRows | kStatsLogL | kStatsJ;
  ending.printCovariance = OptionInteger(kLinregOptVcv) == 1 ? TRUE : FALSE;
  EndRegression(&r, ending);
  if (ivFlag) {
    SetResultNumber("%UZWZU", r.UZWZU);
    const long L = gmm.nInstruments;
    SetResultMatrixCopy("%WMATRIX", L, L, gmm.wMatrix, PackedSize(L));
  }
  EQUATION* define = OptionObject<EQUATION>(kLinregOptDef);
  if (define == EQUATION::kNotGiven) define = nullptr;
  if (define == nullptr) define = equation;
  if (define != nullptr) RegressionDefineEquation(&r, define, residuals);
  if (OptionGiven(kLinregOptFrm)) RegressionSaveFormula(&r, OptionObject<FRML>(kLinregOptFrm));
  RegressionSaveResiduals(&r, ParamSeries(4), residuals, range);
  RegressionSaveCoefficients(&r, ParamSeries(5));
}

}  // namespace

void LinregInstruction() {
  LinregRun run;
  run.ReadModel();
  run.SetSample();
  run.SetupData();
  run.Estimate();
  run.FillRecord();
  run.ReportAndSave();
}

}  // namespace zota
