// Tests of the COMPLEX matrix functions: the inverse and the decompositions by their
// defining identities, a Hermitian matrix's eigenvalues in closed form, singular values
// against R (fn_numeric_reference.R).
#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "functions/numeric_test_support.h"

namespace zota::test {
namespace {

using Cx = std::complex<double>;

class ComplexMatrixTest : public NumericFnTest {
 protected:
  // Values go in storage order: by columns for a rectangular matrix, by rows of the lower triangle
  // for a symmetric one. Their number must match the storage, since the loop writes one element
  // for each value.
  static MATRIX* Complex(ETYPECODE shape, long rows, long cols, std::initializer_list<Cx> values) {
    MATRIX* m = MATRIX::Create(kTemporary);
    m->Initialize(shape, kTypeComplex);
    auto* d = static_cast<COMPLEX*>(m->Write(rows, cols));
    int64_t k = 0;
    for (Cx z : values) d[k++] = {z.real(), z.imag()};
    return m;
  }
  // Indexes by columns and ignores the transposed flag, so it suits rectangular matrices and, with
  // j = 0, vectors, but not the lower triangle of a symmetric one.
  static Cx Get(const MATRIX* m, int64_t i, int64_t j) {
    const COMPLEX z = static_cast<const COMPLEX*>(m->data)[i + j * m->rows];
    return {z.re, z.im};
  }
  static MATRIX* Call1(int op, MATRIX* a) {
    PushMatrix(a);
    return ResultMatrix(CallOp(op, 1));
  }
};

TEST_F(ComplexMatrixTest, InverseAdjointAndDiagonal) {
  MATRIX* a = Complex(kShapeRectangular, 2, 2, {{1, 2}, {3, -1}, {0, 1}, {2, 0}});
  MATRIX* inv = Call1(op::kCxInv, a);
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) {
      // a is read again after the inversion, so the check relies on the inverse having been placed
      // in a matrix of its own.
      const Cx p = Get(a, i, 0) * Get(inv, 0, j) + Get(a, i, 1) * Get(inv, 1, j);
      EXPECT_NEAR(std::abs(p - Cx(i == j ? 1 : 0, 0)), 0, 1e-14);
    }
  MATRIX* adj = Call1(op::kCxAdj, a);
  // The adjoint conjugates as well as transposes: a(1, 0) = 3 - i turns up at (0, 1) as 3 + i.
  EXPECT_EQ(Get(adj, 0, 1), Cx(3, 1));
  EXPECT_EQ(Get(adj, 1, 0), Cx(0, -1));
  MATRIX* d = Call1(op::kCxDiag, Complex(kShapeVector, 2, 1, {{1, 1}, {2, -2}}));
  EXPECT_EQ(Get(d, 1, 1), Cx(2, -2));
  EXPECT_EQ(Get(d, 0, 1), Cx(0, 0));
  // The determinant is 1 * 4 - 2 * 2 = 0, so there is no inverse.
  EXPECT_EQ(Raised([&] { Call1(op::kCxInv, Complex(kShapeRectangular, 2, 2, {1, 2, 2, 4})); }), "614");
}

TEST_F(ComplexMatrixTest, HermitianEigenDecomposition) {
  // [[2, 1 - i], [1 + i, 3]] stored by its lower triangle: eigenvalues 4 and 1.
  MATRIX* h = Complex(kShapeSymmetric, 2, 2, {{2, 0}, {1, 1}, {3, 0}});
  MATRIX* list = Call1(op::kCxEigDecomp, h);
  const MATRIX* values = PartOf(list, 0);
  const MATRIX* vectors = PartOf(list, 1);
  EXPECT_NEAR(std::abs(Get(values, 0, 0) - Cx(4, 0)), 0, 1e-12);
  EXPECT_NEAR(std::abs(Get(values, 1, 0) - Cx(1, 0)), 0, 1e-12);
  // The upper triangle is the conjugate of the stored 1 + i. Comparing the product with the
  // eigenvalue times the vector holds for whatever phase the eigenvector comes in.
  const Cx full[2][2] = {{Cx(2, 0), Cx(1, -1)}, {Cx(1, 1), Cx(3, 0)}};
  for (int k = 0; k < 2; ++k)
    for (int i = 0; i < 2; ++i) {
      const Cx hv = full[i][0] * Get(vectors, 0, k) + full[i][1] * Get(vectors, 1, k);
      EXPECT_NEAR(std::abs(hv - Get(values, k, 0) * Get(vectors, i, k)), 0, 1e-12);
    }
}

TEST_F(ComplexMatrixTest, SingularValueDecompositionRebuildsTheMatrix) {
  const Cx z[6] = {{1, 2}, {3, -1}, {0, 1}, {2, 0}, {1, -1}, {4, 2}};
  MATRIX* a = Complex(kShapeRectangular, 3, 2, {z[0], z[1], z[2], z[3], z[4], z[5]});
  MATRIX* list = Call1(op::kCxSvd, a);
  const MATRIX* u = PartOf(list, 0);
  const MATRIX* w = PartOf(list, 1);
  const MATRIX* v = PartOf(list, 2);
  // The squares of the two singular values, about 34.75 and 7.25, add up to 42, the sum of the
  // squared moduli in z.
  EXPECT_NEAR(Get(w, 0, 0).real(), 5.8947202719779259, 1e-12);  // R: svd(Z)$d
  EXPECT_NEAR(Get(w, 1, 0).real(), 2.6930044402363098, 1e-12);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 2; ++j) {
      Cx s = 0;
      // Rebuilding the matrix avoids comparing the singular vectors themselves, whose phases are
      // not unique. The third factor has to be conjugated, as a plain transpose does not rebuild a
      // complex matrix.
      for (int k = 0; k < 2; ++k) s += Get(u, i, k) * Get(w, k, 0) * std::conj(Get(v, j, k));
      EXPECT_NEAR(std::abs(s - z[i + 3 * j]), 0, 1e-12);
    }
}

}  // namespace
}  // namespace zota::test
