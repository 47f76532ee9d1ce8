// Matrices made without a matrix operand: fills from one scalar and the random-draw
// functions (one REAL, or a whole matrix when they are the right side of a matrix
// assignment), matrices from dimensions, and the scaling of columns by a vector.
#include <cmath>
#include <cstring>

#include "base/messages.h"
#include "language/eval/evaluator.h"
#include "functions/matrix/matrix_ops.h"
#include "language/code/rpn_code.h"
#include "language/tables/function_opcodes.h"
#include "language/tables/operator_opcodes.h"
#include "language/types/type_table.h"
#include "numerics/random/stream.h"

namespace zota {

namespace {

int NextOpcode() { return evalState.code == nullptr ? -1 : RpnOpcode(*evalState.code); }

// Sets x on the diagonal of a matrix whose stored values are all 0: every element of a
// VECTOR, (i, i) of the others.
void SetDiagonal(const WORKINGMATRIX& r, double x) {
  if (r.kind == kShapeVector) {
    const int64_t n = r.StorageCount();
    for (int64_t k = 0; k < n; k++) r.data[k] = x;
    return;
  }
  const int64_t m = r.rows < r.cols ? r.rows : r.cols;
  for (int64_t i = 0; i < m; i++) *r.Ref(i, i) = x;
}

void CheckPositive(bool ok, int opcode) {
  if (!ok) error(msg::kInvalidParameterOrDimension, ErrorOpCode(opcode));
}

// Parameter checks of the draws, made before anything is drawn.
void CheckDrawParameters(int opcode, const EVALSTACKTYPE* args) {
  switch (opcode) {
    // The gamma-based draws also need shapes the generator can serve.
    case op::kRangamma: CheckPositive(GammaShapeInRange(args[0].real), opcode); break;
    case op::kRanchisqr: CheckPositive(GammaShapeInRange(args[0].real / 2), opcode); break;
    case op::kRanlognormal: CheckPositive(args[0].real > 0 && args[1].real > 0, opcode); break;
    case op::kRanbeta:
      CheckPositive(GammaShapeInRange(args[0].real) && GammaShapeInRange(args[1].real), opcode);
      break;
    case op::kRant: CheckPositive(GammaShapeInRange(args[0].real / 2), opcode); break;
    default: break;
  }
}

void DrawSigns(double* out, int64_t n) {
  RandomStream rng;
  FillUniforms(rng, out, long(n));
  rng.Store();
  for (int64_t k = 0; k < n; k++) out[k] = out[k] < 0.5 ? -1.0 : 1.0;
}

void FillUniformRange(double* out, int64_t n, double a, double b) {
  RandomStream rng;
  FillUniforms(rng, out, long(n));
  rng.Store();
  for (int64_t k = 0; k < n; k++) out[k] = a + (b - a) * out[k];
}

void DrawUniform(double* out, int64_t n, double a, double b) {
  FillUniformRange(out, n, a, b);
  CurrentRandomState().randomLogKernel = -double(n) * std::log(b - a);
}

// Mean m and standard deviation s of the draws themselves.
void DrawLognormal(double* out, int64_t n, double m, double s) {
  const double q = (s / m) * (s / m) + 1.0;
  const double mu = std::log(m / std::sqrt(q));
  const double sigma = std::sqrt(std::log(q));
  randomNormals(out, long(n));
  for (int64_t k = 0; k < n; k++) out[k] = std::exp(sigma * out[k] + mu);
}

void DrawBeta(double* out, int64_t n, double a, double b) {
  double kernel = 0.0;
  for (int64_t k = 0; k < n; k++) {
    double g1, g2;
    randomGammas(&g1, 1, a);
    randomGammas(&g2, 1, b);
    const double x = g1 / (g1 + g2);
    out[k] = x;
    kernel += (a - 1.0) * std::log(x) + (b - 1.0) * std::log(1.0 - x);
  }
  CurrentRandomState().randomLogKernel = kernel;
}

// All values share one gamma draw: a matrix fill is one multivariate t draw.
void DrawT(double* out, int64_t n, double nu) {
  randomNormals(out, long(n));
  double g;
  randomGammas(&g, 1, nu / 2.0);
  const double scale = std::sqrt((nu / 2.0) / g);
  double squares = 0.0;
  for (int64_t k = 0; k < n; k++) {
    out[k] *= scale;
    squares += out[k] * out[k];
  }
  CurrentRandomState().randomLogKernel = -0.5 * (double(n) + nu) * std::log(1.0 + squares / nu);
}

void FillFromScalar(int opcode, const EVALSTACKTYPE* args, const WORKINGMATRIX* r, double* out, int64_t n) {
  const double x = opcode == op::kRansign ? 0.0 : args[0].real;
  switch (opcode) {
    case op::kConst: for (int64_t k = 0; k < n; k++) out[k] = x; break;
    case op::kMscalar:
      if (n > 0) std::memset(out, 0, size_t(n) * sizeof(double));
      if (r != nullptr) SetDiagonal(*r, x);
      break;
    case op::kRan:
      randomNormals(out, long(n));
      for (int64_t k = 0; k < n; k++) out[k] *= x;
      break;
    case op::kRanflip: randomBernoulli(out, long(n), x); break;
    case op::kRansign: DrawSigns(out, n); break;
    case op::kUniform: DrawUniform(out, n, args[0].real, args[1].real); break;
    case op::kRangamma: randomGammas(out, long(n), x); break;
    case op::kRanchisqr:
      randomGammas(out, long(n), x / 2.0);
      for (int64_t k = 0; k < n; k++) out[k] *= 2.0;
      break;
    case op::kRanlognormal: DrawLognormal(out, n, args[0].real, args[1].real); break;
    case op::kRanbeta: DrawBeta(out, n, args[0].real, args[1].real); break;
    case op::kRant: DrawT(out, n, x); break;
    case op::kRantruncate:
      randomTruncate(out, long(n), args[0].real, args[1].real, args[2].real, args[3].real);
      break;
    default: BuiltinNotAvailable(opcode);
  }
}

}  // namespace

bool DrawsOneValue(int opcode) {
  switch (opcode) {
    case op::kRan: case op::kRanflip: case op::kRansign: case op::kUniform: case op::kRangamma:
    case op::kRanchisqr: case op::kRanlognormal: case op::kRanbeta: case op::kRant:
    case op::kRantruncate:
      return true;
    default:
      return false;
  }
}

// The uniform and normal families in one loop over the stream; the others one value at a
// time through the same code a single call runs.
void DrawEntries(int opcode, const double* values, int count, double* out, int64_t n) {
  EVALSTACKTYPE args[4]{};
  for (int k = 0; k < count && k < 4; ++k) {
    args[k].type = kTypeReal;
    args[k].real = values[k];
  }
  CheckDrawParameters(opcode, args);
  if (n <= 0) return;
  switch (opcode) {
    case op::kUniform: {
      const double a = args[0].real, b = args[1].real;
      FillUniformRange(out, n, a, b);
      CurrentRandomState().randomLogKernel = -1.0 * std::log(b - a);
      break;
    }
    case op::kRan:
      randomNormalsOneByOne(out, long(n));
      // A scale of one changes no draw's bits: no pass over them.
      if (args[0].real != 1.0)
        for (int64_t k = 0; k < n; k++) out[k] *= args[0].real;
      break;
    case op::kRanlognormal: {
      const double m = args[0].real, sd = args[1].real;
      const double q = (sd / m) * (sd / m) + 1.0;
      const double mu = std::log(m / std::sqrt(q));
      const double sigma = std::sqrt(std::log(q));
      randomNormalsOneByOne(out, long(n));
      for (int64_t k = 0; k < n; k++) out[k] = std::exp(sigma * out[k] + mu);
      break;
    }
    case op::kRansign: DrawSigns(out, n); break;
    default:
      for (int64_t k = 0; k < n; k++) FillFromScalar(opcode, args, nullptr, out + k, 1);
      break;
  }
}

void EvalMatrixFromScalar(int opcode, EVALSTACKTYPE* args, int count) {
  bool matrixMode = opcode == op::kConst || opcode == op::kMscalar;
  if (!matrixMode && NextOpcode() == kCvRealToMatrix) {
    evalState.code++;
    matrixMode = true;
  }
  if (matrixMode && NextOpcode() != op::kAssignArray)
    error(msg::kNotWholeRightSide, ErrorOpCode(opcode));
  CheckDrawParameters(opcode, args);
  if (!matrixMode) {
    double value = 0.0;
    FillFromScalar(opcode, args, nullptr, &value, 1);
    args[0].type = 2;
    args[0].real = value;
    return;
  }
  // The arguments are read before the result takes their entry.
  EVALSTACKTYPE saved[4];
  const int kept = count < 0 ? 0 : count > 4 ? 4 : count;
  if (kept > 0) std::memcpy(saved, args, sizeof(EVALSTACKTYPE) * size_t(kept));
  WORKINGMATRIX r;
  r.kind = -1;
  EvalMatrixResult(&r, nullptr, nullptr, args);
  // A target that cannot take REAL values straight (another element type) would otherwise
  // receive an empty matrix without a word.
  if (NextOpcode() == op::kAssignArray) error(msg::kNotWholeRightSide, ErrorOpCode(opcode));
  FillFromScalar(opcode, saved, &r, r.data, r.data == nullptr ? 0 : r.StorageCount());
}

namespace {

int64_t Dimension(const EVALSTACKTYPE& arg, int opcode) {
  if (arg.integer < 0) error(msg::kInvalidParameterOrDimension, ErrorOpCode(opcode));
  return arg.integer;
}

}  // namespace

namespace {

// The result's shape from the dimension arguments, tested before anything is placed.
WORKINGMATRIX ConstructShape(int opcode, const EVALSTACKTYPE* args, int64_t* unit) {
  WORKINGMATRIX r;
  r.kind = 0;
  switch (opcode) {
    case op::kIdentity: r.rows = r.cols = Dimension(args[0], opcode); break;
    case op::kUnitv:
      r.rows = Dimension(args[0], opcode);
      r.cols = 1;
      *unit = args[1].integer;
      // Nothing may be written outside the result.
      if (*unit < 1 || *unit > r.rows)
        error(msg::kIndexOutside, "Subscript", *unit, *unit, "%UNITV");
      break;
    case op::kRansphere: r.rows = Dimension(args[0], opcode), r.cols = 1; break;
    default:
      r.rows = Dimension(args[0], opcode);
      r.cols = Dimension(args[1], opcode);
      break;
  }
  return r;
}

void FillConstructed(int opcode, const WORKINGMATRIX& r, int64_t unit, double fill) {
  const int64_t n = r.StorageCount();
  double* out = r.data;
  if (n <= 0) return;
  switch (opcode) {
    case op::kIdentity:
      std::memset(out, 0, size_t(n) * sizeof(double));
      SetDiagonal(r, 1.0);
      break;
    case op::kZeros: std::memset(out, 0, size_t(n) * sizeof(double)); break;
    case op::kOnes: for (int64_t k = 0; k < n; k++) out[k] = 1.0; break;
    case op::kFill: for (int64_t k = 0; k < n; k++) out[k] = fill; break;
    case op::kUnitv:
      std::memset(out, 0, size_t(n) * sizeof(double));
      if (unit <= n) out[unit - 1] = 1.0;
      break;
    case op::kRanmat: randomNormals(out, long(n)); break;
    default: {
      randomNormals(out, long(n));
      double squares = 0.0;
      for (int64_t k = 0; k < n; k++) squares += out[k] * out[k];
      const double norm = std::sqrt(squares);
      for (int64_t k = 0; k < n; k++) out[k] /= norm;
      break;
    }
  }
}

}  // namespace

void EvalMatrixConstructFunctions(int opcode, EVALSTACKTYPE* args, int) {
  int64_t unit = 0;
  WORKINGMATRIX r = ConstructShape(opcode, args, &unit);
  const double fill = opcode == op::kFill ? args[2].real : 0.0;
  EvalMatrixResult(&r, nullptr, nullptr, args);
  FillConstructed(opcode, r, unit, fill);
}

void EvalMatrixDScaleFunctions(int opcode, EVALSTACKTYPE* args, int) {
  const WORKINGMATRIX a = WORKINGMATRIX::Of(EntryMatrix(args[0]));
  const WORKINGMATRIX v = WORKINGMATRIX::Of(EntryMatrix(args[1]));
  const int64_t m = a.rows, n = a.cols;
  if (v.rows != n) error(msg::kMatricesDoNotConform, m, n, v.rows, v.cols, ErrorOpCode(opcode));
  WORKINGMATRIX r;
  r.kind = kShapeRectangular;
  r.rows = m;
  r.cols = n;
  r.keep = 1;
  EvalMatrixResult(&r, nullptr, nullptr, args);
  if (m < 1 || n < 1) return;
  for (int64_t j = 0; j < n; j++) {
    const double f = opcode == op::kDmult ? v.data[j] : 1.0 / v.data[j];
    double* col = r.data + j * m;
    for (int64_t i = 0; i < m; i++) col[i] = a.Get(i, j) * f;
  }
}

}  // namespace zota
