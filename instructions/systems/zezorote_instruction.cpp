// ZEZOROTE: every equation of the defined system, or of a model, fitted over one common
// sample by least squares (one X'X when the equations share their regressors), by mixed
// estimation under SPECIFY's prior, or in error-correction form; the report, the series and
// result variables, the start of sequential updating and the last regression.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/fmt.h"
#include "base/memory.h"
#include "base/messages.h"
#include "estimators/var/var_least_squares.h"
#include "estimators/var/var_mixed.h"
#include "estimators/work_arrays.h"
#include "instructions/regression/residual_series.h"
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
#include "language/workspace/series_generate.h"
#include "language/workspace/series_walk.h"
#include "language/workspace/variable_factory.h"
#include "numerics/linalg/symalg.h"
#include "reports/covariance_report.h"
#include "reports/regression_ending.h"
#include "reports/regression_results.h"
#include "reports/regressor_labels.h"
#include "reports/result_variables.h"

namespace zota {

namespace {

// The private record ZEZOROTE works on for MODEL=m: the model's equations and their
// dependent variables, no prior and no Kalman matrices; the model's error-correction terms
// with every lag up to the longest at which an equation uses a dependent variable.
SYSTEMINFO SystemFromModel(MODEL* m) {
  SYSTEMINFO s;
  s.definitionState = 3;
  s.kalmanState = 0;
  s.varianceConcentrated = true;
  s.model = m;
  for (int64_t i = 0; i < m->n; ++i) {
    const MODELENTRY& entry = m->entries[i];
    EQUATION* e = entry.formula != 0 ? nullptr : m->EquationAt(i);
    if (e == nullptr || e->identity != 0 || e->count <= 0) error(msg::kCannotEstimateIdentities);
    s.equations.push_back(e);
    s.variables.push_back(e->dependent);
  }
  if (m->ect != 0 && m->ectCount > 0) {
    s.ectEquations.assign(m->ectEquations, m->ectEquations + m->ectCount);
    int64_t longest = 0;
    for (EQUATION* e : s.equations)
      for (int64_t k = 0; k < e->count; ++k)
        for (SERIES* v : s.variables)
          if (e->regressors[k].series == v) longest = std::max(longest, e->regressors[k].lag);
    for (int64_t l = 1; l <= longest; ++l) s.lags.push_back(l);
    // The error-correction form reads the levels regressors as END(SYSTEM) lays them out:
    // each variable's lags 1..L, then the deterministic terms.
    const long n = long(s.variables.size()), L = long(longest);
    for (EQUATION* e : s.equations) {
      bool laid = e->count >= n * L;
      for (long j = 0; laid && j < n; ++j)
        for (long l = 0; laid && l < L; ++l)
          laid = e->regressors[j * L + l].series == s.variables[size_t(j)] && e->regressors[j * L + l].lag == l + 1;
      if (!laid) error(msg::kCannotEstimateIdentities);
    }
  }
  return s;
}

// Whether every equation has equation 0's regressors; identities cannot be fitted.
bool SharedRegressors(const SYSTEMINFO& s) {
  const VARLAG* table = s.equations[0]->regressors;
  const long K = long(s.equations[0]->count);
  bool shared = true;
  for (EQUATION* e : s.equations) {
    if (e->identity != 0 || e->count <= 0) error(msg::kCannotEstimateIdentities);
    bool same = e->count == K;
    for (long j = 0; same && j < K; ++j)
      same = e->regressors[j].series == table[j].series && e->regressors[j].lag == table[j].lag;
    shared = shared && same;
  }
  return shared;
}

// The sample: where every dependent variable and every regressor at its lag has data,
// thinned by SMPL, SPREAD (missing or not positive skipped) and WEIGHT (missing or
// negative skipped).
RANGE SystemSample(const SYSTEMINFO& s, const std::vector<VARLAG>& regressors) {
  const ParamEntries entries = ParamRange(1);
  RANGE range(entries.start, entries.end);
  range.open = (range.start == kEntryNotGiven || range.end == kEntryNotGiven) ? 1 : 0;
  for (EQUATION* e : s.equations) range.RefineFromSeriesLag(e->dependent, 0);
  for (const VARLAG& v : regressors) range.RefineFromSeriesLag(v.series, long(v.lag));
  range.Validate();
  range.SMPLSetFromFRML(OptionObject<int64_t>(kZezoroteOptSmp));
  for (EQUATION* e : s.equations) range.SMPLRefineFromSeriesLag(e->dependent, 0);
  for (const VARLAG& v : regressors) range.SMPLRefineFromSeriesLag(v.series, long(v.lag));
  if (OptionGiven(kZezoroteOptSpr))
    range.spread = SeriesGenerateFromFRML(&range, OptionObject<int64_t>(kZezoroteOptSpr), kSmplDropNonPositive);
  if (OptionGiven(kZezoroteOptWei))
    range.weights = SeriesGenerateFromFRML(&range, OptionObject<int64_t>(kZezoroteOptWei), kSmplDropNegative);
  range.Validate();
  return range;
}

// The error-correction form of a VAR in levels with lags 1..M: the first differences of
// the variables at lags 1..M-1, the deterministic terms and the r error-correction terms
// at lag 1, as columns over the sample; the dependents are the first differences.
struct EcmDesign {
  long K = 0, M = 0, D = 0, r = 0;
  double** columns = nullptr;
  const double** differences = nullptr;
  std::vector<EQUATION*> pulled;
  std::vector<double> beta;  // n x r: term k's coefficient on variable j at lag 0
};

EcmDesign BuildEcmDesign(const SYSTEMINFO& s, const VARLAG* table, long levelsK, const RANGE& range) {
  EcmDesign d;
  const long n = long(s.variables.size());
  d.M = long(s.lags.size());
  d.D = levelsK - n * d.M;
  d.r = long(s.ectEquations.size());
  d.K = n * (d.M - 1) + d.D + d.r;
  for (EQUATION* e : s.ectEquations) d.pulled.push_back(ECTPullEquation(e, s.variables.data(), n));
  d.beta.assign(size_t(n * d.r), 0.0);
  for (long k = 0; k < d.r; ++k) {
    const EQUATION* p = d.pulled[size_t(k)];
    for (long t = 0; t < long(p->count); ++t)
      for (long j = 0; j < n; ++j)
        if (p->regressors[t].series == s.variables[size_t(j)] && p->regressors[t].lag == 0)
          d.beta[size_t(j * d.r + k)] += p->Coefficients()[t];
  }
  const long length = long(range.end + 1);
  d.columns = static_cast<double**>(EMemoryManager::AllocTemp(uint64_t(std::max(d.K, 1L)), sizeof(double*)));
  d.differences = static_cast<const double**>(EMemoryManager::AllocTemp(uint64_t(n), sizeof(double*)));
  for (long j = 0; j < d.K; ++j) d.columns[j] = TempDoubles(length);
  for (long i = 0; i < n; ++i) {
    double* dy = TempDoubles(length);
    for (int64_t t = range.start; t <= range.end; ++t) {
      const double a = SystemValueAt(s.variables[size_t(i)], t), b = SystemValueAt(s.variables[size_t(i)], t - 1);
      dy[t] = IsMissing(a) || IsMissing(b) ? missing : a - b;
    }
    d.differences[i] = dy;
  }
  for (int64_t t = range.start; t <= range.end; ++t) {
    long c = 0;
    for (long j = 0; j < n; ++j)
      for (long l = 1; l < d.M; ++l, ++c) {
        const double a = SystemValueAt(s.variables[size_t(j)], t - l), b = SystemValueAt(s.variables[size_t(j)], t - l - 1);
        d.columns[c][t] = IsMissing(a) || IsMissing(b) ? missing : a - b;
      }
    for (long j = 0; j < d.D; ++j, ++c) d.columns[c][t] = SystemValueAt(table[n * d.M + j].series, t - table[n * d.M + j].lag);
    for (long k = 0; k < d.r; ++k, ++c) {
      const EQUATION* p = d.pulled[size_t(k)];
      double value = 0.0;
      for (long q = 0; q < long(p->count) && !IsMissing(value); ++q) {
        const double v = SystemValueAt(p->regressors[q].series, t - p->regressors[q].lag - 1);
        value = IsMissing(v) ? missing : value + p->Coefficients()[q] * v;
      }
      d.columns[c][t] = value;
    }
  }
  return d;
}

void EcmLabels(const SYSTEMINFO& s, const EcmDesign& d, const VARLAG* table, REGLABEL* labels) {
  long c = 0;
  for (SERIES* v : s.variables)
    for (long l = 1; l < d.M; ++l, ++c) fmtStringN(labels[c], sizeof(REGLABEL), "D_%s{%ld}", SeriesNameOf(v), l);
  const long n = long(s.variables.size());
  if (d.D > 0) RegressorLabels(const_cast<VARLAG*>(table + n * d.M), d.D, labels + c);
  c += d.D;
  for (long k = 0; k < d.r; ++k, ++c) fmtStringN(labels[c], sizeof(REGLABEL), "EC%ld{1}", k + 1);
}

// %VECMALPHA, %VECMPI = alpha beta' and %VARLAGSUMS = I - the sum of the lagged
// differences' matrices.
void VecmResults(const EcmDesign& d, const double* coefficients, long n) {
  std::vector<double> alpha(size_t(n * d.r)), pi(size_t(n * n), 0.0), sums(size_t(n * n), 0.0);
  const long firstEc = n * (d.M - 1) + d.D;
  for (long i = 0; i < n; ++i)
    for (long k = 0; k < d.r; ++k) alpha[size_t(i + k * n)] = coefficients[i * d.K + firstEc + k];
  for (long i = 0; i < n; ++i)
    for (long j = 0; j < n; ++j) {
      for (long k = 0; k < d.r; ++k) pi[size_t(i + j * n)] += alpha[size_t(i + k * n)] * d.beta[size_t(j * d.r + k)];
      double total = i == j ? 1.0 : 0.0;
      for (long l = 1; l < d.M; ++l) total -= coefficients[i * d.K + j * (d.M - 1) + (l - 1)];
      sums[size_t(i + j * n)] = total;
    }
  SetResultMatrixCopy("%VECMALPHA", n, d.r, alpha.data(), n * d.r);
  SetResultMatrixCopy("%VECMPI", n, n, pi.data(), n * n);
  SetResultMatrixCopy("%VARLAGSUMS", n, n, sums.data(), n * n);
}


// The fit of every equation, whatever the method: equation i's K_i coefficients at
// coefficients + i maxK (zero-padded), the basis of its covariance (packed) and the scale
// that makes it the covariance, its rank and its residuals by entry.
struct ZezoroteFit {
  long n = 0, maxK = 0, totalK = 0, L = 0;
  bool ecm = false, mixed = false, shared = false;
  const char* method = "Least Squares";
  RANGE range;
  std::vector<long> K, ranks;
  std::vector<const double*> bases;
  std::vector<double> scales;
  int kind = 1;  // 1: the basis is scaled by the residual variance; 2: by a known variance
  double* coefficients = nullptr;
  double** residuals = nullptr;
  const double** dependents = nullptr;
  const VARLAG* sharedTable = nullptr;
  EcmDesign design;
  double* sigma = nullptr;
  long observations = 0;
  long sigmaRank = 0;
  double logL = missing;
};

// Least squares needs more usable entries than coefficients in an equation: with as many
// or fewer the fit is exact, its residuals rounding noise and its covariance and likelihood
// meaningless, so it is refused before it is made.
void RequireDegreesOfFreedom(const EXTRACTFUNC& x, const RANGE& range, long K, double* values) {
  long usable = 0;
  for (int64_t t = range.start; t <= range.end; ++t)
    if (ExtractEntry(x, long(t), values)) ++usable;
  if (usable <= K) error(msg::kTooFewObservationsForFit, int(usable), int(K));
}

double** MissingArrays(long n, const RANGE& range) {
  auto** arrays = static_cast<double**>(EMemoryManager::AllocTemp(uint64_t(std::max(n, 1L)), sizeof(double*)));
  for (long i = 0; i < n; ++i) {
    arrays[i] = TempDoubles(long(range.end + 1));
    std::fill(arrays[i], arrays[i] + range.end + 1, missing);
  }
  return arrays;
}

// The known error variance of equation i when the variances are not concentrated: the
// number given, else (mixed estimation) the variance series at the sample's end.
double KnownVariance(const SYSTEMINFO& s, long i, bool mixed, int64_t end) {
  if (s.varianceConstant) return size_t(i) < s.constantVariances.size() ? s.constantVariances[size_t(i)] : 1.0;
  if (mixed && size_t(i) < s.varianceSeries.size()) return SystemValueAt(s.varianceSeries[size_t(i)], end);
  return 1.0;
}

// Mixed estimation of the shared design under the system's prior (or a full matrix of
// dummy observations); CMOM and DUMMY receive X'X and the dummies.
VARLSRESULT MixedFit(const SYSTEMINFO& s, ZezoroteFit& f, const EXTRACTFUNC& x, const VARLSARRAYS& arrays) {
  const long n = f.n, K = f.maxK, packedK = PackedSize(K);
  const VARPRIOR prior{n, f.L, K, s.lags.data(), s.weights.data(), s.means.data(), s.tightness, s.decay, s.lagType};
  double* dummies = TempDoubles((K + 1) * n);
  if (s.priorType == kPriorFull) {
    MATRIX* full = s.fullPrior;
    if (full->data == nullptr) error(msg::kArrayNotDimensioned, full->name);
    if (full->rows != K + 1 || full->columns != n) error(msg::kWrongDimensions, int(K + 1), int(n), int(full->rows), int(full->columns));
    const auto* d = static_cast<const double*>(full->data);
    std::copy(d, d + (K + 1) * n, dummies);
  } else {
    VarPriorDummies(prior, dummies);
  }
  const VARMIXEDARRAYS work{TempDoubles(n * packedK), TempDoubles(K * n), TempDoubles(n), TempDoubles((K + 1) * (K + 2) / 2)};
  const VARLSRESULT fit = VarMixedEstimation(x, prior, f.dependents, f.range, s.scalePrior, dummies, arrays, work);
  for (long i = 0; i < n; ++i) f.bases.push_back(work.inverses + i * packedK);
  if (auto* cmo = OptionObject<MATRIX>(kZezoroteOptCmo); cmo != nullptr)
    std::copy(arrays.xxInverse, arrays.xxInverse + packedK, static_cast<double*>(cmo->Write(K, K)));
  if (auto* dum = OptionObject<MATRIX>(kZezoroteOptDum); dum != nullptr)
    std::copy(dummies, dummies + (K + 1) * n, static_cast<double*>(dum->Write(K + 1, n)));
  return fit;
}

// Every equation with equation 0's regressors: one X'X (or the error-correction design)
// for all, least squares or mixed estimation under the prior.
void SharedFit(const SYSTEMINFO& s, ZezoroteFit& f) {
  const long n = f.n;
  const VARLAG* table = s.equations[0]->regressors;
  const long levelsK = long(s.equations[0]->count);
  f.sharedTable = table;
  f.ecm = !s.ectEquations.empty();
  // Error-correction terms: the components of each enter at their lag + 1.
  std::vector<VARLAG> needed(table, table + levelsK);
  for (EQUATION* e : s.ectEquations) {
    e->UseCheck(true);
    for (long q = 0; q < long(e->count); ++q) needed.push_back(VARLAG{e->regressors[q].series, e->regressors[q].lag + 1});
    needed.push_back(VARLAG{e->dependent, 1});
  }
  f.range = SystemSample(s, needed);
  if (f.ecm) f.design = BuildEcmDesign(s, table, levelsK, f.range);
  const long K = f.ecm ? f.design.K : levelsK;
  f.maxK = K;
  f.K.assign(size_t(n), K);
  f.totalK = K * n;
  auto** data = static_cast<double**>(EMemoryManager::AllocTemp(uint64_t(std::max(K, 1L)), sizeof(double*)));
  for (long j = 0; j < K; ++j) data[j] = f.ecm ? f.design.columns[j] : LaggedData(table[j].series, table[j].lag);
  EXTRACTFUNC x = LinearExtractorOver(f.range);
  x.count = K;
  x.data = data;
  f.dependents = static_cast<const double**>(EMemoryManager::AllocTemp(uint64_t(n), sizeof(double*)));
  for (long i = 0; i < n; ++i) {
    f.dependents[i] = f.ecm ? f.design.differences[i] : LaggedData(s.equations[size_t(i)]->dependent, 0);
    if (f.dependents[i] == nullptr) error(msg::kSeriesDoesNotExist);
  }
  f.residuals = MissingArrays(n, f.range);
  const long packedK = PackedSize(K), packedN = PackedSize(n);
  f.coefficients = TempDoubles(K * n);
  f.sigma = TempDoubles(packedN);
  const VARLSARRAYS arrays{TempDoubles(packedK), f.coefficients, f.residuals, f.sigma, TempDoubles(packedN),
                           TempDoubles(K), TempDoubles(K)};
  // With a prior (unless OLS forces least squares), mixed estimation by dummy observations.
  f.mixed = !f.ecm && s.priorType != kPriorNone && OptionInteger(kZezoroteOptOls) == 0;
  f.L = long(s.lags.size());
  f.method = f.ecm ? "Cointegrated Least Squares" : f.mixed ? "Mixed Zezorotion" : "Least Squares";
  VARLSRESULT fit;
  if (f.mixed) {
    fit = MixedFit(s, f, x, arrays);
  } else {
    RequireDegreesOfFreedom(x, f.range, K, arrays.values);
    fit = VarLeastSquares(x, K, f.dependents, n, f.range, arrays);
    f.bases.assign(size_t(n), arrays.xxInverse);
  }
  // Only the coefficients without a prior take up degrees of freedom.
  const long D = K - n * f.L;
  f.ranks.assign(size_t(n), f.mixed ? std::min(D, fit.rank) : fit.rank);
  f.observations = fit.observations;
  f.sigmaRank = fit.sigmaRank;
  f.logL = fit.logL;
}

// Given equations with regressors of their own: each its own X'X over the common sample;
// Sigma from all the residuals at once.
void SeparateFit(const SYSTEMINFO& s, ZezoroteFit& f) {
  const long n = f.n;
  std::vector<VARLAG> needed;
  for (EQUATION* e : s.equations) {
    needed.insert(needed.end(), e->regressors, e->regressors + e->count);
    f.K.push_back(long(e->count));
    f.maxK = std::max(f.maxK, long(e->count));
    f.totalK += long(e->count);
  }
  f.range = SystemSample(s, needed);
  const long maxK = f.maxK, packedMax = PackedSize(maxK), packedN = PackedSize(n);
  f.coefficients = TempDoubles(maxK * n);
  double* inverses = TempDoubles(n * packedMax);
  f.residuals = MissingArrays(n, f.range);
  f.dependents = static_cast<const double**>(EMemoryManager::AllocTemp(uint64_t(n), sizeof(double*)));
  auto** data = static_cast<double**>(EMemoryManager::AllocTemp(uint64_t(std::max(maxK, 1L)), sizeof(double*)));
  f.sigma = TempDoubles(packedN);
  double unused[1];
  for (long i = 0; i < n; ++i) {
    EQUATION* e = s.equations[size_t(i)];
    const long K = long(e->count);
    for (long j = 0; j < K; ++j) data[j] = LaggedData(e->regressors[j].series, e->regressors[j].lag);
    EXTRACTFUNC x = LinearExtractorOver(f.range);
    x.count = K;
    x.data = data;
    f.dependents[i] = LaggedData(e->dependent, 0);
    if (f.dependents[i] == nullptr) error(msg::kSeriesDoesNotExist);
    const VARLSARRAYS a{inverses + i * packedMax, f.coefficients + i * maxK, f.residuals + i, unused, unused,
                        TempDoubles(K), TempDoubles(K)};
    RequireDegreesOfFreedom(x, f.range, K, a.values);
    f.ranks.push_back(VarLeastSquares(x, K, f.dependents + i, 1, f.range, a).rank);
    f.bases.push_back(inverses + i * packedMax);
  }
  const VARLSRESULT all = VarSigmaFromResiduals(f.residuals, n, f.range, f.sigma, TempDoubles(packedN));
  f.observations = all.observations;
  f.sigmaRank = all.sigmaRank;
  f.logL = all.logL;
}


// Where sequential updating starts: each KFSET matrix the covariance of its equation's
// coefficients (a shared one, the first equation's).
void StoreKalmanStart(const SYSTEMINFO& s, const ZezoroteFit& f) {
  for (size_t i = 0; i < s.kfsetMatrices.size() && i < s.equations.size(); ++i) {
    const long K = f.K[i];
    auto* d = static_cast<double*>(MATRIX::Check(s.kfsetMatrices[i])->Write(K, K));
    for (long k = 0; k < PackedSize(K); ++k) d[k] = f.scales[i] * f.bases[i][k];
  }
}

// One equation's block of the report, and its fit left in the equation, in its series and
// in the record (which describes the last equation once all are done).
void ReportEquation(REGOUT& out, REGRESSIONINFO& r, const SYSTEMINFO& s, const ZezoroteFit& f, long i,
                    const SystemSeriesTargets& targets, bool fTests, double* block) {
  EQUATION* e = s.equations[size_t(i)];
  const long K = f.K[size_t(i)];
  const double* b = f.coefficients + i * f.maxK;
  const RANGE& range = f.range;
  // The covariance passed on: the basis itself, or the basis times the known variance.
  const double* cov = f.bases[size_t(i)];
  if (f.kind == 2) {
    double* scaled = TempDoubles(PackedSize(K));
    for (long k = 0; k < PackedSize(K); ++k) scaled[k] = f.scales[size_t(i)] * cov[k];
    cov = scaled;
  }
  if (!f.shared) {
    std::copy(e->regressors, e->regressors + K, r.Table);
    RegressorLabels(r.Table, K, r.Labels);
  }
  double rss = 0.0;
  for (int64_t t = range.start; t <= range.end; ++t)
    if (range.InSample(t) && !IsMissing(f.residuals[i][t]))
      rss += (range.weights != nullptr ? range.weights[t] : 1.0) / (range.spread != nullptr ? range.spread[t] : 1.0) *
             f.residuals[i][t] * f.residuals[i][t];
  const long rank = f.ranks[size_t(i)];
  // Known variances: the degrees of freedom are the observations.
  const long ndf = f.kind == 2 ? f.observations : f.observations - rank - long(r.DFCorrection);
  r.Dependent = e->dependent;
  r.NReg = K;
  r.Rank = rank;
  r.StatisticType = f.kind;
  r.SecondCorrection = f.kind == 2 ? -K - r.DFCorrection : rank - K;
  REGTABLEOUTPUT t;
  t.coefficients = b;
  t.basis = cov;
  t.scale = ndf > 0 ? rss / double(ndf) : 0.0;
  t.labels = r.Labels;
  t.dependent = e->dependent;
  t.rows = K;
  t.statisticType = f.kind;
  t.haveCovariance = 1;
  ShowSystemEquation(out, &r, f.residuals[i], f.dependents[i], range, t);
  std::copy(b, b + K, e->Coefficients());
  e->SetResiduals(f.residuals[i], range);
  e->variance = t.scale;
  SystemWriteResiduals(targets, i, f.residuals[i], range);
  SystemWriteCoefficients(targets, i, b, K);
  if (fTests) LagBlockFTests(out, e->dependent, s.variables, f.L, b, cov, t.scale, ndf, f.kind, block);
  // The record as the last regression will keep it.
  std::copy(b, b + K, r.Coefficients);
  std::copy(cov, cov + PackedSize(K), r.CrossProducts);
  r.SEESQ = r.SIGMASQ = t.scale;
  r.NDF = ndf;
  r.Residuals = f.residuals[i];
  r.DependentData = const_cast<double*>(f.dependents[i]);
}

// The report: a header, then each equation with its own residual variance.
void ReportZezorote(const SYSTEMINFO& s, const ZezoroteFit& f, REGRESSIONINFO& r) {
  const long n = f.n;
  r.NReg = f.maxK;
  r.SetupBlocks(0);
  // What the last equation supports once saved: everything least squares does; under a
  // prior no re-estimation by least squares; the error-correction design's columns are not
  // series, so no linear form.
  r.KindFlags = f.ecm     ? kRegHasRange | kRegHasArrays | kRegRestrictable
                : f.mixed ? kRegAllLinear & ~kRegLeastSquares
                          : kRegAllLinear;
  r.HaveCovariance = 1;
  r.StatisticType = f.kind;
  r.Range = f.range;
  r.NObs = f.observations;
  r.NMiss = f.range.Count() - f.observations;
  r.DFCorrection = CountOption(kZezoroteOptDfc, "DFC");
  r.LogL = f.logL;
  if (f.ecm) {
    std::fill(r.Table, r.Table + f.maxK, VARLAG{nullptr, 0});
    EcmLabels(s, f.design, f.sharedTable, r.Labels);
  } else if (f.shared) {
    std::copy(f.sharedTable, f.sharedTable + f.maxK, r.Table);
    RegressorLabels(r.Table, f.maxK, r.Labels);
  }
  const bool print = OptionInteger(kZezoroteOptPri) == 1;
  // The lag blocks' exclusion tests: a VAR's, with the report or when asked for.
  const bool fTests = (print || OptionGiven(kZezoroteOptFte)) && OptionInteger(kZezoroteOptFte) != 0 && !f.ecm &&
                      s.isVAR && f.shared && f.L > 0 && long(s.variables.size()) == n && f.maxK >= n * f.L;
  SystemSeriesTargets targets;
  targets.residualBase = SystemSeriesBase(3);
  targets.residualHandles = SystemResidualHandles(kZezoroteOptRes, n);
  targets.coefficientBase = SystemSeriesBase(4);
  double* block = TempDoubles(PackedSize(f.L));
  RegressionEnding ending;
  ending.print = print ? TRUE : FALSE;
  ending.title = OptionText(kZezoroteOptTit);
  ending.model = "VAR/System";
  ending.method = f.method;
  ending.statistics = kStatsObservations | kStatsLogL;
  ending.range = &f.range;
  ending.tables = [&](REGOUT& out, REGRESSIONINFO&) {
    for (long i = 0; i < n; ++i) ReportEquation(out, r, s, f, i, targets, fTests, block);
  };
  ShowRegression(&r, ending);
}

// COEFFS, CVOUT, SIGMA, the model's covariance and range; the reserved variables; the
// last regression.
void FinishZezorote(const SYSTEMINFO& s, const ZezoroteFit& f, REGRESSIONINFO& r) {
  const long n = f.n, packedN = PackedSize(n);
  SetResultNumber("%NREG", double(f.maxK));
  SetResultNumber("%NVAR", double(n));
  SetResultNumber("%NOBS", double(f.observations));
  SetResultNumber("%NMISS", double(r.NMiss));
  SetResultNumber("%NREGSYSTEM", double(f.totalK));
  std::vector<const double*> columns;
  for (long i = 0; i < n; ++i) columns.push_back(f.coefficients + i * f.maxK);
  if (f.ecm) VecmResults(f.design, f.coefficients, n);
  else SystemLagSums(s.equations, columns.data());
  if (auto* coe = OptionObject<MATRIX>(kZezoroteOptCoe); coe != nullptr)
    std::copy(f.coefficients, f.coefficients + f.maxK * n, static_cast<double*>(coe->Write(f.maxK, n)));
  double* stacked = TempDoubles(f.totalK);
  for (long i = 0, at = 0; i < n; at += f.K[size_t(i)], ++i) std::copy(columns[size_t(i)], columns[size_t(i)] + f.K[size_t(i)], stacked + at);
  SetResultMatrixCopy("%BETASYS", f.totalK, 1, stacked, f.totalK);
  // The record describes the last equation: it becomes the last regression.
  r.NFree = f.totalK + n * (n + 1) / 2;
  RegressionEnding saved;
  saved.results = kRegVarSave;
  FinishRegression(&r, saved);
  if (s.model != nullptr) {
    s.model->entryNumbers[0] = f.range.start;
    s.model->entryNumbers[1] = f.range.end;
  }
  if (OptionInteger(kZezoroteOptSig) == 1) {
    auto* names = static_cast<REGLABEL*>(EMemoryManager::AllocTemp(uint64_t(n), sizeof(REGLABEL)));
    for (long i = 0; i < n; ++i) {
      std::memset(names[i], 0, sizeof(REGLABEL));
      std::strncpy(names[i], SeriesNameOf(s.equations[size_t(i)]->dependent), 16);
    }
    RegressionOutputVCV("Covariance\\Correlation Matrix of Residuals", names, f.sigma, n, nullptr, TRUE);
  }
  if (auto* cvo = OptionObject<MATRIX>(kZezoroteOptCvo); cvo != nullptr)
    std::copy(f.sigma, f.sigma + packedN, static_cast<double*>(cvo->Write(n, n)));
  if (s.model != nullptr) {
    auto* cv = static_cast<MATRIX*>(Datum(kTypeSymmetricReal, kTemporary));
    std::copy(f.sigma, f.sigma + packedN, static_cast<double*>(cv->Write(n, n)));
    s.model->SetVCV(cv);
  }
  RegressionSystemDeterm(f.sigma, n);
  SetResultNumber("%LOGL", f.logL);
}

}  // namespace

void ZezoroteInstruction() {
  MODEL* model = OptionObject<MODEL>(kZezoroteOptMod);
  // A private copy: the defined system, or one made of the model's equations.
  const SYSTEMINFO s = model != nullptr ? SystemFromModel(model) : TheSystem();
  if (s.definitionState != 3 || s.equations.empty()) error(msg::kSystemIncomplete);
  ZezoroteFit f;
  f.n = long(s.equations.size());
  f.shared = SharedRegressors(s);
  if (f.shared) SharedFit(s, f);
  else SeparateFit(s, f);
  // Known error variances make each covariance v_i times the basis (the coefficients
  // come from the unscaled one); concentrated ones leave the basis to the residual variance.
  const bool known = s.kalmanState != 0 && !s.varianceConcentrated;
  f.kind = known ? 2 : 1;
  for (long i = 0; i < f.n; ++i) f.scales.push_back(known ? KnownVariance(s, i, f.mixed, f.range.end) : 1.0);
  // Said once for the system: the likelihood is then NA, and orthogonalised shocks drawn
  // from this covariance are not all independent.
  if (f.n > 0 && f.observations > 0 && f.sigmaRank < f.n)
    warn(msg::kResidualCovarianceRank, int(f.sigmaRank), int(f.n));
  REGRESSIONINFO r;
  ReportZezorote(s, f, r);
  if (f.n >= 1) SystemCoefficientSeries(kZezoroteOptCoh, f.n, f.coefficients, f.K[0], f.range.end);
  if (s.kalmanState != 0) {
    StoreKalmanStart(s, f);
    TheSystem().kalmanState = 2;
  }
  RANGEINFO covered;
  covered.start = f.range.start;
  covered.end = f.range.end;
  KalmanRange = covered;
  FinishZezorote(s, f, r);
}

}  // namespace zota
