// Joining and splitting matrices: the concatenation operators (side by side, one above the
// other, block diagonal) and the functions that glue, diagonalise or split arrays whose
// elements are matrices.
#include <cstring>

#include "base/memory.h"
#include "base/messages.h"
#include "language/eval/evaluator.h"
#include "functions/matrix/matrix_ops.h"
#include "language/code/rpn_code.h"
#include "language/tables/operator_opcodes.h"
#include "language/types/type_table.h"

namespace zota {

namespace {

// Copies a view into the result with its top left corner at (row, col).
void PlaceBlock(const WORKINGMATRIX& x, const WORKINGMATRIX& r, int64_t row, int64_t col) {
  // An untransposed rectangular view holds each column as x.rows consecutive values, so its
  // columns are copied whole. Other kinds and transposed views go through Get, which finds each
  // element's place.
  const bool plain = x.kind == kShapeRectangular && !x.transposed;
  for (int64_t j = 0; j < x.cols; j++) {
    // The result is stored by columns: with r.rows = 5 and the corner at (2, 1), the block's first
    // column starts at 2 + 1 * 5 = 7. No bound is tested here, so the caller must size r to hold
    // the block.
    double* out = r.data + row + (col + j) * r.rows;
    if (plain) {
      if (x.rows > 0) std::memcpy(out, x.data + j * x.rows, size_t(x.rows) * sizeof(double));
    } else {
      for (int64_t i = 0; i < x.rows; i++) out[i] = x.Get(i, j);
    }
  }
}

// The result takes over the given entry, so callers build their operand views before calling. The
// values are not set here; the caller fills them.
WORKINGMATRIX NewRectangular(int64_t rows, int64_t cols, EVALSTACKTYPE* entry) {
  WORKINGMATRIX r;
  r.kind = kShapeRectangular;
  r.rows = rows;
  r.cols = cols;
  r.keep = 1;
  EvalMatrixResult(&r, nullptr, nullptr, entry);
  return r;
}

void ZeroAll(const WORKINGMATRIX& r) {
  const int64_t h = r.StorageCount();
  if (h > 0) std::memset(r.data, 0, size_t(h) * sizeof(double));
}

// An array whose elements are matrices: its view for element addressing, checked.
WORKINGMATRIX OuterArray(MATRIX* outer) {
  WORKINGMATRIX v = WORKINGMATRIX::Of(outer);
  // The range test relies on the matrix kinds lying together between kKindVector and kKindPacked.
  const ETYPECODE inner = ttypes->Kind(outer->elementType);
  if (inner < kKindVector || inner > kKindPacked) error(msg::kArrayUnusable);
  return v;
}

// The REAL matrix stored as element (i, j) of an array of matrices.
MATRIX* InnerMatrix(const WORKINGMATRIX& outer, int64_t i, int64_t j) {
  const int64_t k = outer.Offset(i, j);
  if (outer.data == nullptr || k < 0) error(msg::kArrayUnusable);
  // Offset counts elements, and an element here is a whole matrix, not a double, so the address is
  // scaled in bytes by elementSize.
  char* element = reinterpret_cast<char*>(outer.data) + k * outer.matrix->elementSize;
  MATRIX* m = MATRIX::Check(static_cast<MATRIX*>(static_cast<void*>(element)));
  if (m->elementType != kTypeReal) error(msg::kArrayUnusable);
  return m;
}

}  // namespace

void EvalMatrixConcat(int opcode, EVALSTACKTYPE* args, int) {
  WORKINGMATRIX a = WORKINGMATRIX::Of(EntryMatrix(args[0]));
  WORKINGMATRIX b = WORKINGMATRIX::Of(EntryMatrix(args[1]));
  if (opcode == op::kGlueMatrices) {
    EvalMatricesConformTest(&a, &b, CONFORM_ROWS, opcode);
    const WORKINGMATRIX r = NewRectangular(a.rows, a.cols + b.cols, args);
    PlaceBlock(a, r, 0, 0);
    PlaceBlock(b, r, 0, a.cols);
  } else if (opcode == op::kStackMatrices) {
    EvalMatricesConformTest(&a, &b, CONFORM_COLUMNS, opcode);
    const WORKINGMATRIX r = NewRectangular(a.rows + b.rows, a.cols, args);
    PlaceBlock(a, r, 0, 0);
    PlaceBlock(b, r, a.rows, 0);
  } else {
    const WORKINGMATRIX r = NewRectangular(a.rows + b.rows, a.cols + b.cols, args);
    // The two blocks leave the off-diagonal corners untouched, so these must be zeroed first; the
    // other two joins cover every element.
    ZeroAll(r);
    PlaceBlock(a, r, 0, 0);
    PlaceBlock(b, r, a.rows, a.cols);
  }
}

void EvalMatrixBlockGlue(int, EVALSTACKTYPE* args, int) {
  const WORKINGMATRIX outer = OuterArray(EntryMatrix(args[0]));
  const int64_t R = outer.rows, C = outer.cols;
  // Without a first row and column there is no block to take sizes from, so the result is 0 by 0.
  if (R < 1 || C < 1) {
    NewRectangular(0, 0, args);
    return;
  }
  // Small arrays of blocks keep their sizes on the handler's stack.
  int64_t fixed[6];
  int64_t* heights = (R <= 3 && C <= 3) ? fixed
                                        : static_cast<int64_t*>(EMemoryManager::AllocTemp(uint64_t(R + C), sizeof(int64_t)));
  // One allocation of R + C numbers serves both lists, heights first; the six fixed places suffice
  // for 3 by 3.
  int64_t* widths = heights + R;
  int64_t totalRows = 0, totalCols = 0;
  // The first column of blocks sets the heights and the first row the widths. Heights 2, 3 and
  // widths 4, 1 give a 5 by 5 result, with block (1, 1) placed at (2, 4).
  for (int64_t i = 0; i < R; i++) totalRows += heights[i] = WORKINGMATRIX::Of(InnerMatrix(outer, i, 0)).rows;
  for (int64_t j = 0; j < C; j++) totalCols += widths[j] = WORKINGMATRIX::Of(InnerMatrix(outer, 0, j)).cols;
  for (int64_t j = 0; j < C; j++) {
    for (int64_t i = 0; i < R; i++) {
      const WORKINGMATRIX block = WORKINGMATRIX::Of(InnerMatrix(outer, i, j));
      // Every block must match its row's height and its column's width before anything is copied,
      // or PlaceBlock would leave gaps or write over a neighbour.
      if (block.rows != heights[i] || block.cols != widths[j]) error(msg::kArrayUnusable);
    }
  }
  const WORKINGMATRIX r = NewRectangular(totalRows, totalCols, args);
  int64_t col = 0;
  // The step adds widths[j] before j advances; swapping the two would add the next block's width.
  for (int64_t j = 0; j < C; col += widths[j], j++) {
    int64_t row = 0;
    for (int64_t i = 0; i < R; row += heights[i], i++) {
      PlaceBlock(WORKINGMATRIX::Of(InnerMatrix(outer, i, j)), r, row, col);
    }
  }
}

void EvalMatrixBlockDiag(int, EVALSTACKTYPE* args, int) {
  const WORKINGMATRIX outer = OuterArray(EntryMatrix(args[0]));
  if (outer.rows != 1 && outer.cols != 1)
    error(msg::kWrongMatrixShape, outer.rows, outer.cols, "%BLOCKDIAG", "Nx1 or 1xN");
  const int64_t N = outer.rows > outer.cols ? outer.rows : outer.cols;
  int64_t totalRows = 0, totalCols = 0;
  for (int64_t k = 0; k < N; k++) {
    const WORKINGMATRIX block = WORKINGMATRIX::Of(InnerMatrix(outer, k, 0));
    totalRows += block.rows;
    totalCols += block.cols;
  }
  const WORKINGMATRIX r = NewRectangular(totalRows, totalCols, args);
  ZeroAll(r);
  int64_t row = 0, col = 0;
  for (int64_t k = 0; k < N; k++) {
    // Blocks of any kind are read by element addressing, never past their storage.
    const WORKINGMATRIX block = WORKINGMATRIX::Of(InnerMatrix(outer, k, 0));
    // Each block starts where the previous one ended in both directions: after a 2 by 3 block the
    // next goes to (2, 3).
    PlaceBlock(block, r, row, col);
    row += block.rows;
    col += block.cols;
  }
}

namespace {

// Dimensions one block of the target and copies A's part into it.
void SplitBlock(MATRIX* inner, const WORKINGMATRIX& a, int64_t rows, int64_t cols, int64_t row, int64_t col) {
  inner->Write(long(rows), long(cols));
  const WORKINGMATRIX v = WORKINGMATRIX::Of(inner);
  // The target block may not have taken the requested dimensions, so the copy is limited to what
  // both have.
  const int64_t nr = v.rows < rows ? v.rows : rows;
  const int64_t nc = v.cols < cols ? v.cols : cols;
  for (int64_t j = 0; j < nc; j++) {
    for (int64_t i = 0; i < nr; i++) {
      // Ref gives null for a place the block's kind does not store; that value of A is dropped.
      if (double* out = v.Ref(i, j)) *out = a.Get(row + i, col + j);
    }
  }
}

}  // namespace

void EvalMatrixBlockSplit(int, EVALSTACKTYPE* args, int) {
  if (evalState.code == nullptr || RpnOpcode(*evalState.code) != op::kAssignArray)
    error(msg::kNotWholeRightSide, "%BLOCKSPLIT");
  // The assignment is carried out here, so its opcode is consumed and the evaluator continues
  // after it. The target's entry lies just below the arguments.
  evalState.code++;
  EVALSTACKTYPE* targetEntry = args - 1;
  const WORKINGMATRIX a = WORKINGMATRIX::Of(EntryMatrix(args[0]));
  MATRIX* sizes = EntryMatrix(args[1]);
  if (sizes->elementType != kTypeInteger) error(msg::kArrayUnusable);
  const int64_t n = sizes->data == nullptr ? 0 : sizes->Size();
  const int64_t* size = static_cast<const int64_t*>(sizes->data);
  int64_t s = 0;
  for (int64_t k = 0; k < n; k++) {
    // Negative sizes and an overflowing sum are refused, so the offsets below stay within A once
    // its dimensions equal s.
    if (size[k] < 0 || __builtin_add_overflow(s, size[k], &s)) error(msg::kArrayUnusable);
  }
  if (a.rows != s || a.cols != s)
    error(msg::kMatricesDoNotConform, a.rows, a.cols, s, s, "%BLOCKSPLIT");
  MATRIX* target = EntryMatrix(*targetEntry);
  const ETYPECODE innerKind = ttypes->Kind(target->elementType);
  if (innerKind < kKindVector || innerKind > kKindPacked) error(msg::kArrayUnusable);
  target->Write(long(n), long(n));
  // The view is taken after Write, so that it sees the target's new dimensions and storage.
  const WORKINGMATRIX outer = WORKINGMATRIX::Of(target);
  int64_t col = 0;
  for (int64_t j = 0; j < n; col += size[j], j++) {
    int64_t row = 0;
    for (int64_t i = 0; i < n; row += size[i], i++) {
      // With sizes 2 and 3, A must be 5 by 5, and block (0, 1) receives its rows 0 to 1 and
      // columns 2 to 4.
      SplitBlock(InnerMatrix(outer, i, j), a, size[i], size[j], row, col);
    }
  }
  SetMatrixEntry(targetEntry, target);
  EvalStack& stack = evalState.thisStack != nullptr ? *evalState.thisStack : fixedStack;
  // The depth becomes the index of the target's entry, which discards both arguments above it.
  EvalSetDepth(int32_t(targetEntry - stack.entries));
}

}  // namespace zota
