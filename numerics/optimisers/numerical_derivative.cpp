// Central-difference derivatives with coefficient-relative steps.
#include "numerics/optimisers/numerical_derivative.h"

namespace zota {

namespace {

// The step actually representable at b: (b + h) - b can differ from h by rounding.
double TakenStep(double b, double h) {
  volatile double up = b + h;
  return up - b;
}

}  // namespace

LOGICAL CentralDifference(double* b, int64_t i, int64_t count, VectorFunction f, void* user,
                          double* plus, double* minus, double* out) {
  const double saved = b[i];
  const double h = TakenStep(saved, DerivativeStep(saved));
  b[i] = saved + h;
  const LOGICAL okPlus = f(b, plus, user);
  b[i] = saved - h;
  const LOGICAL okMinus = f(b, minus, user);
  b[i] = saved;
  if (!okPlus || !okMinus) {
    for (int64_t k = 0; k < count; ++k) out[k] = missing;
    return FALSE;
  }
  for (int64_t k = 0; k < count; ++k) {
    out[k] = IsMissing(plus[k]) || IsMissing(minus[k]) ? missing : (plus[k] - minus[k]) / (2 * h);
  }
  return TRUE;
}

LOGICAL StepDifference(double* b, int64_t i, double h, int order, int64_t first, int64_t last,
                       VectorFunction f, void* user, const double* base, double* const* work,
                       double* out) {
  const double saved = b[i];
  const int points = order >= 4 ? 4 : order >= 2 ? 2 : 1;
  const double offsets[4] = {1, -1, 2, -2};
  LOGICAL ok = TRUE;
  for (int p = 0; p < points; ++p) {
    b[i] = saved + offsets[p] * h;
    ok = f(b, work[p], user) && ok;
  }
  b[i] = saved;
  for (int64_t k = first; k <= last; ++k) {
    bool missingSide = IsMissing(work[0][k]);
    for (int p = 1; p < points; ++p) missingSide = missingSide || IsMissing(work[p][k]);
    if (points == 1) missingSide = missingSide || IsMissing(base[k]);
    if (!ok || missingSide) {
      out[k] = missing;
    } else if (points == 1) {
      out[k] = (work[0][k] - base[k]) / h;
    } else if (points == 2) {
      out[k] = 0.5 * (work[0][k] - work[1][k]) / h;
    } else {
      out[k] = (8 * work[0][k] - 8 * work[1][k] - work[2][k] + work[3][k]) / (12 * h);
    }
  }
  return ok;
}

LOGICAL CentralGradient(double* b, int64_t n, ScalarFunction f, void* user, double* gradient) {
  LOGICAL ok = TRUE;
  for (int64_t i = 0; i < n; ++i) {
    const double saved = b[i];
    const double h = TakenStep(saved, DerivativeStep(saved));
    b[i] = saved + h;
    const double up = f(b, user);
    b[i] = saved - h;
    const double down = f(b, user);
    b[i] = saved;
    if (IsMissing(up) || IsMissing(down)) {
      gradient[i] = missing;
      ok = FALSE;
    } else {
      gradient[i] = (up - down) / (2 * h);
    }
  }
  return ok;
}

LOGICAL CentralHessian(double* b, int64_t n, ScalarFunction f, void* user, double* packed) {
  const double f0 = f(b, user);
  if (IsMissing(f0)) return FALSE;
  // Second differences need a larger step than first ones: the fourth root of epsilon.
  auto step = [](double x) {
    const double a = x < 0 ? -x : x;
    return TakenStep(x, a > 0 ? 1.2e-4 * a : 1.2e-4);
  };
  for (int64_t i = 0; i < n; ++i) {
    const double bi = b[i], hi = step(bi);
    for (int64_t j = 0; j <= i; ++j) {
      const double bj = b[j], hj = step(bj);
      double value;
      if (i == j) {
        b[i] = bi + hi;
        const double up = f(b, user);
        b[i] = bi - hi;
        const double down = f(b, user);
        b[i] = bi;
        if (IsMissing(up) || IsMissing(down)) return FALSE;
        value = (up - 2 * f0 + down) / (hi * hi);
      } else {
        double corner[4];
        const double si[4] = {1, 1, -1, -1}, sj[4] = {1, -1, 1, -1};
        for (int c = 0; c < 4; ++c) {
          b[i] = bi + si[c] * hi;
          b[j] = bj + sj[c] * hj;
          corner[c] = f(b, user);
        }
        b[i] = bi;
        b[j] = bj;
        for (double v : corner) {
          if (IsMissing(v)) return FALSE;
        }
        value = (corner[0] - corner[1] - corner[2] + corner[3]) / (4 * hi * hj);
      }
      packed[i * (i + 1) / 2 + j] = value;
    }
  }
  return TRUE;
}

}  // namespace zota
