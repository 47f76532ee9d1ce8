// Parts of matrices: diagonal matrices from vectors and vectors laid out as matrices,
// rows, columns, blocks and diagonals pulled out, values reshaped, blocks put into a matrix,
// and the rows a mask selects. Every test is made before anything is written.
#include <cstdio>
#include <cstring>

#include "base/memory.h"
#include "base/messages.h"
#include "language/eval/evaluator.h"
#include "functions/matrix/matrix_ops.h"
#include "language/tables/function_opcodes.h"

namespace zota {

namespace {

// The expected-shape text of a wrong element count.
struct COUNTTEXT {
  char text[48];
  explicit COUNTTEXT(int64_t count) { std::snprintf(text, sizeof text, "Number of Elements=%ld", long(count)); }
};

int64_t VectorLength(const WORKINGMATRIX& v, const char* name) {
  if (v.rows > 1 && v.cols > 1) error(msg::kWrongMatrixShape, v.rows, v.cols, name, "Nx1 or 1xN");
  return StorageCountOf(kShapeVector, v.rows, v.cols);  // an empty vector views as 0 x 1
}

}  // namespace

void EvalMatrixReshapeVector(int opcode, EVALSTACKTYPE* args, int) {
  WORKINGMATRIX v = WORKINGMATRIX::Of(EntryMatrix(args[0]));
  const int64_t n = VectorLength(v, ErrorOpCode(opcode));
  v.keep = 1;
  WORKINGMATRIX r;
  if (opcode == op::kDiag) {
    r.kind = 0;
    r.rows = r.cols = n;
    EvalMatrixResult(&r, &v, nullptr, args);
    const int64_t h = r.StorageCount();
    if (h > 0) std::memset(r.data, 0, size_t(h) * sizeof(double));
    if (r.kind == kShapeVector) {
      // An n x n diagonal has no VECTOR layout; a vector target takes the diagonal's values.
      for (int64_t k = 0; k < h && k < n; k++) r.data[k] = v.data[k];
      return;
    }
    for (int64_t k = 0; k < n; k++) *r.Ref(k, k) = v.data[k];
    return;
  }
  const int64_t rows = args[1].integer;
  if (rows < 1)
    error(msg::kInvalidParameterOrDimension,
          opcode == op::kVectorect ? "%vectorect(a,<<rows>>)" : "%vectosymm(a,<<rows>>)");
  r.rows = rows;
  if (opcode == op::kVectorect) {
    r.kind = kShapeRectangular;
    r.cols = n / rows;
  } else {
    r.kind = kShapeSymmetric;
    r.cols = rows;
    // A vector shorter than the triangle would be read past its end.
    // Rows past the vector's length cannot fit whatever the triangle's size.
    if (rows > n || rows * (rows + 1) / 2 > n) {
      error(msg::kWrongMatrixShape, v.rows, v.cols, "%VECTOSYMM",
            COUNTTEXT(rows > n ? rows : rows * (rows + 1) / 2).text);
    }
  }
  EvalMatrixResult(&r, &v, nullptr, args);
  const int64_t h = r.StorageCount();
  if (h > 0) std::memmove(r.data, v.data, size_t(h) * sizeof(double));
}

namespace {

struct RANGE {
  int64_t firstRow, lastRow, firstCol, lastCol;
};

void CheckRange(const WORKINGMATRIX& a, const RANGE& g, const char* name) {
  if (!(0 <= g.firstRow && g.firstRow <= g.lastRow && g.lastRow < a.rows)) {
    error(msg::kIndexOutside, "Row", g.firstRow + 1, g.lastRow + 1, name);
  }
  if (!(0 <= g.firstCol && g.firstCol <= g.lastCol && g.lastCol < a.cols)) {
    error(msg::kIndexOutside, "Column", g.firstCol + 1, g.lastCol + 1, name);
  }
}

// A's values in storage order, except that a transposed RECTANGULAR A gives its view's
// elements column by column.
void CopyInOrder(const WORKINGMATRIX& a, double* out) {
  if (a.kind == kShapeRectangular && a.transposed) {
    for (int64_t j = 0; j < a.cols; j++) {
      for (int64_t i = 0; i < a.rows; i++) *out++ = a.Get(i, j);
    }
    return;
  }
  const int64_t h = a.StorageCount();
  if (h > 0) std::memmove(out, a.data, size_t(h) * sizeof(double));
}

void VecAndReshape(int opcode, WORKINGMATRIX& a, EVALSTACKTYPE* args) {
  const int64_t h = a.StorageCount();
  WORKINGMATRIX r;
  if (opcode == op::kReshape) {
    const int64_t rows = args[1].integer, cols = args[2].integer;
    int64_t product = 0;
    if (rows < 0 || cols < 0 || __builtin_mul_overflow(rows, cols, &product) || product != h) {
      error(msg::kWrongMatrixShape, rows, cols, ErrorOpCode(opcode), COUNTTEXT(h).text);
    }
    r.kind = kShapeRectangular;
    r.rows = rows;
    r.cols = cols;
  } else {
    r.kind = kShapeVector;
    r.rows = h;
    r.cols = 1;
  }
  EvalMatrixResult(&r, &a, nullptr, args);
  CopyInOrder(a, r.data);
}

}  // namespace

namespace {

// The range an extraction copies, 0-based, and the result's kind and shape.
RANGE ExtractRange(int opcode, const WORKINGMATRIX& a, const EVALSTACKTYPE* args, WORKINGMATRIX* r) {
  RANGE g{0, a.rows - 1, 0, a.cols - 1};
  r->kind = kShapeRectangular;
  switch (opcode) {
    case op::kXdiag: {
      const int64_t m = a.rows < a.cols ? a.rows : a.cols;
      g = RANGE{0, m - 1, 0, m - 1};
      r->kind = kShapeVector;
      break;
    }
    case op::kXrow: g.firstRow = g.lastRow = args[1].integer - 1; break;
    case op::kXcol: g.firstCol = g.lastCol = args[1].integer - 1; break;
    case op::kXsubmat:
      g = RANGE{args[1].integer - 1, args[2].integer - 1, args[3].integer - 1, args[4].integer - 1};
      break;
    default:  // 260
      g = RANGE{args[1].integer - 1, args[2].integer - 1, 0, 0};
      r->kind = kShapeVector;
      break;
  }
  r->rows = g.lastRow - g.firstRow + 1;
  r->cols = r->kind == kShapeVector ? 1 : g.lastCol - g.firstCol + 1;
  return g;
}

}  // namespace

void EvalMatrixExtracts(int opcode, EVALSTACKTYPE* args, int) {
  WORKINGMATRIX a = WORKINGMATRIX::Of(EntryMatrix(args[0]));
  a.keep = 1;
  if (opcode == op::kVec || opcode == op::kVech || opcode == op::kReshape) {
    VecAndReshape(opcode, a, args);
    return;
  }
  WORKINGMATRIX r;
  const RANGE g = ExtractRange(opcode, a, args, &r);
  CheckRange(a, g, ErrorOpCode(opcode));
  EvalMatrixResult(&r, &a, nullptr, args);
  double* out = r.data;
  if (opcode == op::kXdiag) {
    for (int64_t k = 0; k < r.rows; k++) out[k] = a.Get(k, k);
    return;
  }
  for (int64_t j = g.firstCol; j <= g.lastCol; j++) {
    for (int64_t i = g.firstRow; i <= g.lastRow; i++) *out++ = a.Get(i, j);
  }
}

namespace {

void PutSubmatrix(const WORKINGMATRIX& a, int64_t row, int64_t col, const WORKINGMATRIX& b) {
  // Positions below 1 would write before the matrix.
  if (row < 1 || row + b.rows - 1 > a.rows)
    error(msg::kIndexOutside, "Row", row, row + b.rows - 1, "%PSUBMAT");
  if (col < 1 || col - 1 + b.cols > a.cols)
    error(msg::kIndexOutside, "Col", col, col - 1 + b.cols, "%PSUBMAT");
  // Above a PACKED diagonal there is nothing stored to receive a value.
  if (a.kind == kShapePacked && b.cols > 0 && b.rows > 0 && col - 1 + b.cols - 1 > row - 1) {
    error(msg::kIndexOutside, "Col", col, col - 1 + b.cols, "%PSUBMAT");
  }
  // Values are read from a copy, so a block taken from A itself goes in unchanged.
  const int64_t hb = b.StorageCount();
  double* copy = static_cast<double*>(EMemoryManager::AllocTemp(uint64_t(hb > 0 ? hb : 1), sizeof(double)));
  if (hb > 0) std::memcpy(copy, b.data, size_t(hb) * sizeof(double));
  WORKINGMATRIX bc = b;
  bc.data = copy;
  for (int64_t j = 0; j < b.cols; j++) {
    for (int64_t i = 0; i < b.rows; i++) *a.Ref(row - 1 + i, col - 1 + j) = bc.Get(i, j);
  }
}

void PutSubvector(const WORKINGMATRIX& a, int64_t position, const WORKINGMATRIX& b) {
  const int64_t n = b.StorageCount();
  // Checked against A's stored values as well, so that no kind is written past its end.
  if (position < 1 || position + b.rows - 1 > a.rows || position - 1 + n > a.StorageCount()) {
    error(msg::kIndexOutside, "Subscript", position, position + b.rows - 1, "%PSUBVEC");
  }
  if (n > 0) std::memmove(a.data + position - 1, b.data, size_t(n) * sizeof(double));
}

}  // namespace

void EvalMatrixPuts(int opcode, EVALSTACKTYPE* args, int count) {
  const WORKINGMATRIX a = WORKINGMATRIX::Of(EntryMatrix(args[0]));
  const WORKINGMATRIX b = WORKINGMATRIX::Of(EntryMatrix(args[count - 1]));
  if (opcode == op::kPsubmat) {
    PutSubmatrix(a, args[1].integer, args[2].integer, b);
  } else {
    PutSubvector(a, args[1].integer, b);
  }
  SetMatrixEntry(args, a.matrix);
}

void EvalMatrixCompress(int, EVALSTACKTYPE* args, int) {
  WORKINGMATRIX a = WORKINGMATRIX::Of(EntryMatrix(args[0]));
  WORKINGMATRIX mask = WORKINGMATRIX::Of(EntryMatrix(args[1]));
  if (a.rows != mask.rows)
    error(msg::kMatricesDoNotConform, a.rows, a.cols, mask.rows, mask.cols, "%COMPRESS");
  a.keep = mask.keep = 1;
  // A's storage is read as a plain rows x cols array by columns, which only a RECTANGULAR
  // or VECTOR A stores; the other kinds are read by element addressing.
  const bool plain = a.kind == kShapeVector || (a.kind == kShapeRectangular && !a.transposed);
  // The mask's first rows stored values; a mask storing fewer selects none past them.
  const int64_t stored = mask.StorageCount();
  auto maskValue = [&](int64_t i) { return i < stored ? mask.data[i] : 0.0; };
  int64_t k = 0;
  for (int64_t i = 0; i < mask.rows; i++) {
    const double x = maskValue(i);
    if (!MatrixMissing(x) && x != 0) k++;
  }
  WORKINGMATRIX r;
  r.kind = kShapeRectangular;
  r.rows = k;
  r.cols = a.cols;
  EvalMatrixResult(&r, &a, &mask, args);
  int64_t next = 0;
  for (int64_t i = 0; i < a.rows; i++) {
    const double x = maskValue(i);
    if (MatrixMissing(x) || x == 0) continue;
    for (int64_t j = 0; j < a.cols; j++) r.data[next + j * k] = plain ? a.data[i + j * a.rows] : a.Get(i, j);
    next++;
  }
}

}  // namespace zota
