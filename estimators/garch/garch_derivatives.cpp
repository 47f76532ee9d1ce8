// GARCH derivatives: per-entry derivatives of the log likelihood by differences of the
// likelihood itself (any form), or analytically for the standard recursion and the BEKK forms
// with a normal density and constant means; then the inverse Hessian the hill-climbing step
// needs (the outer products for BHHH, their diagonal to start BFGS, or the user's HES). The
// analytic derivatives differentiate the variance recursion entry by entry, as Fiorentini,
// Calzolari and Panattoni (1996, J. Applied Econometrics 11, 399-417) do.
#include <algorithm>
#include <cmath>

#include "estimators/garch/bekk_algebra.h"
#include "estimators/garch/garch_model.h"
#include "estimators/work_arrays.h"
#include "numerics/linalg/symalg.h"
#include "numerics/optimisers/curvature_covariance.h"
#include "numerics/optimisers/front_end.h"
#include "numerics/optimisers/numerical_derivative.h"

namespace zota {

namespace {

// Relative steps by DERIVES: first, second and fourth order.
constexpr double kFirstOrderStep = 1e-6;
constexpr double kSecondOrderStep = 9.999999999999999e-06;
constexpr double kFourthOrderStep = 9.999999999999999e-05;

// The per-entry log likelihoods at b, missing past an inadmissible entry.
LOGICAL EntryLogLikelihoods(const double* b, double* values, void* user) {
  auto* model = static_cast<GARCHINFO*>(user);
  std::fill(values + model->range.start, values + model->range.end + 1, missing);
  model->Evaluate(const_cast<double*>(b), values);
  ++model->nonlin.functionCalls;
  return TRUE;
}

// tr(A B) for packed symmetric A and B of order n.
double PackedTrace(const double* a, const double* b, long n) {
  double s = 0;
  for (long i = 0; i < n; ++i) {
    const long row = i * (i + 1) / 2;
    for (long j = 0; j < i; ++j) s += 2 * a[row + j] * b[row + j];
    s += a[row + i] * b[row + i];
  }
  return s;
}

// Packed (i >= j) element of the symmetric n x n matrix S + S', where S has the one
// non-zero row `row` equal to w (n values).
void AddRowAndTranspose(const double* w, long row, long n, double* h) {
  for (long j = 0; j <= row; ++j) h[row * (row + 1) / 2 + j] += w[j];
  for (long i = row; i < n; ++i) h[i * (i + 1) / 2 + row] += w[i];
}

// For coefficient b of a BEKK block, the position (row, column) of the lag matrix it sits at.
void BekkPosition(long b, int32_t shape, long n, long* row, long* column) {
  if (shape == kBlockFull) {
    *row = b % n, *column = b / n;
  } else if (shape == kBlockLower) {
    long i = 0;
    while ((i + 1) * (i + 2) / 2 <= b) ++i;
    *row = i, *column = b - i * (i + 1) / 2;
  } else {
    *row = *column = b;
  }
}

// The start of an analytic pass: the histories of the point itself (those the line search
// left, when of this point), the derivatives before the range at zero, the gradient cleared.
void StartAnalyticPass(GARCHINFO& g, double* coeffs) {
  const long m = g.nPacked;
  if (!g.HistoriesHold(coeffs)) g.Evaluate(coeffs, g.obsLogL);
  const long lead = g.PresampleRows();
  for (long l = 0; l < g.nFree; ++l) {
    std::fill(g.dH[l] + (g.range.start - lead) * m, g.dH[l] + g.range.start * m, 0.0);
    if (g.dUU[l] != nullptr) std::fill(g.dUU[l] + (g.range.start - lead) * m, g.dUU[l] + g.range.start * m, 0.0);
  }
  std::fill(g.nonlin.gradient, g.nonlin.gradient + g.nFree, 0.0);
}

// The residuals at t, as the likelihood formed them.
void EntryResiduals(GARCHINFO& g, const double* coeffs, int64_t t) {
  for (long i = 0; i < g.nVar; ++i) {
    g.resid[i] = g.depData[i][t] - (g.meanConstants ? coeffs[g.meanStart + i] : 0);
    g.residSeries[i][t] = g.resid[i];
  }
}

// Entry t's score from the derivatives of H(t) and u u'(t): kept per entry for BHHH and
// summed into the gradient where the entry counts.
void AddEntryScore(GARCHINFO& g, int64_t t) {
  const long k = g.nFree, n = g.nVar, m = g.nPacked;
  double* hinvWork = g.varianceWork;
  double* q = g.vectorWork;
  const double* H = g.variance + t * m;
  std::copy(H, H + m, hinvWork);
  symalg(hinvWork, n, SYMALG_INVERSE, nullptr, nullptr);
  PackedTimes(hinvWork, g.resid, q, n);
  for (long l = 0; l < k; ++l) {
    const double* dh = g.dH[l] + t * m;
    double gl = -0.5 * PackedTrace(hinvWork, dh, n) + 0.5 * PackedQuadratic(dh, q, q, n);
    if (g.dUU[l] != nullptr) gl -= 0.5 * PackedTrace(hinvWork, g.dUU[l] + t * m, n);
    g.obsGradient[l][t] = -gl;
    if (g.range.InSample(t) && g.Summed(t)) g.nonlin.gradient[l] -= gl;
  }
}

}  // namespace

long GARCHINFO::HessianCovariance(double* coeffs, double* covariance) {
  auto likelihood = [](const double* b, void* user) { return StaticLikelihood(const_cast<double*>(b), user); };
  return CurvatureCovariance(coeffs, nFree, likelihood, this, covariance, nullptr, nullptr, StaticBatch);
}

int GARCHINFO::FinishBHHH(double* coeffs) {
  auto likelihood = [](const double* b, void* user) { return StaticLikelihood(const_cast<double*>(b), user); };
  const int steps = NewtonFinish(coeffs, nFree, likelihood, this, 3, 1e-9);
  if (steps > 0) Gradient(&nonlin, kGradientAndBHHH, this);
  return steps;
}

void GARCHINFO::HessianDecision(long iteration, LOGICAL first, LOGICAL bhhh, const double* hessian) {
  const long k = nFree;
  double* h = nonlin.hinv;
  bool refresh = iteration == 1 ? true : first != 0;
  if (iteration == 1 && !bhhh && hessian != nullptr) {
    std::copy(hessian, hessian + PackedSize(k), h);
    return;
  }
  if (iteration < 0) return;
  if (!bhhh && !refresh) return;
  std::fill(h, h + PackedSize(k), 0.0);
  for (int64_t t = range.start; t <= range.end; ++t) {
    if (!range.InSample(t) || !Summed(t)) continue;
    for (long i = 0; i < k; ++i) {
      const double gi = obsGradient[i][t];
      if (!bhhh) {
        h[i * (i + 1) / 2 + i] += gi * gi;
        continue;
      }
      for (long j = 0; j <= i; ++j) h[i * (i + 1) / 2 + j] += gi * obsGradient[j][t];
    }
  }
  symalg(h, k, SYMALG_INVERSE, nullptr, nullptr);
}

void GARCHINFO::NumericalGradientAndHessian(double* coeffs, long iteration, LOGICAL first,
                                            LOGICAL bhhh, const double* hessian,
                                            GARCHINFO* model) {
  GARCHINFO& g = *model;
  NONLININFO& nl = g.nonlin;
  const long k = g.nFree;
  const int order = nl.derives >= 3 ? 4 : nl.derives == 2 ? 2 : 1;
  const double e = order == 4 ? kFourthOrderStep : order == 2 ? kSecondOrderStep : kFirstOrderStep;
  const bool refresh = iteration == 1 ? !(hessian != nullptr && !bhhh) : first != 0;
  for (long i = 0; i < k; ++i) {
    const double scaled = std::fabs(coeffs[i]) * e;
    double s = e;
    if (!refresh && iteration >= 0) {
      const double diag = nl.hinv[i * (i + 1) / 2 + i];
      if (diag > 0) s = 10 * e * std::sqrt(diag);
    }
    nl.derivWork[i] = std::max(scaled, s) * (nl.derivScale != nullptr ? nl.derivScale[i] : 1.0);
  }
  std::fill(nl.gradient, nl.gradient + k, 0.0);
  // The values at the point itself: the base of the forward scheme (kept from the last
  // evaluation when that was of this point). The central scheme on the one-pass road does
  // not read them: that pass is counted, not made.
  const bool held = g.ObsLogLHolds(coeffs);
  bool fused = order == 2 && g.PlainDifferenceGradient(coeffs, nl.derivWork, order, g.obsLogL);
  if (fused && !held) ++nl.functionCalls;
  if (!fused && !held) EntryLogLikelihoods(coeffs, g.obsLogL, model);
  // The forward scheme differences from obsLogL; the others reuse it for the minus point.
  double* const work[4] = {g.obsPlus, g.obsLogL, g.obsPlus2, g.obsMinus2};
  const double* base = g.obsLogL;
  // The entries summed: all of the range but the first Q under CON (the range is unbroken).
  const int64_t firstSummed = g.condition ? g.range.start + g.archLags : g.range.start;
  if (!fused && order == 1) fused = g.PlainDifferenceGradient(coeffs, nl.derivWork, order, base);
  for (long i = 0; i < k && !fused; ++i) {
    double* d = g.obsGradient[i];
    StepDifference(coeffs, i, nl.derivWork[i], order, g.range.start, g.range.end, EntryLogLikelihoods,
                   model, base, work, d);
    double sum = 0;
    for (int64_t t = g.range.start; t <= g.range.end; ++t) {
      if (!IsValidNumber(d[t])) d[t] = 0;
      if (t >= firstSummed && g.range.InSample(t)) sum += d[t];
    }
    nl.gradient[i] -= sum;
  }
  g.HessianDecision(iteration, first, bhhh, hessian);
}

// One variable: the same derivatives with scalars. With l the entry's log density,
// dl/dh = (u^2/h - 1) / (2h) and dl/dmu = u/h besides; each coefficient's dh follows the
// variance recursion plus its own direct term (1 for C, the lagged product or variance for
// A and B, the lagged product's derivative for the mean).
void GARCHINFO::UnivariateAnalyticalGradient(const double* coeffs) {
  NONLININFO& nl = nonlin;
  GARCHINFO& g = *this;
  const long k = nFree, P = garchLags, Q = archLags;
  const double* y = g.depData[0];
  const bool hasMean = g.meanConstants != 0 && g.nMeanCoeffs > 0;
  const double mu = g.meanConstants ? coeffs[g.meanStart] : 0;
  const double* a = coeffs + g.aStart;
  const double* b = coeffs + g.bStart;
  double* sums = g.bekkWork;  // k gradient sums
  std::fill(sums, sums + k, 0.0);
  const int64_t firstSummed = g.condition ? g.range.start + Q : g.range.start;
  for (int64_t t = g.range.start; t <= g.range.end; ++t) {
    const double u = y[t] - mu, h = g.variance[t], z = u / h;
    const double w = 0.5 * (z * u - 1) / h;
    g.resid[0] = u;
    g.residSeries[0][t] = u;
    const bool summed = t >= firstSummed && g.range.InSample(t);
    for (long l = 0; l < k; ++l) {
      double* dH = g.dH[l];
      double dh = 0;
      for (long j = 1; j <= P; ++j) dh += b[j - 1] * dH[t - j];
      double gl;
      if (hasMean && l == g.meanStart) {
        for (long j = 1; j <= Q; ++j) dh += a[j - 1] * g.dUU[l][t - j];
        g.dUU[l][t] = -2 * u;
        gl = w * dh + z;
      } else {
        if (l == g.cStart) {
          dh += 1;
        } else if (l >= g.aStart && l < g.bStart) {
          dh += g.residProducts[t - (l - g.aStart + 1)];
        } else if (l >= g.bStart && l < g.bStart + P) {
          dh += g.variance[t - (l - g.bStart + 1)];
        }
        gl = w * dh;
      }
      dH[t] = dh;
      g.obsGradient[l][t] = -gl;
      if (summed) sums[l] += gl;
    }
  }
  for (long l = 0; l < k; ++l) nl.gradient[l] -= sums[l];
}

void GARCHINFO::AnalyticalGradientAndHessian(double* coeffs, long iteration, LOGICAL first,
                                             LOGICAL bhhh, const double* hessian,
                                             GARCHINFO* model) {
  GARCHINFO& g = *model;
  const long k = g.nFree, n = g.nVar, m = g.nPacked, P = g.garchLags, Q = g.archLags;
  StartAnalyticPass(g, coeffs);
  // Where a variance coefficient acts: its lag (0 for C) and packed position.
  auto place = [&](long l, long start, long size, int32_t block, long* lag) {
    const long offset = l - start;
    *lag = offset / size + 1;
    const long within = offset % size;
    return block == kBlockDiagonal ? within * (within + 3) / 2 : within;
  };
  if (n == 1) {
    g.UnivariateAnalyticalGradient(coeffs);
    g.HessianDecision(iteration, first, bhhh, hessian);
    return;
  }
  for (int64_t t = g.range.start; t <= g.range.end; ++t) {
    EntryResiduals(g, coeffs, t);
    for (long l = 0; l < k; ++l) {
      double* dh = g.dH[l] + t * m;
      for (long p = 0; p < m; ++p) dh[p] = 0;
      for (long j = 1; j <= P; ++j) {
        const double* b = coeffs + g.bStart + (j - 1) * g.bSize;
        const double* past = g.dH[l] + (t - j) * m;
        for (long p = 0; p < m; ++p) dh[p] += b[p] * past[p];
      }
      if (l < g.nMeanCoeffs) {
        for (long j = 1; j <= Q; ++j) {
          const double* a = coeffs + g.aStart + (j - 1) * g.aSize;
          const double* past = g.dUU[l] + (t - j) * m;
          for (long p = 0; p < m; ++p) dh[p] += a[p] * past[p];
        }
        // d(u u') for the mean of variable l: -u_j [i = l] - u_i [j = l].
        double* duu = g.dUU[l] + t * m;
        for (long i = 0; i < n; ++i)
          for (long j = 0; j <= i; ++j)
            duu[i * (i + 1) / 2 + j] = -(i == l ? g.resid[j] : 0) - (j == l ? g.resid[i] : 0);
      } else if (l < g.aStart) {
        long lag;
        dh[place(l, g.cStart, g.cSize, g.cBlock, &lag)] += 1;
      } else if (l < g.bStart) {
        long lag;
        const long p = place(l, g.aStart, g.aSize, g.aBlock, &lag);
        dh[p] += g.residProducts[(t - lag) * m + p];
      } else if (l < g.bStart + P * g.bSize) {
        long lag;
        const long p = place(l, g.bStart, g.bSize, g.bBlock, &lag);
        dh[p] += g.variance[(t - lag) * m + p];
      }
    }
    AddEntryScore(g, t);
  }
  g.HessianDecision(iteration, first, bhhh, hessian);
}

// BEKK: H(t) = C C' + sum_j M_j UU(t - j) M_j' + sum_j N_j H(t - j) N_j' with M, N the lag
// matrices of the A and B blocks. Differentiating, a coefficient at (r, c) of a lag matrix
// M adds S + S' with S's row r equal to row c of X M' (X the product or variance it acts
// on); one at (r, c) of C adds S + S' with row r equal to column c of C'; the recursion
// carries every derivative through the same sandwiches.
void GARCHINFO::BEKKGradientAndHessian(double* coeffs, long iteration, LOGICAL first, LOGICAL bhhh,
                                       const double* hessian, GARCHINFO* model) {
  GARCHINFO& g = *model;
  const long k = g.nFree, n = g.nVar, m = g.nPacked, P = g.garchLags, Q = g.archLags;
  StartAnalyticPass(g, coeffs);
  // Lag matrices, n x n each: the A lags, then the B lags; C as a full lower matrix.
  double* matrices = g.bekkWork;
  double* C = matrices + (P + Q) * n * n;
  double* XM = C + n * n;     // X M' for the lag at hand
  double* row = XM + n * n;   // n
  double* work = row + n;     // n
  for (long j = 0; j < Q; ++j) BekkLagMatrix(coeffs + g.aStart + j * g.aSize, g.aBlock, n, matrices + j * n * n);
  for (long j = 0; j < P; ++j) BekkLagMatrix(coeffs + g.bStart + j * g.bSize, g.bBlock, n, matrices + (Q + j) * n * n);
  BekkLagMatrix(coeffs + g.cStart, kBlockLower, n, C);
  // X M' (n x n by rows) for packed X.
  auto times = [&](const double* X, const double* M) {
    for (long r = 0; r < n; ++r)
      for (long c = 0; c < n; ++c) {
        double s = 0;
        for (long l = 0; l < n; ++l) s += X[r >= l ? r * (r + 1) / 2 + l : l * (l + 1) / 2 + r] * M[c * n + l];
        XM[r * n + c] = s;
      }
  };
  for (int64_t t = g.range.start; t <= g.range.end; ++t) {
    EntryResiduals(g, coeffs, t);
    // The recursion through the past derivatives.
    for (long l = 0; l < k; ++l) {
      double* dh = g.dH[l] + t * m;
      std::fill(dh, dh + m, 0.0);
      for (long j = 1; j <= P; ++j) BekkAddSandwich(matrices + (Q + j - 1) * n * n, g.dH[l] + (t - j) * m, n, work, dh);
      if (l >= g.nMeanCoeffs) continue;
      for (long j = 1; j <= Q; ++j) BekkAddSandwich(matrices + (j - 1) * n * n, g.dUU[l] + (t - j) * m, n, work, dh);
      double* duu = g.dUU[l] + t * m;
      for (long i = 0; i < n; ++i)
        for (long j = 0; j <= i; ++j) duu[i * (i + 1) / 2 + j] = -(i == l ? g.resid[j] : 0) - (j == l ? g.resid[i] : 0);
    }
    // The direct terms: C, then each lag of A and B.
    for (long b = 0; b < g.cSize; ++b) {
      long r, c;
      BekkPosition(b, kBlockLower, n, &r, &c);
      for (long i = 0; i < n; ++i) row[i] = C[i * n + c];
      AddRowAndTranspose(row, r, n, g.dH[g.cStart + b] + t * m);
    }
    for (long j = 1; j <= Q + P; ++j) {
      const bool arch = j <= Q;
      const long lag = arch ? j : j - Q;
      times(arch ? g.residProducts + (t - lag) * m : g.variance + (t - lag) * m, matrices + (j - 1) * n * n);
      const long start = arch ? g.aStart + (lag - 1) * g.aSize : g.bStart + (lag - 1) * g.bSize;
      const long size = arch ? g.aSize : g.bSize;
      for (long b = 0; b < size; ++b) {
        long r, c;
        BekkPosition(b, arch ? g.aBlock : g.bBlock, n, &r, &c);
        AddRowAndTranspose(XM + c * n, r, n, g.dH[start + b] + t * m);
      }
    }
    AddEntryScore(g, t);
  }
  g.HessianDecision(iteration, first, bhhh, hessian);
}

}  // namespace zota
