// Determinants, inverses, Cholesky factors and powers against values computed with R's
// LAPACK routines (mat_reference.R beside this file), to a relative 1e-12; and the shape,
// singularity and missing-value rules.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "functions/matrix/test_support.h"

namespace zota {
namespace {

using test::Raised;

constexpr double kTol = 1e-12;

// The reference matrices, by columns (the symmetric one as its lower triangle by rows).
const std::initializer_list<double> kA3 = {4, 2, 1, 3, 5, 2, 1, 1, 6};
const std::initializer_list<double> kA4 = {2, -1, 0, 3, 1, 4, 2, -2, 0.5, 1, 3, 1, -1, 2, 1, 5};
const std::initializer_list<double> kS3 = {4, 2, 5, 0.6, 1.5, 3};

const std::vector<double> kInvA3 = {0.35897435897435898, -0.14102564102564102, -0.012820512820512825,
                                    -0.20512820512820509, 0.29487179487179482, -0.064102564102564097,
                                    -0.02564102564102564, -0.02564102564102564, 0.17948717948717949};
const std::vector<double> kInvA4 = {
    0.36363636363636365, 0.17575757575757578, -0.072727272727272724, -0.13333333333333336,
    -3.7007434154171883e-17, 0.23333333333333328, -0.19999999999999998, 0.13333333333333333,
    -0.090909090909090967, -0.093939393939393975, 0.41818181818181821, -0.066666666666666652,
    0.090909090909090912, -0.039393939393939398, -0.018181818181818184, 0.13333333333333333};
// Lower triangles by rows of inv(S3), of chol(S3) and of its inverse.
const std::vector<double> kInvS3 = {0.3125, -0.125, 0.28529411764705881, 0, -0.11764705882352942,
                                    0.39215686274509809};
const std::vector<double> kCholS3 = {2, 1, 0.29999999999999999, 0, 2, 0.59999999999999998, 0, 0,
                                     1.5968719422671311};
const std::vector<double> kInvCholS3 = {0.5, -0.25, 0, 0, 0.5, -0.18786728732554486, 0, 0,
                                        0.62622429108514954};
const std::vector<double> kA3Cubed = {163, 155, 145, 240, 248, 245, 130, 130, 273};

void ExpectNear(const std::vector<double>& got, const std::vector<double>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t k = 0; k < got.size(); k++) {
    EXPECT_NEAR(got[k], want[k], kTol * (1 + std::fabs(want[k]))) << "value " << k;
  }
}

class MatFactor : public test::MatTest {
 protected:
  double Det(MATRIX* m) {
    PushMatrix(m);
    EVALSTACKTYPE* e = Call(EvalMatrixDet, op::kDet, 1);
    EXPECT_EQ(e->type, kTypeReal);
    return e->real;
  }
  MATRIX* Unary(BuiltinHandler h, int opcode, MATRIX* m) {
    PushMatrix(m);
    return ResultMatrix(Call(h, opcode, 1));
  }
  MATRIX* Power(MATRIX* m, int64_t k) {
    PushMatrix(m);
    PushInteger(k);
    return ResultMatrix(Call(EvalMatrixPower, op::kPowerMatrixInteger, 2));
  }
};

TEST_F(MatFactor, DeterminantsAgainstLapack) {
  EXPECT_NEAR(Det(Rect(3, 3, kA3)), 78, 78 * kTol);
  EXPECT_NEAR(Det(Rect(4, 4, kA4)), 165.00000000000009, 165 * kTol);
  EXPECT_NEAR(Det(Sym(3, kS3)), 40.799999999999997, 41 * kTol);
  PushMatrix(Sym(3, kS3));
  EXPECT_NEAR(Call(EvalMatrixLogDet, op::kLogdetxx, 1)->real, 3.708682081410116, kTol);
  // The operand of a permanent variable is factored in a copy.
  MATRIX* p = Rect(3, 3, kA3, kPermanent);
  Det(p);
  EXPECT_EQ(Values(p), std::vector<double>(kA3));
}

TEST_F(MatFactor, DeterminantEdgeCases) {
  EXPECT_EQ(Det(Rect(0, 0, {})), 1.0);
  EXPECT_TRUE(IsMissing(Det(Rect(2, 2, {1, missing, 0, 1}))));
  EXPECT_EQ(Det(Sym(2, {1, 1, 1})), 0.0);
  EXPECT_EQ(Det(Make(kShapePacked, 2, 2, {2, 7, 3})), 6.0);
  EXPECT_EQ(Raised([&] { Det(Rect(2, 3, {1, 2, 3, 4, 5, 6})); }), "603 2 3 %DET NxN");
  PushMatrix(Sym(2, {1, 1, 1}));
  EXPECT_TRUE(IsMissing(Call(EvalMatrixLogDet, op::kLogdetxx, 1)->real));
}

TEST_F(MatFactor, InversesAgainstLapack) {
  ExpectNear(Values(Unary(EvalMatrixInvert, op::kInv, Rect(3, 3, kA3))), kInvA3);
  ExpectNear(Values(Unary(EvalMatrixInvert, op::kInv, Rect(4, 4, kA4))), kInvA4);
  MATRIX* s = Unary(EvalMatrixInvert, op::kInv, Sym(3, kS3));
  EXPECT_EQ(s->shape, kShapeSymmetric);
  ExpectNear(Values(s), kInvS3);
  // A transposed operand gives the transposed inverse.
  MATRIX* t = Rect(3, 3, kA3);
  t->transposed = 1;
  MATRIX* ti = Unary(EvalMatrixInvert, op::kInv, t);
  EXPECT_EQ(ti->transposed, 1);
  ExpectNear(Values(ti), kInvA3);
}

TEST_F(MatFactor, SingularInverses) {
  // The general inverse fails, and a variable given to it keeps its values.
  MATRIX* a = Rect(2, 2, {1, 2, 2, 4}, kPermanent);
  PushMatrix(a);
  PushMatrix(a);
  NextCells({op::kAssignArray});
  EXPECT_EQ(Raised([] { Call(EvalMatrixInvert, op::kInv, 1); }), "614");
  EXPECT_EQ(Values(a), (std::vector<double>{1, 2, 2, 4}));
  EvalSetDepth(-1);
  evalState.code = nullptr;
  // The symmetric one warns and keeps the generalised inverse.
  std::string warned;
  static std::string* sink = &warned;
  const ErrorMessageFunction saved = errorMessageFunction;
  errorMessageFunction = [](const char* text) { *sink = text; };
  MATRIX* g = Unary(EvalMatrixInvert, op::kInv, Sym(2, {1, 1, 1}));
  errorMessageFunction = saved;
  EXPECT_EQ(warned, "614");
  EXPECT_EQ(g->shape, kShapeSymmetric);
  EXPECT_EQ(Raised([&] { Unary(EvalMatrixInvert, op::kInv, Rect(2, 3, {1, 2, 3, 4, 5, 6})); }),
            "603 2 3 INV NxN");
}

TEST_F(MatFactor, CholeskyAndFusedInverseOfTheFactor) {
  MATRIX* l = Unary(EvalMatrixDecomp, op::kDecomp, Sym(3, kS3));
  EXPECT_EQ(l->shape, kShapeRectangular);
  ExpectNear(Values(l), kCholS3);
  // INV right after %CHOL is taken by it: one call gives the factor's inverse.
  PushMatrix(Sym(3, kS3));
  NextCells({op::kInv, 0});
  MATRIX* m = ResultMatrix(Call(EvalMatrixDecomp, op::kChol, 1));
  EXPECT_EQ(CellsConsumed(), 1);
  ExpectNear(Values(m), kInvCholS3);
  evalState.code = nullptr;
  EXPECT_EQ(Raised([&] { Unary(EvalMatrixDecomp, op::kDecomp, Rect(2, 2, {1, 0, 0, 1})); }),
            "607 %DECOMP SYMMETRIC");
  // %GIRFMATRIX: column j of S divided by sqrt(S(j,j)).
  MATRIX* g = Unary(EvalMatrixDecomp, op::kGirfmatrix, Sym(2, {4, 2, 9}));
  ExpectNear(Values(g), {2, 1, 2.0 / 3.0, 3});
}

TEST_F(MatFactor, Powers) {
  // A^0 = I, A^3 = A*A*A (R), A^-1 = INV(A), A^-2 = INV(A)^2.
  ExpectNear(Values(Power(Rect(3, 3, kA3), 0)), {1, 0, 0, 0, 1, 0, 0, 0, 1});
  ExpectNear(Values(Power(Rect(3, 3, kA3), 3)), kA3Cubed);
  ExpectNear(Values(Power(Rect(3, 3, kA3), -1)), kInvA3);
  MATRIX* inv = Unary(EvalMatrixInvert, op::kInv, Rect(3, 3, kA3));
  PushMatrix(inv);
  PushMatrix(inv);
  const std::vector<double> invSquared = Values(ResultMatrix(Call(EvalMatrixProduct, op::kMultiplyMatrices, 2)));
  ExpectNear(Values(Power(Rect(3, 3, kA3), -2)), invSquared);
  // Symmetric powers stay packed; A*A*A through the product operator agrees.
  MATRIX* s = Sym(3, kS3);
  MATRIX* s3 = Power(s, 3);
  EXPECT_EQ(s3->shape, kShapeSymmetric);
  PushMatrix(s);
  PushMatrix(s);
  Call(EvalMatrixProduct, op::kMultiplyMatrices, 2);
  PushMatrix(s);
  MATRIX* sss = ResultMatrix(Call(EvalMatrixProduct, op::kMultiplyMatrices, 2));
  const WORKINGMATRIX v = WORKINGMATRIX::Of(sss);
  std::vector<double> lower;
  for (int i = 0; i < 3; i++) {
    for (int j = 0; j <= i; j++) lower.push_back(v.Get(i, j));
  }
  ExpectNear(Values(s3), lower);
  ExpectNear(Values(Power(Sym(3, kS3), -1)), kInvS3);
  // A lower-triangular PACKED base is raised as such.
  ExpectNear(Values(Power(Make(kShapePacked, 2, 2, {1, 2, 3}), 2)), {1, 8, 9});
  EXPECT_EQ(Raised([&] { Power(Rect(2, 3, {1, 2, 3, 4, 5, 6}), 2); }), "603 2 3 ^ or ** NxN");
  EXPECT_EQ(Raised([&] { Power(Rect(2, 2, {1, 2, 2, 4}), -1); }), "614");
}

}  // namespace
}  // namespace zota
