// Covariance-model likelihoods. Inverses go through the Gauss-Jordan routine's generalised
// form: a singular B or G gives a zero determinant, which the likelihood turns into NA
// rather than an error in the middle of an optimisation.
#include "estimators/systems/covariance_model.h"

#include <cmath>
#include <cstring>

#include "base/memory.h"
#include "estimators/work_arrays.h"
#include "numerics/distributions/gamma.h"
#include "numerics/linalg/gauss_jordan.h"
#include "numerics/linalg/symalg.h"
#include "numerics/optimisers/optimiser_record.h"

namespace zota {

namespace {

constexpr double kHalfLogTwoPi = 0.9189385332046728;

// log |det| of a square matrix inverted in place; NA when it is singular.
double InvertLogAbsDet(double* a, long n, long* order, double* work) {
  // The inverse replaces a, so callers pass a copy of whatever they still need. Squaring drops the
  // sign: a determinant of -2 gives 0.5 * log(4) = 0.693. The finiteness test also catches a NaN
  // determinant, which passes the comparison with zero.
  double det = 0;
  ginvGeneralized(a, n, order, work, &det);
  if (!(det != 0) || !std::isfinite(det)) return missing;
  return 0.5 * std::log(det * det);
}

}  // namespace

// Keeps the packedSigma pointer without copying, so the caller's array must outlive the
// evaluations. Nothing is computed here: g is filled by Diagonaliser and d by ABObjective, in that
// order, before FactorAB can use them.
void CVMODELINFO::Setup(long order_, const double* packedSigma) {
  n = order_;
  sigma = packedSigma;
  d = TempDoubles(n);
  g = TempDoubles(n * n);
  inverse = TempDoubles(n * n);
  product = TempDoubles(n * n);
  packed = TempDoubles(PackedSize(n));
  order = static_cast<long*>(EMemoryManager::AllocTemp(uint64_t(n > 0 ? n : 1), sizeof(long)));
  pivots = TempDoubles(2 * n);
}

bool CVMODELINFO::Diagonaliser(const double* a, const double* b) {
  const size_t bytes = sizeof(double) * size_t(n * n);
  // With no B there is nothing to invert, so a singular A is not noticed here; ABObjective finds
  // it when it inverts G.
  if (b == nullptr) {
    std::memcpy(g, a, bytes);
    return true;
  }
  std::memcpy(inverse, b, bytes);
  if (IsMissing(InvertLogAbsDet(inverse, n, order, pivots))) return false;
  if (a == nullptr) {
    std::memcpy(g, inverse, bytes);
    return true;
  }
  for (long j = 0; j < n; ++j)
    for (long i = 0; i < n; ++i) {
      double s = 0;
      for (long k = 0; k < n; ++k) s += inverse[k * n + i] * a[j * n + k];
      g[j * n + i] = s;
    }
  return true;
}

double CVMODELINFO::ABObjective() {
  // d_i = (G S G')_ii.
  double sum = 0, sumLog = 0;
  for (long i = 0; i < n; ++i) {
    double di = 0;
    for (long j = 0; j < n; ++j)
      for (long k = 0; k < n; ++k) di += g[j * n + i] * sigma[PackedIndex(j, k)] * g[k * n + i];
    d[i] = di;
    sum += di;
    // The identity form uses only the sum of the d_i, so no logarithm is needed and a zero d_i is
    // accepted. Elsewhere the negated test rejects NaN too.
    if (form != kCVIdentity) {
      if (!(di > 0)) return missing;
      sumLog += std::log(di);
    }
  }
  // Inverting a copy leaves g intact for FactorAB.
  std::memcpy(inverse, g, sizeof(double) * size_t(n * n));
  const double logDet = InvertLogAbsDet(inverse, n, order, pivots);
  if (IsMissing(logDet)) return missing;
  const double T = observations, N = double(n);
  double logL;
  switch (form) {
    case kCVIdentity: logL = -T * N * kHalfLogTwoPi + T * logDet - 0.5 * T * sum; break;
    case kCVMarginalized:
      logL = -T * N * kHalfLogTwoPi + (T - dfc) * logDet - ((T - dfc) / 2 + priorDF + 1) * sumLog - N * T / 2;
      break;
    // Concentrating D out sets it to the d_i, so the quadratic term becomes the constant N * T /
    // 2. With n = 1, T = 2, G = 1 and S = 1, logL is -1.838 - 1 = -2.838 and the function returns
    // 2.838.
    default: logL = -T * N * kHalfLogTwoPi + T * logDet - 0.5 * T * sumLog - N * T / 2; break;
  }
  return std::isfinite(logL) ? -logL : missing;
}

double CVMODELINFO::VObjective(const double* v) {
  const double T = observations;
  if (n == 1) {
    if (!(v[0] > 0)) return missing;
    const double logL = -T * kHalfLogTwoPi - 0.5 * T * (std::log(v[0]) + sigma[0] / v[0]);
    return std::isfinite(logL) ? -logL : missing;
  }
  std::memcpy(packed, v, sizeof(double) * size_t(PackedSize(n)));
  double logDet = 0;
  // From here packed holds the inverse of V, while logDet is that of V itself.
  if (symalg(packed, n, SYMALG_INVERSE, &logDet, nullptr) < n) return missing;
  double trace = 0;
  for (long i = 0; i < n; ++i)
    for (long j = 0; j <= i; ++j)
      trace += (i == j ? 1.0 : 2.0) * packed[PackedIndex(i, j)] * sigma[PackedIndex(i, j)];
  const double logL = -T * double(n) * kHalfLogTwoPi - 0.5 * T * (logDet + trace);
  return std::isfinite(logL) ? -logL : missing;
}

double CVMODELINFO::UnrestrictedLogL() const {
  double* copy = TempDoubles(PackedSize(n));
  std::memcpy(copy, sigma, sizeof(double) * size_t(PackedSize(n)));
  double logDet = 0;
  if (symalg(copy, n, SYMALG_FACTOR, &logDet, nullptr) < n) return missing;
  // At V = S the trace term equals n. When dfc is 0 this is exactly minus VObjective evaluated at
  // S.
  return -observations * double(n) * kHalfLogTwoPi - 0.5 * (observations - dfc) * (double(n) + logDet);
}

// Column j of G^-1 is scaled by the root of d_j, so d_j = 4 doubles it. Outside the identity form,
// d must come from an ABObjective call at the current g. On failure neither output is written.
bool CVMODELINFO::FactorAB(double* factor, double* dve) {
  std::memcpy(inverse, g, sizeof(double) * size_t(n * n));
  if (IsMissing(InvertLogAbsDet(inverse, n, order, pivots))) return false;
  for (long j = 0; j < n; ++j) {
    const double scale = form == kCVIdentity ? 1.0 : std::sqrt(d[j]);
    if (dve != nullptr) dve[j] = form == kCVIdentity ? 1.0 : d[j];
    for (long i = 0; i < n; ++i) factor[j * n + i] = inverse[j * n + i] * scale;
  }
  return true;
}

bool CVMODELINFO::FactorV(const double* v, long n, double* factor) {
  double* l = TempDoubles(PackedSize(n));
  std::memcpy(l, v, sizeof(double) * size_t(PackedSize(n)));
  // The factor is copied out even when the rank falls short; only the return value tells the
  // caller.
  const long rank = symalg(l, n, SYMALG_FACTOR, nullptr, nullptr);
  std::memset(factor, 0, sizeof(double) * size_t(n * n));
  for (long i = 0; i < n; ++i)
    for (long j = 0; j <= i; ++j) factor[j * n + i] = l[PackedIndex(i, j)];
  return rank == n;
}

double ChiSquaredUpperTail(double x, double df) {
  if (!std::isfinite(x) || IsMissing(x) || x < 0 || !(df > 0)) return missing;
  const double a = df / 2, h = x / 2;
  // The series serves small h and the continued fraction large h. For df = 2, x = 2 gives 1 -
  // gammser(1, 1) = 0.368, while x = 10 goes to gammcf(1, 5).
  return 1 + a > h ? 1 - gammser(a, h) : gammcf(a, h);
}

}  // namespace zota
