// DDV: discrete dependent-variable models by maximum likelihood with Newton steps: binary
// choice and ordered choice (probit, logit or extreme value), the multinomial logit, the
// conditional logit and Poisson counts. The dependent values are recoded into ascending
// category codes before the kernels see them.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/memory.h"
#include "base/messages.h"
#include "estimators/limited_dependent/likelihood_model.h"
#include "estimators/work_arrays.h"
#include "instructions/limited/choice_fit.h"
#include "instructions/limited/discrete_choice_instructions.h"
#include "instructions/regression/regressor_list.h"
#include "instructions/score_covariance.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "language/workspace/equation.h"
#include "language/workspace/matrix.h"
#include "language/workspace/series.h"
#include "language/workspace/series_generate.h"
#include "numerics/distributions/gamma.h"
#include "numerics/linalg/symalg.h"
#include "numerics/optimisers/quasi_newton.h"
#include "reports/regression_ending.h"
#include "reports/regression_report.h"
#include "reports/regression_results.h"
#include "reports/regressor_labels.h"
#include "reports/result_variables.h"

namespace zota {

namespace {

// TYP and DIS hold the 1-based index of the chosen word.
enum ModelType { kBinary = 1, kOrdered = 2, kMultinomial = 3, kConditional = 4, kCount = 5 };
enum Distribution { kProbit = 1, kLogit = 2, kExtreme = 3 };

struct ValueRecord {
  double value;
  double weightedCount;
};

// Ascending; a missing value sorts last so that the order stays strict.
bool ValueBefore(const ValueRecord& a, const ValueRecord& b) {
  if (IsMissing(a.value) || IsMissing(b.value)) return !IsMissing(a.value) && IsMissing(b.value);
  return a.value < b.value;
}

long FindValue(const ValueRecord* table, long m, double v) {
  for (long j = 0; j < m; ++j)
    if (table[j].value == v || (IsMissing(v) && IsMissing(table[j].value))) return j;
  return -1;
}

struct ModelChoice {
  ZLogLikFn logLik = nullptr;
  ZGradientFn gradient = nullptr;
  ZResidualFn residual = nullptr;
  ZSetupFn setup = nullptr;
  const char* title = "";
};

ModelChoice ChooseModel(int type, int distribution) {
  ModelChoice c;
  switch (type) {
    case kBinary:
      if (distribution == kLogit) {
        c = {BinaryLogit, BinaryLogitGr, BinaryLogitResid, nullptr, "Binary Logit"};
      } else if (distribution == kExtreme) {
        c = {BinaryExtreme, BinaryExtremeGr, BinaryExtremeResid, nullptr, "Binary-Extreme Value"};
      } else {
        c = {BinaryProbit, BinaryProbitGr, BinaryProbitResid, nullptr, "Binary Probit"};
      }
      break;
    case kOrdered:
      if (distribution == kLogit) {
        c = {OrderedLogit, OrderedLogitGr, nullptr, OrderedChoiceSetup, "Ordered Logit"};
      } else if (distribution == kExtreme) {
        c = {OrderedExtreme, OrderedExtremeGr, nullptr, OrderedChoiceSetup, "Ordered Extreme Value"};
      } else {
        c = {OrderedProbit, OrderedProbitGr, nullptr, OrderedChoiceSetup, "Ordered Probit"};
      }
      break;
    case kMultinomial:
      c = {MultinomialLogit, MultinomialLogitGr, nullptr, nullptr, "Multinomial Logit"};
      break;
    case kConditional:
      c.title = "Conditional Logit";
      break;
    default:
      c = {PoissonCount, PoissonCountGr, PoissonCountResid, nullptr, "Poisson Regression"};
      break;
  }
  return c;
}

// The multinomial report: one table of the regressors for each non-base category.
class BlockTable : public REGTABLEOUTPUT {
 public:
  char heading[64] = "";
  LOGICAL InsertLabel(long row, char* text) override {
    if (row != 0 || heading[0] == '\0') return FALSE;
    std::snprintf(text, 64, "%s", heading);
    return TRUE;
  }
};

// What the steps of one DDV pass on to each other: the model, its sample and values, the
// likelihood's state and the statistics shown.
struct DdvRun {
  int type = 0;
  int distribution = 0;
  REGRESSIONINFO r;
  EQUATION* equation = nullptr;
  SERIES* dependent = nullptr;
  long k = 0;
  VARLAG* regressors = nullptr;
  SERIES* individuals = nullptr;
  SERIES* modes = nullptr;
  bool robustAsked = false;
  ModelChoice model;
  RANGE range;
  RobustSettings robust;
  SERIES* residualSeries = nullptr;
  SERIES* generalised = nullptr;
  const double* y = nullptr;
  bool byMode = false;
  const double* modeData = nullptr;
  const double* groupData = nullptr;
  bool reduce = false;
  ValueRecord* table = nullptr;
  long m = 0;
  long n = 0;
  double* depData = nullptr;
  long mBase = 0;
  ZMODELINFO zm;
  NONLININFO& nl = zm.nl;
  double f = missing;
  double* residuals = nullptr;
  int64_t used = 0;
  double sumWeights = 0;
  double sy = 0;
  double syy = 0;
  double ssr = 0;
  double pearson = 0;
  double logFactorials = 0;
  ReportStat stats[6];
  long statCount = 0;
  char lrLabel[64] = "";

