// IV and GMM callbacks on the record's cross-products: the objective m'Wm, the direction
// (G'WG)^-1 G'Wm with G = Z'X, and the robust J statistics. Nothing is scaled by N, so the
// objective is the sum-based quadratic form the callers report.
#include "estimators/instrumental/iv_gmm.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "estimators/covariance/robust_covariance.h"
#include "estimators/work_arrays.h"
#include "numerics/distributions/gamma.h"
#include "numerics/distributions/imhof.h"
#include "numerics/linalg/eigen_sym.h"
#include "numerics/linalg/symalg.h"
#include "numerics/optimisers/cross_products.h"

namespace zota {

void GMMINFO::SetupBlocks(long L, long K) {
  nInstruments = nMoments = L;
  nCoefficients = K;
  instrumentSeries = static_cast<double**>(
      EMemoryManager::AllocTemp(uint64_t(L > 0 ? L : 1), sizeof(double*)));
  for (long i = 0; i < L; ++i) instrumentSeries[i] = nullptr;
  zValues = TempDoubles(L);
  wSingle = TempDoubles(PackedSize(L));
  lagWork = TempDoubles(L * L);
  zu = TempDoubles(L);
  gWork[0] = TempDoubles(L);
  gWork[1] = TempDoubles(L);
  sMatrix = TempDoubles(PackedSize(L));
  jWork = TempDoubles(PackedSize(L));
  coefWork = TempDoubles(K);
  zx = TempDoubles(L * K);
  wzx = TempDoubles(L * K);
  sysWork[0] = TempDoubles(L * K);
  sysWork[1] = TempDoubles(L * K);
  instruments = EXTRACTFUNC{};
  instruments.count = L;
  instruments.data = instrumentSeries;
  instruments.extractFunc = LinearExtract;
  wMatrix = wSingle;
  zuCentre = zuMean = momentMask = nullptr;
}

void GMMINFO::RobustSetup(const double* packedK) {
  bread = TempDoubles(PackedSize(nCoefficients));
  std::memcpy(bread, packedK, sizeof(double) * size_t(PackedSize(nCoefficients)));
}

long GMMMomentVector(GMMINFO* g, double* residuals, const RANGEINFO& range) {
  const long n = ComputeXY(g->zu, g->instruments, g->nInstruments, g->zValues, range, residuals);
  if (g->zuCentre)
    for (long i = 0; i < g->nMoments; ++i) g->zu[i] -= double(n) * g->zuCentre[i];
  return n;
}

double ComputeIVObjective(double* residuals, RANGEINFO* range, void* data) {
  auto* g = static_cast<GMMINFO*>(data);
  GMMMomentVector(g, residuals, *range);
  return PackedQuadratic(g->wMatrix, g->zu, g->zu, g->nMoments);
}

namespace {

// zx = Z'X and zu = Z'u for the current coefficients.
void MomentsAndCrossProducts(GMMINFO* g, EXTRACTFUNC* derivatives, double* residuals, long k,
                             double* values, const RANGEINFO& range) {
  ComputeXZ(g->zx, g->instruments, g->nInstruments, g->zValues, *derivatives, k, values, range);
  GMMMomentVector(g, residuals, range);
}

// out[k] = column k of zx dotted with W zu.
void WeightedScore(GMMINFO* g, long k, double* out) {
  const long m = g->nMoments;
  PackedTimes(g->wMatrix, g->zu, g->zValues, m);
  for (long c = 0; c < k; ++c) {
    double s = 0;
    for (long i = 0; i < m; ++i) s += g->zx[c * m + i] * g->zValues[i];
    out[c] = m < 1 ? 0 : s;
  }
}

}  // namespace

long ComputeIVDirectionVector(double* packedOut, double* out, double* direction, double* diagonal,
                              EXTRACTFUNC* derivatives, double* residuals, long k, double* values,
                              RANGEINFO* range, void* data) {
  auto* g = static_cast<GMMINFO*>(data);
  const long m = g->nMoments;
  MomentsAndCrossProducts(g, derivatives, residuals, k, values, *range);
  for (long l = 0; l < k; ++l) {
    // The moment count can exceed zValues' length in systems: W zx column l goes to wzx.
    double* wcol = g->wzx + l * m;
    PackedTimes(g->wMatrix, g->zx + l * m, wcol, m);
    for (long v = 0; v <= l; ++v) {
      double s = 0;
      for (long i = 0; i < m; ++i) s += g->zx[v * m + i] * wcol[i];
      packedOut[l * (l + 1) / 2 + v] = m < 1 ? 0 : s;
    }
  }
  if (diagonal)
    for (long l = 0; l < k; ++l) diagonal[l] = packedOut[l * (l + 1) / 2 + l];
  const long rank = symalg(packedOut, k, SYMALG_INVERSE, nullptr, nullptr);
  WeightedScore(g, k, out);
  PackedTimes(packedOut, out, direction, k);
  return rank;
}

LOGICAL ComputeIVGradient(double* gradient, EXTRACTFUNC* derivatives, double* residuals, long k,
                          double* values, RANGEINFO* range, void* data) {
  auto* g = static_cast<GMMINFO*>(data);
  MomentsAndCrossProducts(g, derivatives, residuals, k, values, *range);
  WeightedScore(g, k, gradient);
  return TRUE;
}

double GMMINFO::RobustJStatistic() {
  const long m = nMoments, k = nCoefficients;
  if (m < 1) return 0;
  // P - I with P = Z'X (bread X'Z W), kept row by row in lagWork-sized temporary storage.
  double* p = TempDoubles(m * m);
  for (long i = 0; i < m; ++i)
    for (long j = 0; j < m; ++j) {
      double s = 0;
      for (long c = 0; c < k; ++c) s += zx[c * m + i] * sandwichWork[c * m + j];
      p[i * m + j] = s - (i == j ? 1.0 : 0.0);
    }
  // V = (P - I) S (P - I)'
  RowSandwich(p, sMatrix, jWork, m, m);
  // The looser-tolerance generalised inverse: pivots negligible against S contribute nothing.
  symalg(jWork, m, SYMALG_INVERSE, nullptr, sMatrix);
  return PackedQuadratic(jWork, zu, zu, m);
}

double GMMINFO::JRobustSignif(double x) {
  const long m = nMoments, k = nCoefficients;
  if (m < 1) return 1.0;
  // B = W - W Z'X bread X'Z W
  for (long c = 0; c < k; ++c) PackedTimes(wMatrix, zx + c * m, wzx + c * m, m);
  for (long i = 0; i < m; ++i)
    for (long j = 0; j <= i; ++j) {
      double s = 0;
      for (long a = 0; a < k; ++a)
        for (long b = 0; b < k; ++b) s += wzx[a * m + i] * bread[PackedIndex(a, b)] * wzx[b * m + j];
      jWork[i * (i + 1) / 2 + j] = wMatrix[i * (i + 1) / 2 + j] - (k > 0 ? s : 0);
    }
  // D = C' B C with S = C C'
  double* c = TempDoubles(PackedSize(m));
  std::memcpy(c, sMatrix, sizeof(double) * size_t(PackedSize(m)));
  symalg(c, m, SYMALG_FACTOR, nullptr, nullptr);
  auto C = [&](long i, long j) { return j <= i ? c[i * (i + 1) / 2 + j] : 0.0; };
  double* bc = TempDoubles(m * m);
  for (long i = 0; i < m; ++i)
    for (long j = 0; j < m; ++j) {
      double s = 0;
      for (long f = j; f < m; ++f) s += jWork[PackedIndex(i, f)] * C(f, j);
      bc[i * m + j] = s;
    }
  double* d = TempDoubles(PackedSize(m));
  for (long i = 0; i < m; ++i)
    for (long j = 0; j <= i; ++j) {
      double s = 0;
      for (long f = i; f < m; ++f) s += C(f, i) * bc[f * m + j];
      d[i * (i + 1) / 2 + j] = s;
    }
  double* z = TempDoubles(m * m);
  double* eig = TempDoubles(m);
  double* e = TempDoubles(m);
  HouseholderReduction(d, m, z, eig, e);
  TridiagonalQLEigen(m, z, eig, e);
  // Equal non-zero weights (the optimal weight matrix) make an exact scaled chi-square, whose
  // few-degree tails Imhof's integral cannot truncate within its interval budget.
  double largest = 0;
  for (long i = 0; i < m; ++i) largest = std::max(largest, std::fabs(eig[i]));
  long r = 0;
  bool equal = largest > 0;
  for (long i = 0; i < m && equal; ++i) {
    if (std::fabs(eig[i]) <= 1e-8 * largest) continue;
    r += 1;
    equal = std::fabs(eig[i] - largest) <= 1e-8 * largest;
  }
  if (equal) return chisqr(x / largest, double(r));
  const double cdf = ImhofD(eig, m, x);
  return IsMissing(cdf) ? cdf : 1.0 - cdf;
}

}  // namespace zota
