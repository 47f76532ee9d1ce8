// Elementwise functions, matrix-scalar and elementwise operators, the matrix product and
// the cross products, dot products with covariance and correlation, the largest relative
// difference and the quadratic forms.
#include <gtest/gtest.h>

#include <cmath>

#include "language/workspace/symbol_table.h"
#include "functions/matrix/test_support.h"

namespace zota {
namespace {

using test::Raised;

class MatArithmetic : public test::MatTest {
 protected:
  MATRIX* Unary(int opcode, MATRIX* m) {
    PushMatrix(m);
    return ResultMatrix(Call(EvalMatrixElementOperations, opcode, 1));
  }
  MATRIX* Binary(BuiltinHandler h, int opcode, MATRIX* a, MATRIX* b) {
    PushMatrix(a);
    PushMatrix(b);
    return ResultMatrix(Call(h, opcode, 2));
  }
  MATRIX* WithScalar(int opcode, MATRIX* m, double r, bool scalarFirst) {
    if (scalarFirst) PushReal(r);
    PushMatrix(m);
    if (!scalarFirst) PushReal(r);
    return ResultMatrix(Call(EvalMatrixScalarOp, opcode, 2));
  }
  double Real(BuiltinHandler h, int opcode, MATRIX* a, MATRIX* b) {
    PushMatrix(a);
    PushMatrix(b);
    EVALSTACKTYPE* e = Call(h, opcode, 2);
    EXPECT_EQ(e->type, kTypeReal);
    return e->real;
  }
};

TEST_F(MatArithmetic, ElementFunctionsKeepKindAndOrientation) {
  MATRIX* s = Unary(op::kLogMatrix, Sym(3, {1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(s->shape, kShapeSymmetric);
  EXPECT_DOUBLE_EQ(Values(s)[5], std::log(6.0));
  EXPECT_EQ(Values(Unary(op::kPlus, Vec({-1, 0, 2, missing}))), (std::vector<double>{0, 0, 2, 0}));
  EXPECT_EQ(Values(Unary(op::kMinus, Vec({-1, 0, 2, missing}))), (std::vector<double>{-1, 0, 0, 0}));
  EXPECT_TRUE(IsMissing(Values(Unary(op::kSqrtMatrix, Vec({4, -4})))[1]));
  MATRIX* t = Rect(1, 2, {-1, 2});
  t->transposed = 1;
  MATRIX* abs = Unary(op::kAbsMatrix, t);
  EXPECT_EQ(abs->transposed, 1);
  EXPECT_EQ(Values(abs), (std::vector<double>{1, 2}));
}

TEST_F(MatArithmetic, ScalarOperators) {
  MATRIX* s2 = WithScalar(op::kMultiplyRealMatrix, Sym(2, {1, 2, 3}), 2, true);
  EXPECT_EQ(s2->shape, kShapeSymmetric);
  EXPECT_EQ(Values(s2), (std::vector<double>{2, 4, 6}));
  EXPECT_EQ(Values(WithScalar(op::kSubtractMatrixReal, Vec({1, 2}), 0.5, false)), Values(WithScalar(op::kAddMatrixReal, Vec({1, 2}), -0.5, false)));
  EXPECT_EQ(Values(WithScalar(op::kSubtractRealMatrix, Vec({1, 2}), 10, true)), (std::vector<double>{9, 8}));
  const std::vector<double> byZero = Values(WithScalar(op::kDivideMatrixReal, Vec({1, 0}), 0, false));
  EXPECT_TRUE(std::isinf(byZero[0]));
  EXPECT_TRUE(IsMissing(byZero[1]));
  EXPECT_TRUE(IsMissing(Values(WithScalar(op::kElementPower, Vec({4, -4}), 0.5, false))[1]));
  // A PACKED matrix changes in its stored triangle only and stays PACKED.
  MATRIX* p = WithScalar(op::kAddMatrixReal, Make(kShapePacked, 2, 2, {1, 2, 3}), 1, false);
  EXPECT_EQ(p->shape, kShapePacked);
  EXPECT_EQ(Values(p), (std::vector<double>{2, 3, 4}));
}

TEST_F(MatArithmetic, ElementwiseOperators) {
  // SYMMETRIC + RECTANGULAR is RECTANGULAR, element by element.
  MATRIX* r = Binary(EvalMatrixEWiseBinary, op::kAddMatrices, Sym(2, {1, 2, 3}), Rect(2, 2, {10, 20, 30, 40}));
  EXPECT_EQ(r->shape, kShapeRectangular);
  EXPECT_EQ(Values(r), (std::vector<double>{11, 22, 32, 43}));
  // A 3-vector + a 1 x 3 row: A's dimensions, values paired in order.
  MATRIX* v = Binary(EvalMatrixEWiseBinary, op::kAddMatrices, Vec({1, 2, 3}), Rect(1, 3, {10, 20, 30}));
  EXPECT_EQ(v->shape, kShapeRectangular);
  EXPECT_EQ(v->rows, 3);
  EXPECT_EQ(Values(v), (std::vector<double>{11, 22, 33}));
  const std::vector<double> q = Values(Binary(EvalMatrixEWiseBinary, op::kElementDivide, Vec({1, 0}), Vec({0, 0})));
  EXPECT_TRUE(std::isinf(q[0]));
  EXPECT_TRUE(IsMissing(q[1]));
  EXPECT_EQ(Values(Binary(EvalMatrixEWiseBinary, op::kElementTimes, Sym(2, {1, 2, 3}), Sym(2, {2, 2, 2}))),
            (std::vector<double>{2, 4, 6}));
  EXPECT_EQ(Raised([&] {
              Binary(EvalMatrixEWiseBinary, op::kAddMatrices, Rect(2, 3, {1, 2, 3, 4, 5, 6}), Rect(3, 2, {1, 2, 3, 4, 5, 6}));
            }),
            "602 2 3 3 2 +");
  // PACKED with RECTANGULAR: a RECTANGULAR result, element by element.
  MATRIX* pr = Binary(EvalMatrixEWiseBinary, op::kSubtractMatrices, Make(kShapePacked, 2, 2, {1, 2, 3}), Rect(2, 2, {1, 1, 1, 1}));
  EXPECT_EQ(pr->shape, kShapeRectangular);
  EXPECT_EQ(Values(pr), (std::vector<double>{0, 1, -1, 2}));
}

TEST_F(MatArithmetic, ProductAndSelfProduct) {
  MATRIX* a = Rect(2, 3, {1, 2, 3, 4, 5, 6});
  MATRIX* b = Rect(3, 2, {1, 0, 2, -1, 3, 1});
  // [1 3 5; 2 4 6] * [1 -1; 0 3; 2 1]
  EXPECT_EQ(Values(Binary(EvalMatrixProduct, op::kMultiplyMatrices, a, b)), (std::vector<double>{11, 14, 13, 16}));
  // One stored array in both orientations: SYMMETRIC A A'.
  MATRIX* at = a->Clone(TRUE);
  at->transposed = 1;
  MATRIX* aat = Binary(EvalMatrixProduct, op::kMultiplyMatrices, a, at);
  EXPECT_EQ(aat->shape, kShapeSymmetric);
  EXPECT_EQ(Values(aat), (std::vector<double>{35, 44, 56}));
  // The same values in other storage give a RECTANGULAR result.
  MATRIX* copy = Rect(3, 2, {1, 3, 5, 2, 4, 6});
  MATRIX* full = Binary(EvalMatrixProduct, op::kMultiplyMatrices, a, copy);
  EXPECT_EQ(full->shape, kShapeRectangular);
  EXPECT_EQ(Values(full), (std::vector<double>{35, 44, 44, 56}));
  // A symmetric array in both orientations has no full storage to form A A' from: an
  // ordinary product.
  MATRIX* s = Sym(2, {1, 2, 3});
  MATRIX* st = s->Clone(TRUE);
  st->transposed = 1;
  MATRIX* ss = Binary(EvalMatrixProduct, op::kMultiplyMatrices, s, st);
  EXPECT_EQ(ss->shape, kShapeRectangular);
  EXPECT_EQ(Values(ss), (std::vector<double>{5, 8, 8, 13}));
  // SYMMETRIC times RECTANGULAR reads the packed triangle.
  EXPECT_EQ(Values(Binary(EvalMatrixProduct, op::kMultiplyMatrices, Sym(2, {1, 2, 3}), Rect(2, 1, {1, 1}))),
            (std::vector<double>{3, 5}));
  EXPECT_EQ(Raised([&] { Binary(EvalMatrixProduct, op::kMultiplyMatrices, a, a); }), "602 2 3 2 3 *");
  // %INNERXX = A'A, %OUTERXX = A A'.
  PushMatrix(a);
  EXPECT_EQ(Values(ResultMatrix(Call(EvalMatrixCrossProduct, op::kInnerxx, 1))),
            (std::vector<double>{5, 11, 25, 17, 39, 61}));
  PushMatrix(a);
  EXPECT_EQ(Values(ResultMatrix(Call(EvalMatrixCrossProduct, op::kOuterxx, 1))), (std::vector<double>{35, 44, 56}));
}

TEST_F(MatArithmetic, DotProductsAndMoments) {
  EXPECT_EQ(Real(EvalMatrixDotFunctions, op::kDot, Vec({1, 2, 3}), Rect(1, 3, {1, 2, 3})), 14);
  EXPECT_EQ(Real(EvalMatrixDotFunctions, op::kDot, Vec({1, missing, 3}), Vec({1, 2, 3})), 10);
  // Off-diagonal values of the symmetric side count twice.
  EXPECT_EQ(Real(EvalMatrixDotFunctions, op::kDot, Sym(2, {1, 2, 3}), Rect(2, 2, {1, 1, 1, 1})), 8);
  // %COV divides by the number of pairs without a missing value (R: cov(x,y)*(n-1)/n).
  EXPECT_DOUBLE_EQ(Real(EvalMatrixDotFunctions, op::kCov, Vec({1, 2, 3, missing}), Vec({2, 4, 7, 1})), 5.0 / 3.0);
  // R: cor(c(1,2,3), c(2,4,7)) = 0.99339926779878285
  EXPECT_NEAR(Real(EvalMatrixDotFunctions, op::kCorr, Vec({1, 2, 3, missing}), Vec({2, 4, 7, 1})),
              0.99339926779878285, 1e-14);
  EXPECT_DOUBLE_EQ(Real(EvalMatrixDotFunctions, op::kTestdiff, Vec({2}), Vec({3})), 0.5);
  EXPECT_DOUBLE_EQ(Real(EvalMatrixDotFunctions, op::kTestdiff, Vec({0.5}), Vec({0.75})), 0.25);
}

TEST_F(MatArithmetic, QuadraticForms) {
  EXPECT_EQ(Real(EvalMatrixQFormFunctions, op::kQform, Rect(2, 2, {1, 0, 0, 1}), Vec({1, 2})), 5);
  EXPECT_EQ(Real(EvalMatrixQFormFunctions, op::kQform, Sym(2, {1, 0, 1}), Vec({1, 2})), 5);
  EXPECT_EQ(Raised([&] { Real(EvalMatrixQFormFunctions, op::kQform, Rect(2, 3, {1, 2, 3, 4, 5, 6}), Vec({1, 2})); }),
            "603 2 3 %QFORM NxN");
  EXPECT_EQ(Raised([&] {
              Real(EvalMatrixQFormFunctions, op::kQform, Rect(3, 3, {1, 0, 0, 0, 1, 0, 0, 0, 1}), Vec({1, 2}));
            }),
            "602 3 3 2 1 %QFORM");
  // A PACKED A reads as its lower-triangular value: [1 0; 2 3].
  EXPECT_EQ(Real(EvalMatrixQFormFunctions, op::kQform, Make(kShapePacked, 2, 2, {1, 2, 3}), Vec({1, 1})), 6);
  // v' inv(A) v with %NDFTEST set to the rank.
  EXPECT_DOUBLE_EQ(Real(EvalMatrixQFormFunctions, op::kQforminv, Sym(2, {2, 0, 4}), Vec({2, 2})), 3.0);
  HASHENTRY entry;
  ASSERT_TRUE(HashTableOut("%NDFTEST", &entry, 1));
  EXPECT_EQ(*static_cast<int64_t*>(entry.value), 2);
}

}  // namespace
}  // namespace zota