  // The value an entry is counted under (binary models count any non-zero as 1), and its
  // weight.
  double reduced(int64_t t) const { return reduce ? (y[t] != 0 ? 1.0 : 0.0) : y[t]; }
  double weightAt(int64_t t) const { return range.weights != nullptr ? range.weights[t] : 1.0; }

  // The model chosen, the regressors and dependent variable, IND and MODES.
  void ReadModel();
  // The sample, its weights and the robust covariance's settings.
  void SetSample();
  // The output series made ready, and the table of the dependent variable's values.
  void ReadValues();
  // The parameters and the dependent variable recoded as the values' codes.
  void Recode();
  // The likelihood model's functions, work arrays and Newton settings.
  void SetupLikelihood();
  // Starting values and labels, then the Newton iterations and the covariance.
  void Estimate();
  // The sample counts (the conditional logit's are individuals with a choice), the
  // residuals and the sums of the count model, then the output series.
  void CountAndWrite();
  // The record.
  void FillRecord();
  // The model's own statistics rows and their result variables.
  void ComputeStatistics();
  // The report, the last regression and the model's own results.
  void ReportAndSave();
};

void DdvRun::ReadModel() {
  type = OptionInteger(kDdvOptTyp) > 0 ? int(OptionInteger(kDdvOptTyp)) : kBinary;
  distribution =
      OptionInteger(kDdvOptDis) > 0 ? int(OptionInteger(kDdvOptDis)) : kProbit;
  equation = OptionObject<EQUATION>(kDdvOptEqu);
  if (equation == EQUATION::kNotGiven) equation = nullptr;
  SetupRegressionVariables(r, ParamSeries(1), equation, false, long(OptionInteger(kDdvOptEnt)),
                           "DDV", 0, "depvar");
  dependent = r.Dependent;
  k = long(r.NReg);
  regressors = r.Table;
  individuals = OptionObject<SERIES>(kDdvOptInd);
  modes = OptionObject<SERIES>(kDdvOptMod);
  if (type == kConditional && individuals == nullptr) ArgumentMissing("DDV", "IND");
  // Those models' scores have more parameters than the regressor row the sandwich is built
  // from: a robust covariance from it would be wrong.
  robustAsked = OptionInteger(kDdvOptRob) == 1;
  if (robustAsked && (type == kOrdered || type == kMultinomial || type == kConditional))
    error(msg::kRobustNotForModel, "DDV",
          type == kOrdered ? "ordered" : type == kMultinomial ? "multinomial" : "conditional logit");
  model = ChooseModel(type, distribution);
}

void DdvRun::SetSample() {
  const ParamEntries entries = ParamRange(2);
  range = RANGE(entries.start, entries.end);
  SetupRegressionSample(range, r, OptionObject<int64_t>(kDdvOptSmp));
  if (type == kConditional) range.SMPLRefineFromSeriesLag(individuals, 0);
  range.Validate();
  if (OptionGiven(kDdvOptWei))
    range.weights = RegressionWeights(range, kDdvOptWei);
  range.Validate();
  ReadRobustSettings(&robust, &range, kDdvOptRob, kDdvOptLag, kDdvOptLwi, kDdvOptLwf, kDdvOptDam,
                   kDdvOptClu);
}

void DdvRun::ReadValues() {
  residualSeries = ParamSeries(4);
  generalised = OptionObject<SERIES>(kDdvOptGre);
  ReserveSeries(residualSeries, range);
  ReserveSeries(generalised, range);

  // The value table: distinct (reduced) values of the sample, ascending, coded 0, 1, ...
  y = LaggedData(dependent, 0);
  if (y == nullptr) error(msg::kSeriesDoesNotExist);
  byMode = type == kConditional && modes != nullptr;
  modeData = byMode ? LaggedData(modes, 0) : nullptr;
  groupData = type == kConditional ? LaggedData(individuals, 0) : nullptr;
  if ((byMode && modeData == nullptr) || (type == kConditional && groupData == nullptr))
    error(msg::kSeriesDoesNotExist);
  if (byMode) SERIES::ExtendRange(modes, range, "Using");
  reduce = type == kBinary || (type == kConditional && !byMode);
  table = static_cast<ValueRecord*>(
      EMemoryManager::AllocTemp(uint64_t(range.end - range.start + 2), sizeof(ValueRecord)));
  m = 0;
  for (int64_t t = range.start; t <= range.end; ++t) {
    if (!range.InSample(t) || (byMode && y[t] == 0)) continue;
    const double v = byMode ? modeData[t] : reduced(t);
    if (FindValue(table, m, v) < 0) table[m++] = {v, 0};
  }
  std::sort(table, table + m, ValueBefore);
  if (m == 0) error(msg::kNoUsableEntries);
  if (m == 1) {
    char name[17];
    std::snprintf(name, sizeof name, "%.16s", SeriesNameOf(dependent));
    error(msg::kConstantForEveryEntry, name, table[0].value == 0 ? "Zero" : "NonZero");
  }
}

void DdvRun::Recode() {
  // The parameters: k index coefficients, the m - 1 cut points of an ordered model, or
  // m - 1 blocks of k for the multinomial logit (category 0 the base).
  n = type == kMultinomial ? (m - 1) * k : type == kOrdered ? k + m - 1 : k;
  r.NReg = k;
  r.SetupBlocks(n - k);
  std::memset(r.Table, 0, sizeof(VARLAG) * size_t(n));
  if (k > 0) std::memcpy(r.Table, regressors, sizeof(VARLAG) * size_t(k));
  r.Dependent = dependent;

  // Recoding.
  depData = TempDoubles(long(range.end + 1));
  for (int64_t t = range.start; t <= range.end; ++t) {
    if (!range.InSample(t)) continue;
    if (type == kConditional) {
      depData[t] = y[t] != 0 ? 1 : 0;
      if (y[t] != 0) table[FindValue(table, m, byMode ? modeData[t] : 1.0)].weightedCount += weightAt(t);
    } else if (type == kCount) {
      depData[t] = y[t];
      table[FindValue(table, m, y[t])].weightedCount += weightAt(t);
    } else {
      const long code = FindValue(table, m, reduced(t));
      depData[t] = double(code);
      table[code].weightedCount += weightAt(t);
    }
  }
  mBase = type == kConditional && !byMode ? 0 : m;
}

void DdvRun::SetupLikelihood() {
  SetupRegressionExtractor(r, range);
  zm.depData = depData;
  // The generalised residuals and residuals are written to their series only after the
  // last read of the data: an output series may also be a regressor.
  zm.derivStore = TempDoubles(long(range.end + 1));
  zm.extract = r.Extractor;
  zm.range = range;
  zm.nIndex = k;
  zm.nParams = n;
  zm.nCategories = m;
  zm.logLikFn = model.logLik;
  zm.gradientFn = model.gradient;
  zm.residFn = model.residual;
  zm.setupFn = model.setup;
  zm.cutpoints = TempDoubles(m + 1);
  zm.mnIndex = TempDoubles(m);
  zm.xRow = TempDoubles(k);
  zm.clMeanX = TempDoubles(k);
  zm.clMeanXX = TempDoubles(PackedSize(k));
  zm.clGroupData = const_cast<double*>(groupData);
  if (type == kMultinomial) {
    zm.calculateFn = MNModelCalculate;
    zm.objectiveFn = MNModelFunction;
  } else if (type == kConditional) {
    zm.calculateFn = CLModelCalculate;
    zm.objectiveFn = CLModelFunction;
  } else {
    zm.calculateFn = ZModelCalculate;
    zm.objectiveFn = ZModelFunction;
  }
  ChoiceNewtonSetup(&nl, n, OptionInteger(kDdvOptIte), OptionInteger(kDdvOptTra) == 1,
                    OptionGiven(kDdvOptCvc), OptionReal(kDdvOptCvc, missing),
                    OptionInteger(kDdvOptSub));
}

void DdvRun::Estimate() {
  ChoiceStartValues(nl.coeffs, type == kMultinomial ? n : k, OptionObject<MATRIX>(kDdvOptIni));
  RegressorLabels(r.Table, k, r.Labels);
  if (type == kOrdered) {
    for (long i = 0; i + 1 < m; ++i) {
      nl.coeffs[k + i] = 3.0 * double(i) / double(m);
      std::snprintf(r.Labels[k + i], sizeof(REGLABEL), "Cut(%ld)", i + 1);
    }
  } else if (type == kMultinomial) {
    for (long block = 1; block + 1 < m; ++block)
      std::memcpy(r.Labels[block * k], r.Labels[0], sizeof(REGLABEL) * size_t(k));
  }

  // Newton iterations.
  f = missing;
  for (nl.iter = 1; nl.iter <= nl.iterLimit; ++nl.iter) {
    std::copy(nl.coeffs, nl.coeffs + n, nl.prevCoeffs);
    f = zm.calculateFn(nl.coeffs, &zm, TRUE);
    double value = f;
    symalg(nl.hinv, n, SYMALG_INVERSE, nullptr, nullptr);
    QNStep(&value, zm.objectiveFn, &nl, &zm);
    nl.iterations = nl.iter;
    if (nl.trace) nl.TraceStdClimb(f, value);
    if (nl.status != 0) break;
  }

  std::copy(nl.coeffs, nl.coeffs + n, r.Coefficients);
  std::copy(nl.hinv, nl.hinv + PackedSize(n), r.CrossProducts);
  if (robustAsked) ScoreRobustCovariance(&r, robust, r.CrossProducts, n, zm.derivStore, range);
}

void DdvRun::CountAndWrite() {
  // The sample counts (the conditional logit's are individuals with a choice), the
  // residuals and the sums of the count model.
  if (type == kConditional) CLModelFunction(r.Coefficients, &zm);
  residuals = residualSeries != nullptr ? TempDoubles(long(range.end + 1)) : nullptr;
  double* row = nl.rowWork;
  used = 0;
  sumWeights = sy = syy = ssr = pearson = logFactorials = 0;
  SEPARATIONCHECK separation;
  for (int64_t t = range.start; t <= range.end; ++t) {
    const bool in = range.InSample(t) && ExtractEntry(r.Extractor, long(t), row);
    if (residuals) residuals[t] = missing;
    if (!in) continue;
    const double w = weightAt(t);
    ++used;
    sumWeights += w;
    double eta = 0;
    for (long j = 0; j < k; ++j) eta += row[j] * r.Coefficients[j];
    if (residuals && model.residual != nullptr) residuals[t] = model.residual(eta, depData[t], &zm);
    if (type == kBinary) {
      zm.weight = 1;
      separation.Add(depData[t] != 0, model.logLik(eta, depData[t], &zm));
    }
    if (type == kCount) {
      const double count = depData[t], mu = std::exp(eta);
      sy += w * count;
      syy += w * count * count;
      ssr += w * (count - mu) * (count - mu);
      pearson += w * (count - mu) * (count - mu) / mu;
      logFactorials += w * std::lgamma(count + 1);
    }
  }

  ChoiceCheckSeparation(&nl, separation);
  if (residuals != nullptr) {
    double* out = WriteSeries(residualSeries, range);
    for (int64_t t = range.start; t <= range.end; ++t) out[t] = residuals[t];
  }
  if (generalised != nullptr) {
    double* out = WriteSeries(generalised, range);
    for (int64_t t = range.start; t <= range.end; ++t)
      out[t] = range.InSample(t) && type != kConditional ? zm.derivStore[t] : missing;
  }
}

void DdvRun::FillRecord() {
  r.KindFlags = kRegHasRange | kRegHasArrays | kRegIndexModel | kRegLinearForm |
                kRegLeastSquares | kRegRestrictable;
  r.HaveCovariance = 1;
  r.LeastSquares = 0;
  r.StatisticType = 2;
  r.DFCorrection = r.SecondCorrection = 0;
  r.NFree = r.Rank = n;
  r.Range = range;
  r.FuncVal = r.LogL = -f;
  if (type == kConditional) {
    r.NObs = zm.clGroupsUsed;
    r.SumWeights = zm.clWeightSum;
  } else {
    r.NObs = used;
    r.SumWeights = sumWeights;
  }
}

void DdvRun::ComputeStatistics() {
  if (type == kConditional) {
    r.NDF = r.NObs - k;
    r.NMiss = zm.clGroups - zm.clGroupsUsed;
  }
  const double N = r.SumWeights;
  if (type == kCount) {
    const double logL = -f - logFactorials;
    r.FuncVal = r.LogL = logL;
    const double logL0 = sy > 0 ? sy * std::log(sy / N) - sy - logFactorials : missing;
    const double lr = k > 1 && !IsMissing(logL0) ? 2 * (logL - logL0) : missing;
    const double signif = k >= 2 ? chisqr(lr, double(k - 1)) : missing;
    const double tss = syy - sy * sy / N;
    const double rsq = tss > 0 ? 1 - ssr / tss : missing;
    const double dfLeft = N - double(k - 1);
    const double standardized = dfLeft > 0 ? pearson / dfLeft : missing;
    stats[statCount++] = {"R^2", rsq, 2};
    stats[statCount++] = {"Standardized Variance", standardized, 1};
    stats[statCount++] = {"Log Likelihood", logL, 3};
    if (k > 1) {
      std::snprintf(lrLabel, sizeof lrLabel, "LR Test (%ld)", k - 1);
      stats[statCount++] = {"Log Likelihood(Base)", logL0, 3};
      stats[statCount++] = {lrLabel, lr, 0};
      stats[statCount++] = {"Significance Level of LR", signif, 1};
    }
    SetResultNumber("%RSQUARED", rsq);
    SetResultNumber("%SEESQ", standardized);
    SetResultNumber("%CDSTAT", lr);
    SetResultNumber("%SIGNIF", signif);
    SetResultNumber("%NDFTEST", double(k - 1));
  } else {
    const double logL = -f;
    double logL0 = missing, pseudo = missing, lr = missing, signif = missing;
    // The base model has the category shares alone: one parameter fewer per category
    // block than the model, so the multinomial test has (m - 1)(k - 1) degrees of freedom.
    const long d = type == kMultinomial ? (m - 1) * (k - 1)
                   : type == kBinary    ? k - 1
                                        : k;
    if (mBase > 0) {
      logL0 = 0;
      for (long j = 0; j < m; ++j)
        if (table[j].weightedCount > 0)
          logL0 += table[j].weightedCount * std::log(table[j].weightedCount / N);
      pseudo = logL != 0 ? 1 - std::pow(logL0 / logL, 2 * logL0 / double(r.NObs)) : 1;
      lr = 2 * (logL - logL0);
      signif = chisqr(lr, double(d));
    }
    stats[statCount++] = {"Log Likelihood", logL, 3};
    stats[statCount++] = {"Average Likelihood", N > 0 ? std::exp(logL / N) : missing, 1};
    if (mBase > 0) {
      std::snprintf(lrLabel, sizeof lrLabel, "LR Test of Coefficients(%ld)", d);
      stats[statCount++] = {"Pseudo-R^2", pseudo, 2};
      stats[statCount++] = {"Log Likelihood(Base)", logL0, 3};
      stats[statCount++] = {lrLabel, lr, 0};
      stats[statCount++] = {"Significance Level of LR", signif, 1};
    }
    SetResultNumber("%RSQUARED", pseudo);
    SetResultNumber("%CDSTAT", lr);
    SetResultNumber("%SIGNIF", signif);
    SetResultNumber("%NDFTEST", mBase > 0 ? double(d) : 0.0);
  }
}

void DdvRun::ReportAndSave() {
  RegressionEnding ending;
  ending.print = OptionInteger(kDdvOptPri) == 1 ? TRUE : FALSE;
  ending.title = OptionText(kDdvOptTit);
  ending.model = model.title;
  ending.method = OptimiserMethodName(kMethodNewtonRaphson);
  ending.optimiser = &nl;
  ending.covarianceNote = true;
  ending.range = &range;
  // A conditional logit counts individuals, not entries.
  ending.statistics = kLikelihoodRows | (type == kConditional ? kStatsOwnObservations : 0);
  ending.stats = stats;
  ending.statCount = statCount;
  // The multinomial report has one table of the regressors for each non-base category.
  if (type == kMultinomial) {
    ending.tables = [&](REGOUT& out, const REGRESSIONINFO& record) {
      for (long block = 0; block + 1 < m; ++block) {
        BlockTable t;
        t.FromRecord(record);
        std::snprintf(t.heading, sizeof t.heading, "Category %lg", table[block + 1].value);
        t.rows = k;
        t.coefficients = record.Coefficients + block * k;
        t.labels = record.Labels + block * k;
        t.stdErrors = record.RowBuffer + block * k;
        long* map = static_cast<long*>(EMemoryManager::AllocTemp(uint64_t(k > 0 ? k : 1), sizeof(long)));
        for (long i = 0; i < k; ++i) map[i] = block * k + i;
        t.indexMap = map;
        out.TableInsert(&t);
      }
    };
  }
  ending.printCovariance = OptionInteger(kDdvOptVcv) == 1 ? TRUE : FALSE;
  ending.results = kRegVarBeta | kRegVarObs | kRegVarStdErrs | kRegVarSave;
  EndRegression(&r, ending);
  SetResultNumber("%FUNCVAL", r.LogL);
  SetResultNumber("%LOGL", r.LogL);
  if (type == kOrdered) {
    if (auto* cut = OptionObject<MATRIX>(kDdvOptCut); cut != nullptr) {
      auto* c = static_cast<double*>(cut->Write(m - 1, 1));
      for (long i = 0; i + 1 < m; ++i) c[i] = r.Coefficients[k + i];
    }
  }
  if (type == kMultinomial) {
    if (auto* coe = OptionObject<MATRIX>(kDdvOptCoe); coe != nullptr && k > 0) {
      auto* c = static_cast<double*>(coe->Write(k, m - 1));
      std::memcpy(c, r.Coefficients, sizeof(double) * size_t(n));
    }
  }
}

}  // namespace

void DdvInstruction() {
  DdvRun run;
  run.ReadModel();
  run.SetSample();
  run.ReadValues();
  run.Recode();
  RequireRegressionEntries(run.range, run.n);
  run.SetupLikelihood();
  run.Estimate();
  run.CountAndWrite();
  run.FillRecord();
  run.ComputeStatistics();
  run.ReportAndSave();
}

}  // namespace zota
