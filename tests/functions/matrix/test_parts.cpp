// Extraction, reshaping, insertion and compression; concatenation and the block functions
// over arrays of matrices.
#include <gtest/gtest.h>

#include "functions/matrix/test_support.h"

namespace zota {
namespace {

using test::Raised;

// Checks the handlers that take matrices apart and put them together: each test pushes a matrix
// and its arguments, calls the handler and compares shape, dimensions and values, or the raised
// message. Values are listed in storage order, by columns, and only the stored triangle for
// symmetric and packed kinds. Subscripts count from 1. The block functions work on an outer array
// whose elements are themselves matrices, which Blocks builds. Extraction yields a result to
// inspect, while the insertion tests look at the first argument itself, and the split writes into
// an assignment target lying below its arguments.
class MatParts : public test::MatTest {
 protected:
  // Pushes a matrix and integer arguments and calls the handler.
  MATRIX* Call1(BuiltinHandler h, int opcode, MATRIX* a, std::initializer_list<int64_t> ints = {}) {
    PushMatrix(a);
    for (int64_t k : ints) PushInteger(k);
    // The argument count includes the matrix, hence the 1 added to the number of integers.
    return ResultMatrix(Call(h, opcode, 1 + int(ints.size())));
  }
  MATRIX* Concat(int opcode, MATRIX* a, MATRIX* b) {
    PushMatrix(a);
    PushMatrix(b);
    return ResultMatrix(Call(EvalMatrixConcat, opcode, 2));
  }
  // An array of RECTANGULAR[REAL] matrices of the shape, each block rows x cols filled with
  // the value k + 1 for block k in storage order.
  static MATRIX* Blocks(ETYPECODE shape, long r, long c, std::initializer_list<std::pair<long, long>> sizes) {
    MATRIX* outer = MATRIX::Create(kTemporary);
    outer->Initialize(shape, kTypeRectangularReal);
    // The block headers lie one after another inside the outer array, elementSize bytes apart, so
    // the outer array must be given its dimensions before any block can be reached.
    char* p = static_cast<char*>(outer->Write(r, c));
    double value = 1;
    for (const auto& [rows, cols] : sizes) {
      MATRIX* block = static_cast<MATRIX*>(static_cast<void*>(p));
      // Each block gets its own dimensions and storage here, so blocks of one array may differ in
      // size.
      double* d = static_cast<double*>(block->Write(rows, cols));
      for (long k = 0; k < rows * cols; k++) d[k] = value;
      value += 1;
      p += outer->elementSize;
    }
    return outer;
  }
};

TEST_F(MatParts, ReshapeVector) {
  MATRIX* d = Call1(EvalMatrixReshapeVector, op::kDiag, Vec({1, 2, 3}));
  EXPECT_EQ(d->shape, kShapeRectangular);
  EXPECT_EQ(Values(d), (std::vector<double>{1, 0, 0, 0, 2, 0, 0, 0, 3}));
  // An empty vector gives an empty matrix and raises nothing.
  EXPECT_EQ(Call1(EvalMatrixReshapeVector, op::kDiag, Vec({}))->count, 0);
  // The columns are the whole quotient 7 / 3 = 2, so six elements are used and the seventh is
  // dropped.
  MATRIX* r = Call1(EvalMatrixReshapeVector, op::kVectorect, Vec({1, 2, 3, 4, 5, 6, 7}), {3});
  EXPECT_EQ(r->rows, 3);
  EXPECT_EQ(r->columns, 2);
  EXPECT_EQ(Values(r), (std::vector<double>{1, 2, 3, 4, 5, 6}));
  // With more rows than elements the quotient is 7 / 8 = 0: a matrix of 8 rows and no columns, not
  // an error.
  MATRIX* wide = Call1(EvalMatrixReshapeVector, op::kVectorect, Vec({1, 2, 3, 4, 5, 6, 7}), {8});
  EXPECT_EQ(wide->rows, 8);
  EXPECT_EQ(wide->columns, 0);
  EXPECT_EQ(Raised([&] { Call1(EvalMatrixReshapeVector, op::kVectorect, Vec({1}), {0}); }), "608 %vectorect(a,<<rows>>)");
  EXPECT_EQ(Raised([&] { Call1(EvalMatrixReshapeVector, op::kVectosymm, Vec({1}), {0}); }), "608 %vectosymm(a,<<rows>>)");
  // Order 2 needs 2 * 3 / 2 = 3 elements, taken in order as the lower triangle by rows.
  MATRIX* s = Call1(EvalMatrixReshapeVector, op::kVectosymm, Vec({1, 2, 3}), {2});
  EXPECT_EQ(s->shape, kShapeSymmetric);
  EXPECT_EQ(Values(s), (std::vector<double>{1, 2, 3}));
  // A vector shorter than the triangle is refused rather than read past its end.
  EXPECT_EQ(Raised([&] { Call1(EvalMatrixReshapeVector, op::kVectosymm, Vec({1, 2}), {2}); }),
            "603 2 1 %VECTOSYMM Number of Elements=3");
}

TEST_F(MatParts, Extracts) {
  // By columns, so the rows are 1 3 5 and 2 4 6.
  MATRIX* a = Rect(2, 3, {1, 2, 3, 4, 5, 6});
  // The diagonal has as many elements as the shorter side, here 2.
  EXPECT_EQ(Values(Call1(EvalMatrixExtracts, op::kXdiag, a)), (std::vector<double>{1, 4}));
  EXPECT_EQ(Values(Call1(EvalMatrixExtracts, op::kXrow, a, {2})), (std::vector<double>{2, 4, 6}));
  EXPECT_EQ(Values(Call1(EvalMatrixExtracts, op::kXcol, a, {3})), (std::vector<double>{5, 6}));
  // The bounds are first row, last row, first column, last column: both rows of columns 2 and 3.
  EXPECT_EQ(Values(Call1(EvalMatrixExtracts, op::kXsubmat, a, {1, 2, 2, 3})), (std::vector<double>{3, 4, 5, 6}));
  EXPECT_EQ(Values(Call1(EvalMatrixExtracts, op::kXsubvec, Vec({1, 2, 3, 4}), {2, 3})), (std::vector<double>{2, 3}));
  struct Case {
    int opcode;
    std::initializer_list<int64_t> ints;
    const char* raised;
  };
  // The message names the first and last subscript asked for. A single row or column shows the
  // same number twice, and a range that runs backwards, 2 to 1, is refused as well.
  const Case errors[] = {
      {op::kXrow, {0}, "617 Row 0 0 %XROW"},
      {op::kXrow, {3}, "617 Row 3 3 %XROW"},
      {op::kXcol, {4}, "617 Column 4 4 %XCOL"},
      {op::kXsubmat, {2, 1, 1, 1}, "617 Row 2 1 %XSUBMAT"},
  };
  for (const Case& c : errors) {
    EXPECT_EQ(Raised([&] { Call1(EvalMatrixExtracts, c.opcode, a, c.ints); }), c.raised);
  }
  EXPECT_EQ(Raised([&] { Call1(EvalMatrixExtracts, op::kXdiag, Empty(kShapeRectangular)); }), "617 Row 1 0 %XDIAG");
  // Both opcodes give the 6 stored elements of a symmetric matrix of order 3, not the 9 of its
  // full form.
  EXPECT_EQ(Values(Call1(EvalMatrixExtracts, op::kVec, Sym(3, {1, 2, 3, 4, 5, 6}))).size(), 6u);
  EXPECT_EQ(Values(Call1(EvalMatrixExtracts, op::kVech, Sym(3, {1, 2, 3, 4, 5, 6}))).size(), 6u);
  MATRIX* t = Rect(2, 3, {1, 2, 3, 4, 5, 6});
  t->transposed = 1;  // viewed [1 2; 3 4; 5 6]
  // The flag changes the view and not the stored data, so the elements must be gathered by the
  // viewed columns, 1 3 5 and then 2 4 6, instead of copied in storage order.
  EXPECT_EQ(Values(Call1(EvalMatrixExtracts, op::kVec, t)), (std::vector<double>{1, 3, 5, 2, 4, 6}));
  // Reshaping keeps the storage order and changes only the dimensions, so the element counts must
  // agree: 3 x 2 fits the 6 elements, 4 x 2 = 8 does not.
  MATRIX* r = Call1(EvalMatrixExtracts, op::kReshape, a, {3, 2});
  EXPECT_EQ(r->rows, 3);
  EXPECT_EQ(Values(r), (std::vector<double>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(Raised([&] { Call1(EvalMatrixExtracts, op::kReshape, a, {4, 2}); }), "603 4 2 %RESHAPE Number of Elements=6");
}

TEST_F(MatParts, PutsChangeTheFirstArgument) {
  MATRIX* a = Rect(3, 3, {0, 0, 0, 0, 0, 0, 0, 0, 0}, kPermanent);
  PushMatrix(a);
  PushInteger(2);
  PushInteger(2);
  PushMatrix(Rect(2, 2, {1, 2, 3, 4}));
  // The result is the first argument itself, not a copy.
  EXPECT_EQ(ResultMatrix(Call(EvalMatrixPuts, op::kPsubmat, 4)), a);
  // The block's corner goes to row 2, column 2, which is index 4 in storage; its second column
  // starts one full column later, at index 7.
  EXPECT_EQ(Values(a), (std::vector<double>{0, 0, 0, 0, 1, 2, 0, 3, 4}));
  MATRIX* small = Rect(2, 2, {0, 0, 0, 0});
  PushMatrix(small);
  PushInteger(2);
  PushInteger(2);
  PushMatrix(Rect(2, 2, {1, 2, 3, 4}));
  // Two rows from row 2 would end at row 3 of a matrix that has 2.
  EXPECT_EQ(Raised([] { Call(EvalMatrixPuts, op::kPsubmat, 4); }), "617 Row 2 3 %PSUBMAT");
  // The bounds are checked before anything is stored, so a refused insertion leaves no partial
  // change.
  EXPECT_EQ(Values(small), (std::vector<double>{0, 0, 0, 0}));
  MATRIX* v = Vec({0, 0, 0, 0});
  PushMatrix(v);
  PushInteger(2);
  PushMatrix(Vec({7, 8}));
  Call(EvalMatrixPuts, op::kPsubvec, 3);
  EXPECT_EQ(Values(v), (std::vector<double>{0, 7, 8, 0}));
  PushMatrix(v);
  PushInteger(0);
  PushMatrix(Vec({7, 8}));
  // Two elements from subscript 0 span 0 to 1, and the start lies below 1.
  EXPECT_EQ(Raised([] { Call(EvalMatrixPuts, op::kPsubvec, 3); }), "617 Subscript 0 1 %PSUBVEC");
}

TEST_F(MatParts, KindsWithoutAFullArrayAreNeverReadOrWrittenPastTheirStorage) {
  // %COMPRESS of a SYMMETRIC A reads its elements, not n x n stored values.
  PushMatrix(Sym(2, {1, 2, 3}));
  PushMatrix(Vec({0, 1}));
  // The mask keeps row 2 of the full matrix, whose elements are 2 and 3; the 2 is stored once and
  // read through symmetry.
  EXPECT_EQ(Values(ResultMatrix(Call(EvalMatrixCompress, op::kCompress, 2))), (std::vector<double>{2, 3}));
  // Nothing goes above a PACKED diagonal.
  MATRIX* p = Make(kShapePacked, 2, 2, {1, 2, 3});
  PushMatrix(p);
  PushInteger(1);
  PushInteger(2);
  PushMatrix(Rect(1, 1, {9}));
  EXPECT_EQ(Raised([] { Call(EvalMatrixPuts, op::kPsubmat, 4); }), "617 Col 2 2 %PSUBMAT");
  EXPECT_EQ(Values(p), (std::vector<double>{1, 2, 3}));
  // %BLOCKDIAG of a SYMMETRIC block gives its full matrix.
  MATRIX* outer = MATRIX::Create(kTemporary);
  // The element type makes each block symmetric, so the 2 x 2 block below stores three values.
  outer->Initialize(kShapeVector, kTypeSymmetricReal);
  MATRIX* block = static_cast<MATRIX*>(outer->Write(1, 1));
  double* d = static_cast<double*>(block->Write(2, 2));
  d[0] = 1, d[1] = 2, d[2] = 3;
  PushMatrix(outer);
  EXPECT_EQ(Values(ResultMatrix(Call(EvalMatrixBlockDiag, op::kBlockdiag, 1))), (std::vector<double>{1, 2, 2, 3}));
}

TEST_F(MatParts, CompressKeepsTheRowsTheMaskSelects) {
  MATRIX* a = Rect(4, 2, {1, 2, 3, 4, 10, 20, 30, 40});
  PushMatrix(a);
  // Any nonzero value selects its row, while zero and a missing value drop it: rows 1 and 4
  // remain.
  PushMatrix(Vec({1, 0, missing, 2}));
  MATRIX* r = ResultMatrix(Call(EvalMatrixCompress, op::kCompress, 2));
  EXPECT_EQ(r->rows, 2);
  EXPECT_EQ(Values(r), (std::vector<double>{1, 4, 10, 40}));
  PushMatrix(a);
  PushMatrix(Vec({1, 0}));
  // The mask must have one element per row, 4 here, not 2.
  EXPECT_EQ(Raised([] { Call(EvalMatrixCompress, op::kCompress, 2); }), "602 4 2 2 1 %COMPRESS");
}

TEST_F(MatParts, Concatenation) {
  EXPECT_EQ(Concat(op::kGlueMatrices, Rect(2, 1, {1, 2}), Rect(2, 1, {3, 4}))->columns, 2);
  // The row counts 2 and 1 differ, so the 2 x 1 operand is laid down as a row and the result is 1
  // x 5.
  MATRIX* row = Concat(op::kGlueMatrices, Rect(2, 1, {1, 2}), Rect(1, 3, {3, 4, 5}));
  EXPECT_EQ(row->rows, 1);
  EXPECT_EQ(Values(row), (std::vector<double>{1, 2, 3, 4, 5}));
  MATRIX* tall = Concat(op::kStackMatrices, Rect(2, 3, {1, 2, 3, 4, 5, 6}), Rect(1, 3, {7, 8, 9}));
  EXPECT_EQ(tall->rows, 3);
  // Each result column takes two values from the upper matrix and then one from the lower: 1 2 7,
  // 3 4 8, 5 6 9.
  EXPECT_EQ(Values(tall), (std::vector<double>{1, 2, 7, 3, 4, 8, 5, 6, 9}));
  // Stacking needs equal column counts, and here the 3 x 1 vector is not turned into a row to fit.
  EXPECT_EQ(Raised([&] { Concat(op::kStackMatrices, Rect(2, 3, {1, 2, 3, 4, 5, 6}), Vec({1, 2, 3})); }), "602 2 3 3 1 ~~");
  // Rows and columns both add up, 2 + 1 and 2 + 3, with zeros outside the two blocks; the operands
  // need not be square.
  MATRIX* diag = Concat(op::kBlockDiagonal, Rect(2, 2, {1, 2, 3, 4}), Rect(1, 3, {5, 6, 7}));
  EXPECT_EQ(diag->rows, 3);
  EXPECT_EQ(diag->columns, 5);
  EXPECT_EQ(Values(diag), (std::vector<double>{1, 2, 0, 3, 4, 0, 0, 0, 5, 0, 0, 6, 0, 0, 7}));
  // A SYMMETRIC operand gives its full matrix.
  EXPECT_EQ(Values(Concat(op::kGlueMatrices, Sym(2, {1, 2, 3}), Vec({9, 9}))), (std::vector<double>{1, 2, 2, 3, 9, 9}));
}

TEST_F(MatParts, BlockGlueAndBlockDiagonal) {
  // The sizes run down the block columns: the second entry, 1 x 2, lies under the first and the
  // third, 2 x 1, to its right.
  MATRIX* glue = Blocks(kShapeRectangular, 2, 2, {{2, 2}, {1, 2}, {2, 1}, {1, 1}});
  PushMatrix(glue);
  MATRIX* g = ResultMatrix(Call(EvalMatrixBlockGlue, op::kBlockglue, 1));
  EXPECT_EQ(g->rows, 3);
  EXPECT_EQ(g->columns, 3);
  EXPECT_EQ(Values(g), (std::vector<double>{1, 1, 2, 1, 1, 2, 3, 3, 4}));
  // The last block has 3 rows beside a neighbour of 2, so the second block row has no common
  // height.
  MATRIX* bad = Blocks(kShapeRectangular, 2, 2, {{2, 2}, {2, 2}, {2, 2}, {3, 2}});
  PushMatrix(bad);
  EXPECT_EQ(Raised([] { Call(EvalMatrixBlockGlue, op::kBlockglue, 1); }), "615");
  MATRIX* list = Blocks(kShapeVector, 2, 1, {{1, 2}, {2, 1}});
  PushMatrix(list);
  MATRIX* d = ResultMatrix(Call(EvalMatrixBlockDiag, op::kBlockdiag, 1));
  EXPECT_EQ(d->rows, 3);
  EXPECT_EQ(d->columns, 3);
  // Blocks of 1 x 2 and 2 x 1 sum to 3 x 3: the second starts at row 2, column 3, just past the
  // last row and column of the first.
  EXPECT_EQ(Values(d), (std::vector<double>{1, 0, 0, 1, 0, 0, 0, 2, 2}));
  PushMatrix(Blocks(kShapeRectangular, 2, 2, {{1, 1}, {1, 1}, {1, 1}, {1, 1}}));
  EXPECT_EQ(Raised([] { Call(EvalMatrixBlockDiag, op::kBlockdiag, 1); }), "603 2 2 %BLOCKDIAG Nx1 or 1xN");
}

TEST_F(MatParts, BlockSplitWritesTheAssignmentTarget) {
  MATRIX* x = MATRIX::Create(kPermanent);
  x->Initialize(kShapeRectangular, kTypeRectangularReal);
  MATRIX* sizes = MATRIX::Create(kTemporary);
  sizes->Initialize(kShapeVector, kTypeInteger);
  int64_t* s = static_cast<int64_t*>(sizes->Write(2, 1));
  s[0] = 2;
  s[1] = 1;
  PushMatrix(x);
  PushMatrix(Rect(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}));
  PushMatrix(sizes);
  // No assignment follows yet, so the handler has no target to write and refuses.
  EXPECT_EQ(Raised([] { Call(EvalMatrixBlockSplit, op::kBlocksplit, 2); }), "604 %BLOCKSPLIT");
  // Index 2 is the top of the three entries pushed above, so the target and both arguments are in
  // place again for the second call.
  EvalSetDepth(2);
  NextCells({op::kAssignArray});
  EVALSTACKTYPE* e = Call(EvalMatrixBlockSplit, op::kBlocksplit, 2);
  EXPECT_EQ(ResultMatrix(e), x);
  // Both arguments are gone and the target alone remains at index 0, as the result of the call.
  EXPECT_EQ(fixedStack.depth, 0);
  ASSERT_EQ(x->rows, 2);
  ASSERT_EQ(x->columns, 2);
  const char* p = static_cast<const char*>(x->data);
  // Blocks are found by stepping elementSize bytes from the start of the data, down the block
  // columns.
  auto block = [&](int k) { return static_cast<const MATRIX*>(static_cast<const void*>(p + k * x->elementSize)); };
  // The sizes 2 and 1 cut both the rows and the columns: the first block is rows 1 to 2 of columns
  // 1 to 2, the next is row 3 of the same columns.
  EXPECT_EQ(Values(block(0)), (std::vector<double>{1, 2, 4, 5}));
  EXPECT_EQ(Values(block(1)), (std::vector<double>{3, 6}));
  EXPECT_EQ(block(1)->rows, 1);
  EXPECT_EQ(Values(block(2)), (std::vector<double>{7, 8}));
  EXPECT_EQ(block(2)->rows, 2);
  EXPECT_EQ(Values(block(3)), (std::vector<double>{9}));
}

}  // namespace
}  // namespace zota
