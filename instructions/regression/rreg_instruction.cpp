// RREG: one linear equation by least absolute deviations or quantile regression. The
// handler reads its arguments and the sample, fits by the L1 exchange algorithm, scales
// (X'X)^-1 by the kernel density of the residuals at their quantile, and only then writes
// the report, the results and the residuals, so a refused RREG leaves them as they were.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/messages.h"
#include "estimators/quantile/quantile_regression.h"
#include "estimators/sample_size.h"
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
#include "numerics/optimisers/optimiser_record.h"
#include "reports/regression_ending.h"
#include "reports/regression_results.h"
#include "reports/regressor_labels.h"
#include "reports/result_variables.h"

namespace zota {

namespace {

// The METHOD choices, in the order of the option's list.
enum : int64_t { kRregLad = 1, kRregQuantile = 2 };

// A REAL option that must be positive and finite (1502 otherwise); missing when not given.
double PositiveOption(int slot, const char* what) {
  if (!OptionGiven(slot)) return missing;
  const double v = OptionReal(slot, missing);
  if (IsMissing(v) || !std::isfinite(v) || v <= 0)
    ArgumentOutOfRange(what, IsMissing(v) ? -1 : v, "a positive value");
  return v;
}

// One RREG: settings, sample and data matrix, the fit, the covariance scale, then the report
// and the results.
struct RRegRun {
  REGRESSIONINFO r;
  EQUATION* equation = nullptr;
  long k = 0;
  bool lad = true;
  double q = 0.5;
  double bandwidth = missing, givenScale = missing;
  int64_t iterations = 0;
  RANGE range;
  long f = 0;  // entries in the sample
  double* data = nullptr;
  NONLININFO nl;
  double objective = 0;
  double* residuals = nullptr;
  QUANTILESCALE density;
  double scale = 0;

  // The variables, the method and its settings, checked before any work.
  void ReadSettings() {
    equation = OptionObject<EQUATION>(kRregOptEqu);
    if (equation == EQUATION::kNotGiven) equation = nullptr;
    SetupRegressionVariables(r, ParamSeries(1), equation, OptionInteger(kRregOptLas) == 1,
                             long(OptionInteger(kRregOptEnt)), "RREG");
    k = long(r.NReg);
    lad = OptionInteger(kRregOptMet) != kRregQuantile;
    if (!lad && OptionGiven(kRregOptQua)) {
      q = OptionReal(kRregOptQua, 0.5);
      if (IsMissing(q) || !(q > 0 && q < 1))
        ArgumentOutOfRange("QUANTILE", IsMissing(q) ? -1 : q, "between 0 and 1");
    }
    bandwidth = PositiveOption(kRregOptBan, "BAN");
    givenScale = PositiveOption(kRregOptXxs, "XXS");
    iterations = OptionInteger(kRregOptIte);
    if (iterations < 0) ArgumentOutOfRange("ITE", double(iterations), "0 or above");
  }

  void Sample() {
    const ParamEntries entries = ParamRange(2);
    range = RANGE(entries.start, entries.end);
    SetupRegressionSample(range, r, OptionObject<int64_t>(kRregOptSmp));
    if (OptionGiven(kRregOptSpr))
      range.spread = SeriesGenerateFromFRML(&range, OptionObject<int64_t>(kRregOptSpr),
                                            kSmplDropNonPositive);
    if (OptionGiven(kRregOptWei))
      range.weights = SeriesGenerateFromFRML(&range, OptionObject<int64_t>(kRregOptWei),
                                             kSmplDropNegative);
    range.Validate();
    SERIES::ExtendRange(r.Dependent, range, "Using");
    SetupRegressionExtractor(r, range);
  }

  // The data matrix: a row of observations per regressor, then the dependent variable.
  void DataMatrix() {
    for (int64_t t = range.start; t <= range.end; ++t) f += range.InSample(t) ? 1 : 0;
    RequireEntries(f, k);
    data = TempDoubles((k + 1) * f);
    for (int64_t t = range.start, i = 0; t <= range.end; ++t) {
      if (!ExtractEntry(r.Extractor, long(t), r.RowBuffer)) continue;
      for (long j = 0; j < k; ++j) data[j * f + i] = r.RowBuffer[j];
      data[k * f + i] = r.DependentData[t];
      ++i;
    }
  }

