// The matrix layer's footing: views of the four kinds, conformance of operand shapes,
// display names, where a result is placed (direct store, an operand's storage, a new
// temporary), the matrix store's kind conversions and the re-typing conversions.
#include <gtest/gtest.h>

#include "language/code/rpn_code.h"
#include "functions/matrix/test_support.h"

namespace zota {
namespace {

using test::Raised;

class MatViews : public test::MatTest {};

// r is [1 3 5; 2 4 6] stored by columns. Setting transposed changes only how it is viewed: the
// storage stays, and (2, 1) of the 3 by 2 view is (1, 2) of the stored matrix, 6.
TEST_F(MatViews, ViewsReadEveryKindInEitherOrientation) {
  MATRIX* r = Rect(2, 3, {1, 2, 3, 4, 5, 6});
  WORKINGMATRIX v = WORKINGMATRIX::Of(r);
  EXPECT_EQ(v.rows, 2);
  EXPECT_EQ(v.cols, 3);
  EXPECT_EQ(v.Get(1, 2), 6);
  r->transposed = 1;
  v = WORKINGMATRIX::Of(r);
  EXPECT_EQ(v.rows, 3);
  EXPECT_EQ(v.cols, 2);
  EXPECT_EQ(v.Get(2, 1), 6);
  EXPECT_EQ(v.Get(0, 1), 2);

  const WORKINGMATRIX s = WORKINGMATRIX::Of(Sym(3, {1, 2, 3, 4, 5, 6}));
  // Both orders of the subscripts reach the one stored element: row 2 of the lower triangle starts
  // at index 3, which holds 4.
  EXPECT_EQ(s.Get(0, 2), 4);
  EXPECT_EQ(s.Get(2, 0), 4);
  EXPECT_EQ(s.StorageCount(), 6);
  const WORKINGMATRIX p = WORKINGMATRIX::Of(Make(kShapePacked, 2, 2, {1, 2, 3}));
  EXPECT_EQ(p.Get(1, 0), 2);
  // Above the diagonal a packed matrix has no storage, so Get gives 0 and Ref gives null, which a
  // caller must test for before writing through it.
  EXPECT_EQ(p.Get(0, 1), 0);
  EXPECT_EQ(p.Ref(0, 1), nullptr);

  const WORKINGMATRIX never = WORKINGMATRIX::Of(Empty(kShapeRectangular));
  EXPECT_EQ(never.rows, 0);
  EXPECT_EQ(never.cols, 0);
  EXPECT_EQ(never.StorageCount(), 0);
}

TEST_F(MatViews, ConformanceModes) {
  struct Case {
    int mode;
    int64_t ar, ac, br, bc;
    // An empty string means the shapes conform; ar2 to bc2 are then the sizes left in the views.
    // They are not checked when an error is raised.
    const char* raised;
    int64_t ar2, ac2, br2, bc2;
  };
  // CONFORM_VECTORS accepts a column against a row as they stand, where CONFORM_SAME raises 602.
  // The last two modes can turn a vector round: 1 by 2 with 3 by 1 becomes 1 by 2 with 1 by 3
  // under CONFORM_ROWS, and 2 by 1 with 3 by 1 under CONFORM_COLUMNS.
  const Case cases[] = {
      {CONFORM_VECTORS, 3, 1, 1, 3, "", 3, 1, 1, 3},
      {CONFORM_SAME, 3, 1, 1, 3, "602 3 1 1 3 +", 0, 0, 0, 0},
      {CONFORM_PRODUCT, 2, 3, 3, 4, "", 2, 3, 3, 4},
      {CONFORM_PRODUCT, 2, 3, 2, 3, "602 2 3 2 3 +", 0, 0, 0, 0},
      {CONFORM_ROWS, 1, 2, 3, 1, "", 1, 2, 1, 3},
      {CONFORM_COLUMNS, 1, 2, 3, 1, "", 2, 1, 3, 1},
      {CONFORM_ROWS, 2, 2, 3, 3, "602 2 2 3 3 +", 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " " << c.ar << "x" << c.ac);
    WORKINGMATRIX a, b;
    a.rows = c.ar, a.cols = c.ac, b.rows = c.br, b.cols = c.bc;
    EXPECT_EQ(Raised([&] { EvalMatricesConformTest(&a, &b, c.mode, op::kAddMatrices); }), c.raised);
    if (c.raised[0] != '\0') continue;
    EXPECT_EQ(a.rows, c.ar2);
    EXPECT_EQ(a.cols, c.ac2);
    EXPECT_EQ(b.rows, c.br2);
    EXPECT_EQ(b.cols, c.bc2);
  }
}

TEST_F(MatViews, DisplayNames) {
  EXPECT_STREQ(ErrorOpCode(op::kCov), "%COVAR");
  EXPECT_STREQ(ErrorOpCode(op::kPowerMatrixInteger), "^ or **");
  EXPECT_STREQ(ErrorOpCode(op::kZeros), "%ZEROS");
  EXPECT_STREQ(ErrorOpCode(op::kBlockDiagonal), "Left out of table");
  EXPECT_STREQ(ErrorOpCode(op::kOnes), "Left out of table");
}

TEST_F(MatViews, FreedOperandIs615) {
  MATRIX* m = Rect(1, 1, {1});
  m->shape = kFreedMatrixShape;
  PushMatrix(m);
  EXPECT_EQ(Raised([] { Call(EvalMatrixElementOperations, op::kExpMatrix, 1); }), "615");
  m->shape = kShapeRectangular;
}

TEST_F(MatViews, TemporaryOperandReceivesItsResultInPlace) {
  MATRIX* t = Rect(2, 1, {0, 1});
  PushMatrix(t);
  EVALSTACKTYPE* e = Call(EvalMatrixElementOperations, op::kExpMatrix, 1);
  EXPECT_EQ(ResultMatrix(e), t);
  EXPECT_DOUBLE_EQ(Values(t)[1], std::exp(1.0));
  // A permanent operand is never overwritten: the result is a new temporary.
  MATRIX* p = Rect(2, 1, {0, 1}, kPermanent);
  PushMatrix(p);
  e = Call(EvalMatrixElementOperations, op::kExpMatrix, 1);
  EXPECT_NE(ResultMatrix(e), p);
  EXPECT_EQ(Values(p)[1], 1);
}

TEST_F(MatViews, ResultGoesStraightIntoAFollowingMatrixStore) {
  // A = %EXP(A): the store cell is taken and A's own values are read before overwritten.
  MATRIX* a = Rect(1, 2, {0, 1}, kPermanent);
  PushMatrix(a);  // the store's target
  PushMatrix(a);  // the operand
  NextCells({op::kAssignArray});
  EVALSTACKTYPE* e = Call(EvalMatrixElementOperations, op::kExpMatrix, 1);
  EXPECT_EQ(CellsConsumed(), 1);
  // One entry is left: the operand in entry 1 is gone and the result sits in entry 0, where the
  // store's target was pushed.
  EXPECT_EQ(fixedStack.depth, 0);
  EXPECT_EQ(ResultMatrix(e), a);
  EXPECT_DOUBLE_EQ(Values(a)[0], 1.0);
  EXPECT_DOUBLE_EQ(Values(a)[1], std::exp(1.0));
}

// The target starts with no size and takes 3 by 3 from the result. Its 6 stored values are the
// rows 1, 0 1 and 0 0 1 of the lower triangle.
TEST_F(MatViews, IdentityIntoASymmetricTargetIsItsPackedForm) {
  MATRIX* s = Empty(kShapeSymmetric, kPermanent);
  PushMatrix(s);
  PushInteger(3);
  NextCells({op::kAssignArray});
  Call(EvalMatrixConstructFunctions, op::kIdentity, 1);
  EXPECT_EQ(CellsConsumed(), 1);
  EXPECT_EQ(Values(s), (std::vector<double>{1, 0, 1, 0, 0, 1}));
}

TEST_F(MatViews, StoreConvertsKinds) {
  // RECTANGULAR into SYMMETRIC takes the lower triangle.
  MATRIX* s = Empty(kShapeSymmetric, kPermanent);
  // The source is [1 9; 2 4], so the 9 above the diagonal is dropped without an error even though
  // it differs from the 2 below it.
  EvalMatrixStore(s, WORKINGMATRIX::Of(Rect(2, 2, {1, 2, 9, 4})));
  EXPECT_EQ(Values(s), (std::vector<double>{1, 2, 4}));
  // SYMMETRIC into RECTANGULAR gives the full matrix.
  MATRIX* r = Empty(kShapeRectangular, kPermanent);
  EvalMatrixStore(r, WORKINGMATRIX::Of(Sym(2, {1, 2, 4})));
  EXPECT_EQ(Values(r), (std::vector<double>{1, 2, 2, 4}));
  // A VECTOR takes a row or a column only.
  MATRIX* v = Empty(kShapeVector, kPermanent);
  MATRIX* row = Rect(1, 3, {1, 2, 3});
  EvalMatrixStore(v, WORKINGMATRIX::Of(row));
  EXPECT_EQ(Values(v), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(Raised([&] { EvalMatrixStore(v, WORKINGMATRIX::Of(Rect(2, 2, {1, 2, 3, 4}))); }),
            "603 2 2 = Nx1 or 1xN");
  // A refused store leaves the target as it was, so the shape has to be tested before anything is
  // written.
  EXPECT_EQ(Values(v), (std::vector<double>{1, 2, 3}));
  // A = A' through the store reads the old values from a copy.
  MATRIX* a = Rect(2, 3, {1, 2, 3, 4, 5, 6}, kPermanent);
  a->transposed = 1;
  // The 3 by 2 view has the columns 1 3 5 and 2 4 6. They are written out in that order and the
  // flag is cleared, since a flag left set would turn the result back.
  EvalMatrixStore(a, WORKINGMATRIX::Of(a));
  EXPECT_EQ(a->rows, 3);
  EXPECT_EQ(a->transposed, 0);
  EXPECT_EQ(Values(a), (std::vector<double>{1, 3, 5, 2, 4, 6}));
}

TEST_F(MatViews, ReconfigureKeepsAMatchingKindAndResolvesTransposition) {
  MATRIX* s = Sym(2, {1, 2, 3});
  PushMatrix(s);
  wStack()->MatrixReconfigure(kCvToSymmetric);
  // The kind already matches, so the entry keeps the same matrix.
  EXPECT_EQ(ResultMatrix(wStack()), s);

  MATRIX* r = Rect(2, 3, {1, 2, 3, 4, 5, 6});
  r->transposed = 1;
  PushMatrix(r);
  wStack()->MatrixReconfigure(kCvToRectangular);
  MATRIX* out = ResultMatrix(wStack());
  // r is rectangular already, but its pending transposition calls for a new matrix that holds the
  // elements in their turned order.
  EXPECT_NE(out, r);
  EXPECT_EQ(out->rows, 3);
  EXPECT_EQ(out->transposed, 0);
  EXPECT_EQ(Values(out), (std::vector<double>{1, 3, 5, 2, 4, 6}));
  EXPECT_EQ(wStack()->type, kTypeRectangularReal);

  PushMatrix(Rect(3, 1, {7, 8, 9}));
  Call(EvalMatrixConversions, kCvToVector, 1);
  EXPECT_EQ(wStack()->type, kTypeVectorReal);
  EXPECT_EQ(Values(ResultMatrix(wStack())), (std::vector<double>{7, 8, 9}));
}

TEST_F(MatViews, MatrixStoreOperator) {
  MATRIX* target = Empty(kShapeRectangular, kPermanent);
  PushMatrix(target);
  PushMatrix(Vec({1, 2}));
  // Here the store is called as an operator with both operands on the stack, the target below the
  // source, so the result entry is the target's own slot.
  EVALSTACKTYPE* e = Call(EvalMatrixStoreOp, op::kAssignArray, 2);
  EXPECT_EQ(ResultMatrix(e), target);
  EXPECT_EQ(target->rows, 2);
  EXPECT_EQ(target->columns, 1);
  EXPECT_EQ(Values(target), (std::vector<double>{1, 2}));
}

}  // namespace
}  // namespace zota
