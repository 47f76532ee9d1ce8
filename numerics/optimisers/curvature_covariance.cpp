// Covariance from the central-difference Hessian, with the directions it cannot see set
// apart. The Hessian is scaled to a unit diagonal first, so that parameters of very
// different sizes (a variance intercept of 1e-3 beside a slope of 0.9) are judged alike;
// an eigenvalue of the scaled matrix within the rounding of the second differences is a
// direction without curvature, and every parameter with weight on one is not identified.
// The others get the inverse on the remaining directions, which for an estimable
// combination is the same whichever generalised inverse is taken.
#include "numerics/optimisers/curvature_covariance.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "numerics/linalg/eigen_sym.h"
#include "numerics/optimisers/quasi_newton.h"

namespace zota {

namespace {

// A second difference carries a few roundings of the function's value each side (sums of
// many per-entry terms a few more), and the extrapolated one about 22 times those of its
// whole step. Curvature within this many roundings over the squared step is no curvature.
constexpr double kRoundings = 16 * 22;
// How far above the rounding a second difference should stand.
constexpr double kResolution = 1e-6;
// The share of a parameter on the directions without curvature that leaves it unidentified.
constexpr double kNullWeight = 1e-3;

inline int64_t Packed(int64_t i, int64_t j) { return i >= j ? i * (i + 1) / 2 + j : j * (j + 1) / 2 + i; }

}  // namespace

long InvertCurvature(double* hessian, int64_t n, const double* noise, double* covariance,
                     uint8_t* unidentified, bool* bendsWrong) {
  std::vector<uint8_t> out(static_cast<size_t>(n), 0);
  bool down = false;
  std::vector<int64_t> keep;
  for (int64_t i = 0; i < n; ++i) {
    const double d = hessian[Packed(i, i)];
    if (IsMissing(d) || !(d > noise[i])) {
      out[size_t(i)] = 1;
      down = down || d < -noise[i];
    } else {
      keep.push_back(i);
    }
  }
  const long m = long(keep.size());
  std::vector<double> s(size_t(m * (m + 1) / 2 + 1)), z(size_t(m * m + 1)), value(size_t(m + 1)),
      e(size_t(m + 1)), root(size_t(m + 1)), level(size_t(m + 1));
  for (long a = 0; a < m; ++a) {
    const int64_t i = keep[size_t(a)];
    root[size_t(a)] = std::sqrt(hessian[Packed(i, i)]);
    level[size_t(a)] = std::sqrt(noise[i] / hessian[Packed(i, i)]);
    for (long c = 0; c <= a; ++c) {
      const double hij = hessian[Packed(i, keep[size_t(c)])];
      if (IsMissing(hij)) return -1;
      s[size_t(a * (a + 1) / 2 + c)] = hij / (root[size_t(a)] * root[size_t(c)]);
    }
  }
  std::vector<uint8_t> flat(size_t(m + 1), 0);
  if (m > 0) {
    HouseholderReduction(s.data(), m, z.data(), value.data(), e.data());
    if (TridiagonalQLEigen(m, z.data(), value.data(), e.data()) != 0) return -1;
    // Eigenvectors are the columns of z, column-major.
    for (long k = 0; k < m; ++k) {
      double spread = 0;
      for (long a = 0; a < m; ++a) spread += std::fabs(z[size_t(k * m + a)]) * level[size_t(a)];
      const double tolerance = spread * spread + double(m) * 64 * DBL_EPSILON;
      flat[size_t(k)] = value[size_t(k)] <= tolerance;
      down = down || value[size_t(k)] < -tolerance;
    }
    for (long a = 0; a < m; ++a) {
      double weight = 0;
      for (long k = 0; k < m; ++k)
        if (flat[size_t(k)]) weight += z[size_t(k * m + a)] * z[size_t(k * m + a)];
      if (weight > kNullWeight) out[size_t(keep[size_t(a)])] = 1;
    }
  }
  std::vector<long> at(static_cast<size_t>(n), -1);
  for (long a = 0; a < m; ++a) at[size_t(keep[size_t(a)])] = a;
  long identified = 0;
  for (int64_t i = 0; i < n; ++i) {
    identified += out[size_t(i)] ? 0 : 1;
    for (int64_t j = 0; j <= i; ++j) {
      double& c = covariance[i * (i + 1) / 2 + j];
      if (out[size_t(i)] || out[size_t(j)]) {
        c = missing;
        continue;
      }
      const long a = at[size_t(i)], b = at[size_t(j)];
      double sum = 0;
      for (long k = 0; k < m; ++k)
        if (!flat[size_t(k)]) sum += z[size_t(k * m + a)] * z[size_t(k * m + b)] / value[size_t(k)];
      c = sum / (root[size_t(a)] * root[size_t(b)]);
    }
  }
  if (unidentified != nullptr)
    for (int64_t i = 0; i < n; ++i) unidentified[i] = out[size_t(i)];
  if (bendsWrong != nullptr) *bendsWrong = down;
  return identified;
}

long CurvatureCovariance(double* b, int64_t n, ScalarFunction f, void* user, double* covariance,
                         uint8_t* unidentified, bool* bendsWrong, ScalarBatch batch) {
  if (n <= 0) return 0;
  const double f0 = f(b, user);
  if (IsMissing(f0)) return -1;
  const double rounding = kRoundings * DBL_EPSILON * std::fabs(f0);
  // A step relative to the coefficient is lost in rounding where the coefficient is small
  // beside its own uncertainty (a mean of 0.002 known to 0.007): there the step grows until
  // the second difference stands kResolution above the rounding, within a hundred times
  // the relative step. The curvature that sets it comes from the relative step.
  std::vector<double> steps(static_cast<size_t>(n)), sides;
  if (batch != nullptr) {
    // Every coefficient's two sides at once, in the order of the loop below.
    std::vector<double> points;
    for (int64_t i = 0; i < n; ++i)
      for (int side = 0; side < 2; ++side) {
        points.insert(points.end(), b, b + n);
        points[size_t((2 * i + side) * n + i)] = side == 0 ? b[i] + HessianStep(b[i]) : b[i] - HessianStep(b[i]);
      }
    sides.resize(size_t(2 * n));
    batch(points.data(), 2 * n, n, user, sides.data());
  }
  for (int64_t i = 0; i < n; ++i) {
    const double bi = b[i], h = HessianStep(bi);
    double up, down;
    if (batch != nullptr) {
      up = sides[size_t(2 * i)], down = sides[size_t(2 * i + 1)];
    } else {
      b[i] = bi + h;
      up = f(b, user);
      b[i] = bi - h;
      down = f(b, user);
      b[i] = bi;
    }
    if (IsMissing(up) || IsMissing(down)) {
      f(b, user);
      return -1;
    }
    const double curvature = std::fabs(up - 2 * f0 + down) / (h * h);
    const double wanted = curvature > 0 ? std::sqrt(rounding / (kResolution * curvature)) : h;
    steps[size_t(i)] = std::clamp(wanted, h, 100 * h);
  }
  std::vector<double> hessian(static_cast<size_t>(n * (n + 1) / 2)), noise(static_cast<size_t>(n));
  const LOGICAL formed = CentralHessian(b, n, f, user, hessian.data(), steps.data(), batch);
  // What f leaves behind (a problem's variables, its histories) is of the estimates again.
  f(b, user);
  if (!formed) return -1;
  for (int64_t i = 0; i < n; ++i) noise[size_t(i)] = rounding / (steps[size_t(i)] * steps[size_t(i)]);
  return InvertCurvature(hessian.data(), n, noise.data(), covariance, unidentified, bendsWrong);
}

int NewtonFinish(double* b, int64_t n, ScalarFunction f, void* user, int limit, double tolerance) {
  if (n <= 0) return 0;
  std::vector<double> gradient(static_cast<size_t>(n)), step(static_cast<size_t>(n)),
      trial(static_cast<size_t>(n)), inverse(static_cast<size_t>(n * (n + 1) / 2));
  int kept = 0;
  for (int k = 0; k < limit; ++k) {
    const double f0 = f(b, user);
    if (IsMissing(f0) || !CentralGradient(b, n, f, user, gradient.data())) break;
    if (CurvatureCovariance(b, n, f, user, inverse.data(), nullptr) != n) break;
    PackedTimes(inverse.data(), gradient.data(), step.data(), long(n));
    for (int64_t i = 0; i < n; ++i) trial[size_t(i)] = b[i] - step[size_t(i)];
    const double f1 = f(trial.data(), user);
    if (IsMissing(f1) || f1 > f0 + kRoundings * DBL_EPSILON * std::fabs(f0)) break;
    std::copy(trial.begin(), trial.end(), b);
    ++kept;
    if (CoefficientCriterion(step.data(), b, n) < tolerance) break;
  }
  f(b, user);
  return kept;
}

bool RunsOff(double* b, int64_t n, const uint8_t* flagged, ScalarFunction f, void* user) {
  std::vector<double> point(b, b + n);
  bool any = false;
  for (int64_t i = 0; i < n; ++i) any = any || (flagged[i] && b[i] != 0);
  if (!any) return false;
  const double f0 = f(b, user);
  if (IsMissing(f0)) return false;
  const double level = f0 + kRoundings * DBL_EPSILON * std::fabs(f0);
  auto scaled = [&](double factor) {
    for (int64_t i = 0; i < n; ++i) point[size_t(i)] = flagged[i] ? factor * b[i] : b[i];
    return f(point.data(), user);
  };
  const double out = scaled(1.5), in = scaled(0.5);
  f(b, user);
  return !IsMissing(out) && !IsMissing(in) && out <= level && in > level;
}

}  // namespace zota
