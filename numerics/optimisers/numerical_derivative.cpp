// Central-difference derivatives with coefficient-relative steps.
#include "numerics/optimisers/numerical_derivative.h"

#include <vector>

namespace zota {

namespace {

// The step actually representable at b: (b + h) - b can differ from h by rounding.
double TakenStep(double b, double h) {
  volatile double up = b + h;
  return up - b;
}

// Points displaced from b, listed for a batch: each a copy of b with some coordinates moved.
class DisplacedPoints {
 public:
  DisplacedPoints(const double* b, int64_t n) : b_(b), n_(n) {}
  // Appends b with b[i] = vi (and b[j] = vj where j >= 0).
  void Add(int64_t i, double vi, int64_t j = -1, double vj = 0) {
    values_.insert(values_.end(), b_, b_ + n_);
    double* p = values_.data() + values_.size() - size_t(n_);
    p[i] = vi;
    if (j >= 0) p[j] = vj;
  }
  int64_t Count() const { return int64_t(values_.size()) / n_; }
  // The batch's values, in the order the points were added.
  std::vector<double> Evaluate(ScalarBatch batch, void* user) const {
    std::vector<double> out(static_cast<size_t>(Count()));
    batch(values_.data(), Count(), n_, user, out.data());
    return out;
  }

 private:
  const double* b_;
  int64_t n_;
  std::vector<double> values_;
};

// The Hessian's elements from the second differences difference(i, j, hi, hj) with each
// step and its half, extrapolated (Richardson); FALSE at the first that is missing.
template <class Step, class Difference>
LOGICAL ExtrapolatedHessian(const double* b, int64_t n, Step step, Difference difference, double* packed) {
  for (int64_t i = 0; i < n; ++i) {
    const double hi = TakenStep(b[i], step(i)), qi = TakenStep(b[i], 0.5 * step(i));
    for (int64_t j = 0; j <= i; ++j) {
      const double hj = TakenStep(b[j], step(j)), qj = TakenStep(b[j], 0.5 * step(j));
      const double whole = difference(i, j, hi, hj);
      const double half = difference(i, j, qi, qj);
      if (IsMissing(whole) || IsMissing(half)) return FALSE;
      packed[i * (i + 1) / 2 + j] = (4 * half - whole) / 3;
    }
  }
  return TRUE;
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

LOGICAL CentralGradient(double* b, int64_t n, ScalarFunction f, void* user, double* gradient, ScalarBatch batch) {
  if (batch != nullptr) {
    DisplacedPoints points(b, n);
    for (int64_t i = 0; i < n; ++i) {
      const double h = TakenStep(b[i], DerivativeStep(b[i]));
      points.Add(i, b[i] + h);
      points.Add(i, b[i] - h);
    }
    const std::vector<double> v = points.Evaluate(batch, user);
    LOGICAL ok = TRUE;
    for (int64_t i = 0; i < n; ++i) {
      const double h = TakenStep(b[i], DerivativeStep(b[i]));
      const double up = v[size_t(2 * i)], down = v[size_t(2 * i + 1)];
      gradient[i] = IsMissing(up) || IsMissing(down) ? missing : (up - down) / (2 * h);
      if (IsMissing(gradient[i])) ok = FALSE;
    }
    return ok;
  }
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

// CentralHessian with every point handed to the batch at once: the same points (b itself
// first), the same differences and extrapolation in the same order.
static LOGICAL CentralHessianOfBatch(const double* b, int64_t n, void* user, double* packed, const double* steps,
                                     ScalarBatch batch) {
  auto step = [&](int64_t i) { return steps != nullptr ? steps[i] : HessianStep(b[i]); };
  const double si[4] = {1, 1, -1, -1}, sj[4] = {1, -1, 1, -1};
  DisplacedPoints points(b, n);
  points.Add(0, b[0]);
  auto add = [&](int64_t i, int64_t j, double hi, double hj) {
    if (i == j) {
      points.Add(i, b[i] + hi);
      points.Add(i, b[i] - hi);
    } else {
      for (int c = 0; c < 4; ++c) points.Add(i, b[i] + si[c] * hi, j, b[j] + sj[c] * hj);
    }
  };
  for (int64_t i = 0; i < n; ++i) {
    const double hi = TakenStep(b[i], step(i)), qi = TakenStep(b[i], 0.5 * step(i));
    for (int64_t j = 0; j <= i; ++j) {
      const double hj = TakenStep(b[j], step(j)), qj = TakenStep(b[j], 0.5 * step(j));
      add(i, j, hi, hj);
      add(i, j, qi, qj);
    }
  }
  const std::vector<double> v = points.Evaluate(batch, user);
  const double f0 = v[0];
  if (IsMissing(f0)) return FALSE;
  size_t at = 1;
  auto difference = [&](int64_t i, int64_t j, double hi, double hj) {
    if (i == j) {
      const double up = v[at], down = v[at + 1];
      at += 2;
      if (IsMissing(up) || IsMissing(down)) return missing;
      return (up - 2 * f0 + down) / (hi * hi);
    }
    const double* corner = v.data() + at;
    at += 4;
    for (int c = 0; c < 4; ++c)
      if (IsMissing(corner[c])) return missing;
    return (corner[0] - corner[1] - corner[2] + corner[3]) / (4 * hi * hj);
  };
  return ExtrapolatedHessian(b, n, step, difference, packed);
}

LOGICAL CentralHessian(double* b, int64_t n, ScalarFunction f, void* user, double* packed,
                       const double* steps, ScalarBatch batch) {
  if (batch != nullptr) return CentralHessianOfBatch(b, n, user, packed, steps, batch);
  const double f0 = f(b, user);
  if (IsMissing(f0)) return FALSE;
  // The second difference of element (i, j) with steps hi and hj; NA when a side is.
  auto difference = [&](int64_t i, int64_t j, double hi, double hj) {
    const double bi = b[i], bj = b[j];
    double value;
    if (i == j) {
      b[i] = bi + hi;
      const double up = f(b, user);
      b[i] = bi - hi;
      const double down = f(b, user);
      b[i] = bi;
      if (IsMissing(up) || IsMissing(down)) return missing;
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
        if (IsMissing(v)) return missing;
      }
      value = (corner[0] - corner[1] - corner[2] + corner[3]) / (4 * hi * hj);
    }
    return value;
  };
  // Second differences need a larger step than first ones. Their error of order h^2 is
  // removed by extrapolating from the step and its half (Richardson): where a coefficient
  // multiplies a large regressor, the step moves the function far enough that the plain
  // difference is off in the fifth digit, which a near-collinear model cannot afford.
  auto step = [&](int64_t i) { return steps != nullptr ? steps[i] : HessianStep(b[i]); };
  return ExtrapolatedHessian(b, n, step, difference, packed);
}

}  // namespace zota
