// Random effects: every moment estimator is a linear system A s = q in the components
// s = (sigma2(e), sigma2(u), sigma2(lambda)); q are quadratic forms of residuals of the
// within, between or pooled fit and A their expectations, corrected for the estimated
// coefficients. The GLS fit is the panel filter with the components, which also gives the
// log determinant the likelihood needs.
#include "estimators/panel/random_effects.h"

#include <cmath>
#include <cstring>

#include "estimators/panel/panel_filter.h"
#include "estimators/panel/panel_statistics.h"
#include "estimators/work_arrays.h"
#include "numerics/linalg/symalg.h"
#include "numerics/optimisers/nelder_mead.h"
#include "numerics/optimisers/optimiser_record.h"

namespace zota {

namespace {

constexpr double kLog2Pi = 1.8378770664093456;

// Columns of the moment system.
constexpr int kColError = 0, kColIndividual = 1, kColTime = 2;

// Statistics of one side of the layout (individuals or periods).
struct SideStats {
  bool used = false;
  long groups = 0;          // groups with observations
  long size = 0;            // N or T of the layout
  double sumSquaredCounts = 0;
  double* counts = nullptr; // size
  double* sums = nullptr;   // size x k regressor totals
  double* C = nullptr;      // packed k: sum of S S'
  double* XPX = nullptr;    // packed k: sum of S S' / count
  int32_t effects = kEffectsIndividual;
  int column = kColIndividual;
};

struct Work {
  PANELRE* re;
  long k, m;
  double N;
  EXTRACTFUNC extract;
  double* values;    // m
  double* M;         // packed m
  double* ref;       // packed k
  double* resid;     // by entry
  double* NXX;       // packed k: S S' / N
  SideStats side[2];
  PANELFIT pooled, between[2];
  bool pooledMade = false, betweenMade[2] = {false, false};
  double A[3][3] = {{0}};
  double q[3] = {0};
};

bool HasIndividual(int32_t e) { return e != kEffectsTime; }
bool HasTime(int32_t e) { return e != kEffectsIndividual; }

// The m values of an entry (the constant for a null array).
void Values(const Work& w, int64_t e, double* v) {
  for (long j = 0; j < w.m; ++j) v[j] = w.re->data[j] ? w.re->data[j][e] : 1.0;
}

PANELFIT NewFit(long k) {
  PANELFIT f;
  f.inverse = TempDoubles(PackedSize(k));
  f.coeffs = TempDoubles(k);
  return f;
}

// Solves packed cross products of (x..., y) for the k coefficients; pivots small against
// ref are dropped and their coefficients are 0.
void LeastSquares(const double* M, long k, const double* ref, PANELFIT* fit) {
  std::memcpy(fit->inverse, M, sizeof(double) * size_t(PackedSize(k)));
  const double* rhs = M + PackedSize(k);
  fit->rank = symalg(fit->inverse, k, SYMALG_INVERSE, nullptr, const_cast<double*>(ref));
  PackedTimes(fit->inverse, rhs, fit->coeffs, k);
  double bc = 0;
  for (long j = 0; j < k; ++j) bc += fit->coeffs[j] * rhs[j];
  fit->rss = M[PackedIndex(k, k)] - 2 * bc + PackedQuadratic(M, fit->coeffs, fit->coeffs, k);
}

void Solve(const Work& w, const double* M, const double* ref, PANELFIT* fit) {
  if (w.re->solver) w.re->solver(M, ref, fit, w.re->solverData);
  else LeastSquares(M, w.k, ref, fit);
}

void RawCrossProducts(Work& w) {
  std::memset(w.M, 0, sizeof(double) * size_t(PackedSize(w.m)));
  const RANGEINFO& r = w.re->range;
  for (int64_t e = r.start; e <= r.end; ++e) {
    if (!r.InSample(e)) continue;
    Values(w, e, w.values);
    for (long i = 0; i < w.m; ++i)
      for (long j = 0; j <= i; ++j) w.M[PackedIndex(i, j)] += w.values[i] * w.values[j];
  }
}

// y - x'b by entry over the sample, missing elsewhere.
void Residuals(Work& w, const double* b, double* out) {
  const RANGEINFO& r = w.re->range;
  for (int64_t e = r.start; e <= r.end; ++e) {
    if (!r.InSample(e)) {
      out[e] = missing;
      continue;
    }
    Values(w, e, w.values);
    double fit = 0;
    for (long j = 0; j < w.k; ++j) fit += b[j] * w.values[j];
    out[e] = w.values[w.k] - fit;
  }
}

long GroupOf(const Work& w, int s, int64_t e) {
  PANELINFO* p = w.re->panel;
  if (s == 0) return p->individualOf(long(e), p);
  return p->periodOf ? p->periodOf(long(e), p) : -1;
}

// Counts, regressor totals and their outer products of one side.
void FillSide(Work& w, int s) {
  SideStats& st = w.side[s];
  const long k = w.k;
  st.used = true;
  st.size = s == 0 ? w.re->panel->N : w.re->panel->T;
  st.effects = s == 0 ? kEffectsIndividual : kEffectsTime;
  st.column = s == 0 ? kColIndividual : kColTime;
  st.counts = TempDoubles(st.size);
  st.sums = TempDoubles(st.size * k);
  st.C = TempDoubles(PackedSize(k));
  st.XPX = TempDoubles(PackedSize(k));
  const RANGEINFO& r = w.re->range;
  for (int64_t e = r.start; e <= r.end; ++e) {
    if (!r.InSample(e)) continue;
    const long g = GroupOf(w, s, e);
    if (g < 0 || g >= st.size) continue;
    Values(w, e, w.values);
    st.counts[g] += 1;
    for (long j = 0; j < k; ++j) st.sums[g * k + j] += w.values[j];
  }
  for (long g = 0; g < st.size; ++g) {
    const double c = st.counts[g];
    if (c == 0) continue;
    st.groups += 1;
    st.sumSquaredCounts += c * c;
    const double* S = st.sums + g * k;
    for (long i = 0; i < k; ++i)
      for (long j = 0; j <= i; ++j) {
        st.C[PackedIndex(i, j)] += S[i] * S[j];
        st.XPX[PackedIndex(i, j)] += S[i] * S[j] / c;
      }
  }
}

// tr(A B) of packed symmetric matrices.
double Trace2(const double* a, const double* b, long n) {
  double t = 0;
  for (long i = 0; i < n; ++i)
    for (long j = 0; j <= i; ++j) t += (i == j ? 1 : 2) * a[PackedIndex(i, j)] * b[PackedIndex(i, j)];
  return t;
}

// tr(A B A C) of packed symmetric matrices.
double Trace4(const double* a, const double* b, const double* c, long n) {
  double* ab = TempDoubles(n * n);
  double* ac = TempDoubles(n * n);
  for (long i = 0; i < n; ++i)
    for (long j = 0; j < n; ++j)
      for (long l = 0; l < n; ++l) {
        ab[i * n + j] += a[PackedIndex(i, l)] * b[PackedIndex(l, j)];
        ac[i * n + j] += a[PackedIndex(i, l)] * c[PackedIndex(l, j)];
      }
  double t = 0;
  for (long i = 0; i < n; ++i)
    for (long j = 0; j < n; ++j) t += ab[i * n + j] * ac[j * n + i];
  return t;
}

// One pass of the panel filter with the given components; its cross products in
// panel->crossProducts.
void FilterPass(Work& w, double se, double su, double sl) {
  PanelKalmanReset(w.re->panel, se, su, sl);
  PanelKalmanFilter(w.re->panel, w.re->range);
}

void FixedEffects(Work& w) {
  PANELRE* re = w.re;
  re->fe = NewFit(w.k);
  FilterPass(w, 1, missing, missing);
  Solve(w, re->panel->crossProducts, re->rawXX, &re->fe);
  re->absorbed = re->panel->diffuseSteps;
  re->feMade = TRUE;
}

void Pooled(Work& w) {
  if (w.pooledMade) return;
  w.pooled = NewFit(w.k);
  RawCrossProducts(w);
  Solve(w, w.M, w.re->rawXX, &w.pooled);
  w.pooledMade = true;
}

// The between fit of side s: group means weighted by the group counts.
void Between(Work& w, int s) {
  if (w.betweenMade[s]) return;
  const long m = w.m, size = w.side[s].size;
  double* sums = TempDoubles(size * m);
  double* counts = TempDoubles(size);
  const RANGEINFO& r = w.re->range;
  for (int64_t e = r.start; e <= r.end; ++e) {
    if (!r.InSample(e)) continue;
    const long g = GroupOf(w, s, e);
    if (g < 0 || g >= size) continue;
    Values(w, e, w.values);
    counts[g] += 1;
    for (long j = 0; j < m; ++j) sums[g * m + j] += w.values[j];
  }
  std::memset(w.M, 0, sizeof(double) * size_t(PackedSize(m)));
  for (long g = 0; g < size; ++g) {
    if (counts[g] == 0) continue;
    const double* S = sums + g * m;
    for (long i = 0; i < m; ++i)
      for (long j = 0; j <= i; ++j) w.M[PackedIndex(i, j)] += S[i] * S[j] / counts[g];
  }
  w.between[s] = NewFit(w.k);
  Solve(w, w.M, w.re->rawXX, &w.between[s]);
  w.betweenMade[s] = true;
}

// The between sum of squares of the residual array by side s, with PanelComputeSquares flags.
double GroupSquares(Work& w, int s, int flags) {
  PANELSTATS stats;
  PanelComputeMeans(w.resid, w.re->panel, w.re->range, FALSE);
  PanelComputeSquares(w.resid, w.side[s].effects, w.re->panel, w.re->range, flags, 0, &stats);
  return stats.betweenSS;
}

double ResidualSquares(Work& w) {
  double s = 0;
  const RANGEINFO& r = w.re->range;
  for (int64_t e = r.start; e <= r.end; ++e)
    if (r.InSample(e)) s += w.resid[e] * w.resid[e];
  return s;
}

// Own coefficient of the pooled residuals' sum of squares (the FB form).
double PooledOwn(Work& w, const SideStats& st) {
  const double K = double(w.pooled.rank);
  switch (w.re->correct) {
    case kCorrectFull: return w.N - Trace2(w.pooled.inverse, st.C, w.k);
    case kCorrectDegrees: return w.N - K * st.sumSquaredCounts / w.N;
    default: return w.N;
  }
}

void WithinEquation(Work& w) {
  PANELRE* re = w.re;
  w.q[0] = re->fe.rss;
  w.A[0][kColError] = w.N - double(re->absorbed) - (re->correct == kCorrectNone ? 0 : double(re->fe.rank));
}

void PooledSumEquation(Work& w, bool simple) {
  const double K = double(w.pooled.rank);
  Residuals(w, w.pooled.coeffs, w.resid);
  w.q[0] = ResidualSquares(w);
  w.A[0][kColError] = w.re->correct == kCorrectNone ? w.N : w.N - K;
  for (const SideStats& st : w.side)
    if (st.used) w.A[0][st.column] = simple ? w.N - K : PooledOwn(w, st);
}

// Base terms of the cross coefficients: sum over cells of n(i,s)^2 / T_i (toTime) or / N_s.
double CellBase(Work& w, bool toTime) {
  const SideStats &I = w.side[0], &P = w.side[1];
  if (w.re->panel->balanced) return toTime ? double(I.groups) : double(P.groups);
  double* cells = TempDoubles(I.size * P.size);
  const RANGEINFO& r = w.re->range;
  for (int64_t e = r.start; e <= r.end; ++e) {
    if (!r.InSample(e)) continue;
    const long i = GroupOf(w, 0, e), s = GroupOf(w, 1, e);
    if (i >= 0 && i < I.size && s >= 0 && s < P.size) cells[i * P.size + s] += 1;
  }
  double b = 0;
  for (long i = 0; i < I.size; ++i)
    for (long s = 0; s < P.size; ++s) {
      const double n = cells[i * P.size + s];
      const double divisor = toTime ? I.counts[i] : P.counts[s];
      if (n != 0 && divisor != 0) b += n * n / divisor;
    }
  return b;
}

// tr(W (X'X)^-1) with W = sum over entries of (S_i c_s' + c_s S_i') / T_i (toTime) or / N_s,
// S_i and c_s the individual and period regressor totals.
double WHCross(Work& w, bool toTime) {
  const long k = w.k;
  const SideStats& own = w.side[toTime ? 0 : 1];
  const SideStats& other = w.side[toTime ? 1 : 0];
  double* v = TempDoubles(own.size * k);
  const RANGEINFO& r = w.re->range;
  for (int64_t e = r.start; e <= r.end; ++e) {
    if (!r.InSample(e)) continue;
    const long g = GroupOf(w, toTime ? 0 : 1, e), h = GroupOf(w, toTime ? 1 : 0, e);
    if (g < 0 || g >= own.size || h < 0 || h >= other.size) continue;
    for (long j = 0; j < k; ++j) v[g * k + j] += other.sums[h * k + j];
  }
  double* W = TempDoubles(PackedSize(k));
  for (long g = 0; g < own.size; ++g) {
    if (own.counts[g] == 0) continue;
    const double* S = own.sums + g * k;
    const double* a = v + g * k;
    for (long i = 0; i < k; ++i)
      for (long j = 0; j <= i; ++j) W[PackedIndex(i, j)] += (S[i] * a[j] + a[i] * S[j]) / own.counts[g];
  }
  return Trace2(W, w.pooled.inverse, k);
}

// tr(W V) with W = sum over the other side's groups of a a', a = the sum over its entries of
// this side's group mean of the regressors, V this side's between inverse. It is the part of
// the other effect that the between fit absorbs; on a balanced panel with a constant it
// cancels the base term.
double SACross(Work& w, int s) {
  const long k = w.k;
  const SideStats& own = w.side[s];
  const SideStats& other = w.side[1 - s];
  double* a = TempDoubles(other.size * k);
  const RANGEINFO& r = w.re->range;
  for (int64_t e = r.start; e <= r.end; ++e) {
    if (!r.InSample(e)) continue;
    const long g = GroupOf(w, s, e), h = GroupOf(w, 1 - s, e);
    if (g < 0 || g >= own.size || h < 0 || h >= other.size || own.counts[g] == 0) continue;
    for (long j = 0; j < k; ++j) a[h * k + j] += own.sums[g * k + j] / own.counts[g];
  }
  double* W = TempDoubles(PackedSize(k));
  for (long h = 0; h < other.size; ++h) {
    const double* x = a + h * k;
    for (long i = 0; i < k; ++i)
      for (long j = 0; j <= i; ++j) W[PackedIndex(i, j)] += x[i] * x[j];
  }
  return Trace2(W, w.between[s].inverse, k);
}

// The row of side s (row 1 individuals, row 2 periods; a one-way model has only row 1).
void SideEquation(Work& w, int s, int row) {
  PANELRE* re = w.re;
  SideStats& st = w.side[s];
  const double G = double(st.groups), N = w.N, ST2 = st.sumSquaredCounts;
  const int own = st.column;
  double* A = w.A[row];
  switch (re->vcomp) {
    case kVCompWK:
    case kVCompML:
      Residuals(w, re->fe.coeffs, w.resid);
      w.q[row] = GroupSquares(w, s, kSquaresBetween | kSquaresAboutMean);
      A[kColError] = G - 1;
      if (re->correct == kCorrectFull)
        A[kColError] += Trace2(re->fe.inverse, st.XPX, w.k) - Trace2(re->fe.inverse, w.NXX, w.k);
      A[own] = N - ST2 / N;
      break;
    case kVCompSA: {
      Between(w, s);
      const PANELFIT& b = w.between[s];
      Residuals(w, b.coeffs, w.resid);
      w.q[row] = GroupSquares(w, s, kSquaresBetween);
      A[kColError] = re->correct == kCorrectNone ? G : G - double(b.rank);
      A[own] = re->correct == kCorrectFull     ? N - Trace2(b.inverse, st.C, w.k)
               : re->correct == kCorrectDegrees ? N - double(b.rank) * ST2 / N
                                                : N;
      break;
    }
    case kVCompFB:
    case kVCompGRE: {
      Pooled(w);
      const double K = double(w.pooled.rank);
      Residuals(w, w.pooled.coeffs, w.resid);
      w.q[row] = ResidualSquares(w);
      A[kColError] = re->correct == kCorrectNone ? N : N - K;
      A[own] = re->vcomp == kVCompGRE ? N - K : PooledOwn(w, st);
      break;
    }
    case kVCompWH: {
      const double K = double(w.pooled.rank);
      Residuals(w, w.pooled.coeffs, w.resid);
      w.q[row] = GroupSquares(w, s, kSquaresBetween);
      const double* V = w.pooled.inverse;
      A[kColError] = re->correct == kCorrectFull     ? G - Trace2(V, st.XPX, w.k)
                     : re->correct == kCorrectDegrees ? G - K
                                                      : G;
      A[own] = re->correct == kCorrectFull ? N - 2 * Trace2(V, st.C, w.k) + Trace4(V, st.XPX, st.C, w.k)
               : re->correct == kCorrectDegrees ? N - K * ST2 / N
                                                : N;
      break;
    }
    case kVCompWOO: {
      const double K = double(w.pooled.rank);
      Residuals(w, w.pooled.coeffs, w.resid);
      w.q[row] = GroupSquares(w, s, kSquaresBetween | kSquaresCountSquared);
      A[kColError] = N - K;
      A[own] = ST2 - 3 * K;
      break;
    }
    case kVCompNER: {
      // The dispersion of the fixed effects about their count-weighted mean.
      Residuals(w, re->fe.coeffs, w.resid);
      const double squares = GroupSquares(w, s, kSquaresBetween | kSquaresAboutMean);
      w.q[row] = G > 1 ? squares / N * G / (G - 1) : 0;
      A[own] = 1;
      break;
    }
    default: break;
  }
}

// The cross coefficients of the two-way system: sigma2(lambda) in row 1, sigma2(u) in row 2.
void CrossCoefficients(Work& w) {
  PANELRE* re = w.re;
  const SideStats &I = w.side[0], &P = w.side[1];
  const double N = w.N;
  switch (re->vcomp) {
    case kVCompWK:
    case kVCompML:
      w.A[1][kColTime] = CellBase(w, true) - P.sumSquaredCounts / N;
      w.A[2][kColIndividual] = CellBase(w, false) - I.sumSquaredCounts / N;
      break;
    case kVCompWOO:
      w.A[1][kColTime] = w.A[2][kColIndividual] = N - double(w.pooled.rank);
      break;
    case kVCompWH: {
      const double K = double(w.pooled.rank);
      const double* V = w.pooled.inverse;
      if (re->correct == kCorrectDegrees) {
        w.A[1][kColTime] = CellBase(w, true) - K * P.sumSquaredCounts / N;
        w.A[2][kColIndividual] = CellBase(w, false) - K * I.sumSquaredCounts / N;
      } else if (re->correct == kCorrectNone) {
        w.A[1][kColTime] = CellBase(w, true);
        w.A[2][kColIndividual] = CellBase(w, false);
      } else {
        w.A[1][kColTime] = CellBase(w, true) + Trace4(V, I.XPX, P.C, w.k) - WHCross(w, true);
        w.A[2][kColIndividual] = CellBase(w, false) + Trace4(V, P.XPX, I.C, w.k) - WHCross(w, false);
      }
      break;
    }
    case kVCompSA:
      w.A[1][kColTime] = CellBase(w, true) - (re->correct == kCorrectFull ? SACross(w, 0) : 0);
      w.A[2][kColIndividual] = CellBase(w, false) - (re->correct == kCorrectFull ? SACross(w, 1) : 0);
      break;
    default: break;
  }
}

// Gaussian elimination without pivoting over the active columns; row r of the system
// belongs to the r-th active column.
void SolveComponents(Work& w, double* s) {
  int cols[3], n = 0;
  cols[n++] = kColError;
  if (HasIndividual(w.re->effects)) cols[n++] = kColIndividual;
  if (HasTime(w.re->effects)) cols[n++] = kColTime;
  double a[3][3], q[3];
  for (int r = 0; r < n; ++r) {
    q[r] = w.q[r];
    for (int c = 0; c < n; ++c) a[r][c] = w.A[r][cols[c]];
  }
  for (int p = 0; p < n; ++p)
    for (int r = p + 1; r < n; ++r) {
      const double f = a[p][p] != 0 ? a[r][p] / a[p][p] : 0;
      for (int c = p; c < n; ++c) a[r][c] -= f * a[p][c];
      q[r] -= f * q[p];
    }
  double x[3] = {0, 0, 0};
  for (int r = n - 1; r >= 0; --r) {
    double v = q[r];
    for (int c = r + 1; c < n; ++c) v -= a[r][c] * x[c];
    x[r] = a[r][r] != 0 ? v / a[r][r] : 0;
  }
  s[0] = s[1] = s[2] = 0;
  for (int c = 0; c < n; ++c) s[cols[c]] = x[c];
}

// The moment estimates of the components into re.
void MomentComponents(Work& w) {
  PANELRE* re = w.re;
  const bool both = re->effects == kEffectsBoth;
  const bool poolBased = re->vcomp == kVCompWH || re->vcomp == kVCompWOO;
  if (poolBased) {
    Pooled(w);
    PooledSumEquation(w, re->vcomp == kVCompWOO);
  } else {
    WithinEquation(w);
  }
  // Row 1: individuals (or periods for a period-only model), row 2: periods.
  SideEquation(w, HasIndividual(re->effects) ? 0 : 1, 1);
  if (both) {
    SideEquation(w, 1, 2);
    CrossCoefficients(w);
  }
  double s[3];
  SolveComponents(w, s);
  re->sigmaE = s[kColError];
  re->sigmaU = HasIndividual(re->effects) && s[kColIndividual] > 0 ? s[kColIndividual] : 0;
  re->sigmaL = HasTime(re->effects) && s[kColTime] > 0 ? s[kColTime] : 0;
}

void SetComponents(PANELRE* re, const double* p) {
  re->sigmaE = p[0];
  re->sigmaU = HasIndividual(re->effects) ? p[1] : 0;
  re->sigmaL = re->effects == kEffectsTime ? p[1] : re->effects == kEffectsBoth ? p[2] : 0;
}

// GLS with the current components: the fit, the filter's log determinant and re->logL.
void GLSPass(Work& w) {
  PANELRE* re = w.re;
  FilterPass(w, re->sigmaE, re->sigmaU, re->sigmaL);
  for (long i = 0; i < PackedSize(w.k); ++i) w.ref[i] = re->rawXX[i] / re->sigmaE;
  Solve(w, re->panel->crossProducts, w.ref, &re->gls);
  re->logL = -0.5 * (w.N * kLog2Pi + re->panel->logDet + re->gls.rss);
}

// The ML objective at components p (sigma2(e), then the effect variance(s), individual before
// period): minus the log likelihood; missing outside the parameter space.
double NegativeLogLikelihood(double* p, void* data) {
  Work& w = *static_cast<Work*>(data);
  PANELRE* re = w.re;
  const long n = re->effects == kEffectsBoth ? 3 : 2;
  if (!(p[0] > 0) || !std::isfinite(p[0])) return missing;
  for (long j = 1; j < n; ++j)
    if (!(p[j] >= 0) || !std::isfinite(p[j])) return missing;
  SetComponents(re, p);
  GLSPass(w);
  return -re->logL;
}

void MaximumLikelihood(Work& w) {
  PANELRE* re = w.re;
  const long n = re->effects == kEffectsBoth ? 3 : 2;
  double start[3] = {re->sigmaE, re->effects == kEffectsTime ? re->sigmaL : re->sigmaU, re->sigmaL};
  NONLININFO info;
  info.CopySettings(re->optimiser);
  info.iterLimit = 30;
  info.trace = 0;
  info.n = n;
  info.coeffs = TempDoubles(n);
  info.change = TempDoubles(n);
  SXINFO sx;
  sx.Setup(n, start, FALSE);
  for (long v = 1; v <= n; ++v) {
    double* vertex = sx.vertices + v * n;
    for (long j = 0; j < n; ++j) vertex[j] = start[j];
    const long j = v - 1;
    vertex[j] = j == 0 ? 1.1 * start[0] : start[j] != 0 ? 1.1 * start[j] : 0.1 * start[0];
  }
  sx.Minimize(&info, NegativeLogLikelihood, nullptr, &w);
  // The best vertex found, not whichever point the search tried last.
  double best[3];
  for (long j = 0; j < n; ++j) best[j] = info.coeffs[j];
  SetComponents(re, best);
  re->mlConverged = info.status == 1;
  re->mlIterations = long(info.iterations);
}

void Hausman(Work& w) {
  PANELRE* re = w.re;
  const long k = w.k;
  double* D = TempDoubles(PackedSize(k));
  double* d = TempDoubles(k);
  for (long i = 0; i < PackedSize(k); ++i) D[i] = re->sigmaE * re->fe.inverse[i] - re->gls.inverse[i];
  for (long j = 0; j < k; ++j) d[j] = re->fe.coeffs[j] - re->gls.coeffs[j];
  re->hausmanDf = symalg(D, k, SYMALG_INVERSE, nullptr, nullptr);
  re->hausmanStatistic = PackedQuadratic(D, d, d, k);
}

// Residuals and data net of the effect levels the last filter pass left in its states.
void NetOfEffects(Work& w) {
  PANELRE* re = w.re;
  PANELINFO* p = re->panel;
  const long a = p->stateSize, m = w.m;
  re->residuals = TempDoubles(re->range.end + 1);
  re->transformed = static_cast<double**>(EMemoryManager::AllocTemp(uint64_t(m), sizeof(double*)));
  for (long j = 0; j < m; ++j) re->transformed[j] = TempDoubles(re->range.end + 1);
  const RANGEINFO& r = re->range;
  for (int64_t e = r.start; e <= r.end; ++e) {
    const long i = GroupOf(w, 0, e), s = GroupOf(w, 1, e);
    const bool known = (!HasIndividual(re->effects) || (i >= 0 && i < p->N)) &&
                       (!HasTime(re->effects) || (s >= 0 && s < p->T));
    if (!r.InSample(e) || !known) {
      re->residuals[e] = missing;
      for (long j = 0; j < m; ++j) re->transformed[j][e] = missing;
      continue;
    }
    Values(w, e, w.values);
    double u = 0;
    for (long j = 0; j < m; ++j) {
      const double* state = p->states + j * a;
      double level = 0;
      if (re->effects == kEffectsIndividual) level = state[i];
      else if (re->effects == kEffectsTime) level = state[s];
      else level = state[i] + state[p->N + s];
      const double x = w.values[j] - level;
      re->transformed[j][e] = x;
      if (j < w.k) u -= re->gls.coeffs[j] * x;
      else if (j == w.k) u += x;
    }
    re->residuals[e] = u;
  }
}

// Group means of every variable over the known sample entries of side s, and the counts.
void SideMeans(Work& w, int s, double* means, double* counts) {
  const long size = s == 0 ? w.re->panel->N : w.re->panel->T;
  const RANGEINFO& r = w.re->range;
  for (int64_t e = r.start; e <= r.end; ++e) {
    if (!r.InSample(e)) continue;
    const long g = GroupOf(w, s, e);
    if (g < 0 || g >= size) continue;
    Values(w, e, w.values);
    counts[g] += 1;
    for (long j = 0; j < w.m; ++j) means[g * w.m + j] += w.values[j];
  }
  for (long g = 0; g < size; ++g)
    for (long j = 0; j < w.m && counts[g] > 0; ++j) means[g * w.m + j] /= counts[g];
}

// x - theta_g xbar_g (one effect) or x - theta1 xbar_i - theta2 xbar_s + theta3 xbar (both
// effects, balanced): sigma(e) Omega^-1/2 x in closed form.
void ClosedFormQuasi(Work& w) {
  PANELRE* re = w.re;
  PANELINFO* p = re->panel;
  const long m = w.m;
  const bool both = re->effects == kEffectsBoth;
  const int first = re->effects == kEffectsTime ? 1 : 0;
  const long sizes[2] = {p->N, p->T};
  double* means[2] = {nullptr, nullptr};
  double* counts[2] = {nullptr, nullptr};
  for (int s = 0; s < 2; ++s) {
    if (s != first && !both) continue;
    means[s] = TempDoubles(sizes[s] * m);
    counts[s] = TempDoubles(sizes[s]);
    SideMeans(w, s, means[s], counts[s]);
  }
  const double se = re->sigmaE, effect[2] = {re->sigmaU, re->sigmaL};
  double* overall = TempDoubles(m);
  double groups[2] = {0, 0};
  for (int s = 0; s < 2; ++s)
    for (long g = 0; means[s] && g < sizes[s]; ++g) {
      if (counts[s][g] == 0) continue;
      groups[s] += 1;
      for (long j = 0; j < m && s == 0; ++j) overall[j] += means[s][g * m + j] * counts[s][g];
    }
  for (long j = 0; j < m; ++j) overall[j] /= w.N;
  // Balanced: every individual has groups[1] periods and every period groups[0] individuals.
  const double th1 = 1 - std::sqrt(se / (se + groups[1] * effect[0]));
  const double th2 = 1 - std::sqrt(se / (se + groups[0] * effect[1]));
  const double th3 = th1 + th2 + std::sqrt(se / (se + groups[1] * effect[0] + groups[0] * effect[1])) - 1;
  const RANGEINFO& r = re->range;
  for (int64_t e = r.start; e <= r.end; ++e) {
    const long gi = GroupOf(w, 0, e), gs = GroupOf(w, 1, e);
    const long g = first == 0 ? gi : gs;
    const bool known = r.InSample(e) && g >= 0 && g < sizes[first] &&
                       (!both || (gs >= 0 && gs < sizes[1]));
    for (long j = 0; j < m; ++j) re->quasi[j][e] = missing;
    if (!known) continue;
    Values(w, e, w.values);
    if (!both) {
      const double th = 1 - std::sqrt(se / (se + counts[first][g] * effect[first]));
      for (long j = 0; j < m; ++j) re->quasi[j][e] = w.values[j] - th * means[first][g * m + j];
      continue;
    }
    for (long j = 0; j < m; ++j)
      re->quasi[j][e] = w.values[j] - th1 * means[0][gi * m + j] - th2 * means[1][gs * m + j] + th3 * overall[j];
  }
}

// Both effects on an unbalanced panel have no closed form: the filter's standardised
// innovations, times sigma(e), are another square root of the same GLS weighting.
void FilteredQuasi(Work& w) {
  PANELRE* re = w.re;
  PANELINFO* p = re->panel;
  const RANGEINFO& r = re->range;
  for (long j = 0; j < w.m; ++j)
    for (int64_t e = r.start; e <= r.end; ++e) re->quasi[j][e] = missing;
  p->outputSeries = re->quasi;
  FilterPass(w, re->sigmaE, re->sigmaU, re->sigmaL);
  p->outputSeries = nullptr;
  const double root = std::sqrt(re->sigmaE);
  for (long j = 0; j < w.m; ++j)
    for (int64_t e = r.start; e <= r.end; ++e)
      if (!IsMissing(re->quasi[j][e])) re->quasi[j][e] *= root;
}

void QuasiDemeaned(Work& w) {
  PANELRE* re = w.re;
  const long n = long(re->range.end + 1);
  re->quasi = static_cast<double**>(EMemoryManager::AllocTemp(uint64_t(w.m), sizeof(double*)));
  for (long j = 0; j < w.m; ++j) re->quasi[j] = TempDoubles(n);
  re->quasiResiduals = TempDoubles(n);
  // The states of the last GLS pass stay for the effect estimates: a filter pass here
  // would overwrite them.
  if (re->effects == kEffectsBoth && !re->panel->balanced) {
    PANELINFO* p = re->panel;
    const long size = w.m * p->stateSize;
    double* kept = TempDoubles(size);
    std::memcpy(kept, p->states, sizeof(double) * size_t(size));
    FilteredQuasi(w);
    std::memcpy(p->states, kept, sizeof(double) * size_t(size));
  } else {
    ClosedFormQuasi(w);
  }
  for (int64_t e = re->range.start; e <= re->range.end; ++e) {
    double u = IsMissing(re->quasi[w.k][e]) ? missing : re->quasi[w.k][e];
    for (long j = 0; j < w.k && !IsMissing(u); ++j) u -= re->gls.coeffs[j] * re->quasi[j][e];
    re->quasiResiduals[e] = u;
  }
}

}  // namespace

int32_t PanelRandomEffects(PANELRE* re) {
  const bool both = re->effects == kEffectsBoth;
  if (both && (re->vcomp == kVCompFB || re->vcomp == kVCompGRE) && !re->givenUsable) return kRETwoWayRefused;
  PANELINFO* p = re->panel;
  const long k = re->k, m = re->m > k ? re->m : k + 1, size = p->N + p->T + 1;
  if (!p->means) p->means = TempDoubles(size);
  if (!p->counts) p->counts = TempDoubles(size);
  if (!p->fingerprints) p->fingerprints = TempDoubles(size);

  Work w;
  w.re = re;
  w.k = k, w.m = m;
  w.extract.count = m;
  w.extract.data = re->data;
  w.extract.extractFunc = LinearExtract;
  p->extraction = &w.extract;
  PanelKFSetup(m, p, re->effects, nullptr, kGlsForward);
  w.values = TempDoubles(m);
  w.M = TempDoubles(PackedSize(m));
  w.ref = TempDoubles(PackedSize(k));
  w.resid = TempDoubles(re->range.end + 1);
  w.NXX = TempDoubles(PackedSize(k));

  RawCrossProducts(w);
  re->rawXX = TempDoubles(PackedSize(k));
  std::memcpy(re->rawXX, w.M, sizeof(double) * size_t(PackedSize(k)));
  w.N = 0;
  double* S = TempDoubles(k);
  for (int64_t e = re->range.start; e <= re->range.end; ++e) {
    if (!re->range.InSample(e)) continue;
    w.N += 1;
    Values(w, e, w.values);
    for (long j = 0; j < k; ++j) S[j] += w.values[j];
  }
  re->observations = long(w.N);
  for (long i = 0; i < k; ++i)
    for (long j = 0; j <= i; ++j) w.NXX[PackedIndex(i, j)] = w.N > 0 ? S[i] * S[j] / w.N : 0;
  if (HasIndividual(re->effects)) FillSide(w, 0);
  if (HasTime(re->effects)) FillSide(w, 1);
  // The balance flag of the layout over this sample.
  PanelComputeMeans(w.resid, p, re->range, FALSE);

  re->feMade = FALSE;
  re->hausmanDf = 0;
  re->hausmanStatistic = 0;
  re->varianceParameters = 1;
  const bool needFE = re->givenUsable ? bool(re->hausman)
                                      : (re->hausman || (re->vcomp != kVCompWH && re->vcomp != kVCompWOO));
  if (needFE) FixedEffects(w);
  re->gls = NewFit(k);
  if (re->givenUsable) {
    re->sigmaE = re->givenError;
    re->sigmaU = HasIndividual(re->effects) ? re->givenIndividual : 0;
    re->sigmaL = HasTime(re->effects) ? re->givenTime : 0;
    if (!re->hausman) re->varianceParameters = 0;
  } else {
    MomentComponents(w);
    if (!(re->sigmaE > 0) || !std::isfinite(re->sigmaE)) return kRENoErrorVariance;
    if (re->vcomp == kVCompML) MaximumLikelihood(w);
  }
  GLSPass(w);
  if (re->feMade) Hausman(w);
  NetOfEffects(w);
  if (re->wantQuasi) QuasiDemeaned(w);
  p->extraction = nullptr;
  return kREDone;
}

}  // namespace zota
