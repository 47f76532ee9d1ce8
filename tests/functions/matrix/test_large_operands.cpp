// Products, inverses and determinants of operands large enough to go to the machine's BLAS
// and LAPACK: the same values as the plain sums and the Gauss-Jordan inverse give, the
// singular verdict and its message unchanged, and operands left as they were.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "functions/matrix/test_support.h"
#include "numerics/linalg/algebra_oracle.h"
#include "numerics/linalg/gauss_jordan.h"
#include "numerics/linalg/blas.h"
#include "numerics/linalg/lu_inverse.h"
#include "numerics/linalg/symalg.h"

namespace zota {
namespace {

using algtest::Matrix;
using test::Raised;

class MatLarge : public test::MatTest {
 protected:
  static MATRIX* FromValues(ETYPECODE shape, long rows, long cols, const Matrix& values,
                            MEMTYPE type = kTemporary) {
    MATRIX* m = MATRIX::Create(type);
    m->Initialize(shape, kTypeReal);
    double* d = static_cast<double*>(m->Write(rows, cols));
    EXPECT_EQ(size_t(m->count), values.size());
    std::copy(values.begin(), values.end(), d);
    return m;
  }
  MATRIX* Binary(BuiltinHandler h, int opcode, MATRIX* a, MATRIX* b) {
    PushMatrix(a);
    PushMatrix(b);
    return ResultMatrix(Call(h, opcode, 2));
  }
  MATRIX* Unary(BuiltinHandler h, int opcode, MATRIX* m) {
    PushMatrix(m);
    return ResultMatrix(Call(h, opcode, 1));
  }
  // The inverse as the Gauss-Jordan code alone gives it.
  static Matrix GaussJordanInverse(Matrix a, long n, double* det) {
    auto order = std::vector<long>(size_t(n));
    auto work = std::vector<double>(size_t(2 * n));
    EXPECT_EQ(ginv(a.data(), n, order.data(), work.data(), det), 0);
    return a;
  }
};

// Shapes around the size where the library takes over, with each operand plain or seen
// transposed; every result matches the plain sum of products.
TEST_F(MatLarge, ProductsMatchThePlainSums) {
  const struct {
    long m, k, n;
    bool transA, transB;
  } cases[] = {{40, 50, 30, false, false}, {64, 64, 64, true, false}, {33, 70, 45, false, true},
               {50, 40, 60, true, true},   {8, 8, 8, false, false},    {200, 300, 1, false, false}};
  for (const auto& c : cases) {
    const Matrix a = algtest::RandomMatrix(c.m, c.k, 11), b = algtest::RandomMatrix(c.k, c.n, 12);
    MATRIX* ma = FromValues(kShapeRectangular, c.transA ? c.k : c.m, c.transA ? c.m : c.k,
                            c.transA ? algtest::Transpose(a, c.m, c.k) : a);
    MATRIX* mb = FromValues(kShapeRectangular, c.transB ? c.n : c.k, c.transB ? c.k : c.n,
                            c.transB ? algtest::Transpose(b, c.k, c.n) : b);
    ma->transposed = c.transA;
    mb->transposed = c.transB;
    MATRIX* r = Binary(EvalMatrixProduct, op::kMultiplyMatrices, ma, mb);
    EXPECT_EQ(r->shape, kShapeRectangular);
    EXPECT_LT(algtest::RelDiff(Values(r), algtest::Multiply(a, b, c.m, c.k, c.n)), 1e-13)
        << c.m << "x" << c.k << "x" << c.n;
    EvalSetDepth(-1);
  }
}

TEST_F(MatLarge, SelfProductsAndQuadraticFormsMatchThePlainSums) {
  const long n = 70, k = 90;
  const Matrix a = algtest::RandomMatrix(n, k, 21);
  MATRIX* ma = FromValues(kShapeRectangular, n, k, a);
  // %OUTERXX(A) = AA' and %INNERXX(A) = A'A are packed symmetric results.
  const Matrix aat = algtest::Multiply(a, algtest::Transpose(a, n, k), n, k, n);
  PushMatrix(ma);
  MATRIX* outer = ResultMatrix(Call(EvalMatrixCrossProduct, op::kOuterxx, 1));
  EXPECT_EQ(outer->shape, kShapeSymmetric);
  EXPECT_LT(algtest::RelDiff(Values(outer), algtest::Pack(aat, n)), 1e-13);
  EvalSetDepth(-1);
  PushMatrix(ma);
  MATRIX* inner = ResultMatrix(Call(EvalMatrixCrossProduct, op::kInnerxx, 1));
  const Matrix ata = algtest::Multiply(algtest::Transpose(a, n, k), a, k, n, k);
  EXPECT_LT(algtest::RelDiff(Values(inner), algtest::Pack(ata, k)), 1e-13);
  EvalSetDepth(-1);
  // x'Ax for a square A, plain and transposed.
  const long q = 100;
  const Matrix s = algtest::RandomMatrix(q, q, 22), x = algtest::RandomMatrix(q, 1, 23);
  double want = 0.0;
  const Matrix sx = algtest::Multiply(s, x, q, q, 1);
  for (long i = 0; i < q; i++) want += x[size_t(i)] * sx[size_t(i)];
  for (int16_t transposed : {0, 1}) {
    MATRIX* ms = FromValues(kShapeRectangular, q, q, transposed ? algtest::Transpose(s, q, q) : s);
    ms->transposed = transposed;
    PushMatrix(ms);
    PushMatrix(FromValues(kShapeVector, q, 1, x));
    EXPECT_NEAR(Call(EvalMatrixQFormFunctions, op::kQform, 2)->real, want, 1e-12 * std::fabs(want) + 1e-13);
    EvalSetDepth(-1);
  }
}

TEST_F(MatLarge, InversesAndDeterminantsMatchGaussJordan) {
  for (long n : {32L, 57L, 120L}) {
    const Matrix a = algtest::RandomMatrix(n, n, unsigned(n));
    double wantDet = 0.0;
    const Matrix want = GaussJordanInverse(a, n, &wantDet);
    MATRIX* operand = FromValues(kShapeRectangular, n, n, a, kPermanent);
    MATRIX* inv = Unary(EvalMatrixInvert, op::kInv, operand);
    EXPECT_LT(algtest::RelDiff(Values(inv), want), 1e-11) << n;
    EXPECT_EQ(Values(operand), a) << "the operand is not touched";
    EvalSetDepth(-1);
    PushMatrix(operand);
    const double det = Call(EvalMatrixDet, op::kDet, 1)->real;
    EXPECT_NEAR(det, wantDet, 1e-11 * std::fabs(wantDet)) << n;
    EvalSetDepth(-1);
  }
}

TEST_F(MatLarge, SingularGeneralMatricesKeepTheirMessageAndValues) {
  const long n = 48;
  Matrix a = algtest::RandomMatrix(n, n, 31);
  for (long i = 0; i < n; i++) a[size_t(i + 40 * n)] = 2.0 * a[size_t(i + 3 * n)];  // column 40 = 2 x column 3
  MATRIX* operand = FromValues(kShapeRectangular, n, n, a, kPermanent);
  PushMatrix(operand);
  PushMatrix(operand);
  NextCells({op::kAssignArray});
  EXPECT_EQ(Raised([] { Call(EvalMatrixInvert, op::kInv, 1); }), "614");
  EXPECT_EQ(Values(operand), a);
  evalState.code = nullptr;
  EvalSetDepth(-1);
  // A pivot judged zero makes the determinant 0, as for a symmetric matrix; the product of
  // the pivots before it, which the inverse stops at, is in the thousands here.
  PushMatrix(operand);
  EXPECT_EQ(Call(EvalMatrixDet, op::kDet, 1)->real, 0.0);
  EvalSetDepth(-1);
}

extern "C" void dgetri_(const int* n, double* a, const int* lda, const int* ipiv, double* work,
                        const int* lwork, int* info);

// The library's inverse as it was first written: plain transposes around LU of A' and the
// inverse from its factors, with the work size the library asks for.
Matrix LibraryInverseAsBefore(const Matrix& a, long n) {
  Matrix t(a.size()), out(a.size());
  for (long j = 0; j < n; j++)
    for (long i = 0; i < n; i++) t[size_t(j + i * n)] = a[size_t(i + j * n)];
  const int order = int(n);
  std::vector<int> pivots(static_cast<size_t>(n));
  int info = 0, query = -1;
  dgetrf_(&order, &order, t.data(), &order, pivots.data(), &info);
  double size = 0.0;
  dgetri_(&order, t.data(), &order, pivots.data(), &size, &query, &info);
  int lwork = int(size);
  std::vector<double> work(static_cast<size_t>(lwork));
  dgetri_(&order, t.data(), &order, pivots.data(), work.data(), &lwork, &info);
  for (long j = 0; j < n; j++)
    for (long i = 0; i < n; i++) out[size_t(j + i * n)] = t[size_t(i + j * n)];
  return out;
}

// The inverse of a variable is written straight into a new array; that of a temporary in
// the temporary's own storage, by the road that inverts a copy in place. Both give the
// same bits, on either side of the size where the library takes over, and for an array
// holding a value that is not a number (which the Gauss-Jordan code takes); the library's
// road gives the bits it gave with plain transposes.
TEST_F(MatLarge, InverseIntoANewArrayIsTheInPlaceInverseBitForBit) {
  const int threads = blas::FixedThreads();
  blas::SetThreads(1);  // the library's own calls below take the count the wrappers set
  const struct {
    long n;
    bool withNaN;
  } cases[] = {{1, false}, {5, false}, {31, false}, {32, false}, {57, false},
               {120, false}, {200, false}, {40, true}, {3, true}};
  for (const auto& c : cases) {
    Matrix a = algtest::RandomMatrix(c.n, c.n, unsigned(c.n + 100));
    for (long i = 0; i < c.n; i++) a[size_t(i + i * c.n)] += 4.0;
    if (c.withNaN) a[size_t(c.n * c.n / 2)] = std::nan("");
    Matrix inPlace = a;
    ASSERT_EQ(InvertLU(inPlace.data(), c.n, nullptr), 0) << c.n;
    if (c.n >= blas::kFactorMinOrder && !c.withNaN) {
      const Matrix before = LibraryInverseAsBefore(a, c.n);
      EXPECT_EQ(std::memcmp(before.data(), inPlace.data(), inPlace.size() * sizeof(double)), 0) << c.n;
    }
    MATRIX* permanent = FromValues(kShapeRectangular, c.n, c.n, a, kPermanent);
    const std::vector<double> fromVariable = Values(Unary(EvalMatrixInvert, op::kInv, permanent));
    EvalSetDepth(-1);
    MATRIX* temporary = FromValues(kShapeRectangular, c.n, c.n, a);
    MATRIX* taken = Unary(EvalMatrixInvert, op::kInv, temporary);
    EXPECT_EQ(taken, temporary) << "the temporary's own storage takes the result";
    const std::vector<double> fromTemporary = Values(taken);
    EvalSetDepth(-1);
    ASSERT_EQ(fromVariable.size(), inPlace.size());
    EXPECT_EQ(std::memcmp(fromVariable.data(), inPlace.data(), inPlace.size() * sizeof(double)), 0)
        << c.n;
    EXPECT_EQ(std::memcmp(fromTemporary.data(), inPlace.data(), inPlace.size() * sizeof(double)), 0)
        << c.n;
    EXPECT_EQ(std::memcmp(Values(permanent).data(), a.data(), a.size() * sizeof(double)), 0);
  }
  blas::SetThreads(threads);
}

// A singular operand assigned to another variable: error 614, and the variable holds the
// operand's values, as it did when the inverse was taken in place in a copy.
TEST_F(MatLarge, SingularInverseIntoAnotherVariableLeavesTheOperandsValues) {
  for (long n : {4L, 48L}) {
    Matrix a = algtest::RandomMatrix(n, n, 61);
    for (long i = 0; i < n; i++) a[size_t(i + 2 * n)] = 3.0 * a[size_t(i + n)];  // column 2 = 3 x column 1
    MATRIX* operand = FromValues(kShapeRectangular, n, n, a, kPermanent);
    MATRIX* target = FromValues(kShapeRectangular, n, n, algtest::RandomMatrix(n, n, 62), kPermanent);
    PushMatrix(target);
    PushMatrix(operand);
    NextCells({op::kAssignArray});
    EXPECT_EQ(Raised([] { Call(EvalMatrixInvert, op::kInv, 1); }), "614") << n;
    EXPECT_EQ(Values(target), a) << n;
    EXPECT_EQ(Values(operand), a) << n;
    evalState.code = nullptr;
    EvalSetDepth(-1);
  }
}

TEST_F(MatLarge, SymmetricFactorsAndInversesMatchThePackedCode) {
  const long n = 60;
  const Matrix full = algtest::RandomSPD(n, 41);
  const Matrix packed = algtest::Pack(full, n);
  // The inverse against the identity, the factor against LAPACK's own, the log determinant
  // against the factor's diagonal.
  Matrix inv = packed;
  EXPECT_EQ(symalg(inv.data(), n, SYMALG_INVERSE, nullptr, nullptr), n);
  const Matrix product = algtest::Multiply(algtest::Unpack(inv, n, true), full, n, n, n);
  EXPECT_LT(algtest::RelDiff(product, algtest::Identity(n)), 1e-12);
  Matrix factor = packed;
  double logdet = 0.0;
  EXPECT_EQ(symalg(factor.data(), n, SYMALG_FACTOR, &logdet, nullptr), n);
  Matrix reference = full;
  int info = 0, order = int(n);
  dpotrf_("L", &order, reference.data(), &order, &info, 1);
  ASSERT_EQ(info, 0);
  double wantLog = 0.0;
  for (long i = 0; i < n; i++) wantLog += 2.0 * std::log(reference[size_t(i + i * n)]);
  EXPECT_LT(algtest::RelDiff(factor, algtest::Pack(reference, n)), 1e-13);
  EXPECT_NEAR(logdet, wantLog, 1e-12 * std::fabs(wantLog));
  // The inverse of the factor times the factor is the identity.
  Matrix m = packed;
  EXPECT_EQ(symalg(m.data(), n, SYMALG_INVERTEDFACTOR, nullptr, nullptr), n);
  const Matrix ml = algtest::Multiply(algtest::Unpack(m, n, false), algtest::Unpack(factor, n, false), n, n, n);
  EXPECT_LT(algtest::RelDiff(ml, algtest::Identity(n)), 1e-12);
}

TEST_F(MatLarge, RankDeficientSymmetricMatricesKeepTheGeneralisedInverse) {
  // B B' with B of rank n - 2: two pivots are judged zero, as the packed code judges them.
  const long n = 50, r = n - 2;
  const Matrix b = algtest::RandomMatrix(n, r, 51);
  const Matrix full = algtest::Multiply(b, algtest::Transpose(b, n, r), n, r, n);
  Matrix g = algtest::Pack(full, n);
  long singularity = 0;
  EXPECT_EQ(symalg(g.data(), n, SYMALG_INVERSE, nullptr, nullptr, &singularity), r);
  EXPECT_GT(singularity, 0);
  // A G A = A.
  const Matrix gf = algtest::Unpack(g, n, true);
  const Matrix aga = algtest::Multiply(algtest::Multiply(full, gf, n, n, n), full, n, n, n);
  EXPECT_LT(algtest::RelDiff(aga, full), 1e-8);
  // Through the language: a warning, and the symmetric result.
  std::string warned;
  static std::string* sink = &warned;
  const ErrorMessageFunction saved = errorMessageFunction;
  errorMessageFunction = [](const char* text) { *sink = text; };
  MATRIX* inv = Unary(EvalMatrixInvert, op::kInv, FromValues(kShapeSymmetric, n, n, algtest::Pack(full, n)));
  errorMessageFunction = saved;
  EXPECT_EQ(warned, "614");
  EXPECT_EQ(inv->shape, kShapeSymmetric);
}

}  // namespace
}  // namespace zota
