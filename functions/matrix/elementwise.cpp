// Operators and functions that work value by value: a function of every stored value, a
// matrix with a scalar, and two matrices element by element. Like operands run in storage
// order; mixed kinds or orientations pair elements by element addressing.
#include <cmath>
#include <cstring>

#include "base/messages.h"
#include "language/eval/evaluator.h"
#include "functions/matrix/matrix_ops.h"
#include "language/tables/function_opcodes.h"
#include "language/tables/operator_opcodes.h"

namespace zota {

namespace {

template <typename F>
void ApplyEach(const double* in, double* out, int64_t n, F f) {
  for (int64_t k = 0; k < n; k++) out[k] = f(in[k]);
}

double PlusPart(double x) { return x > 0 ? x : 0.0; }
double MinusPart(double x) { return x < 0 ? x : 0.0; }
double ClearSign(double x) {
  uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  bits &= ~(uint64_t(1) << 63);
  std::memcpy(&x, &bits, sizeof bits);
  return x;
}

}  // namespace

void EvalMatrixElementOperations(int opcode, EVALSTACKTYPE* args, int) {
  WORKINGMATRIX a = WORKINGMATRIX::Of(EntryMatrix(args[0]));
  WORKINGMATRIX r = a;
  r.keep = 0;
  a.keep = 0;
  const int64_t n = a.StorageCount();
  const double* in = a.data;
  EvalMatrixResult(&r, &a, nullptr, args);
  double* out = r.data;
  switch (opcode) {
    case op::kSinMatrix: ApplyEach(in, out, n, [](double x) { return std::sin(x); }); break;
    case op::kCosMatrix: ApplyEach(in, out, n, [](double x) { return std::cos(x); }); break;
    case op::kTanMatrix: ApplyEach(in, out, n, [](double x) { return std::tan(x); }); break;
    case op::kPlus: ApplyEach(in, out, n, PlusPart); break;
    case op::kMinus: ApplyEach(in, out, n, MinusPart); break;
    case op::kLogMatrix: ApplyEach(in, out, n, [](double x) { return std::log(x); }); break;
    case op::kExpMatrix: ApplyEach(in, out, n, [](double x) { return std::exp(x); }); break;
    case op::kAbsMatrix: ApplyEach(in, out, n, ClearSign); break;
    case op::kSqrtMatrix: ApplyEach(in, out, n, [](double x) { return std::sqrt(x); }); break;
    default: BuiltinNotAvailable(opcode);
  }
}

// %PATCHMAT(A, B): A with each missing value replaced by B's value at the same place;
// %PATCHZERO(A): A with each missing value replaced by zero.
void EvalMatrixPatch(int opcode, EVALSTACKTYPE* args, int) {
  const bool fromMatrix = opcode == op::kPatchmat;
  WORKINGMATRIX a = WORKINGMATRIX::Of(EntryMatrix(args[0]));
  WORKINGMATRIX b = fromMatrix ? WORKINGMATRIX::Of(EntryMatrix(args[1])) : a;
  if (fromMatrix && (b.rows != a.rows || b.cols != a.cols)) {
    error(msg::kMatricesDoNotConform, b.rows, b.cols, a.rows, a.cols, "%PATCHMAT");
  }
  WORKINGMATRIX r = a;
  r.keep = 0;
  a.keep = 0;
  b.keep = 1;  // read at the same place as it is written only when it is A itself
  EvalMatrixResult(&r, &a, nullptr, args);
  // Element (i, j) is read before it is written, so A's own storage may take the result.
  for (int64_t i = 0; i < a.rows; i++) {
    for (int64_t j = 0; j < a.cols; j++) {
      const double x = a.Get(i, j);
      if (double* out = r.Ref(i, j)) *out = !IsMissing(x) ? x : fromMatrix ? b.Get(i, j) : 0.0;
    }
  }
}

void EvalMatrixScalarOp(int opcode, EVALSTACKTYPE* args, int) {
  const bool matrixSecond = opcode == op::kAddRealMatrix || opcode == op::kSubtractRealMatrix ||
                            opcode == op::kMultiplyRealMatrix;
  const EVALSTACKTYPE& m = matrixSecond ? args[1] : args[0];
  const double r = matrixSecond ? args[0].real : args[1].real;
  WORKINGMATRIX a = WORKINGMATRIX::Of(EntryMatrix(m));
  WORKINGMATRIX res = a;
  a.keep = 0;
  res.keep = 0;
  const int64_t n = a.StorageCount();
  const double* in = a.data;
  EvalMatrixResult(&res, &a, nullptr, args);
  double* out = res.data;
  switch (opcode) {
    case op::kAddMatrixReal:
    case op::kAddRealMatrix:
      ApplyEach(in, out, n, [r](double x) { return x + r; });
      break;
    case op::kSubtractMatrixReal: {
      const double minus = -r;
      ApplyEach(in, out, n, [minus](double x) { return x + minus; });
      break;
    }
    case op::kSubtractRealMatrix:
      ApplyEach(in, out, n, [r](double x) { return r - x; });
      break;
    case op::kMultiplyRealMatrix:
    case op::kMultiplyMatrixReal:
      ApplyEach(in, out, n, [r](double x) { return x * r; });
      break;
    case op::kDivideMatrixReal: {
      const double inverse = 1.0 / r;
      ApplyEach(in, out, n, [inverse](double x) { return x * inverse; });
      break;
    }
    case op::kElementPower:
      ApplyEach(in, out, n, [r](double x) { return std::pow(x, r); });
      break;
    default:
      BuiltinNotAvailable(opcode);
  }
}

namespace {

double Combine(int opcode, double a, double b) {
  switch (opcode) {
    case op::kAddMatrices: return a + b;
    case op::kSubtractMatrices: return a - b;
    case op::kElementTimes: return a * b;
    default: return a / b;
  }
}

template <typename Op>
void StorageOrder(const double* a, const double* b, double* out, int64_t n, Op op) {
  for (int64_t k = 0; k < n; k++) out[k] = op(a[k], b[k]);
}

void ByStorage(int opcode, const double* a, const double* b, double* out, int64_t n) {
  switch (opcode) {
    case op::kAddMatrices:
      StorageOrder(a, b, out, n, [](double x, double y) { return x + y; });
      break;
    case op::kSubtractMatrices:
      StorageOrder(a, b, out, n, [](double x, double y) { return x - y; });
      break;
    case op::kElementTimes:
      StorageOrder(a, b, out, n, [](double x, double y) { return x * y; });
      break;
    default: StorageOrder(a, b, out, n, [](double x, double y) { return x / y; }); break;
  }
}

}  // namespace

void EvalMatrixEWiseBinary(int opcode, EVALSTACKTYPE* args, int) {
  WORKINGMATRIX a = WORKINGMATRIX::Of(EntryMatrix(args[0]));
  WORKINGMATRIX b = WORKINGMATRIX::Of(EntryMatrix(args[1]));
  EvalMatricesConformTest(&a, &b, CONFORM_VECTORS, opcode);
  WORKINGMATRIX r = a;
  const bool oneSymmetric = (a.kind == kShapeSymmetric) != (b.kind == kShapeSymmetric);
  const bool oneVector = (a.kind == kShapeVector) != (b.kind == kShapeVector);
  // Mixing PACKED with another kind pairs values of different layouts in storage order and
  // has no storage above a PACKED diagonal: such a result is made RECTANGULAR, element by
  // element.
  const bool onePacked = (a.kind == kShapePacked) != (b.kind == kShapePacked);
  if (oneSymmetric || oneVector || onePacked) {
    r.kind = kShapeRectangular;
    r.transposed = 0;
  }
  r.keep = 0;
  a.keep = (a.kind != r.kind || a.transposed) ? 1 : 0;
  b.keep = (b.kind != r.kind || b.transposed) ? 1 : 0;
  const bool byElement = oneSymmetric || onePacked || a.transposed != b.transposed ||
                         r.kind != a.kind;
  const WORKINGMATRIX av = a;
  const WORKINGMATRIX bv = b;
  EvalMatrixResult(&r, &a, &b, args);
  if (!byElement) {
    ByStorage(opcode, av.data, bv.data, r.data, av.StorageCount());
    return;
  }
  // Result elements are written by the result's own addressing; reading both operands
  // before writing each element keeps an in-place operand safe.
  for (int64_t j = 0; j < r.cols; j++) {
    for (int64_t i = 0; i < r.rows; i++) {
      double* out = r.Ref(i, j);
      if (out == nullptr) continue;
      *out = Combine(opcode, av.Get(i, j), *CorrespondingElement(av, bv, i, j));
    }
  }
}

}  // namespace zota
