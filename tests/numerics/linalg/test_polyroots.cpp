// Polynomial roots against closed forms and the eigenvalues of the companion matrix (dgeev).
#include "numerics/linalg/polyroots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <fstream>
#include <sstream>
#include <string>

#include "base/memory.h"
#include "numerics/linalg/algebra_oracle.h"
#include "tests/test_paths.h"

using namespace zota;
using namespace algtest;

namespace {

using cplx = std::complex<double>;

std::vector<COMPLEX> Roots(std::vector<double> coeffs, long* unconverged = nullptr) {
  const long degree = long(coeffs.size()) - 1;
  TempScope scope;  // the work array the call takes
  POLYFULL p{coeffs.data(), nullptr, degree};
  std::vector<COMPLEX> roots(static_cast<size_t>(degree), COMPLEX{-99.0, -99.0});
  EXPECT_EQ(p.ComplexRoots(roots.data()), roots.data());
  if (unconverged) *unconverged = p.unconverged;
  return roots;
}

double Modulus(COMPLEX z) { return std::abs(cplx(z.re, z.im)); }

TEST(PolynomialRoots, ClosedForms) {
  std::vector<COMPLEX> r = Roots({2, -3, 1});
  EXPECT_NEAR(r[0].re, 2.0, 1e-15);
  EXPECT_NEAR(r[1].re, 1.0, 1e-15);
  EXPECT_EQ(r[0].im, 0.0);
  EXPECT_EQ(r[1].im, 0.0);

  r = Roots({1, 0, 1});
  EXPECT_NEAR(r[0].re, 0.0, 1e-15);
  EXPECT_NEAR(std::fabs(r[0].im), 1.0, 1e-15);
  EXPECT_NEAR(r[0].im + r[1].im, 0.0, 1e-15);

  // x^3 - x: the root 0 is found at once, exactly, and comes last.
  r = Roots({0, -1, 0, 1});
  EXPECT_EQ(r[2].re, 0.0);
  EXPECT_EQ(r[2].im, 0.0);
  EXPECT_NEAR(r[0].re * r[1].re, -1.0, 1e-15);

  // A triple root is found to the cube root of the rounding level.
  r = Roots({-1, 3, -3, 1});
  for (const COMPLEX& z : r) EXPECT_NEAR(Modulus(COMPLEX{z.re - 1.0, z.im}), 0.0, 1e-4);
}

TEST(PolynomialRoots, ZeroLeadingCoefficientsAreStripped) {
  std::vector<COMPLEX> r = Roots({5, 0});
  EXPECT_TRUE(IsMissing(r[0].re));

  r = Roots({2, -3, 1, 0, 0});
  EXPECT_TRUE(IsMissing(r[0].re) && IsMissing(r[1].re));
  EXPECT_NEAR(r[2].re, 2.0, 1e-15);
  EXPECT_NEAR(r[3].re, 1.0, 1e-15);

  r = Roots({0, 0, 0});
  for (const COMPLEX& z : r) EXPECT_TRUE(IsMissing(z.re) && IsMissing(z.im));
}

TEST(PolynomialRoots, DegreeZeroWritesNothing) {
  double c = 3.0;
  TempScope scope;
  COMPLEX sentinel{-99.0, -99.0};
  POLYFULL p{&c, nullptr, 0};
  EXPECT_EQ(p.ComplexRoots(&sentinel), &sentinel);
  EXPECT_EQ(sentinel.re, -99.0);
}

TEST(PolynomialRoots, NotANumberIsFlaggedNotHung) {
  long unconverged = 0;
  Roots({1, std::nan(""), 2, 1}, &unconverged);
  EXPECT_GT(unconverged, 0);
}

TEST(PolynomialRoots, RandomPolynomialsAgainstCompanionEigenvalues) {
  for (long degree : {3L, 5L, 8L, 13L, 20L}) {
    SCOPED_TRACE(degree);
    const Matrix c = RandomMatrix(degree + 1, 1, unsigned(900 + degree));
    long unconverged = -1;
    std::vector<COMPLEX> r = Roots(c, &unconverged);
    EXPECT_EQ(unconverged, 0);
    for (long i = 0; i + 1 < degree; ++i) EXPECT_GE(Modulus(r[size_t(i)]), Modulus(r[size_t(i + 1)]));

    // Companion matrix: first row -c[degree-1-j]/c[degree], ones on the sub-diagonal.
    const long n = degree;
    Matrix comp = Zeros(n * n);
    for (long j = 0; j < n; ++j) comp[size_t(j * n)] = -c[size_t(n - 1 - j)] / c[size_t(n)];
    for (long i = 1; i < n; ++i) comp[size_t(i + (i - 1) * n)] = 1.0;
    Matrix wr = Zeros(n), wi = Zeros(n), work = Zeros(8 * n);
    int in = int(n), one = 1, lwork = int(8 * n), info = 0;
    double dummy = 0.0;
    dgeev_("N", "N", &in, comp.data(), &in, wr.data(), wi.data(), &dummy, &one, &dummy, &one, work.data(),
           &lwork, &info, 1, 1);
    ASSERT_EQ(info, 0);
    for (long j = 0; j < n; ++j) {
      const cplx w(wr[size_t(j)], wi[size_t(j)]);
      double nearest = 1e300;
      for (const COMPLEX& z : r) nearest = std::min(nearest, std::abs(w - cplx(z.re, z.im)));
      EXPECT_LT(nearest, 1e-9 * std::max(1.0, std::abs(w)));
    }
  }
}

// Sparse seasonal polynomials of degree up to 52 against numpy.roots
// (polyroots_reference.py writes the file). The iteration from near zero used to bounce
// between points inside and outside the ring of roots of 1 - c x^12 and report a root of
// modulus 2e-4, and deflation spread two close rings of 24 roots.
TEST(PolynomialRoots, SeasonalPolynomialsAgainstReference) {
  std::ifstream in(zota::TestSourceDir() + "/tests/numerics/linalg/polyroots_reference.txt");
  ASSERT_TRUE(in.good());
  std::string line;
  int cases = 0;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    long size = 0;
    fields >> size;
    std::vector<double> c(static_cast<size_t>(size));
    for (double& v : c) fields >> v;
    std::vector<cplx> expected;
    for (double re, im; fields >> re >> im;) expected.emplace_back(re, im);
    ASSERT_EQ(long(expected.size()), size - 1);
    SCOPED_TRACE(line.substr(0, 60));
    ++cases;
    long unconverged = -1;
    std::vector<COMPLEX> r = Roots(c, &unconverged);
    EXPECT_EQ(unconverged, 0);
    for (size_t i = 0; i + 1 < r.size(); ++i) EXPECT_GE(Modulus(r[i]), Modulus(r[i + 1]));
    // Each reference root pairs with a root of its own.
    std::vector<bool> used(r.size(), false);
    for (const cplx& w : expected) {
      size_t best = 0;
      double nearest = 1e300;
      for (size_t j = 0; j < r.size(); ++j) {
        const double d = std::abs(w - cplx(r[j].re, r[j].im));
        if (!used[j] && d < nearest) nearest = d, best = j;
      }
      used[best] = true;
      EXPECT_LT(nearest, 1e-8 * std::abs(w)) << w;
    }
  }
  EXPECT_EQ(cases, 30);
}

TEST(PolynomialRoots, KeepsWorkAndGrowsItForLargerDegree) {
  std::vector<double> c = {2, -3, 1};
  TempScope scope;
  POLYFULL p{c.data(), nullptr, 2};
  std::vector<COMPLEX> r(4);
  p.ComplexRoots(r.data());
  COMPLEX* first = p.work;
  p.ComplexRoots(r.data());
  EXPECT_EQ(p.work, first);
  std::vector<double> c4 = {24, -50, 35, -10, 1};  // (x-1)(x-2)(x-3)(x-4)
  p.coefficients = c4.data();
  p.degree = 4;
  p.ComplexRoots(r.data());
  EXPECT_GE(p.workSize, 5);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(r[size_t(i)].re, 4.0 - i, 1e-12);
}

}  // namespace
