// Probability built-ins whose arguments are arrays: the multivariate normal, t and GED log
// densities, the normal log likelihood of a sample given through its cross products, the
// Dirichlet log density and the distribution function of a quadratic form in normals. The
// numerics carry the kernels; these handlers check shapes (the matrix messages), copy the
// operands into scratch the kernels may destroy, and give NA for missing values and for a
// covariance matrix that is not positive definite.
#include <cmath>
#include <cstring>

#include "base/memory.h"
#include "base/messages.h"
#include "functions/function_registry.h"
#include "language/eval/evaluator.h"
#include "functions/scalar.h"
#include "language/tables/function_table.h"
#include "functions/matrix/matrix_ops.h"
#include "numerics/distributions/imhof.h"
#include "numerics/distributions/logdensity.h"
#include "numerics/distributions/multivariate.h"
#include "numerics/linalg/eigen_sym.h"
#include "numerics/linalg/symalg.h"

namespace zota {

namespace {

constexpr double kLogTwoPi = 1.8378770664093453;

// Doubles for one call: on the stack for the small orders these functions mostly see (so a
// likelihood evaluated entry by entry allocates nothing), from the temporary pool beyond.
class Scratch {
 public:
  Scratch() = default;
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  double* Reserve(int64_t count) {
    if (count <= kLocal) return local_;
    return static_cast<double*>(EMemoryManager::AllocTemp(uint64_t(count), sizeof(double)));
  }

