// The QZ wrapper: the factors rebuild the pair, the eigenvalues are those of B^-1 A, a
// reordering leads with the chosen block, and failures come back as a status.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "base/types.h"
#include "numerics/linalg/qz.h"

namespace zota {
namespace {

struct QzRun {
  explicit QzRun(long n)
      : n(n), q(size_t(n * n)), z(size_t(n * n)), s(size_t(n * n)), t(size_t(n * n)),
        ar(size_t(n)), ai(size_t(n)), beta(size_t(n)) {
    out = QzOutput{q.data(), z.data(), s.data(), t.data(), ar.data(), ai.data(), beta.data()};
  }
  long n;
  std::vector<double> q, z, s, t, ar, ai, beta;
  QzOutput out;
};

// Max |X - Q F Z'| over the elements (column-major).
double Rebuilt(const QzRun& r, const std::vector<double>& f, const double* x) {
  const long n = r.n;
  double worst = 0;
  for (long i = 0; i < n; ++i)
    for (long j = 0; j < n; ++j) {
      double v = 0;
      for (long k = 0; k < n; ++k)
        for (long l = 0; l < n; ++l) v += r.q[size_t(k * n + i)] * f[size_t(l * n + k)] * r.z[size_t(l * n + j)];
      worst = std::max(worst, std::fabs(v - x[j * n + i]));
    }
  return worst;
}

// A (column-major) and B of a 4 x 4 pair with one complex pair, reference eigenvalues of
// B^-1 A from tests/numerics/linalg/qz_reference.py.
const double kA[16] = {0.5, 1, 0, 2, -1, 0.3, 1, 0, 0.2, 0, 1.5, 1, 0, 0.4, -0.7, 2.5};
const double kB[16] = {2, 0, 1, 0, 0, 1, 0, 0.5, 0.5, 0, 3, 0, 0, 1, 0, 1};

TEST(QzDecompose, FactorsRebuildThePair) {
  QzRun r(4);
  ASSERT_EQ(QzDecompose(4, kA, kB, QzOrder::kNone, 1, r.out), 0);
  EXPECT_LT(Rebuilt(r, r.s, kA), 1e-12);
  EXPECT_LT(Rebuilt(r, r.t, kB), 1e-12);
  // T upper triangular; S quasi-triangular (nothing below the first subdiagonal).
  for (long j = 0; j < 4; ++j)
    for (long i = j + 1; i < 4; ++i) {
      EXPECT_EQ(r.t[size_t(j * 4 + i)], 0) << i << "," << j;
      if (i > j + 1) EXPECT_EQ(r.s[size_t(j * 4 + i)], 0) << i << "," << j;
    }
}

TEST(QzDecompose, ReorderingLeadsWithTheChosenBlock) {
  const std::pair<QzOrder, double> cases[] = {
      {QzOrder::kInside, 1}, {QzOrder::kOutside, 1}, {QzOrder::kReal, 1},
      {QzOrder::kComplex, 1}, {QzOrder::kInside, 0.5}};
  for (const auto& [order, cutoff] : cases) {
    QzRun plain(4), r(4);
    ASSERT_EQ(QzDecompose(4, kA, kB, QzOrder::kNone, 1, plain.out), 0);
    ASSERT_EQ(QzDecompose(4, kA, kB, order, cutoff, r.out), 0);
    long chosen = 0;
    for (long j = 0; j < 4; ++j) chosen += QzSelected(order, cutoff, plain.ar[j], plain.ai[j], plain.beta[j]);
    EXPECT_EQ(r.out.leading, chosen) << int(order);
    for (long j = 0; j < 4; ++j)
      EXPECT_EQ(QzSelected(order, cutoff, r.ar[j], r.ai[j], r.beta[j]), j < chosen) << int(order) << " " << j;
    EXPECT_LT(Rebuilt(r, r.s, kA), 1e-12);
    EXPECT_LT(Rebuilt(r, r.t, kB), 1e-12);
  }
}

TEST(QzDecompose, IdentityBAndFailures) {
  // B left out: the real Schur form of a triangular A has its diagonal as eigenvalues.
  const double tri[9] = {3, 0, 0, 1, -2, 0, 4, 5, 0.5};
  QzRun r(3);
  ASSERT_EQ(QzDecompose(3, tri, nullptr, QzOrder::kInside, 1, r.out), 0);
  EXPECT_EQ(r.out.leading, 1);
  EXPECT_NEAR(r.ar[0] / r.beta[0], 0.5, 1e-14);
  // Non-finite input is refused before the library sees it.
  double bad[9];
  std::copy(tri, tri + 9, bad);
  bad[4] = missing;
  EXPECT_EQ(QzDecompose(3, bad, nullptr, QzOrder::kNone, 1, r.out), kQzNotFinite);
  bad[4] = INFINITY;
  EXPECT_EQ(QzDecompose(3, tri, bad, QzOrder::kNone, 1, r.out), kQzNotFinite);
  // A singular B: an infinite eigenvalue, beta = 0.
  const double sing[9] = {1, 0, 0, 0, 1, 0, 0, 0, 0};
  ASSERT_EQ(QzDecompose(3, tri, sing, QzOrder::kNone, 1, r.out), 0);
  int zeros = 0;
  for (double b : r.beta) zeros += std::fabs(b) < 1e-12;
  EXPECT_EQ(zeros, 1);
}

}  // namespace
}  // namespace zota
