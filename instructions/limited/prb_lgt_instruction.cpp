// PRB and LGT: binary probit and logit by maximum likelihood with Newton-Raphson steps.
// The outcome is 1 where the dependent variable is non-zero and not missing, else 0. With
// an entry map every per-entry array (outcomes, stored derivatives) is addressed at the
// mapped entry, the one the extractor reads, so the fit, the derivative series and the
// robust covariance all see the entry that was estimated.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "base/memory.h"
#include "base/messages.h"
#include "estimators/limited_dependent/likelihood_model.h"
#include "estimators/work_arrays.h"
#include "instructions/limited/choice_fit.h"
#include "instructions/score_covariance.h"
#include "instructions/limited/discrete_choice_instructions.h"
#include "instructions/regression/regressor_list.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "language/workspace/equation.h"
#include "language/workspace/matrix.h"
#include "language/workspace/series.h"
#include "language/workspace/series_walk.h"
#include "numerics/distributions/normal.h"
#include "numerics/linalg/symalg.h"
#include "numerics/optimisers/quasi_newton.h"
#include "reports/regression_ending.h"
#include "reports/regression_report.h"
#include "reports/regression_results.h"
#include "reports/regressor_labels.h"
#include "reports/result_variables.h"

namespace zota {

// LGT reads its options through PRB's slot names: the two tables are the same.
static_assert(kPrbOptShu == kLgtOptShu && kPrbOptDer == kLgtOptDer && kPrbOptEqu == kLgtOptEqu &&
              kPrbOptClu == kLgtOptClu && kPrbOptRob == kLgtOptRob && kPrbOptIni == kLgtOptIni &&
              kPrbOptSub == kLgtOptSub && kPrbOptCvc == kLgtOptCvc && kPrbOptEnt == kLgtOptEnt);

namespace {

// The probability of the observed outcome at index eta.
double OutcomeProbability(bool probit, int outcome, double eta) {
  const double s = outcome ? eta : -eta;
  return probit ? cdfn(s) : 1 / (1 + std::exp(-s));
}

// What the steps of one PRB or LGT pass on to each other: the model, the sample and
// outcomes, the likelihood's state and the fit.
struct PrbLgtRun {
  bool probit = true;
  REGRESSIONINFO r;
  EQUATION* equation = nullptr;
  SERIES* dependent = nullptr;
  long k = 0;
  RANGE range;
  RobustSettings robust;
  SERIES* fitted = nullptr;
  SERIES* coefficientSeries = nullptr;
  SERIES** derivativeSeries = nullptr;
  int16_t* outcome = nullptr;
  PROBITINFO pi;
  NONLININFO& nl = pi.nl;
  double* row = nullptr;
  double* probabilities = nullptr;
  int64_t n = 0;
  int64_t n1 = 0;
  int64_t correct = 0;
  double logL = 0;
  double pseudoR2 = 0;
  double average = 0;