 private:
  static constexpr int64_t kLocal = 512;
  double local_[kLocal];
};

// The name messages show: the operation table's, else the function's own (the table has
// rows for only some of these functions).
const char* DisplayName(int opcode) {
  const char* name = ErrorOpCode(opcode);
  if (std::strcmp(name, "Left out of table") != 0) return name;
  return FuncInfo[opcode - kFirstFunctionOpcode].name;
}

// An array never dimensioned is an error here, not an empty operand: a density of nothing
// would pass for a value.
WORKINGMATRIX RealOperand(const EVALSTACKTYPE& entry) {
  const WORKINGMATRIX m = WORKINGMATRIX::Of(EntryMatrix(entry));
  if (m.data == nullptr) error(msg::kArrayNotDimensioned, m.matrix->name);
  if (m.elementType != kTypeReal) error(msg::kArrayUnusable);
  return m;
}

// Order of a symmetric operand; a 1 x 1 of any kind is accepted as its single value.
int64_t SymmetricOrder(const WORKINGMATRIX& s, int opcode) {
  if (s.kind != kShapeSymmetric && !(s.rows == 1 && s.cols == 1))
    error(msg::kRequiresMatrixKind, DisplayName(opcode), "SYMMETRIC");
  return s.rows;
}

int64_t VectorLength(const WORKINGMATRIX& v, int opcode) {
  if (v.rows > 1 && v.cols > 1)
    error(msg::kWrongMatrixShape, v.rows, v.cols, DisplayName(opcode), "Nx1 or 1xN");
  return v.rows * v.cols;
}

void RequireConform(const WORKINGMATRIX& a, const WORKINGMATRIX& b, int64_t n, int64_t m,
                    int opcode) {
  if (n != m)
    error(msg::kMatricesDoNotConform, a.rows, a.cols, b.rows, b.cols, DisplayName(opcode));
}

// Packed lower triangle by rows; false when a value is missing.
bool CopySymmetric(const WORKINGMATRIX& s, int64_t n, double* out) {
  for (int64_t i = 0; i < n; i++) {
    for (int64_t j = 0; j <= i; j++) {
      const double x = s.Get(i, j);
      if (MatrixMissing(x)) return false;
      *out++ = x;
    }
  }
  return true;
}

bool CopyVector(const WORKINGMATRIX& v, int64_t n, double* out) {
  for (int64_t i = 0; i < n; i++) {
    out[i] = v.rows == 1 ? v.Get(0, i) : v.Get(i, 0);
    if (MatrixMissing(out[i])) return false;
  }
  return true;
}

int64_t PackedCount(int64_t n) { return n * (n + 1) / 2; }

// A symmetric matrix and a vector of its order copied into scratch: the matrix packed, the
// vector after it. Returns the order, or -1 when a value is missing.
int64_t ReadMatrixAndVector(const EVALSTACKTYPE& matrixEntry, const EVALSTACKTYPE& vectorEntry,
                            int opcode, Scratch* room, double** sigma, double** x) {
  const WORKINGMATRIX s = RealOperand(matrixEntry);
  const WORKINGMATRIX v = RealOperand(vectorEntry);
  const int64_t n = SymmetricOrder(s, opcode);
  RequireConform(s, v, n, VectorLength(v, opcode), opcode);
  *sigma = room->Reserve(PackedCount(n) + n);
  *x = *sigma + PackedCount(n);
  if (!CopySymmetric(s, n, *sigma) || !CopyVector(v, n, *x)) return -1;
  return n;
}

// ln |S| and x' S^-1 x; S is destroyed. False when S is not positive definite.
bool LogDetAndForm(double* sigma, const double* x, int64_t n, double* logdet, double* form) {
  return PackedQuadraticForm(sigma, x, long(n), form, logdet);
}

// %LOGDENSITY(S, U): the N(0, S) log density at U.
double NormalLogDensity(const EVALSTACKTYPE* args, int opcode) {
  Scratch room;
  double *sigma, *x, logdet, form;
  const int64_t n = ReadMatrixAndVector(args[0], args[1], opcode, &room, &sigma, &x);
  if (n < 0) return missing;
  if (n == 0) return 0;
  if (!LogDetAndForm(sigma, x, n, &logdet, &form)) return missing;
  return -0.5 * (double(n) * kLogTwoPi + logdet + form);
}

// %LOGDENSITYDIAG(V, U): independent N(0, V_i) components.
double DiagonalLogDensity(const EVALSTACKTYPE* args, int opcode) {
  const WORKINGMATRIX v = RealOperand(args[0]);
  const WORKINGMATRIX u = RealOperand(args[1]);
  const int64_t n = VectorLength(v, opcode);
  RequireConform(v, u, n, VectorLength(u, opcode), opcode);
  double sum = 0;
  for (int64_t i = 0; i < n; i++) {
    const double var = v.rows == 1 ? v.Get(0, i) : v.Get(i, 0);
    const double x = u.rows == 1 ? u.Get(0, i) : u.Get(i, 0);
    if (MatrixMissing(var) || MatrixMissing(x) || var <= 0) return missing;
    sum += std::log(var) + x * x / var;
  }
  return -0.5 * (double(n) * kLogTwoPi + sum);
}

// %LOGTDENSITY(S, U, NU) with S the covariance (NU > 2); %LOGTDENSITYSTD with S the scale.
double TLogDensity(const EVALSTACKTYPE* args, int opcode) {
  const double nu = RealArgument(args[2]);
  Scratch room;
  double *sigma, *x;
  const int64_t n = ReadMatrixAndVector(args[0], args[1], opcode, &room, &sigma, &x);
  const double floor = opcode == op::kLogTDensityMv ? 2 : 0;
  if (n < 0 || IsMissing(nu) || nu <= floor) return missing;
  if (n == 0) return 0;
  return LogMVTDensity(sigma, x, long(n), opcode == op::kLogTDensityMv ? nu : -nu);
}

// %LOGGEDDENSITY(U, C, S).
double GedLogDensity(const EVALSTACKTYPE* args, int opcode) {
  const double c = RealArgument(args[1]);
  Scratch room;
  double *sigma, *x;
  const int64_t n = ReadMatrixAndVector(args[2], args[0], opcode, &room, &sigma, &x);
  if (n < 0 || IsMissing(c) || c <= 0) return missing;
  if (n == 0) return 0;
  return LogMVGEDDensity(sigma, x, long(n), c);
}

// %LOGDENSITYCV(S, UU, N): the log likelihood of N independent N(0, S) vectors whose sum of
// outer products is UU, -(N (n ln 2 pi + ln |S|) + tr(S^-1 UU))/2.
double CrossProductLogDensity(const EVALSTACKTYPE* args, int opcode) {
  const WORKINGMATRIX s = RealOperand(args[0]);
  const WORKINGMATRIX uu = RealOperand(args[1]);
  const double count = RealArgument(args[2]);
  const int64_t n = SymmetricOrder(s, opcode);
  RequireConform(s, uu, n, SymmetricOrder(uu, opcode), opcode);
  const int64_t packed = PackedCount(n);
  Scratch room;
  double* inverse = room.Reserve(2 * packed);
  double* cross = inverse + packed;
  if (!CopySymmetric(s, n, inverse) || !CopySymmetric(uu, n, cross)) return missing;
  if (IsMissing(count) || count < 0) return missing;
  if (n == 0) return 0;
  double logdet;
  if (symalg(inverse, long(n), SYMALG_INVERSE, &logdet, nullptr) < n) return missing;
  // The trace of a product of symmetric matrices is the sum of their elementwise products;
  // each stored off-diagonal value stands for two.
  double trace = 0;
  for (int64_t i = 0, k = 0; i < n; i++) {
    for (int64_t j = 0; j < i; j++, k++) trace += 2 * inverse[k] * cross[k];
    trace += inverse[k] * cross[k];
    k++;
  }
  return -0.5 * (count * (double(n) * kLogTwoPi + logdet) + trace);
}

// %LOGCONCDENSITY(S, N): the same likelihood at the maximum over S, where S = UU/N and
// the trace is N n: -N (n (ln 2 pi + 1) + ln |S|)/2.
double ConcentratedLogDensity(const EVALSTACKTYPE* args, int opcode) {
  const WORKINGMATRIX s = RealOperand(args[0]);
  const double count = RealArgument(args[1]);
  const int64_t n = SymmetricOrder(s, opcode);
  Scratch room;
  double* factor = room.Reserve(PackedCount(n));
  if (!CopySymmetric(s, n, factor) || IsMissing(count) || count < 0) return missing;
  if (n == 0) return 0;
  double logdet;
  if (symalg(factor, long(n), SYMALG_FACTOR, &logdet, nullptr) < n) return missing;
  return -0.5 * count * (double(n) * (kLogTwoPi + 1) + logdet);
}

// %LOGDIRICHLET(X, ALPHA).
double DirichletLogDensity(const EVALSTACKTYPE* args, int opcode) {
  const WORKINGMATRIX xv = RealOperand(args[0]);
  const WORKINGMATRIX av = RealOperand(args[1]);
  const int64_t n = VectorLength(xv, opcode);
  RequireConform(xv, av, n, VectorLength(av, opcode), opcode);
  Scratch room;
  double* x = room.Reserve(2 * n);
  double* alpha = x + n;
  if (!CopyVector(xv, n, x) || !CopyVector(av, n, alpha)) return missing;
  // The kernel leaves the parameters to its callers; the density has none at or below 0.
  for (int64_t i = 0; i < n; i++)
    if (alpha[i] <= 0) return missing;
  return LogDirichletDensity(x, alpha, long(n));
}

// %QFORMPDF(A, X): P(z'Az <= X) for z ~ N(0, I), by Imhof's method over the eigenvalues of A.
double QuadraticFormCdf(const EVALSTACKTYPE* args, int opcode) {
  const WORKINGMATRIX a = RealOperand(args[0]);
  const double x = RealArgument(args[1]);
  const int64_t n = SymmetricOrder(a, opcode);
  Scratch room;
  double* packed = room.Reserve(PackedCount(n) + n * n + 2 * n);
  double* z = packed + PackedCount(n);
  double* d = z + n * n;
  double* e = d + n;
  if (n == 0 || IsMissing(x) || !CopySymmetric(a, n, packed)) return missing;
  HouseholderReduction(packed, long(n), z, d, e);
  if (TridiagonalQLEigen(long(n), z, d, e) != 0) return missing;
  return ImhofD(d, long(n), x);
}

// %QFORMDPDF(D, X): P(sum D_j z_j^2 <= X), the same for a diagonal A.
double DiagonalFormCdf(const EVALSTACKTYPE* args, int opcode) {
  const WORKINGMATRIX dv = RealOperand(args[0]);
  const double x = RealArgument(args[1]);
  const int64_t n = VectorLength(dv, opcode);
  Scratch room;
  double* d = room.Reserve(n);
  if (n == 0 || IsMissing(x) || !CopyVector(dv, n, d)) return missing;
  return ImhofD(d, long(n), x);
}

void MultivariateDensityFunctions(int opcode, EVALSTACKTYPE* args, int) {
  double value = missing;
  switch (opcode) {
    case op::kLogDensityMv: value = NormalLogDensity(args, opcode); break;
    case op::kLogDensityDiag: value = DiagonalLogDensity(args, opcode); break;
    case op::kLogDensityCV: value = CrossProductLogDensity(args, opcode); break;
    case op::kLogGedDensity: value = GedLogDensity(args, opcode); break;
    case op::kLogConcDensity: value = ConcentratedLogDensity(args, opcode); break;
    case op::kLogTDensityMv:
    case op::kLogTDensityStdMv: value = TLogDensity(args, opcode); break;
    case op::kLogDirichlet: value = DirichletLogDensity(args, opcode); break;
    case op::kQFormPdf: value = QuadraticFormCdf(args, opcode); break;
    case op::kQFormDPdf: value = DiagonalFormCdf(args, opcode); break;
    default: OurBad(__FILE__, __LINE__);
  }
  PutReal(args, value);
}

}  // namespace

BuiltinFamily MultivariateDensityFamily() {
  static constexpr BuiltinRow rows[] = {
      {op::kLogDensityMv, MultivariateDensityFunctions},
      {op::kLogDensityDiag, MultivariateDensityFunctions},
      {op::kLogDensityCV, MultivariateDensityFunctions},
      {op::kLogGedDensity, MultivariateDensityFunctions},
      {op::kLogConcDensity, MultivariateDensityFunctions},
      {op::kLogTDensityMv, MultivariateDensityFunctions},
      {op::kLogTDensityStdMv, MultivariateDensityFunctions},
      {op::kLogDirichlet, MultivariateDensityFunctions},
      {op::kQFormPdf, MultivariateDensityFunctions},
      {op::kQFormDPdf, MultivariateDensityFunctions},
  };
  return rows;
}

}  // namespace zota
