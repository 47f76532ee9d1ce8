// Autocorrelations: Yule-Walker sample autocorrelations, Burg's estimates (Burg, "Maximum
// entropy spectral analysis", 1967; the recursion as in Brockwell and Davis, "Introduction
// to Time Series and Forecasting", section 5.1.2), partial autocorrelations by the
// Durbin-Levinson relation, inverse autocorrelations (Cleveland, Technometrics 14, 1972) and
// the Ljung-Box statistic (Biometrika 65, 1978).
#include "numerics/timeseries/autocorr.h"

#include <cmath>
#include <cstdlib>

#include "base/memory.h"
#include "base/messages.h"
#include "numerics/distributions/gamma.h"
#include "numerics/statistics/moments.h"
#include "numerics/linalg/symalg.h"

namespace zota {

namespace {

inline long Packed(long i, long j) { return i * (i + 1) / 2 + j; }

// The L x L Toeplitz matrix of the correlations, packed.
double* ToeplitzPacked(const double* acf, long L) {
  double* r = static_cast<double*>(EMemoryManager::AllocTemp(L * (L + 1) / 2 + 1, sizeof(double)));
  for (long i = 0; i < L; ++i)
    for (long j = 0; j <= i; ++j) r[Packed(i, j)] = acf[i - j];
  return r;
}

// iacf[k] = sum_j a_j a_(j+k) for a = (-1, phi_1, ..., phi_L): the autocovariances of the
// moving average with coefficients a.
void MovingAverageCovariances(const double* phi, long L, double* iacf) {
  for (long k = 0; k <= L; ++k) {
    double sum = 0;
    for (long j = 0; j + k <= L; ++j) {
      const double aj = j == 0 ? -1 : phi[j - 1];
      const double ajk = j + k == 0 ? -1 : phi[j + k - 1];
      sum += aj * ajk;
    }
    iacf[k] = sum;
  }
}

void Trivial(double* v, long L) {
  if (!v) return;
  v[0] = 1;
  for (long l = 1; l <= L; ++l) v[l] = 0;
}

}  // namespace

void PartialAutocorrelations(double* acf, long L, double* pacf) {
  TempScope scope;
  pacf[0] = 1;
  if (L < 1) return;
  pacf[1] = acf[1];
  if (L < 2) return;
  double* m = ToeplitzPacked(acf, L);
  symalg(m, L, SYMALG_INVERTEDFACTOR, nullptr, nullptr);  // M = L_R^-1
  // The last element of the order-l Yule-Walker solution, M(l-1, l-1) times row l-1 of M
  // applied to acf[1..l].
  for (long l = 2; l <= L; ++l) {
    double sum = 0;
    for (long j = 0; j < l; ++j) sum += m[Packed(l - 1, j)] * acf[j + 1];
    pacf[l] = m[Packed(l - 1, l - 1)] * sum;
  }
}

void InverseAutocorrelations(double* acf, long L, double* iacf, LOGICAL covariances,
                             double variance) {
  TempScope scope;
  double* phi = static_cast<double*>(EMemoryManager::AllocTemp(L + 1, sizeof(double)));
  if (L > 0) {
    double* rinv = ToeplitzPacked(acf, L);
    symalg(rinv, L, SYMALG_INVERSE, nullptr, nullptr);
    for (long i = 0; i < L; ++i) {
      double sum = 0;
      for (long j = 0; j < L; ++j) sum += rinv[i >= j ? Packed(i, j) : Packed(j, i)] * acf[j + 1];
      phi[i] = sum;
    }
  }
  MovingAverageCovariances(phi, L, iacf);
  double scale = variance;
  for (long k = 0; k < L; ++k) scale *= 1 - phi[k] * phi[k];
  const double divisor = covariances ? scale : iacf[0];
  for (long k = 0; k <= L; ++k) iacf[k] /= divisor;
}

double YuleCorrelations(double* x, RANGEINFO& range, long L, LOGICAL demean, double* acf,
                        double* pacf, double* iacf, LOGICAL covariances, long* n) {
  TempScope scope;
  double mean = 0;
  if (demean) {
    double m[2];
    computeMoments(x, range, 1, TRUE, m);
    mean = m[1];
  }
  const long span = range.end >= range.start ? range.end - range.start + 1 : 0;
  double* e = static_cast<double*>(EMemoryManager::AllocTemp(span + 1, sizeof(double)));
  long count = 0;
  double c0 = 0;
  for (long i = 0; i < span; ++i) {
    const long t = range.start + i;
    const bool use = RangeKeeps(range, t) && !IsMissing(x[t]);
    e[i] = use ? x[t] - mean : 0;
    count += use;
    c0 += e[i] * e[i];
  }
  *n = count;
  // No observation leaves 0/0: as for a series without variance, nothing can be estimated.
  const double v = count > 0 ? c0 / static_cast<double>(count) : 0;
  if (v == 0) {
    Trivial(acf, L);
    Trivial(pacf, L);
    Trivial(iacf, L);
    return 0;
  }
  acf[0] = 1;
  for (long l = 1; l <= L; ++l) {
    double sum = 0;
    for (long i = 0; i + l < span; ++i) sum += e[i] * e[i + l];
    acf[l] = sum / c0;
  }
  if (pacf) PartialAutocorrelations(acf, L, pacf);
  if (iacf) InverseAutocorrelations(acf, L, iacf, covariances, v);
  if (covariances)
    for (long l = 0; l <= L; ++l) acf[l] *= v;
  else
    acf[0] = v;
  return v;
}

// Burg's recursion over the forward errors f (length N, followed by room for the backward
// errors): reflection coefficients into pacf, the AR(k) coefficients into phi, the implied
// autocorrelations into acf; returns the final prediction variance from p0.
double BurgRecursion(double* f, long N, long L, double* acf, double* pacf, double* phi, double p0) {
  double* b = f + N;
  double* previous = phi + L + 1;
  for (long i = 0; i + 1 < N; ++i) b[i] = f[i + 1];
  acf[0] = pacf[0] = 1;
  double p = p0;
  long overlap = N - 1;
  // The sums of each order are gathered in the pass that makes its errors (one pass over
  // the data per lag, in the same order as a pass of their own would add them).
  double fb = 0, ff = 0, bb = 0;
  for (long i = 0; i < overlap; ++i) fb += f[i] * b[i], ff += f[i] * f[i], bb += b[i] * b[i];
  for (long k = 1; k <= L; ++k) {
    double g = std::nan("");  // no pairs left at lags of N or more
    if (k < N) g = 2 * fb / (ff + bb);
    pacf[k] = g;
    for (long j = 0; j < k - 1; ++j) previous[j] = phi[j];
    for (long j = 1; j < k; ++j) phi[j - 1] = previous[j - 1] - g * previous[k - j - 1];
    phi[k - 1] = g;
    double r = g;
    for (long j = 1; j < k; ++j) r += phi[j - 1] * acf[k - j];
    acf[k] = r;
    // Forward and backward errors of the next order, in place; the overlap shrinks by one.
    fb = ff = bb = 0;
    for (long i = 0; i + 1 < overlap; ++i) {
      f[i] -= g * b[i];
      b[i] = b[i + 1] - g * f[i + 1];
      fb += f[i] * b[i], ff += f[i] * f[i], bb += b[i] * b[i];
    }
    if (overlap > 0) --overlap;
    p *= 1 - g * g;
  }
  return p;
}

double BurgCorrelations(double* x, RANGEINFO& range, long L, LOGICAL demean, double* acf,
                        double* pacf, double* iacf, LOGICAL covariances, long* n) {
  TempScope scope;
  if (!acf) acf = static_cast<double*>(EMemoryManager::AllocTemp(L + 1, sizeof(double)));
  if (!pacf) pacf = static_cast<double*>(EMemoryManager::AllocTemp(L + 1, sizeof(double)));
  double m[3];
  *n = computeMoments(x, range, 2, demean, m);
  if (m[2] == 0 || !(std::fabs(m[1] * m[1]) * 1e-12 < std::fabs(m[2]))) {
    warn(msg::kNoVariation);
    Trivial(pacf, L);
    Trivial(acf, L);
    Trivial(iacf, L);
    if (!covariances) acf[0] = m[2];
    return 0;
  }
  const long span = range.end - range.start + 1;
  double* f = static_cast<double*>(EMemoryManager::AllocTemp(2 * span + 2 * L + 2, sizeof(double)));
  const double centre = demean ? m[1] : 0;
  for (long i = 0; i < span; ++i) {
    const long t = range.start + i;
    f[i] = RangeKeeps(range, t) && !IsMissing(x[t]) ? x[t] - centre : 0;
  }
  double* phi = f + 2 * span;  // AR coefficients phi_1..phi_L at [0..L-1]
  const double p = BurgRecursion(f, span, L, acf, pacf, phi, m[2]);
  double scale = p;
  if (iacf) {
    MovingAverageCovariances(phi, L, iacf);
    scale = iacf[0] / p;
    const double first = iacf[0];
    for (long k = 0; k <= L; ++k) iacf[k] /= first;
  }
  if (!covariances) {
    acf[0] = m[2];
  } else {
    for (long l = 0; l <= L; ++l) acf[l] *= m[2];
    if (iacf)
      for (long k = 0; k <= L; ++k) iacf[k] *= scale;
  }
  return scale;
}

double QStatistic(double* acf, long k1, long k2, long n, long m, double* significance) {
  // A lag of n or more leaves no pairs to correlate (and a zero or negative divisor).
  if (k2 >= n || std::labs(k1) >= n) {
    *significance = missing;
    return missing;
  }
  double sum = 0;
  for (long l = k1; l <= k2; ++l) sum += acf[l] * acf[l] / static_cast<double>(n - std::labs(l));
  const double q = static_cast<double>(n) * static_cast<double>(n + 2) * sum;
  const double df = static_cast<double>(k2 - k1 - m + 1);
  if (k2 - k1 < m) {
    *significance = missing;  // no degree of freedom left: no test
  } else if (IsMissing(q) || q < 0) {
    *significance = missing;
  } else {
    const double a = df / 2, y = q / 2;
    *significance = 1 + a > y ? 1 - gammser(a, y) : gammcf(a, y);
  }
  return q;
}

}  // namespace zota