  void Fit() {
    nl.cvcrit = 0;
    nl.n = k;
    // Only the default is max(100, 5k): a limit of 0 the user gave keeps the start fit.
    nl.iterLimit = OptionGiven(kRregOptIte) ? iterations : std::max<int64_t>(100, 5 * int64_t(k));
    double* fitResiduals = TempDoubles(f);
    objective = QuantileFit(data, f, k, q, lad, &nl, r.Coefficients, fitResiduals);
    residuals = TempDoubles(long(range.end + 1));
    for (int64_t t = 0, i = 0; t <= range.end; ++t)
      residuals[t] = (t >= range.start && range.InSample(t)) ? fitResiduals[i++] : missing;
  }

  // The covariance: s (X'X)^-1, X'X weighted by WEIGHT and SPREAD.
  void Covariance() {
    QuantileCovarianceScale(residuals, range, q, bandwidth, &density);
    ComputeXX(r.CrossProducts, nullptr, r.Extractor, k, r.RowBuffer, range, 0);
    r.Rank = symalg(r.CrossProducts, k, SYMALG_INVERSE, nullptr, nullptr);
    scale = IsMissing(givenScale) ? density.scale : givenScale;
    RegressorLabels(r.Table, k, r.Labels);
    r.KindFlags = kRegAllLinear;
    r.StatisticType = 1;
    r.VarianceTreatment = 0;
    r.LeastSquares = 0;
    r.HaveCovariance = 1;
    r.DFCorrection = 0;
    r.SecondCorrection = 0;
    r.FuncVal = objective;
    r.LogL = missing;
    r.NFree = IsMissing(givenScale) ? k + 1 : k;
    r.Range = range;
  }

  // Everything that can refuse has run: the report and the results from here on.
  void Results() {
    char method[64];
    if (lad) std::snprintf(method, sizeof method, "Least Absolute Deviations");
    else std::snprintf(method, sizeof method, "Quantile(%g) Regression", q);
    RegressionEnding ending;
    ending.print = OptionInteger(kRregOptPri) == 1 ? TRUE : FALSE;
    ending.title = OptionText(kRregOptTit);
    ending.model = "Linear Model";
    ending.method = method;
    ending.optimiser = &nl;
    ending.statistics = kStatsDepvar | kStatsSums | kStatsObservations | kStatsFunctionValue |
                        kStatsDurbinWatson;
    ending.residuals = residuals;
    // The sums set the least-squares variance; the covariance scale replaces it.
    ending.rows = [&](REGOUT&, REGRESSIONINFO& record) { record.SEESQ = scale; };
    ending.printCovariance = OptionInteger(kRregOptVcv) == 1 ? TRUE : FALSE;
    ending.results = kRegVarBeta | kRegVarObs | kRegVarSample | kRegVarStdErrs | kRegVarSave;
    EndRegression(&r, ending);
    RegressionSaveResiduals(&r, ParamSeries(4), residuals, range);
    EQUATION* define = OptionObject<EQUATION>(kRregOptDef);
    if (define == EQUATION::kNotGiven) define = nullptr;
    if (define == nullptr) define = equation;
    if (define != nullptr) RegressionDefineEquation(&r, define, residuals);
    if (OptionGiven(kRregOptFrm)) {
      auto* frml = OptionObject<FRML>(kRregOptFrm);
      if (frml != nullptr) {
        frml->FromLinear(r.NReg, r.Table, r.Coefficients, nullptr, nullptr);
        frml->identity = 0;
        frml->dependent = r.Dependent;
        frml->variance = scale;
      }
    }
    SetResultNumber("%EBW", density.bandwidth);
    SetResultNumber("%FUNCVAL", objective);
  }
};

}  // namespace

void RRegInstruction() {
  RRegRun run;
  run.ReadSettings();
  run.Sample();
  run.DataMatrix();
  run.Fit();
  run.Covariance();
  run.Results();
}

}  // namespace zota
