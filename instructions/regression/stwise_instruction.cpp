// STWISE: chooses regressors out of a candidate card by partial F tests, prints a line for
// each step, then fits, reports and keeps least squares on the chosen set. The selection and
// the fit only read the data; the outputs are written after everything that can refuse.
#include <cmath>
#include <cstring>

#include "base/fmt.h"
#include "base/memory.h"
#include "base/messages.h"
#include "estimators/covariance/robust_covariance.h"
#include "estimators/instrumental/iv_gmm.h"
#include "estimators/least_squares/regression_residuals.h"
#include "estimators/least_squares/stepwise.h"
#include "estimators/work_arrays.h"
#include "instructions/regression/regressor_list.h"
#include "instructions/regression/residual_series.h"
#include "instructions/regression/variant_instructions.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "language/workspace/equation.h"
#include "language/workspace/frml.h"
#include "language/workspace/range.h"
#include "language/workspace/series.h"
#include "language/workspace/series_generate.h"
#include "numerics/linalg/symalg.h"
#include "numerics/optimisers/cross_products.h"
#include "reports/regression_ending.h"
#include "reports/regression_report.h"
#include "reports/regression_results.h"
#include "reports/regressor_labels.h"

namespace zota {

namespace {

// The candidates as the stepping lines name them.
struct StepLines {
  const VARLAG* candidates;
};

void PrintStep(void* user, LOGICAL entered, double significance, long position) {
  const auto* lines = static_cast<const StepLines*>(user);
  char label[kRegressorLabelBytes];
  RegressorLabel(lines->candidates[position - 1], label);
  fmtOutput(" Stepping %3.3s with P=%9.6lf Variable %s\n", entered ? "In" : "Out", significance,
            label);
}

int32_t SelectionMethod(int64_t choice) {
  switch (choice) {
    case 2:
      return kSelectForward;
    case 3:
      return kSelectBackward;
    case 4:
      return kSelectGeneralToSpecific;
    default:
      return kSelectStepwise;
  }
}

// What the steps of one STWISE pass on to each other: the candidates, the sample, the
// selection and the chosen set's fit.
struct StwiseRun {
  SERIES* dependent = nullptr;
  VARLAG* candidates = nullptr;
  long k = 0;
  RANGE range;
  double* clusters = nullptr;
  long size = 0;
  double** data = nullptr;
  EXTRACTFUNC augmented;
  double* m = nullptr;
  long used = 0;
  int64_t dfc = 0;
  STEPWISESELECTION select;
  bool print = false;
  REGRESSIONINFO r;
  long chosen = 0;
  long kept = 0;
  double* residuals = nullptr;

