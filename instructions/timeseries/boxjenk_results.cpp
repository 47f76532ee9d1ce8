// BOXJENK's results: the regression report, the reserved variables, the residual,
// coefficient and derivative series, and the fitted model as DEFINE's and MEA's equations.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/dateinfo.h"
#include "estimators/arima/outlier_search.h"
#include "estimators/work_arrays.h"
#include "instructions/regression/regressor_list.h"
#include "instructions/regression/residual_series.h"
#include "instructions/timeseries/boxjenk_parts.h"
#include "language/code/interpreter_state.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "language/workspace/equation.h"
#include "language/workspace/equation_builder.h"
#include "language/workspace/frml.h"
#include "language/workspace/matrix.h"
#include "language/workspace/series.h"
#include "language/workspace/series_walk.h"
#include "reports/regression_ending.h"
#include "reports/regression_results.h"
#include "reports/result_variables.h"

namespace zota {

namespace {

// The text goes into the caller's buffer, which is also what comes back, so it lives only as long
// as that buffer; snprintf cuts a long line at size. Any seasonal differencing selects the
// two-count form, even with no regular part: d = 0 and D = 1 reads "differenced 0 Regular/1
// Seasonal".
const char* DependentLine(char* buffer, size_t size, SERIES* y, const BJSETTINGS& s) {
  if (s.D != 0) {
    std::snprintf(buffer, size, "Dependent Variable %s, differenced %ld Regular/%ld Seasonal", y->name, long(s.d), long(s.D));
  } else if (s.d != 0) {
    std::snprintf(buffer, size, "Dependent Variable %s, differenced %ld times", y->name, long(s.d));
  } else {
    std::snprintf(buffer, size, "Dependent Variable %s", y->name);
  }
  return buffer;
}

// A null series marks the constant in an equation term, the same form WriteModelEquation uses when
// it adds its own constant.
SERIES* TermSeries(const BJINPUTCARD& c) { return c.isConstant ? nullptr : c.series; }

// Input i's own terms: each numerator lag on the input, and, filtered by the AR side (with
// the differencing when the inputs are differenced), at the further lags.
void AddInputTerms(EQUATIONEDIT& edit, const BJINFO& bj, const BJSETTINGS& s, long i) {
  const BJINPUT& x = bj.inputList[i];
  // WriteModelEquation must have formed both products by now. The weights leave out the leading 1
  // of the polynomial, which is why the unfiltered term is added separately below.
  const FILTERRECORD& ar = s.diffInputs ? bj.fullArProduct : bj.arProduct;
  SERIES* series = TermSeries(s.inputs[size_t(i)]);
  for (int64_t l = 0; l < x.numerator.count; ++l) {
    // With w = 2 at lag 0 and an AR weight of -0.5 at lag 1, the input enters as 2 at lag 0 and -1
    // at lag 1.
    const double w = x.numerator.weights[l];
    const int64_t lag = x.shift + x.numerator.lags[l];
    edit.Add(series, lag, w);
    for (int64_t j = 0; j < ar.count; ++j) edit.Add(series, lag + ar.lags[j], w * ar.weights[j]);
  }
}

// Multiplies the equation so far by the input's denominator 1 - sum delta L^l.
void MultiplyByDenominator(EQUATIONEDIT& edit, const BJINFO& bj, long i, SERIES* y) {
  const FILTERRECORD& den = bj.inputList[i].denominator;
  // The terms are copied because the loop adds to the edit while walking them; each denominator
  // lag must multiply the equation as it stood on entry, not terms added for an earlier lag.
  const std::vector<EQUATIONTERM> sofar = edit.terms;
  for (int64_t j = 0; j < den.count; ++j) {
    const double delta = den.weights[j];
    // The dependent variable and the current error both have an implied coefficient of 1 that is
    // not among the terms. Multiplying y by the denominator and moving the lag to the right gives
    // +delta, while the error gives -delta on the moving-average marker. For delta = 0.5 at lag 1
    // and an existing 0.8 on y{1}, this adds 0.5 on y{1}, -0.5 on the marker at lag 1 and -0.4 on
    // y{2}.
    edit.Add(y, den.lags[j], delta);
    edit.Add(movingAverage, den.lags[j], -delta);
    for (const EQUATIONTERM& t : sofar) edit.Add(t.series, t.lag + den.lags[j], -t.coefficient * delta);
  }
}

// The fitted model as a linear equation: the AR and differencing polynomial moved to the
// right-hand side on y, the constant (times the AR polynomial at 1), the MA terms on the
// moving-average marker, the inputs; an input's denominator multiplies what came before it.
EQUATION* WriteModelEquation(BJINFO& bj, const BJSETTINGS& s, SERIES* y, double mean) {
  // The optimiser's final values are copied back first, since the constant here and in
  // WriteMeanEquation is read from bj.coeffs[0], and the products have to describe the same
  // estimates.
  std::copy(bj.nl->coeffs, bj.nl->coeffs + bj.nOptimised, bj.coeffs);
  bj.FormProducts();
  // This follows FormProducts because it combines the fresh AR product with the differencing
  // filter.
  BJINFO::MultiplyFilters(&bj.arProduct, &bj.diffFilter, &bj.fullArProduct, false);
  EQUATIONEDIT edit;
  edit.Start(nullptr);
  const FILTERRECORD& full = bj.fullArProduct;
  // The polynomial is 1 plus the weighted lags, so moving a lag to the right changes its sign. An
  // AR weight of -0.5 and one regular difference multiply to 1 - 1.5L + 0.5L^2, which adds 1.5 on
  // y{1} and -0.5 on y{2}.
  for (int64_t k = 0; k < full.count; ++k) edit.Add(y, full.lags[k], -full.weights[k]);
  if (s.demean || s.constant) {
    // The removed sample mean takes precedence over an estimated constant, which sits first in the
    // coefficient layout.
    const double v = s.demean ? mean : bj.coeffs[0];
    // Only the AR part scales the constant, because the mean belongs to the differenced data. A
    // mean of 10 with an AR weight of -0.5 gives 10 - 5 = 5.
    double c = v;
    for (int64_t k = 0; k < bj.arProduct.count; ++k) c += v * bj.arProduct.weights[k];
    edit.Add(nullptr, 0, c);
  }
  for (int64_t k = 0; k < bj.maProduct.count; ++k) edit.Add(movingAverage, bj.maProduct.lags[k], bj.maProduct.weights[k]);
  // Inputs without a denominator go in first, so that the denominators handled in the next loop
  // multiply them along with the y, constant and moving-average terms.
  for (long i = 0; i < bj.nInputs; ++i)
    if (bj.inputList[i].denominator.count == 0) AddInputTerms(edit, bj, s, i);
  for (long i = 0; i < bj.nInputs; ++i) {
    if (bj.inputList[i].denominator.count == 0) continue;
    MultiplyByDenominator(edit, bj, i, y);
    AddInputTerms(edit, bj, s, i);
  }
  edit.dependent = y;
  return edit.Dump(s.define, true);
}

// The mean part alone: the constant and every input's numerator terms, unfiltered.
void WriteMeanEquation(const BJINFO& bj, const BJSETTINGS& s, SERIES* y, double mean, double seesq) {
  EQUATION* mea = s.mean;
  if (mea == nullptr) return;
  EQUATIONEDIT edit;
  edit.Start(nullptr);
  // The constant is written as the mean itself, without the AR scaling used in the model equation.
  // It relies on WriteModelEquation having run first to refresh bj.coeffs.
  if (s.demean || s.constant) edit.Add(nullptr, 0, s.demean ? mean : bj.coeffs[0]);
  for (long i = 0; i < bj.nInputs; ++i) {
    const BJINPUT& x = bj.inputList[i];
    for (int64_t l = 0; l < x.numerator.count; ++l)
      edit.Add(TermSeries(s.inputs[size_t(i)]), x.shift + x.numerator.lags[l], x.numerator.weights[l]);
  }
  edit.dependent = y;
  edit.Dump(mea, true);
  mea->identity = 0;
  mea->dependent = y;
  mea->variance = seesq;
  // An equation that carries a formula gets it rebuilt from the new linear terms, so that the two
  // forms agree.
  if (mea->formula != nullptr) {
    mea->formula->FromLinear(mea->count, mea->regressors, mea->Coefficients(), nullptr, nullptr);
    mea->formula->dependent = y;
  }
}

void WriteEquations(BJINFO& bj, const BJSETTINGS& s, SERIES* y, double mean, const BJFIT& fit, double seesq) {
  EQUATION* written = WriteModelEquation(bj, s, y, mean);
  if (written != nullptr) {
    // The expanded terms are saved whether or not DEFINE was given; the fields below are set only
    // on the user's own equation.
    REGRESSIONINFO::SaveExpanded(written->count, written->regressors, written->Coefficients());
    if (written == s.define) {
      written->identity = 0;
      written->dependent = y;
      written->variance = seesq;
      written->SetResiduals(fit.resid, bj.range);
      if (written->formula != nullptr) {
        written->formula->FromLinear(written->count, written->regressors, written->Coefficients(), nullptr, nullptr);
        written->formula->dependent = y;
      }
    }
  }
  WriteMeanEquation(bj, s, y, mean, seesq);
}

// ADJ: the summed regression and outlier effects over the differencing range, each term's
// coefficient times its undifferenced value.
void WriteAdjustments(const BJINFO& bj, const BJSETTINGS& s, const double* coefficients) {
  SERIES* adj = s.adjustments;
  if (adj == nullptr) return;
  // The range starts earlier by the longest differencing lag, so that differencing the adjustments
  // still covers the whole estimation range. A start of 14 with a longest lag of 13 writes from
  // entry 1.
  RANGEINFO over{bj.range.start - bj.diffFilter.maxLag, bj.range.end};
  double* d = WriteSeries(adj, over);
  if (d == nullptr) return;
  const double delta = BJTemporaryDecay(&BaseDate());
  // With GLS the count includes the outliers that follow the input terms in termList; otherwise it
  // stops at the input coefficients.
  const long terms = bj.regArima ? bj.nRegTerms : bj.nRegCoeffs;
  for (int64_t t = over.start; t <= over.end; ++t) {
    double sum = 0;
    long k = 0;
    for (long i = 0; i < bj.nInputs && k < terms; ++i) {
      const BJINPUTCARD& c = s.inputs[size_t(i)];
      const BJINPUT& x = bj.inputList[i];
      // k advances with each numerator lag, including those of a constant that is then skipped, so
      // it stays in step with the coefficient vector.
      for (int64_t l = 0; l < x.numerator.count; ++l, ++k) {
        // With GLS the regression terms lead the report order, so k indexes the vector directly.
        // Otherwise ARMA coefficients come before them, and the weight is taken from the input
        // itself.
        const double w = bj.regArima ? coefficients[k] : x.numerator.weights[l];
        if (c.isConstant) continue;
        const double* v = LaggedData(c.series, x.shift + x.numerator.lags[l]);
        // A missing value adds nothing to the sum and does not make the whole adjustment missing.
        if (v != nullptr && !IsMissing(v[t])) sum += w * v[t];
      }
    }
    for (; k < terms; ++k) {
      const BJREGTERM& term = bj.termList[k];
      double v = 0;
      // The outlier is rebuilt from its period: a single 1, a step that stays at 1, or a decay.
      // With delta = 0.5 the decay runs 1, 0.5, 0.25 from its period on.
      if (term.termKind == kTermAO) v = t == term.termPeriod ? 1.0 : 0.0;
      else if (term.termKind == kTermLS) v = t >= term.termPeriod ? 1.0 : 0.0;
      else if (term.termKind == kTermTC) v = t >= term.termPeriod ? std::pow(delta, double(t - term.termPeriod)) : 0.0;
      sum += coefficients[k] * v;
    }
    d[t] = sum;
  }
}

}  // namespace

// The caller must supply room for the returned count. With three regression terms and two ARMA
// coefficients under GLS, beta fills out[0] to out[2] and the optimiser's values fill out[3] and
// out[4].
long BoxJenkReportCoefficients(const BJINFO& bj, const BJFIT& fit, double* out) {
  if (!bj.regArima) {
    std::copy(fit.nl.coeffs, fit.nl.coeffs + bj.nCoeffs, out);
    return bj.nCoeffs;
  }
  std::copy(bj.beta, bj.beta + bj.nRegTerms, out);
  std::copy(fit.nl.coeffs, fit.nl.coeffs + bj.nArma, out + bj.nRegTerms);
  return bj.nRegTerms + bj.nArma;
}

void BoxJenkResults(BJINFO& bj, BJFIT& fit, const BJSETTINGS& s, SERIES* y, REGLABEL* labels, double mean) {
  const long n = bj.regArima ? bj.nRegTerms + bj.nArma : bj.nCoeffs;
  const bool evaluate = s.method == kStageEvaluate;
  const bool guess = s.method == kBJInitialGuess;
  // Evaluation and the initial guess report no covariance even if the fit holds one.
  const bool covariance = fit.haveCovariance && !evaluate && !guess;
  REGRESSIONINFO r;
  // The count must be set before SetupBlocks, as the label, coefficient and cross-product blocks
  // are filled for n terms straight after.
  r.NReg = n;
  r.SetupBlocks(0);
  std::memcpy(r.Labels, labels, sizeof(REGLABEL) * size_t(n));
  BoxJenkReportCoefficients(bj, fit, r.Coefficients);
  std::copy(fit.xxinv, fit.xxinv + PackedSize(n), r.CrossProducts);
  r.KindFlags = kRegHasRange | kRegHasArrays | (covariance ? kRegRestrictable : 0);
  r.Range = bj.range;
  r.Dependent = y;
  r.Entries = n;
  r.Rank = covariance ? fit.rank : n;
  // Free parameters include a removed mean and a variance that was not supplied: two ARMA
  // coefficients with both of these count as 4.
  r.NFree = n + (s.demean ? 1 : 0) + (IsMissing(bj.knownVariance) ? 1 : 0);
  r.DFCorrection = s.dfc;
  r.StatisticType = fit.likelihoodCovariance ? 2 : 1;
  r.HaveCovariance = int16_t(covariance);
  r.LogL = bj.exactML ? bj.logL : missing;
  r.Extractor = LinearExtractorOver(bj.range);
  r.Extractor.count = n;
  r.Extractor.data = fit.columns != nullptr ? fit.columns : fit.derivatives;

  NONLININFO& nl = fit.nl;
  // The ending keeps pointers to this buffer and to line, so both must stay in scope until
  // EndRegression returns.
  char method[64];
  const char* name = OptimiserMethodName(nl.method);
  if (guess) std::snprintf(method, sizeof method, "%s", name);
  else std::snprintf(method, sizeof method, bj.exactML ? "ML %s" : "LS %s", name);
  char line[160];
  RegressionEnding ending;
  ending.print = s.print && !evaluate ? TRUE : FALSE;
  ending.title = s.title;
  ending.model = "Box-Jenkins";
  ending.method = method;
  ending.optimiser = &nl;
  ending.optimiserMessage = ending.sayUnconverged = !guess && !evaluate;
  ending.dependentLine = DependentLine(line, sizeof line, y, s);
  ending.statistics = kLeastSquaresRows | kStatsLogL;
  ending.qRemoved = bj.nArma;
  ending.residuals = fit.resid;
  ending.dependent = LaggedData(y, 0);
  ending.range = &bj.range;
  if (bj.regArima) ending.fixedRows = bj.nArma;
  ending.printCovariance = s.vcv ? TRUE : FALSE;
  ending.results = kRegVarBeta | kRegVarFit | kRegVarObs | kRegVarStdErrs | kRegVarSave;
  if (covariance && (fit.likelihoodCovariance || nl.method == kMethodBFGS)) WarnUnidentified(r.Labels, r.CrossProducts, n);
  EndRegression(&r, ending);
  // A fit without standard errors leaves none of an earlier fit's behind.
  if (!covariance) {
    std::vector<double> none(size_t(std::max(n, 1L)), missing);
    SetResultMatrixCopy("%STDERRS", n, 1, none.data(), n);
    SetResultMatrixCopy("%TSTATS", n, 1, none.data(), n);
  }
  // This and the equations below read RSS and SEESQ from r, so they have to stay after
  // EndRegression.
  SetResultNumber("%FUNCVAL", bj.exactML ? bj.logL : r.RSS);
  SetResultNumber("%NARMA", double(bj.nArma));
  if (s.method == kStageGaussNewton) WriteDerivatives(kBoxjenkOptDer, fit.columns, n, bj.range);
  RegressionSaveResiduals(&r, s.residuals, fit.resid, bj.range);
  WriteCoefficientSeries(s.coefficients, r.Coefficients, n);
  WriteEquations(bj, s, y, mean, fit, r.SEESQ);
  // The coefficients are passed in report order, which WriteAdjustments depends on to find the GLS
  // terms at the front.
  WriteAdjustments(bj, s, r.Coefficients);
}

}  // namespace zota
