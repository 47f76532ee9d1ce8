// Matrices from scalars and random draws (as REAL functions and as whole-matrix fills),
// from dimensions, and the diagonal scaling of columns.
#include <gtest/gtest.h>

#include <cmath>

#include "language/code/rpn_code.h"
#include "functions/matrix/test_support.h"
#include "numerics/random/stream.h"

namespace zota {
namespace {

using test::Raised;

// Checks the handlers that build matrices by pushing operands on the evaluator stack, calling one
// handler and comparing the stored values, listed by columns, or the text of the raised message.
// Fills go through EvalMatrixFromScalar, which looks at the cells after the call to learn whether
// an assignment will take the result, so the tests set those cells first. Cells, stack and random
// state are shared between calls, so tests reset or reseed them wherever a later step depends on
// them.
class MatConstruct : public test::MatTest {
 protected:
  // target = f(args) with the fill consumed by the matrix store.
  void Fill(MATRIX* target, int opcode, std::initializer_list<double> args, bool randomFill) {
    // The target goes below the arguments, where the left side of an assignment lies when its
    // right side is evaluated.
    PushMatrix(target);
    for (double x : args) PushReal(x);
    if (randomFill) {
      // A random fill is announced by two cells, the conversion to a matrix and then the
      // assignment; the other fills need the assignment alone.
      NextCells({kCvRealToMatrix, op::kAssignArray});
    } else {
      NextCells({op::kAssignArray});
    }
    Call(EvalMatrixFromScalar, opcode, int(args.size()));
    evalState.code = nullptr;
    // The depth is the index of the top entry, so -1 empties the stack.
    EvalSetDepth(-1);
  }
  MATRIX* Construct(int opcode, std::initializer_list<int64_t> dims) {
    for (int64_t d : dims) PushInteger(d);
    return ResultMatrix(Call(EvalMatrixConstructFunctions, opcode, int(dims.size())));
  }
};

TEST_F(MatConstruct, FillsFromAScalarKeepTheTargetsKindAndShape) {
  MATRIX* s = Sym(3, {0, 0, 0, 0, 0, 0}, kPermanent);
  Fill(s, op::kConst, {2.5}, false);
  // A symmetric matrix of order 3 stores 3 * 4 / 2 = 6 values, and the fill writes just those.
  EXPECT_EQ(Values(s), std::vector<double>(6, 2.5));
  // A target without dimensions gives the fill no size to work with, hence 601.
  EXPECT_EQ(Raised([&] { Fill(Empty(kShapeSymmetric, kPermanent), op::kConst, {2.5}, false); }), "601 ");
  MATRIX* wide = Rect(2, 3, {9, 9, 9, 9, 9, 9}, kPermanent);
  Fill(wide, op::kMscalar, {3}, false);
  // The old 9s must go: the scalar lands on the diagonal and zeros everywhere else, including the
  // third column, which has no diagonal element.
  EXPECT_EQ(Values(wide), (std::vector<double>{3, 0, 0, 3, 0, 0}));
  MATRIX* tall = Rect(3, 2, {9, 9, 9, 9, 9, 9}, kPermanent);
  Fill(tall, op::kMscalar, {3}, false);
  EXPECT_EQ(Values(tall), (std::vector<double>{3, 0, 0, 0, 3, 0}));
  PushReal(1);
  // The next cell is no assignment, so there is no target to fill and the call is refused.
  NextCells({kOpEnd});
  EXPECT_EQ(Raised([] { Call(EvalMatrixFromScalar, op::kConst, 1); }), "604 %CONST");
  // An INTEGER target cannot take the fill straight.
  MATRIX* integers = MATRIX::Create(kPermanent);
  integers->Initialize(kShapeVector, kTypeInteger);
  integers->Write(2, 1);
  EvalSetDepth(-1);
  PushMatrix(integers);
  PushReal(1);
  NextCells({op::kAssignArray});
  EXPECT_EQ(Raised([] { Call(EvalMatrixFromScalar, op::kConst, 1); }), "604 %CONST");
}

TEST_F(MatConstruct, SeededDrawsRepeatExactly) {
  struct Case {
    int opcode;
    std::initializer_list<double> args;
  };
  const Case cases[] = {{op::kRan, {1}},       {op::kRanflip, {0.3}},    {op::kRansign, {}},        {op::kUniform, {-1, 2}},
                        {op::kRangamma, {2.5}},     {op::kRanchisqr, {3}},      {op::kRanlognormal, {2, 1}},    {op::kRanbeta, {2, 3}},
                        {op::kRant, {5}},       {op::kRantruncate, {0, 1, -1, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "opcode " << c.opcode);
    MATRIX* first = Rect(4, 4, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, kPermanent);
    MATRIX* second = Rect(4, 4, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, kPermanent);
    // Both fills start from the same seed, so equal values show that the draws depend on the seed
    // and the arguments alone.
    RandomSeed(12345);
    Fill(first, c.opcode, c.args, true);
    // The log kernel is read before the second fill, which overwrites it in the shared random
    // state.
    const double kernel = CurrentRandomState().randomLogKernel;
    RandomSeed(12345);
    Fill(second, c.opcode, c.args, true);
    EXPECT_EQ(Values(first), Values(second));
    // NaN never equals itself, so two NaN kernels need their own test to count as a match.
    EXPECT_TRUE(kernel == CurrentRandomState().randomLogKernel || (std::isnan(kernel) && std::isnan(CurrentRandomState().randomLogKernel)));
    // Sixteen values, not one repeated.
    const std::vector<double> v = Values(first);
    EXPECT_FALSE(IsMissing(v[15]));
    if (c.opcode != op::kRanflip && c.opcode != op::kRansign) EXPECT_NE(v[0], v[1]);
  }
  // As a REAL function one value is drawn, the same as the first of a fill.
  RandomSeed(7);
  PushReal(1);
  EVALSTACKTYPE* e = Call(EvalMatrixFromScalar, op::kRan, 1);
  EXPECT_EQ(e->type, kTypeReal);
  const double one = e->real;
  MATRIX* m = Rect(1, 1, {0}, kPermanent);
  RandomSeed(7);
  // Reseeding with 7 puts the stream back where the scalar draw began, so the single cell must
  // hold the same number.
  Fill(m, op::kRan, {1}, true);
  EXPECT_EQ(Values(m)[0], one);
}

TEST_F(MatConstruct, DrawParametersAndMatrixMode) {
  EXPECT_EQ(Raised([&] { Fill(Rect(1, 1, {0}, kPermanent), op::kRangamma, {0}, true); }), "608 %RANGAMMA");
  EXPECT_EQ(Raised([&] { Fill(Rect(1, 1, {0}, kPermanent), op::kRanlognormal, {-1, 1}, true); }), "608 %RANLOGNORMAL");
  // Converted to a matrix anywhere but as the whole right side of an assignment.
  PushReal(1);
  NextCells({kCvRealToMatrix, op::kAddMatrices});
  EXPECT_EQ(Raised([] { Call(EvalMatrixFromScalar, op::kRan, 1); }), "604 %RAN");
  // The raised call left its cells in place; they are cleared before the next step.
  evalState.code = nullptr;
  // %UNIFORM's kernel is -n log(b - a).
  MATRIX* u = Rect(2, 2, {0, 0, 0, 0}, kPermanent);
  Fill(u, op::kUniform, {1, 3}, true);
  // Four cells on an interval of width 3 - 1 = 2 give -4 log 2, about -2.77.
  EXPECT_DOUBLE_EQ(CurrentRandomState().randomLogKernel, -4 * std::log(2.0));
  for (double x : Values(u)) {
    EXPECT_GT(x, 1);
    EXPECT_LT(x, 3);
  }
}

TEST_F(MatConstruct, FromDimensions) {
  // Zero rows are a valid size and the 3 columns are kept; only negative dimensions are refused.
  MATRIX* z = Construct(op::kZeros, {0, 3});
  EXPECT_EQ(z->rows, 0);
  EXPECT_EQ(z->columns, 3);
  EXPECT_EQ(Raised([&] { Construct(op::kZeros, {-1, 3}); }), "608 %ZEROS");
  EXPECT_EQ(Raised([&] { Construct(op::kOnes, {2, -3}); }), "608 Left out of table");
  EXPECT_EQ(Values(Construct(op::kIdentity, {2})), (std::vector<double>{1, 0, 0, 1}));
  EXPECT_EQ(Values(Construct(op::kOnes, {1, 2})), (std::vector<double>{1, 1}));
  EXPECT_EQ(Values(Construct(op::kUnitv, {4, 2})), (std::vector<double>{0, 1, 0, 0}));
  // Positions count from 1, so 5 lies just past a vector of 4.
  EXPECT_EQ(Raised([&] { Construct(op::kUnitv, {4, 5}); }), "617 Subscript 5 5 %UNITV");
  // Pushed by hand because the fill value is REAL and Construct pushes integers only.
  PushInteger(2);
  PushInteger(2);
  PushReal(7.5);
  EXPECT_EQ(Values(ResultMatrix(Call(EvalMatrixConstructFunctions, op::kFill, 3))), std::vector<double>(4, 7.5));
  RandomSeed(3);
  double norm = 0;
  for (double x : Values(Construct(op::kRansphere, {5}))) norm += x * x;
  // The five draws form a vector of length 1, so their squares sum to 1 up to rounding.
  EXPECT_NEAR(norm, 1.0, 1e-14);
}

TEST_F(MatConstruct, DiagonalScaling) {
  PushMatrix(Rect(2, 3, {1, 2, 3, 4, 5, 6}));
  PushMatrix(Vec({1, 10, 100}));
  // Column j is multiplied by element j: 3 and 4 by 10, 5 and 6 by 100.
  EXPECT_EQ(Values(ResultMatrix(Call(EvalMatrixDScaleFunctions, op::kDmult, 2))),
            (std::vector<double>{1, 2, 30, 40, 500, 600}));
  PushMatrix(Rect(2, 3, {1, 2, 3, 4, 5, 6}));
  PushMatrix(Vec({1, 10}));
  // The vector needs one element per column, here 3; the message gives the dimensions of both
  // operands.
  EXPECT_EQ(Raised([] { Call(EvalMatrixDScaleFunctions, op::kDmult, 2); }), "602 2 3 2 1 %DMULT");
  PushMatrix(Rect(2, 1, {1, 0}));
  PushMatrix(Vec({0}));
  const std::vector<double> d = Values(ResultMatrix(Call(EvalMatrixDScaleFunctions, op::kDdivide, 2)));
  // 1/0 stays infinite while 0/0 becomes a missing value.
  EXPECT_TRUE(std::isinf(d[0]));
  EXPECT_TRUE(IsMissing(d[1]));
}

}  // namespace
}  // namespace zota
