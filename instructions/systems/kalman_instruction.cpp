// KALMAN: one entry's recursive update of every equation of the defined system (recursive
// least squares with drift and discount), its removal and look-ahead; the report, the
// residual series of each kind and the sums of the prediction-error likelihood.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/memory.h"
#include "base/messages.h"
#include "estimators/var/var_kalman.h"
#include "estimators/work_arrays.h"
#include "instructions/systems/var_system_instructions.h"
#include "instructions/systems/var_system_support.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "language/types/type_table.h"
#include "language/workspace/equation.h"
#include "language/workspace/matrix.h"
#include "language/workspace/model.h"
#include "language/workspace/range.h"
#include "language/workspace/series.h"
#include "reports/regression_ending.h"
#include "reports/regression_results.h"
#include "reports/regressor_labels.h"

namespace zota {

namespace {

// A packed K x K view of a Kalman matrix, checked.
double* KalmanMatrix(MATRIX* m, long K) {
  m = MATRIX::Check(m);
  if (m->data == nullptr) error(msg::kArrayNotDimensioned, m->name);
  if (m->rows != K || m->columns != K) error(msg::kWrongDimensions, int(K), int(K), int(m->rows), int(m->columns));
  return static_cast<double*>(m->data);
}

const double* VectorOption(int slot, long size) {
  auto* v = OptionObject<MATRIX>(slot);
  if (v == nullptr) return nullptr;
  if (v->data == nullptr) error(msg::kArrayNotDimensioned, v->name);
  if (!((v->rows == size && v->columns <= 1) || (v->rows == 1 && v->columns == size)))
    error(msg::kWrongDimensions, int(size), 1, int(v->rows), int(v->columns));
  return static_cast<const double*>(v->data);
}

// The kinds of residual RTYPE chooses: the current coefficients' over the whole range, or
// one per entry: with the updated coefficients, the prediction error, or the prediction
// error over its standard deviation (the recursive residual).
enum KalmanResidualType : int64_t { kResidualsAll = 1, kResidualsCurrent = 2, kResidualsOneStep = 3, kResidualsRecursive = 4 };

// KALMAN's options, checked, with the widest equation.
struct KalmanSettings {
  long n = 0, maxK = 0;
  bool hasStart = false, hasAdd = false, drop = false, temporary = false;
  bool print = false, fTests = false, computeResiduals = false;
  int64_t residualType = kResidualsAll;
  const double *xGiven = nullptr, *yGiven = nullptr, *vGiven = nullptr;
  double discount = 1.0;
  double* likelihood = nullptr;  // KFSET's LIK, 2 x equations
};

KalmanSettings ReadKalmanSettings(const SYSTEMINFO& s) {
  KalmanSettings k;
  k.n = long(s.equations.size());
  k.hasStart = OptionGiven(kKalmanOptSta);
  k.hasAdd = OptionGiven(kKalmanOptAdd);
  k.drop = OptionGiven(kKalmanOptDro);
  for (EQUATION* e : s.equations) k.maxK = std::max(k.maxK, long(e->count));
  if (s.kalmanState == 1 && !k.hasStart && !k.hasAdd && !OptionGiven(kKalmanOptX)) error(msg::kKalmanNeedsEstimate);
  if (k.drop && k.hasAdd) error(msg::kDropWithAdd);
  if (MATRIX* lik = s.likelihoodMatrix; lik != nullptr) {
    lik = MATRIX::Check(lik);
    const long columns = std::max(1L, k.n);
    if (lik->data == nullptr) error(msg::kArrayNotDimensioned, lik->name);
    if (lik->rows != 2 || lik->columns != columns) error(msg::kWrongDimensions, 2, int(columns), int(lik->rows), int(lik->columns));
    k.likelihood = static_cast<double*>(lik->data);
  }
  k.xGiven = VectorOption(kKalmanOptX, k.maxK);
  k.yGiven = VectorOption(kKalmanOptY, k.n);
  k.vGiven = VectorOption(kKalmanOptV, k.n);
  k.temporary = OptionInteger(kKalmanOptTem) != 0;
  k.discount = OptionReal(kKalmanOptDis, 1.0);
  k.print = OptionInteger(kKalmanOptPri) != 0 || ParamInteger(3, 0) != 0;
  k.fTests = (OptionInteger(kKalmanOptFte) != 0 || ParamInteger(4, 0) != 0) && s.isVAR;
  k.residualType = OptionInteger(kKalmanOptRty);
  k.computeResiduals = k.print || k.fTests || SystemSeriesBase(1) > 0 || OptionGiven(kKalmanOptRes);
  return k;
}

// The entry: an explicit one, else one past the end (or before the start, backwards);
// w becomes the filter's range once the entry is taken.
void KalmanEntry(SYSTEMINFO& s, const KalmanSettings& k, RANGEINFO& w, bool& entry, int64_t& t) {
  w = KalmanRange;
  entry = true;
  t = 0;
  if (k.xGiven != nullptr) {
    entry = k.hasAdd;
    t = k.hasAdd ? OptionInteger(kKalmanOptAdd) : 0;
  } else if (k.drop) {
    t = OptionInteger(kKalmanOptDro);
    if (t < w.start || t > w.end) error(msg::kDropOutsideRange, int(t));
  } else if (k.hasAdd) {
    t = OptionInteger(kKalmanOptAdd);
  } else if (k.hasStart) {
    t = OptionInteger(kKalmanOptSta);
    s.kalmanState = 1;
  } else if (OptionInteger(kKalmanOptBac) != 0) {
    t = w.start - 1;
    w.start = t;
  } else {
    t = w.end + 1;
    w.end = t;
  }
  if (s.kalmanState == 1 && entry) {
    w.start = w.end = t;
  } else if (entry) {
    w.end = std::max(w.end, t);
    if (k.drop && t == w.start) w.start = t + 1;
  }
}

// The error variance of equation i for this step.
double StepVariance(const SYSTEMINFO& s, const KalmanSettings& k, long i, bool entry, int64_t t) {
  if (k.vGiven != nullptr) return k.vGiven[i];
  if (s.varianceConcentrated) return 1.0;
  if (s.varianceConstant) return size_t(i) < s.constantVariances.size() ? s.constantVariances[size_t(i)] : 1.0;
  if (!entry || size_t(i) >= s.varianceSeries.size()) return 1.0;
  return SystemValueAt(s.varianceSeries[size_t(i)], t);
}

// Where the per-entry residuals go (RTYPE other than ALL, with an entry): series number
// parameter 1 + i, else RESIDS' element i. Null handles: none.
struct EntryResiduals {
  int64_t base = 0;
  void** handles = nullptr;
  bool active = false;
};

void WriteEntryResidual(const EntryResiduals& d, long i, int64_t t, double value) {
  SERIES* target = d.base > 0 ? SystemNumberedSeries(d.base, i) : d.handles != nullptr ? static_cast<SERIES*>(d.handles[i]) : nullptr;
  if (target == nullptr) return;
  RANGEINFO at;
  at.start = at.end = t;
  auto* data = reinterpret_cast<double*>(SERIES::WriteCheck(target, at));
  data[t] = value;
}

// Equation i's observation: from X and Y, or the series at entry t; whether it is usable
// (y and every regressor present).
bool StepData(const KalmanSettings& k, const EQUATION* e, long i, bool entry, int64_t t, double* x, double& y) {
  const long K = long(e->count);
  bool usable = entry || k.xGiven != nullptr;
  if (k.xGiven != nullptr) {
    std::copy(k.xGiven, k.xGiven + K, x);
    y = k.yGiven != nullptr ? k.yGiven[i] : missing;
  } else if (entry) {
    y = SystemValueAt(e->dependent, t);
    for (long j = 0; j < K; ++j) x[j] = SystemValueAt(e->regressors[j].series, t - e->regressors[j].lag);
  }
  usable = usable && std::isfinite(y) && !IsMissing(y);
  for (long j = 0; usable && j < K; ++j) usable = std::isfinite(x[j]) && !IsMissing(x[j]);
  return usable;
}

// The residual RTYPE asks for at a usable entry: the prediction error, the residual with
// the updated coefficients b, or the recursive residual e / sqrt(f).
double EntryResidual(const KalmanSettings& k, long K, const double* x, double y, const double* b, double e, double f) {
  if (k.residualType == kResidualsOneStep) return e;
  if (k.residualType == kResidualsCurrent) {
    double value = y;
    for (long j = 0; j < K; ++j) value -= x[j] * b[j];
    return value;
  }
  return f > 0 ? e / std::sqrt(f) : missing;
}

// What one equation's step leaves for the report: its covariance and coefficients (the
// updated ones, or the look-ahead's copies).
struct KalmanStep {
  std::vector<const double*> covariances, coefficients;
};

// One step of every equation's filter at entry t (or at the given X and Y).
void KalmanSteps(SYSTEMINFO& s, const KalmanSettings& k, bool entry, int64_t t, const EntryResiduals& perEntry,
                 KalmanStep& out) {
  const long n = k.n;
  auto* change = OptionObject<MATRIX>(kKalmanOptCha);
  double* x = TempDoubles(k.maxK);
  double* h = TempDoubles(k.maxK);
  double f = 0.0;
  double* P = nullptr;
  for (long i = 0; i < n; ++i) {
    EQUATION* e = s.equations[size_t(i)];
    const long K = long(e->count);
    const double v = StepVariance(s, k, i, entry, t);
    double y = missing;
    const bool usable = StepData(k, e, i, entry, t, x, y);
    // A shared matrix is stepped once, for the first equation; the others reuse h and f.
    if (size_t(i) < s.kfsetMatrices.size()) {
      P = KalmanMatrix(s.kfsetMatrices[size_t(i)], K);
      if (k.temporary) {
        double* copy = TempDoubles(PackedSize(K));
        std::copy(P, P + PackedSize(K), copy);
        P = copy;
      }
      const double* M = entry && size_t(i) < s.tvaryingMatrices.size() ? KalmanMatrix(s.tvaryingMatrices[size_t(i)], K) : nullptr;
      if (M != nullptr || k.discount != 1.0) KalmanDrift(P, K, M, k.discount);
      f = usable ? KalmanCovarianceStep(P, K, x, v, k.drop, h) : 0.0;
    }
    double* b = e->Coefficients();
    if (k.temporary) {
      double* copy = TempDoubles(K);
      std::copy(b, b + K, copy);
      b = copy;
    }
    out.covariances.push_back(P);
    out.coefficients.push_back(b);
    double* moved = change != nullptr ? static_cast<double*>(change->Write(K, 1)) : nullptr;
    double error = missing;
    if (usable) {
      error = KalmanCoefficientStep(b, K, x, y, f, h, k.drop, moved);
    } else if (moved != nullptr) {
      std::fill(moved, moved + K, 0.0);
    }
    if (k.likelihood != nullptr && usable && entry && !k.temporary && f > 0) {
      k.likelihood[2 * i] += std::log(f);
      k.likelihood[2 * i + 1] += error * error / f;
    }
    if (perEntry.active) WriteEntryResidual(perEntry, i, t, usable ? EntryResidual(k, K, x, y, b, error, f) : missing);
  }
}

// Each equation's residuals with its current coefficients over the range, missing where
// data are; into its residual target (RTYPE ALL) and the equation.
double* RangeResiduals(EQUATION* e, const double* b, const RANGEINFO& w) {
  double* u = TempDoubles(long(w.end + 1));
  std::fill(u, u + w.end + 1, missing);
  const long K = long(e->count);
  for (int64_t t = std::max<int64_t>(w.start, 0); t <= w.end; ++t) {
    double value = SystemValueAt(e->dependent, t);
    for (long j = 0; j < K && !IsMissing(value); ++j) {
      const double xj = SystemValueAt(e->regressors[j].series, t - e->regressors[j].lag);
      value = IsMissing(xj) || !std::isfinite(xj) ? missing : value - xj * b[j];
    }
    u[t] = std::isfinite(value) ? value : missing;
  }
  return u;
}

// One equation's block of the filter's report: its residuals over the range with the
// current coefficients, its table and, with L > 0, its lag blocks' tests.
void KalmanEquationOutput(REGOUT& out, REGRESSIONINFO& r, const SYSTEMINFO& s, const KalmanSettings& k,
                          const RANGEINFO& w, const KalmanStep& step, long i, int kind,
                          const SystemSeriesTargets& targets, long L, double* block) {
  EQUATION* e = s.equations[size_t(i)];
  const long K = long(e->count);
  const double* b = step.coefficients[size_t(i)];
  const double* P = step.covariances[size_t(i)];
  double* u = RangeResiduals(e, b, w);
  const double* y = LaggedData(e->dependent, 0);
  double rss = 0.0;
  long used = 0;
  for (int64_t t = std::max<int64_t>(w.start, 0); t <= w.end; ++t)
    if (!IsMissing(u[t])) rss += u[t] * u[t], ++used;
  const long ndf = kind == 2 ? used : used - K;
  std::copy(e->regressors, e->regressors + K, r.Table);
  RegressorLabels(r.Table, K, r.Labels);
  r.Dependent = e->dependent;
  r.NReg = K;
  r.Rank = K;
  r.SecondCorrection = kind == 2 ? -K : 0;
  REGTABLEOUTPUT table;
  table.coefficients = b;
  table.basis = P;
  table.scale = ndf > 0 ? rss / double(ndf) : 0.0;
  table.labels = r.Labels;
  table.dependent = e->dependent;
  table.rows = K;
  table.statisticType = kind;
  table.haveCovariance = P != nullptr ? 1 : 0;
  if (y != nullptr && used > 0) ShowSystemEquation(out, &r, u, y, w, table);
  e->SetResiduals(u, w);
  if (!k.temporary) e->variance = table.scale;
  SystemWriteResiduals(targets, i, u, w);
  SystemWriteCoefficients(targets, i, b, K);
  if (L > 0 && P != nullptr) LagBlockFTests(out, e->dependent, s.variables, L, b, P, table.scale, ndf, kind, block);
}

// The report of the filter's state over the range, equation by equation, with the
// residuals over the range written where RTYPE=ALL sends them.
void KalmanReport(const SYSTEMINFO& s, const KalmanSettings& k, const RANGEINFO& w, const KalmanStep& step) {
  const long n = k.n;
  // Known variances make P the covariance itself.
  const int kind = s.varianceConcentrated ? 1 : 2;
  REGRESSIONINFO r;
  r.NReg = k.maxK;
  r.SetupBlocks(0);
  r.KindFlags = kRegHasRange | kRegLinearForm;
  r.HaveCovariance = 1;
  r.StatisticType = kind;
  r.Range = w;
  r.NObs = w.Count();
  r.NMiss = 0;
  SystemSeriesTargets targets;
  if (k.residualType == kResidualsAll) {
    targets.residualBase = SystemSeriesBase(1);
    targets.residualHandles = SystemResidualHandles(kKalmanOptRes, n);
  }
  targets.coefficientBase = SystemSeriesBase(2);
  const long L = long(s.lags.size());
  const bool fTests = k.fTests && L > 0 && long(s.variables.size()) == n;
  double* block = TempDoubles(PackedSize(L));
  RegressionEnding ending;
  ending.print = k.print ? TRUE : FALSE;
  ending.model = "VAR/System";
  ending.method = "Kalman Filter";
  ending.statistics = kStatsObservations;
  ending.range = &w;
  ending.tables = [&](REGOUT& out, REGRESSIONINFO&) {
    for (long i = 0; i < n; ++i) KalmanEquationOutput(out, r, s, k, w, step, i, kind, targets, fTests ? L : 0, block);
  };
  ShowRegression(&r, ending);
}

}  // namespace

void KalmanInstruction() {
  SYSTEMINFO& s = TheSystem();
  if (s.definitionState != 3 || s.equations.empty()) error(msg::kSystemIncomplete);
  if (s.kfsetMatrices.empty()) error(msg::kKalmanNoMatrices);
  KalmanSettings k = ReadKalmanSettings(s);
  const long n = k.n, maxK = k.maxK;
  RANGEINFO w;
  bool entry = true;
  int64_t t = 0;
  KalmanEntry(s, k, w, entry, t);
  // Without an entry there is nothing to report or to write by entry.
  if (!entry) k.print = k.fTests = k.computeResiduals = false;
  EntryResiduals perEntry;
  if (entry && k.residualType != kResidualsAll) {
    perEntry.base = SystemSeriesBase(1);
    if (perEntry.base == 0) perEntry.handles = SystemResidualHandles(kKalmanOptRes, n);
    perEntry.active = perEntry.base > 0 || perEntry.handles != nullptr;
  }
  KalmanStep step;
  KalmanSteps(s, k, entry, t, perEntry, step);
  // The report, and the residuals over the range when they were asked for by series.
  if (k.print || k.fTests || k.computeResiduals) KalmanReport(s, k, w, step);
  if (s.model != nullptr && entry && !k.temporary) {
    s.model->entryNumbers[0] = w.start;
    s.model->entryNumbers[1] = w.end;
  }
  if (n >= 1) SystemCoefficientSeries(kKalmanOptCoh, n, step.coefficients[0], long(s.equations[0]->count), w.end);
  if (auto* coe = OptionObject<MATRIX>(kKalmanOptCoe); coe != nullptr && s.isVAR) {
    auto* d = static_cast<double*>(coe->Write(maxK, n));
    for (long i = 0; i < n; ++i)
      for (long j = 0; j < maxK; ++j)
        d[i * maxK + j] = j < long(s.equations[size_t(i)]->count) ? s.equations[size_t(i)]->Coefficients()[j] : 0.0;
  }
  if (s.isVAR) {
    std::vector<const double*> columns;
    for (EQUATION* e : s.equations) columns.push_back(e->Coefficients());
    if (s.ectEquations.empty()) SystemLagSums(s.equations, columns.data());
  }
  if (!k.temporary && entry) {
    KalmanRange = w;
    if (REGRESSIONINFO::HaveSaved()) {
      REGRESSIONINFO::Saved().Range.start = w.start;
      REGRESSIONINFO::Saved().Range.end = w.end;
    }
    s.kalmanState = 2;
  }
}

}  // namespace zota