  // The regressors and the dependent variable.
  void ReadModel();
  // The sample and the robust covariance's settings.
  void SetSample();
  // The output series made ready, and the outcomes, stored at the entry whose data they
  // code; an outcome the same for every entry cannot be modelled.
  void ReadOutcomes();
  // The likelihood's state, then Newton iterations: the matrix of the negated log
  // likelihood, inverted, drives the step.
  void Estimate();
  // The fit at the final coefficients: probabilities, cases correct, the likelihood and
  // the base model's.
  void FitAtEstimates();
  // The record, the report, the last regression and the output series.
  void ReportAndSave();
};

void PrbLgtRun::ReadModel() {
  const char* instructionName = "Lgt/Prbit";
  equation = OptionObject<EQUATION>(kPrbOptEqu);
  if (equation == EQUATION::kNotGiven) equation = nullptr;
  SetupRegressionVariables(r, ParamSeries(1), equation, false, long(OptionInteger(kPrbOptEnt)),
                           instructionName, 0, "depvar");
  dependent = r.Dependent;
  k = long(r.NReg);
}

void PrbLgtRun::SetSample() {
  const ParamEntries entries = ParamRange(2);
  range = RANGE(entries.start, entries.end);
  SetupRegressionSample(range, r, OptionObject<int64_t>(kPrbOptSmp));
  range.Validate();
  if (OptionGiven(kPrbOptShu))
    range.map = RegressionShuffleMap(OptionObject<SERIES>(kPrbOptShu), range, r);
  RequireRegressionEntries(range, k);
  ReadRobustSettings(&robust, &range, kPrbOptRob, kPrbOptLag, kPrbOptLwi, kPrbOptLwf, kPrbOptDam,
                   kPrbOptClu);
}

void PrbLgtRun::ReadOutcomes() {
  fitted = ParamSeries(4);
  coefficientSeries = ParamSeries(5);
  ReserveSeries(fitted, range);
  ReserveCoefficientSeries(coefficientSeries, k);
  derivativeSeries = nullptr;
  if (auto* der = OptionObject<MATRIX>(kPrbOptDer); der != nullptr && k > 0) {
    derivativeSeries = reinterpret_cast<SERIES**>(MatrixSeriesHandles(der, k, 1));
    for (long i = 0; i < k; ++i) ReserveSeries(derivativeSeries[i], range);
  }

  // Outcomes, stored at the entry whose data they code.
  const double* y = LaggedData(dependent, 0);
  if (y == nullptr) error(msg::kSeriesDoesNotExist);
  outcome = static_cast<int16_t*>(
      EMemoryManager::AllocTemp(uint64_t(range.end + 1), sizeof(int16_t)));
  std::memset(outcome, 0, sizeof(int16_t) * size_t(range.end + 1));
  int64_t coded = 0, ones = 0;
  for (int64_t t = range.start; t <= range.end; ++t) {
    if (!range.InSample(t)) continue;
    const int64_t s = DataIndex(range, t);
    outcome[s] = (!IsMissing(y[s]) && y[s] != 0) ? 1 : 0;
    ++coded;
    ones += outcome[s];
  }
  if (ones == 0 || ones == coded) {
    char name[17];
    std::snprintf(name, sizeof name, "%.16s", SeriesNameOf(dependent));
    error(msg::kConstantForEveryEntry, name, ones == 0 ? "Zero" : "NonZero");
  }
}

void PrbLgtRun::Estimate() {
  SetupRegressionExtractor(r, range);
  pi.yCode = outcome;
  pi.derivStore = TempDoubles(long(range.end + 1));
  pi.extract = r.Extractor;
  pi.range = range;
  pi.isProbit = probit ? 1 : 0;
  ChoiceNewtonSetup(&nl, k, OptionInteger(kPrbOptIte), OptionInteger(kPrbOptTra) == 1,
                    OptionGiven(kPrbOptCvc), OptionReal(kPrbOptCvc, missing),
                    OptionInteger(kPrbOptSub));
  ChoiceStartValues(nl.coeffs, k, OptionObject<MATRIX>(kPrbOptIni));

  // Newton iterations: the matrix of the negated log likelihood, inverted, drives the step.
  for (nl.iter = 1; nl.iter <= nl.iterLimit; ++nl.iter) {
    std::copy(nl.coeffs, nl.coeffs + k, nl.prevCoeffs);
    double f = ProbitCalculate(nl.coeffs, &pi, TRUE);
    const double before = f;
    symalg(nl.hinv, k, SYMALG_INVERSE, nullptr, nullptr);
    QNStep(&f, ProbitFunction, &nl, &pi);
    nl.iterations = nl.iter;
    if (nl.trace) nl.TraceStdClimb(before, f);
    if (nl.status != 0) break;
  }

  std::copy(nl.coeffs, nl.coeffs + k, r.Coefficients);
  std::copy(nl.hinv, nl.hinv + PackedSize(k), r.CrossProducts);
  if (robust.given)
    ScoreRobustCovariance(&r, robust, r.CrossProducts, k, pi.derivStore, range);
}

void PrbLgtRun::FitAtEstimates() {
  row = nl.rowWork;
  // Outputs are gathered first and written after the last read of the data: an output
  // series may also be a regressor.
  probabilities = fitted != nullptr ? TempDoubles(long(range.end + 1)) : nullptr;
  n = n1 = correct = 0;
  logL = 0;
  SEPARATIONCHECK separation;
  for (int64_t t = range.start; t <= range.end; ++t) {
    if (!range.InSample(t) || !ExtractEntry(r.Extractor, long(t), row)) {
      if (probabilities) probabilities[t] = missing;
      continue;
    }
    const int o = outcome[DataIndex(range, t)];
    double eta = 0;
    for (long j = 0; j < k; ++j) eta += row[j] * r.Coefficients[j];
    const double p = OutcomeProbability(probit, o, eta);
    ++n;
    n1 += o;
    logL += std::log(p);
    separation.Add(o, std::log(p));
    correct += p >= 0.5 ? 1 : 0;
    if (probabilities) probabilities[t] = p;
  }
  ChoiceCheckSeparation(&nl, separation);
  const double share = n > 0 ? double(n1) / double(n) : missing;
  const double logL0 = n1 * std::log(share) + (n - n1) * std::log(1 - share);
  pseudoR2 = logL != 0 ? 1 - std::pow(logL0 / logL, 2 * logL0 / double(n)) : 1;
  average = n > 0 ? std::exp(logL / double(n)) : missing;
}

void PrbLgtRun::ReportAndSave() {
  RegressorLabels(r.Table, k, r.Labels);
  r.KindFlags = kRegHasRange | kRegHasArrays | kRegIndexModel | kRegLinearForm |
                kRegLeastSquares | kRegRestrictable;
  r.HaveCovariance = 1;
  r.LeastSquares = 0;
  r.StatisticType = 2;
  r.DFCorrection = r.SecondCorrection = 0;
  r.Entries = r.NReg = r.NFree = r.Rank = k;
  r.Extra = 0;
  r.Range = range;
  r.NObs = n;
  r.SumWeights = double(n);
  r.FuncVal = r.LogL = logL;

  SetResultNumber("%LOGL", logL);
  SetResultNumber("%NCORRECT", double(correct));
  SetResultNumber("%RSQUARED", pseudoR2);
  const ReportStat stats[] = {{"Cases Correct", double(correct), -1},
                              {"Log Likelihood", logL, 3},
                              {"Average Likelihood", average, 1},
                              {"Pseudo-R^2", pseudoR2, 2}};
  RegressionEnding ending;
  ending.print = OptionInteger(kPrbOptPri) == 1 ? TRUE : FALSE;
  ending.model = probit ? "Probit" : "Logit";
  ending.method = OptimiserMethodName(kMethodNewtonRaphson);
  ending.optimiser = &nl;
  ending.covarianceNote = true;
  ending.range = &range;
  ending.statistics = kLikelihoodRows;
  ending.stats = stats;
  ending.statCount = long(std::size(stats));
  ending.printCovariance = OptionInteger(kPrbOptVcv) == 1 ? TRUE : FALSE;
  ending.results = kRegVarBeta | kRegVarObs | kRegVarStdErrs | kRegVarSave;
  EndRegression(&r, ending);

  // Per-observation derivatives: regressor times dl/deta at the entry's data.
  double* derivatives = nullptr;
  const int64_t span = range.end - range.start + 1;
  if (derivativeSeries != nullptr) {
    derivatives = TempDoubles(long(span * k));
    for (int64_t t = range.start; t <= range.end; ++t) {
      const bool in = range.InSample(t) && ExtractEntry(r.Extractor, long(t), row);
      const double d = in ? pi.derivStore[DataIndex(range, t)] : 0;
      for (long i = 0; i < k; ++i)
        derivatives[i * span + (t - range.start)] = in ? row[i] * d : missing;
    }
  }

  if (probabilities != nullptr) {
    double* out = WriteSeries(fitted, range);
    for (int64_t t = range.start; t <= range.end; ++t) out[t] = probabilities[t];
  }
  for (long i = 0; derivatives != nullptr && i < k; ++i) {
    double* out = WriteSeries(derivativeSeries[i], range);
    if (out == nullptr) continue;
    for (int64_t t = range.start; t <= range.end; ++t)
      out[t] = derivatives[i * span + (t - range.start)];
  }
  WriteCoefficientSeries(coefficientSeries, r.Coefficients, k);
}

void PrbLgt(bool logit) {
  PrbLgtRun run;
  run.probit = !logit;
  run.ReadModel();
  run.SetSample();
  run.ReadOutcomes();
  run.Estimate();
  run.FitAtEstimates();
  run.ReportAndSave();
}

}  // namespace

void PrbInstruction() { PrbLgt(false); }
void LgtInstruction() { PrbLgt(true); }

}  // namespace zota
