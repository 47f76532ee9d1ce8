// Wald tests of linear restrictions and the restricted estimates. The restrictions'
// covariance basis is inverted by the generalised packed inverse, so dependent restrictions
// (or a coefficient without variance) lower the rank instead of failing; the reference
// diagonal makes the pivot test relative to the size of what is tested.
#include "estimators/least_squares/restrictions.h"

#include <cmath>
#include <vector>

#include "base/types.h"
#include "numerics/distributions/gamma.h"
#include "numerics/distributions/test_statistics.h"
#include "numerics/linalg/symalg.h"

namespace zota {

namespace {

inline long Packed(long i, long j) { return i >= j ? i * (i + 1) / 2 + j : j * (j + 1) / 2 + i; }

// d'Gd over the full symmetric G held packed.
double QuadraticForm(const std::vector<double>& g, const std::vector<double>& d, long m) {
  double w = 0;
  for (long i = 0; i < m; ++i) {
    for (long j = 0; j < m; ++j) w += d[size_t(i)] * g[size_t(Packed(i, j))] * d[size_t(j)];
  }
  return w;
}

// Inverts the packed m x m matrix in place against the reference diagonal; the rank.
long GeneralisedInverse(std::vector<double>& a, const std::vector<double>& diagonal, long m) {
  if (m <= 0) return 0;
  std::vector<double> ref(size_t(m * (m + 1) / 2), 0.0);
  for (long i = 0; i < m; ++i) ref[size_t(Packed(i, i))] = diagonal[size_t(i)];
  return symalg(a.data(), m, SYMALG_INVERSE, nullptr, ref.data());
}

}  // namespace

WALDTEST WaldConstantValue(const double* b, const double* basis, long k, const long* pick,
                           long m, const double* values) {
  WALDTEST test;
  if (m <= 0 || k <= 0) return test;
  std::vector<double> s(size_t(m * (m + 1) / 2));
  std::vector<double> d(static_cast<size_t>(m));
  std::vector<double> rho(static_cast<size_t>(m));
  for (long i = 0; i < m; ++i) {
    for (long j = 0; j <= i; ++j) s[size_t(Packed(i, j))] = basis[Packed(pick[i], pick[j])];
    d[size_t(i)] = b[pick[i]];
    if (values != nullptr) d[size_t(i)] -= values[i];
    const double v = values != nullptr ? values[i] : 0.0;
    rho[size_t(i)] = 10000.0 * (d[size_t(i)] * d[size_t(i)] + v * v);
  }
  test.rank = GeneralisedInverse(s, rho, m);
  test.wald = QuadraticForm(s, d, m);
  test.sign = d[0] < 0 ? -1 : 1;
  return test;
}

WALDTEST WaldGeneral(const double* R, const double* r, long m, const double* b,
                     const double* basis, long k, double* restrictedB, double* restrictedBasis) {
  WALDTEST test;
  if (m <= 0 || k <= 0) return test;
  // vr = V R' (k x m by rows).
  std::vector<double> vr(size_t(k * m), 0.0);
  for (long i = 0; i < k; ++i) {
    for (long l = 0; l < m; ++l) {
      double sum = 0;
      for (long j = 0; j < k; ++j) sum += basis[Packed(i, j)] * R[l * k + j];
      vr[size_t(i * m + l)] = sum;
    }
  }
  std::vector<double> a(size_t(m * (m + 1) / 2));
  std::vector<double> d(static_cast<size_t>(m));
  std::vector<double> rho(static_cast<size_t>(m));
  for (long l = 0; l < m; ++l) {
    for (long q = 0; q <= l; ++q) {
      double sum = 0;
      for (long i = 0; i < k; ++i) sum += R[l * k + i] * vr[size_t(i * m + q)];
      a[size_t(Packed(l, q))] = sum;
    }
    double c = 0;
    for (long i = 0; i < k; ++i) c += R[l * k + i] * b[i];
    const double rl = r != nullptr ? r[l] : 0.0;
    d[size_t(l)] = rl - c;
    rho[size_t(l)] = rl * rl + d[size_t(l)] * d[size_t(l)];
  }
  test.rank = GeneralisedInverse(a, rho, m);
  test.wald = QuadraticForm(a, d, m);
  test.sign = (m == 1 && d[0] < 0) ? -1 : 1;

  // h = V R' G (k x m); b_R = b + h d; V_R = V - h (V R')'.
  std::vector<double> h(size_t(k * m), 0.0);
  for (long i = 0; i < k; ++i) {
    for (long l = 0; l < m; ++l) {
      double sum = 0;
      for (long q = 0; q < m; ++q) sum += vr[size_t(i * m + q)] * a[size_t(Packed(q, l))];
      h[size_t(i * m + l)] = sum;
    }
  }
  if (restrictedB != nullptr) {
    for (long i = 0; i < k; ++i) {
      double sum = 0;
      for (long l = 0; l < m; ++l) sum += h[size_t(i * m + l)] * d[size_t(l)];
      restrictedB[i] = b[i] + sum;
    }
  }
  if (restrictedBasis != nullptr) {
    for (long i = 0; i < k; ++i) {
      for (long j = 0; j <= i; ++j) {
        double sum = 0;
        for (long l = 0; l < m; ++l) sum += h[size_t(i * m + l)] * vr[size_t(j * m + l)];
        restrictedBasis[Packed(i, j)] = basis[Packed(i, j)] - sum;
      }
    }
  }
  return test;
}

double ChiSquaredLevel(double x, double df) {
  if (IsMissing(x) || !(x >= 0) || IsMissing(df) || df < 1) return missing;
  const double h = df / 2;
  const double z = x / 2;
  return 1 + h > z ? 1 - gammser(h, z) : gammcf(h, z);
}

double TwoTailedTLevel(double t, double df) {
  if (IsMissing(t) || !std::isfinite(t) || IsMissing(df) || df < 1) return missing;
  return betai(df / 2, 0.5, df / (df + t * t));
}

WALDREPORT WaldSignificance(const WALDTEST& test, bool fForm, bool unscaledBasis, double s2,
                            long ndf) {
  WALDREPORT out;
  const long a = test.rank;
  if (a <= 0) return out;
  if (fForm) {
    out.form = WALDREPORT::kF;
    if (!(s2 > 0)) {
      out.noVariance = true;
      return out;
    }
    out.statistic = test.wald / (s2 * double(a));
    out.level = ftest(out.statistic, double(a), double(ndf));
    out.t = double(test.sign) * std::sqrt(out.statistic);
    return out;
  }
  out.form = WALDREPORT::kChiSquared;
  double w = test.wald;
  if (unscaledBasis) {
    // (X'X)^-1 is the covariance only once scaled by s2.
    if (!(s2 > 0)) {
      out.noVariance = true;
      return out;
    }
    w /= s2;
  }
  out.statistic = w;
  out.level = ChiSquaredLevel(w, double(a));
  return out;
}

}  // namespace zota