  // The candidates, and the sample where the dependent variable and every candidate have
  // data.
  void SetSample();
  // The augmented cross products, and the selection over them.
  void Select();
  // Least squares on the chosen set, in candidate order, with the covariance asked for.
  void Fit();
  // The record, the report, the last regression and the output series.
  void ReportAndSave();
};

void StwiseRun::SetSample() {
  dependent = ParamSeries(1);
  int64_t read = 0;
  candidates = RegressorCardTable(long(OptionInteger(kStwiseOptEnt)), &read);
  k = long(read);
  if (dependent == nullptr) ArgumentMissing("STWISE", "depvar");

  // The sample: where the dependent variable and every candidate have data.
  const ParamEntries entries = ParamRange(2);
  range = RANGE(entries.start, entries.end);
  SetupRegressionSample(range, dependent, candidates, k, OptionObject<int64_t>(kStwiseOptSmp));
  if (OptionGiven(kStwiseOptSpr))
    range.spread = SeriesGenerateFromFRML(&range, OptionObject<int64_t>(kStwiseOptSpr),
                                          kSmplDropNonPositive);
  if (OptionGiven(kStwiseOptWei))
    range.weights = SeriesGenerateFromFRML(&range, OptionObject<int64_t>(kStwiseOptWei),
                                           kSmplDropNegative);
  range.Validate();
  clusters = nullptr;
  if (OptionGiven(kStwiseOptClu))
    clusters = SeriesGenerateFromFRML(&range, OptionObject<int64_t>(kStwiseOptClu),
                                      kSmplDropMissing);
}

void StwiseRun::Select() {
  size = k + 1;
  data = static_cast<double**>(EMemoryManager::AllocTemp(uint64_t(size), sizeof(double*)));
  data[0] = LaggedData(dependent, 0);
  if (data[0] == nullptr) error(msg::kSeriesDoesNotExist);
  for (long i = 0; i < k; ++i) data[i + 1] = LaggedData(candidates[i].series, candidates[i].lag);
  augmented = LinearExtractorOver(range);
  augmented.count = size;
  augmented.data = data;
  m = TempDoubles(size * size);
  used = ComputeXZ(m, augmented, size, TempDoubles(size), augmented, size,
                              TempDoubles(size), range);
  dfc = CountOption(kStwiseOptDfc, "DFC");

  select.m = m;
  select.in = static_cast<int16_t*>(EMemoryManager::AllocTemp(uint64_t(size), sizeof(int16_t)));
  select.k = k;
  select.n = double(used - dfc);
  select.method = SelectionMethod(OptionInteger(kStwiseOptMet));
  select.force = long(OptionInteger(kStwiseOptForce));
  select.enter = OptionReal(kStwiseOptSle, 0.2);
  select.stay = OptionReal(kStwiseOptSls, 0.2);
  if (select.method == kSelectStepwise && select.enter > select.stay) select.stay = select.enter;
  StepLines lines{candidates};
  print = OptionInteger(kStwiseOptPri) == 1;
  if (print) {
    select.stepped = PrintStep;
    select.user = &lines;
  }
  if (!StepwiseSelect(&select)) error(msg::kNoDegreesOfFreedom);
}

void StwiseRun::Fit() {
  r.NReg = select.included;
  r.SetupBlocks(0);
  chosen = 0;
  for (long p = 1; p <= k; ++p)
    if (select.in[p]) r.Table[chosen++] = candidates[p - 1];
  kept = chosen;
  r.Dependent = dependent;
  SetupRegressionExtractor(r, range);
  ComputeXX(r.CrossProducts, nullptr, r.Extractor, kept, r.RowBuffer, range, 0);
  ComputeXY(r.RightHandSide, r.Extractor, kept, r.RowBuffer, range, r.DependentData);
  r.Rank = kept > 0 ? symalg(r.CrossProducts, kept, SYMALG_INVERSE, nullptr, nullptr) : 0;
  PackedTimes(r.CrossProducts, r.RightHandSide, r.Coefficients, kept);
  residuals = TempDoubles(long(range.end + 1));
  for (int64_t t = 0; t <= range.end; ++t) residuals[t] = missing;
  RegressionComputeResiduals(residuals, r.DependentData, r.Extractor, r.Coefficients, kept,
                             r.RowBuffer, range);

  r.StatisticType = 1;
  r.VarianceTreatment = 0;
  if (range.spread != nullptr && OptionInteger(kStwiseOptForm) == 2) {
    r.StatisticType = 2;
    r.VarianceTreatment = 2;
  }
  r.CovarianceNote = OptionInteger(kStwiseOptRob) == 1 ? 1 : 0;
  if (r.CovarianceNote) {
    SetupRegressionCovariance(r.Covariance[1], kStwiseOptLag, kStwiseOptLwi, kStwiseOptLwf,
                              kStwiseOptDam, clusters, range);
    GMMINFO gmm;
    gmm.mcov = &r.Covariance[1];
    gmm.SetupBlocks(kept, kept);
    gmm.instruments = r.Extractor;
    gmm.RobustSetup(r.CrossProducts);
    double* u = residuals;
    if (r.Covariance[1].window == kWindowHC2) u = RegressionLeverageAdjusted(r, residuals, range);
    ComputeLSRobustCovariance(r.CrossProducts, u, &r.Extractor, range, &gmm);
    if (r.Covariance[1].window == kWindowHC1) {
      // With no degrees of freedom left the factor does not exist: no standard errors.
      const double left = double(used - kept - dfc);
      const double f = left > 0 ? double(used) / left : missing;
      for (long i = 0; i < PackedSize(kept); ++i)
        r.CrossProducts[i] = IsMissing(f) ? missing : r.CrossProducts[i] * f;
    }
    r.StatisticType = 2;
  }

  RegressorLabels(r.Table, kept, r.Labels);
}

void StwiseRun::ReportAndSave() {
  r.KindFlags = kRegAllLinear;
  r.LeastSquares = 1;
  r.HaveCovariance = 1;
  r.DFCorrection = dfc;
  r.SecondCorrection = 0;
  r.LogL = missing;
  r.NFree = kept + (r.VarianceTreatment == 0 ? 1 : 0);
  r.Range = range;

  // Everything that can refuse has run: the report and the results from here on.
  RegressionEnding ending;
  ending.print = print ? TRUE : FALSE;
  ending.title = OptionText(kStwiseOptTit);
  ending.model = "Stepwise Regression";
  ending.residuals = residuals;
  ending.range = &range;
  ending.statistics = kLeastSquaresRows | kStatsRecount;
  ending.printCovariance = OptionInteger(kStwiseOptVcv) == 1 ? TRUE : FALSE;
  EndRegression(&r, ending);
  EQUATION* define = OptionObject<EQUATION>(kStwiseOptDef);
  if (define != nullptr && define != EQUATION::kNotGiven)
    RegressionDefineEquation(&r, define, residuals);
  if (OptionGiven(kStwiseOptFrm)) RegressionSaveFormula(&r, OptionObject<FRML>(kStwiseOptFrm));
  RegressionSaveResiduals(&r, ParamSeries(4), residuals, range);
  RegressionSaveCoefficients(&r, ParamSeries(5));
}

}  // namespace

void StwiseInstruction() {
  StwiseRun run;
  run.SetSample();
  run.Select();
  run.Fit();
  run.ReportAndSave();
}

}  // namespace zota
