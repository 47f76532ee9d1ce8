// The fit step by step against the plain road it replaced: a Gauss-Jordan pivot of the whole
// tableau, then a measuring loop per basis row with a division per element. After every
// exchange the whole tableau, the objective, the measure and the status must agree to the
// bit, so every leaving row and entering observation is the same, on random designs, tied
// ones and degenerate ones alike.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "estimators/quantile/entering_observation.h"
#include "estimators/quantile/l1_regression.h"
#include "tests/estimators/estimator_fixtures.h"

using namespace zota;

namespace {

struct PlainTableau {
  std::vector<double> a;
  long rows, cols;
  double& at(long r, long c) { return a[size_t(r * cols + c)]; }

  void Pivot(long r, long c) {
    const double p = at(r, c);
    double* pr = &a[size_t(r * cols)];
    for (long j = 0; j < cols; ++j) pr[j] /= p;
    for (long i = 0; i < rows; ++i) {
      if (i == r) continue;
      const double f = at(i, c);
      if (f == 0) continue;
      double* ri = &a[size_t(i * cols)];
      for (long j = 0; j < cols; ++j) ri[j] -= f * pr[j];
    }
    for (long i = 0; i < rows; ++i) at(i, c) = i == r ? 1.0 : 0.0;
  }
};

double PlainMeasure(PlainTableau& t, long l, long m, long n, double tau) {
  double P = 0, Q = 0, D[2] = {0, 0};
  for (long j = 0; j < m; ++j) {
    const double f = t.at(l, j), r = t.at(n, j);
    if (f == 0 || std::fabs(r / f) < 1e-9) {
      D[0] += std::fabs(f) * (f < 0 ? tau : 1 - tau);
      D[1] += std::fabs(f) * (f < 0 ? 1 - tau : tau);
      continue;
    }
    const double a = std::fabs(f) * (r > 0 ? tau : 1 - tau);
    if (r / f > 0) P += a;
    else Q += a;
  }
  const double diff = Q - P;
  return diff > 0 ? (diff - D[1]) / (P + Q + D[1]) : (P - Q - D[0]) / (P + Q + D[0]);
}

struct Outcome {
  std::vector<double> tableau;
  double objective = 0, measure = 0;
  int64_t iterations = 0;
  int32_t status = 0;
};

Outcome PlainFit(const std::vector<double>& data, long m, long n, double tau, long limit) {
  PlainTableau t{std::vector<double>(size_t((n + 1) * (m + n)), 0.0), n + 1, m + n};
  for (long r = 0; r <= n; ++r) std::memcpy(&t.at(r, 0), &data[size_t(r * m)], sizeof(double) * size_t(m));
  for (long r = 0; r < n; ++r) t.at(r, m + r) = 1;
  for (long j = 0, u = 0; u < n && j < m; ++j) {
    if (t.at(u, j) != 0) t.Pivot(u, j);
    else if (m - j > n - u) continue;
    ++u;
  }
  std::vector<double> ratio(size_t(m) + 1);
  std::vector<long> order(size_t(m) + 1);
  Outcome o;
  for (long iter = 0;; ++iter) {
    o.objective = 0;
    for (long j = 0; j < m; ++j) {
      const double d = t.at(n, j);
      o.objective += d >= 0 ? tau * d : (tau - 1) * d;
    }
    o.iterations = iter;
    if (iter >= limit) break;
    long row = -1;
    double best = -1e100;
    for (long l = 0; l < n; ++l) {
      const double d = PlainMeasure(t, l, m, n, tau);
      if (d > best) best = d, row = l;
    }
    o.measure = best;
    if (row < 0 || best <= 0) {
      o.status = 1;
      break;
    }
    const long k = EnteringBySort(&t.at(row, 0), &t.at(n, 0), m, tau, ratio.data(), order.data());
    if (k < 0) break;
    t.Pivot(row, k);
  }
  o.tableau = t.a;
  return o;
}

Outcome Fit(const std::vector<double>& data, long m, long n, double tau, long limit) {
  TempScope scope;
  NONLININFO info;
  info.iterLimit = double(limit);
  double* tableau = nullptr;
  Outcome o;
  o.objective = BSL1(data.data(), m, n, &tableau, tau, &info);
  o.tableau.assign(tableau, tableau + (n + 1) * (m + n));
  o.measure = info.critValue, o.iterations = info.iterations, o.status = info.status;
  return o;
}

bool SameBits(double x, double y) { return std::memcmp(&x, &y, sizeof x) == 0; }

// A fixed 64-bit linear congruential stream, so every platform draws the same designs.
struct Stream {
  uint64_t state;
  double Uniform() {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return double(state >> 11) / 9007199254740992.0;
  }
};

enum class Design {
  kContinuous,  // a constant and uniform regressors, uniform noise
  kIntegers,    // small integers throughout: ties of ratio, residuals exactly zero
  kRepeated,    // a regressor twice: a basis row of zeros
  kScaled,      // observations scaled by 10^-300 to 10^300: subnormal and huge elements
};

// Rows: the constant, n - 1 regressors, then the dependent variable.
std::vector<double> Draw(Design design, Stream& s, long m, long n) {
  std::vector<double> d(size_t((n + 1) * m));
  auto at = [&](long r, long j) -> double& { return d[size_t(r * m + j)]; };
  for (long r = 0; r < n; ++r)
    for (long j = 0; j < m; ++j) at(r, j) = r == 0 ? 1 : design == Design::kIntegers ? std::floor(4 * s.Uniform()) : s.Uniform();
  if (design == Design::kRepeated && n > 2)
    for (long j = 0; j < m; ++j) at(2, j) = at(1, j);
  for (long j = 0; j < m; ++j) {
    double y = design == Design::kIntegers ? std::floor(4 * s.Uniform()) : s.Uniform();
    for (long c = 0; c < n; ++c) y += 0.5 * double(c + 1) * at(c, j);
    at(n, j) = y;
  }
  if (design == Design::kScaled)
    for (long j = 0; j < m; ++j) {
      const double scale = std::pow(10.0, 600 * s.Uniform() - 300);
      for (long r = 0; r <= n; ++r) at(r, j) *= scale;
    }
  return d;
}

TEST(L1Steps, EveryExchangeMatchesTheWholeTableauPivot) {
  const Design designs[] = {Design::kContinuous, Design::kIntegers, Design::kRepeated, Design::kScaled};
  struct Shape {
    long m, n;
  } shapes[] = {{9, 1}, {40, 3}, {700, 5}, {2500, 4}};
  Stream s{36};
  for (Design design : designs)
    for (const Shape& shape : shapes)
      for (double tau : {0.5, 0.25, 0.9}) {
        const std::vector<double> data = Draw(design, s, shape.m, shape.n);
        const Outcome whole = PlainFit(data, shape.m, shape.n, tau, 200);
        // Every stop on the way: the fits must agree after each exchange, not just at the end.
        for (long limit = 0; limit <= whole.iterations + 1; ++limit) {
          const Outcome plain = limit > whole.iterations ? whole : PlainFit(data, shape.m, shape.n, tau, limit);
          const Outcome swept = Fit(data, shape.m, shape.n, tau, limit > whole.iterations ? 200 : limit);
          const auto where = ::testing::Message() << "design " << int(design) << " m " << shape.m << " n "
                                                  << shape.n << " tau " << tau << " limit " << limit;
          ASSERT_EQ(swept.iterations, plain.iterations) << where;
          ASSERT_EQ(swept.status, plain.status) << where;
          ASSERT_TRUE(SameBits(swept.objective, plain.objective)) << where;
          ASSERT_TRUE(SameBits(swept.measure, plain.measure)) << where;
          ASSERT_EQ(std::memcmp(swept.tableau.data(), plain.tableau.data(), sizeof(double) * plain.tableau.size()), 0)
              << where;
        }
      }
}

}  // namespace
