// ARMA start values after Box and Jenkins (Time Series Analysis, 1976, sections 6.3.2 and
// A6.2): extended Yule-Walker equations for the AR coefficients, then the MA coefficients
// from the autocovariances of the AR-filtered series by Gauss-Seidel sweeps on
// gamma(k) = sigma^2 (theta_k + sum theta_h theta_(h+k)).
#include "numerics/timeseries/arma_start.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/memory.h"
#include "numerics/linalg/complex.h"
#include "numerics/linalg/lu.h"
#include "numerics/linalg/polyroots.h"

namespace zota {

namespace {

constexpr double kDivergent = 1000.0;     // 1 + sum theta^2 beyond this: the sweeps diverge
constexpr double kInvertibleRoot = 0.99;  // smallest root modulus accepted

bool LagsValid(const int64_t* lags, long count) {
  for (long i = 0; i < count; ++i)
    if (lags[i] < 1 || (i > 0 && lags[i] <= lags[i - 1])) return false;
  return true;
}

struct Scratch {
  double* matrix;  // p x p
  double* rhs;     // p
  double* g;       // qmax + 1: autocovariances of the filtered series
  double* poly;    // qmax + 1: the MA polynomial
  long* lagIndex;  // qmax + 1: position of each MA lag, -1 for none
  COMPLEX* roots;  // qmax
};

template <class T>
T* Take(long count) {
  return static_cast<T*>(EMemoryManager::AllocTemp(uint64_t(std::max(count, 1L)), sizeof(T)));
}

// Extended Yule-Walker: sum_j phi_j c(|q + a_i - a_j|) = c(q + a_i).
bool SolveAR(const int64_t* a, double* phi, long p, long q, const double* c, Scratch& s) {
  if (p == 0) return true;
  for (long j = 0; j < p; ++j)
    for (long i = 0; i < p; ++i) s.matrix[i + j * p] = c[std::labs(q + a[i] - a[j])];
  for (long i = 0; i < p; ++i) s.rhs[i] = c[q + a[i]];
  return GaussSolverChecked(s.matrix, s.rhs, phi, p) == 0;
}

// Autocovariances of the AR-filtered series for lags 0..q.
void FilteredAutocovariances(const int64_t* a, const double* phi, long p, long q, const double* c, double* g) {
  for (long l = 0; l <= q; ++l) {
    double v = c[l];
    for (long i = 0; i < p; ++i) v -= phi[i] * (c[l + a[i]] + c[std::labs(l - a[i])]);
    for (long i = 0; i < p; ++i)
      for (long j = 0; j < p; ++j) v += phi[i] * phi[j] * c[std::labs(l + a[i] - a[j])];
    g[l] = v;
  }
}

// Gauss-Seidel sweeps on the kept MA lags; returns false when they diverge.
bool SweepMA(const int64_t* m, double* theta, long kept, const double* g, const long* lagIndex, long sweeps) {
  const long q = m[kept - 1];
  std::fill(theta, theta + kept, 0.0);
  double v = 1.0 / g[0];
  for (long sweep = 0; sweep < sweeps; ++sweep) {
    for (long k = 0; k < kept; ++k) {
      double pairs = 0.0;
      for (long h = 0; h < kept; ++h) {
        const long target = m[k] + m[h];
        if (target <= q && lagIndex[target] >= 0) pairs += theta[h] * theta[lagIndex[target]];
      }
      theta[k] = g[m[k]] * v - pairs;
    }
    double s = 1.0;
    for (long k = 0; k < kept; ++k) s += theta[k] * theta[k];
    v = s / g[0];
    if (s > kDivergent) return false;
  }
  return true;
}

// Whether 1 + sum theta_k z^m_k has no root inside the circle of radius 0.99.
bool Invertible(const int64_t* m, const double* theta, long kept, Scratch& s) {
  const long q = m[kept - 1];
  std::fill(s.poly, s.poly + q + 1, 0.0);
  s.poly[0] = 1.0;
  for (long k = 0; k < kept; ++k) s.poly[m[k]] = theta[k];
  POLYFULL poly{s.poly, nullptr, q};
  poly.ComplexRoots(s.roots);
  const COMPLEX smallest = s.roots[q - 1];  // NA only when no root is finite
  return IsMissing(smallest.re) || cx::Abs(smallest) >= kInvertibleRoot;
}

}  // namespace

long ARMAYuleSeidelZezorotes(FILTERRECORD* ar, FILTERRECORD* ma, double* c, long sweeps) {
  return ARMAYuleSeidelZezorotes(ar->lags, ar->weights, long(ar->count), ma->lags, ma->weights, long(ma->count), c,
                                 sweeps);
}

long ARMAYuleSeidelZezorotes(const int64_t* arLags, double* arCoeffs, long p, const int64_t* maLags,
                             double* maCoeffs, long q, const double* c, long sweeps) {
  p = std::max(p, 0L);
  q = std::max(q, 0L);
  auto fail = [&]() {
    std::fill(arCoeffs, arCoeffs + p, 0.0);
    std::fill(maCoeffs, maCoeffs + q, 0.0);
    return long(FALSE);
  };
  if (!LagsValid(arLags, p) || !LagsValid(maLags, q)) return fail();
  const long qmax = q > 0 ? maLags[q - 1] : 0;
  TempScope scope;
  Scratch s{Take<double>(p * p), Take<double>(p), Take<double>(qmax + 1), Take<double>(qmax + 1),
            Take<long>(qmax + 1), Take<COMPLEX>(qmax)};
  std::fill(s.lagIndex, s.lagIndex + qmax + 1, -1L);
  for (long k = 0; k < q; ++k) s.lagIndex[maLags[k]] = k;
  for (long kept = q;; --kept) {
    const long top = kept > 0 ? maLags[kept - 1] : 0;
    if (!SolveAR(arLags, arCoeffs, p, top, c, s)) return fail();
    if (kept == 0) return TRUE;
    FilteredAutocovariances(arLags, arCoeffs, p, top, c, s.g);
    if (s.g[0] == 0.0 || !std::isfinite(s.g[0])) return fail();
    if (SweepMA(maLags, maCoeffs, kept, s.g, s.lagIndex, sweeps) && Invertible(maLags, maCoeffs, kept, s))
      return TRUE;
    maCoeffs[kept - 1] = 0.0;
  }
}

}  // namespace zota
