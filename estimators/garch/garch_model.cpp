// The GARCH likelihood core: presample, mean residuals, residual products, the integration
// restriction, the density of one entry, and the standard and EGARCH recursions. An inadmissible
// point (a variance that is not positive, a factorisation that loses rank) is NA, never an
// error: the optimisers treat it as a failed trial. The models: GARCH (Bollerslev 1986, J.
// Econometrics 31, 307-327), EGARCH and the GED density (Nelson 1991, Econometrica 59, 347-370),
// the Student t density (Bollerslev 1987, Rev. Econ. Stat. 69, 542-547).
#include "estimators/garch/garch_model.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "estimators/garch/garch_logs.h"
#include "estimators/work_arrays.h"
#include "numerics/distributions/gamma.h"
#include "numerics/distributions/ged.h"
#include "numerics/distributions/multivariate.h"
#include "numerics/distributions/normal.h"
#include "numerics/linalg/symalg.h"
#include "numerics/optimisers/front_end.h"

namespace zota {

namespace {

constexpr double kHalfLogTwoPi = 0.9189385332046728;
constexpr double kLogPi = 1.1447298858494002;
constexpr double kMeanAbsNormal = 0.7978845608028654;  // E|z| for a standard normal
constexpr double kLargestVariance = 1e20;
constexpr double kLargestLogVariance = 100;

// An entry-indexed array of rows of `width` values covering `lead` rows before the range.
double* EntryRows(const RANGEINFO& range, long lead, long width) {
  const long rows = long(range.end - range.start + 1) + lead;
  return TempDoubles(rows * width) - (range.start - lead) * width;
}

long DiagonalPosition(long i) { return i * (i + 3) / 2; }

}  // namespace

long GARCHINFO::PresampleRows() const { return std::max({garchLags, archLags, residualLead, 1L}); }

void GARCHINFO::Allocate() {
  const long m = nPacked, n = nVar;
  const long lead = PresampleRows();
  variance = EntryRows(range, lead, m);
  varianceCopy = EntryRows(range, lead, m);
  residProducts = EntryRows(range, lead, m);
  negProducts = EntryRows(range, lead, m);
  obsLogL = EntryRows(range, 0, 1);
  obsPlus = EntryRows(range, 0, 1);
  obsPlus2 = EntryRows(range, 0, 1);
  obsMinus2 = EntryRows(range, 0, 1);
  logWork = EntryRows(range, 0, 1);
  vectorPasses = GarchVectorLogs();
  obsGradient = static_cast<double**>(EMemoryManager::AllocTemp(uint64_t(std::max(nFree, 1L)), sizeof(double*)));
  for (long i = 0; i < nFree; ++i) obsGradient[i] = EntryRows(range, 0, 1);
  if (analyticDerivatives) {
    dH = static_cast<double**>(EMemoryManager::AllocTemp(uint64_t(std::max(nFree, 1L)), sizeof(double*)));
    dUU = static_cast<double**>(EMemoryManager::AllocTemp(uint64_t(std::max(nFree, 1L)), sizeof(double*)));
    for (long l = 0; l < nFree; ++l) {
      dH[l] = EntryRows(range, lead, m);
      dUU[l] = l < nMeanCoeffs ? EntryRows(range, lead, m) : nullptr;
    }
    bekkWork = TempDoubles(std::max((garchLags + archLags + 2) * n * n + 2 * n, nFree));
  }
  obsLogLPoint = TempDoubles(std::max(nFree, 1L));
  obsLogLKnown = false;
  historyPoint = TempDoubles(std::max(nFree, 1L));
  historyKnown = false;
  if (presample == nullptr) presample = TempDoubles(m);
  varianceWork = TempDoubles(m);
  packedWork = TempDoubles(m);
  resid = TempDoubles(n);
  vectorWork = TempDoubles(n);
  dccQ = TempDoubles(m);
  qBar = TempDoubles(m);
  nBar = TempDoubles(m);
  dccScale = TempDoubles(n);
  factorWork = TempDoubles(n * n);
  lowerWork = TempDoubles(n * n);
  residSeries = static_cast<double**>(EMemoryManager::AllocTemp(uint64_t(n), sizeof(double*)));
  for (long i = 0; i < n; ++i) residSeries[i] = EntryRows(range, residualLead, 1);
}

void GARCHINFO::InitializePresample() {
  const long m = nPacked;
  const long lead = PresampleRows();
  for (long k = 1; k <= lead; ++k) {
    std::copy(presample, presample + m, variance + (range.start - k) * m);
    std::copy(presample, presample + m, residProducts + (range.start - k) * m);
  }
  if (mvForm == kFormDCC || mvForm == kFormADCC) {
    // The DCC target: QBA, or the presample as a correlation (COR, CDC) or covariance matrix.
    const double* from = qBarInput != nullptr ? qBarInput : presample;
    std::copy(from, from + m, qBar);
    if (qBarInput == nullptr && (dccForm == kDccCor || dccForm == kDccCdc)) {
      for (long i = 0; i < nVar; ++i)
        for (long j = 0; j <= i; ++j)
          qBar[i * (i + 1) / 2 + j] = presample[i * (i + 1) / 2 + j] /
                                      std::sqrt(presample[DiagonalPosition(i)] * presample[DiagonalPosition(j)]);
    }
  }
  if (!AsymmetricProducts() || archLags == 0) return;
  double* row = negProducts + (range.start - 1) * m;
  ExpectedAsymmetricProducts(presample, row);
  for (long k = 2; k <= archLags; ++k) std::copy(row, row + m, negProducts + (range.start - k) * m);
  if (mvForm == kFormADCC) ExpectedAsymmetricProducts(qBar, nBar);
}

// The expected asymmetric products of a normal vector with covariance S: the diagonal half
// the variance, off the diagonal the orthant expectation of the product.
void GARCHINFO::ExpectedAsymmetricProducts(const double* S, double* row) const {
  for (long i = 0; i < nVar; ++i) {
    for (long j = 0; j < i; ++j) {
      double c = S[i * (i + 1) / 2 + j];
      const double d = std::sqrt(S[DiagonalPosition(i)] * S[DiagonalPosition(j)]);
      const bool flipped = signs != nullptr && signs[i] * signs[j] < 0;
      if (flipped) c = -c;
      const double rho = d > 0 ? c / d : 0;
      double e = BiNormalCDF(0, 0, rho) * c + std::sqrt(std::max(0.0, 1 - rho * rho)) * d / 6.283185307179586;
      row[i * (i + 1) / 2 + j] = flipped ? -e : e;
    }
    row[DiagonalPosition(i)] = S[DiagonalPosition(i)] * 0.5;
  }
}

void GARCHINFO::MeanResiduals(const double* coeffs, int64_t t) {
  long position = meanStart;
  for (long i = 0; i < nVar; ++i) {
    double u = depData[i][t];
    if (meanConstants) {
      u -= coeffs[meanStart + i];
    } else if (meanCounts != nullptr) {
      for (long k = 0; k < meanCounts[i]; ++k, ++position) {
        const GarchRegressor& x = meanRegressors[i][k];
        double value;
        switch (x.kind) {
          case kMeanConstant: value = 1; break;
          case kMeanLaggedResidual: value = residSeries[0][t - x.lag]; break;
          case kMeanLaggedVariance:
            // The equation's own variance; EGARCH keeps its logarithm.
            value = egarch ? std::exp(variance[t - x.lag]) : variance[(t - x.lag) * nPacked + DiagonalPosition(i)];
            break;
          default: value = x.data[t]; break;
        }
        u -= coeffs[position] * value;
      }
    }
    resid[i] = u;
    residSeries[i][t] = u;
  }
}

void GARCHINFO::ComputeUU(int64_t t) {
  double* uu = residProducts + t * nPacked;
  double* neg = negProducts + t * nPacked;
  for (long i = 0; i < nVar; ++i) {
    for (long j = 0; j <= i; ++j) {
      uu[i * (i + 1) / 2 + j] = resid[i] * resid[j];
      if (!AsymmetricProducts()) continue;
      auto counted = [&](long k) {
        if (signs == nullptr) return resid[k] < 0;
        return signs[k] > 0 ? resid[k] >= 0 : resid[k] < 0;
      };
      neg[i * (i + 1) / 2 + j] = counted(i) && counted(j) ? resid[i] * resid[j] : 0;
    }
  }
}

void GARCHINFO::AdjustForIntegration(double* coeffs) {
  const long P = garchLags, Q = archLags;
  if (integration == kGarchNotIntegrated || P + Q == 0) return;
  const long positions = bBlock == kBlockDiagonal ? nVar : nPacked;
  for (long k = 0; k < positions; ++k) {
    double sum = 0;
    if (Q == 0) {
      for (long j = 0; j + 1 < P; ++j) sum += coeffs[bStart + j * bSize + k];
      coeffs[bStart + (P - 1) * bSize + k] = 1 - sum;
      continue;
    }
    for (long j = 0; j < P; ++j) sum += coeffs[bStart + j * bSize + k];
    for (long j = 0; j + 1 < Q; ++j) sum += coeffs[aStart + j * aSize + k];
    coeffs[aStart + (Q - 1) * aSize + k] = 1 - sum;
  }
}

double GARCHINFO::ObsValue(const double* h) {
  const long n = nVar, m = nPacked;
  std::copy(h, h + m, varianceWork);
  if (h[0] > kLargestVariance) return missing;
  if (hooks.density != nullptr) return hooks.density(hooks.data, varianceWork, resid, n);
  if (distribution == kGarchGED) {
    if (n == 1) {
      if (!IsValidNumber(h[0]) || h[0] <= 0) return missing;
      return LogGEDDensity(resid[0], *shape, h[0]);
    }
    return LogMVGEDDensity(varianceWork, resid, n, *shape);
  }
  double ld = 0, q = 0;
  if (n == 1) {
    if (!IsValidNumber(h[0]) || h[0] <= 0) return missing;
    ld = std::log(h[0]);
    q = resid[0] * resid[0] / h[0];
  } else {
    if (symalg(varianceWork, n, SYMALG_INVERTEDFACTOR, &ld, nullptr) != n) return missing;
    for (long i = 0; i < n; ++i) {
      double s = 0;
      for (long k = 0; k <= i; ++k) s += varianceWork[i * (i + 1) / 2 + k] * resid[k];
      q += s * s;
    }
  }
  const double dn = double(n);
  if (distribution == kGarchNormal) return -dn * kHalfLogTwoPi - 0.5 * (q + ld);
  // Student t scaled to have covariance H.
  const double nu = *shape;
  if (!(nu > 2)) return missing;
  return nu / 2 * std::log(nu) + gammln((dn + nu) / 2) - gammln(nu / 2) - dn / 2 * kLogPi - 0.5 * ld -
         dn / 2 * std::log((nu - 2) / nu) - (dn + nu) / 2 * std::log(nu + q / ((nu - 2) / nu));
}

double GARCHINFO::VarianceRegressorTerm(const double* coeffs, long k, int64_t t) const {
  double sum = 0;
  for (long r = 0; r < nVarianceRegressors; ++r) {
    const double* x = varianceRegressors[r];
    sum += coeffs[xStart + r * cSize + k] * (x != nullptr ? x[t] : 1.0);
  }
  return sum;
}

double GARCHINFO::FinishEntry(double* coeffs, int64_t t, const double* h, double* obs) {
  if (hSeriesData != nullptr) hSeriesData[t] = h[0];
  std::copy(h, h + nPacked, varianceCopy + t * nPacked);
  if (hooks.hAdjust != nullptr) hooks.hAdjust(hooks.data, t);
  MeanResiduals(coeffs, t);
  if (residsData != nullptr) residsData[t] = residSeries[0][t];
  if (hooks.uAdjust != nullptr) hooks.uAdjust(hooks.data, t);
  const double ll = ObsValue(h);
  if (obs != nullptr) obs[t] = ll;
  return ll;
}

namespace {
// A product rounded on its own: the compiler may not fuse it into the add that follows (in
// code built for processors with fused multiply-adds), as the scalar road does not.
[[gnu::always_inline]] inline double RoundedScalar(double v) {
#if defined(__x86_64__)
  __asm__("" : "+x"(v));
#endif
  return v;
}
}  // namespace

// The recursion of PlainGarch11 over [from, to) from *hPrevious and *uuPrevious, which it
// leaves at the last admissible entry: the first inadmissible entry (its variance and
// residual stored), else to.
[[gnu::always_inline]] inline int64_t GARCHINFO::PlainGarch11Recursion(int64_t from, int64_t to, double c, double mu,
                                                                      double a1, double b1, double* hPrevious,
                                                                      double* uuPrevious) {
  const double* y = depData[0];
  double* u = residSeries[0];
  double hp = *hPrevious, uup = *uuPrevious;
  int64_t t = from;
  for (; t < to; ++t) {
    const double h = c + RoundedScalar(b1 * hp) + RoundedScalar(a1 * uup);
    const double e = y[t] - mu;
    variance[t] = varianceCopy[t] = h;
    u[t] = e;
    if (!(h > 0) || !(h <= kLargestVariance)) break;
    hp = h;
    uup = residProducts[t] = e * e;
  }
  *hPrevious = hp, *uuPrevious = uup;
  return t;
}

// GARCH(1,1)'s pass: the recursion with the previous variance and product carried in
// registers, the logs of the variances (which do not feed it) in blocks, the densities summed
// in order into *total and kept in obs. Returns the first entry whose variance is
// inadmissible (its variance and residual stored, nothing summed from it on), else
// range.end + 1.
int64_t GARCHINFO::PlainGarch11(double c, double mu, double a1, double b1, double* obs, double* total) {
  if (vectorPasses) return PlainGarch11Vectors(c, mu, a1, b1, obs, total);
  double hPrevious = variance[range.start - 1], uuPrevious = residProducts[range.start - 1];
  const int64_t t = PlainGarch11Recursion(range.start, range.end + 1, c, mu, a1, b1, &hPrevious, &uuPrevious);
  GarchLogs(variance + range.start, logWork + range.start, t - range.start, false);
  PlainGarch11Sums(range.start, t, obs, total);
  return t;
}

void GARCHINFO::PlainGarch11Sums(int64_t from, int64_t to, double* obs, double* total) const {
  double sum = *total;
  for (int64_t s = from; s < to; ++s) {
    const double ll = -kHalfLogTwoPi - 0.5 * (logWork[s] + residProducts[s] / variance[s]);
    if (obs != nullptr) obs[s] = ll;
    sum += ll;
  }
  *total = sum;
}

// The common case on its own: one variable, normal errors, a constant or no mean, no
// asymmetry, regressors or formulas. The same recursion and outputs as the general loop
// below, without its per-entry dispatch, which dominates on long series.
double GARCHINFO::PlainUnivariate(double* coeffs, double* obs) {
  const long P = garchLags, Q = archLags;
  const bool constant = integration != kGarchNoDrift;
  const double c = constant ? coeffs[cStart] : 0;
  const double mu = meanConstants ? coeffs[meanStart] : 0;
  const double* a = coeffs + aStart;
  const double* b = coeffs + bStart;
  const double* y = depData[0];
  double* u = residSeries[0];
  double total = 0;
  if (P == 1 && Q == 1 && !condition && hSeriesData == nullptr && residsData == nullptr) {
    // GARCH(1,1) inside the optimisation.
    const int64_t stop = PlainGarch11(c, mu, a[0], b[0], obs, &total);
    if (stop <= range.end) {
      resid[0] = u[stop];
      if (obs != nullptr) obs[stop] = missing;
      return missing;
    }
    resid[0] = u[range.end];
    return IsValidNumber(total) ? -total : missing;
  }
  for (int64_t t = range.start; t <= range.end; ++t) {
    double h = c;
    for (long j = 1; j <= P; ++j) h += b[j - 1] * variance[t - j];
    for (long j = 1; j <= Q; ++j) h += a[j - 1] * residProducts[t - j];
    variance[t] = varianceCopy[t] = h;
    if (hSeriesData != nullptr) hSeriesData[t] = h;
    const double e = y[t] - mu;
    u[t] = resid[0] = e;
    if (residsData != nullptr) residsData[t] = e;
    if (!(h > 0) || !(h <= kLargestVariance)) {
      if (obs != nullptr) obs[t] = missing;
      return missing;
    }
    const double ll = -kHalfLogTwoPi - 0.5 * (std::log(h) + e * e / h);
    if (obs != nullptr) obs[t] = ll;
    if (Summed(t)) total += ll;
    residProducts[t] = e * e;
  }
  return IsValidNumber(total) ? -total : missing;
}

bool GARCHINFO::PlainCase() const {
  return nVar == 1 && distribution == kGarchNormal && hooks.density == nullptr && hooks.hAdjust == nullptr &&
         hooks.uAdjust == nullptr && !asymmetric && nVarianceRegressors == 0 && aBlock != kBlockAbsent &&
         bBlock != kBlockAbsent && (meanConstants || meanCounts == nullptr);
}

// Each lane is one displaced point (mean, constant, A, B), Points of them per coefficient
// (+h, or +h and -h): the lanes' recursions are independent, so running them side by side
// overlaps their latencies, and each lane does the very operations of PlainUnivariate's
// GARCH(1,1) loop. A block of entries is run at a time: the recursions, then the logs of
// all its variances at once, then the densities and differences. The last lane leaves the
// histories as its own pass would. FALSE as soon as a lane meets an inadmissible variance
// (the caller then takes the pass by pass road, which handles it and rewrites everything).
template <int K, int Points>
bool GARCHINFO::PlainDifferenceLanes(const double (*lane)[4], const double* steps, const double* base) {
  constexpr int Lanes = K * Points;
  constexpr int64_t kBlock = 128;
  const double* y = depData[0];
  double* u = residSeries[0];
  double hPrevious[Lanes], uuPrevious[Lanes], ll[Lanes], sums[K];
  // The block's variances, squared residuals and log variances, entry by entry.
  double hBlock[kBlock * Lanes], eeBlock[kBlock * Lanes], logBlock[kBlock * Lanes];
  for (int l = 0; l < Lanes; ++l) {
    hPrevious[l] = variance[range.start - 1];
    uuPrevious[l] = residProducts[range.start - 1];
  }
  std::fill(sums, sums + K, 0.0);
  double total = 0;
  for (int64_t from = range.start; from <= range.end; from += kBlock) {
    const int64_t count = std::min<int64_t>(kBlock, range.end - from + 1);
    for (int64_t j = 0; j < count; ++j) {
      const int64_t t = from + j;
      for (int l = 0; l < Lanes; ++l) {
        const double h = lane[l][1] + lane[l][3] * hPrevious[l] + lane[l][2] * uuPrevious[l];
        const double e = y[t] - lane[l][0];
        if (!(h > 0) || !(h <= kLargestVariance)) return false;
        hBlock[j * Lanes + l] = hPrevious[l] = h;
        eeBlock[j * Lanes + l] = uuPrevious[l] = e * e;
        if (l == Lanes - 1) {
          variance[t] = varianceCopy[t] = h;
          u[t] = e;
          residProducts[t] = e * e;
        }
      }
    }
    GarchLogs(hBlock, logBlock, count * Lanes, false);
    for (int64_t j = 0; j < count; ++j) {
      const int64_t t = from + j;
      for (int l = 0; l < Lanes; ++l) {
        const int64_t at = j * Lanes + l;
        ll[l] = -kHalfLogTwoPi - 0.5 * (logBlock[at] + eeBlock[at] / hBlock[at]);
      }
      total += ll[Lanes - 1];
      // The central scheme's minus points go where the point's own values were.
      if (Points == 2) obsLogL[t] = ll[Lanes - 1];
      const bool summed = range.InSample(t);
      for (int i = 0; i < K; ++i) {
        const double* w = ll + i * Points;
        double d;
        if (Points == 1) {
          d = IsMissing(w[0]) || IsMissing(base[t]) ? missing : (w[0] - base[t]) / steps[i];
        } else {
          d = IsMissing(w[0]) || IsMissing(w[Points - 1]) ? missing : 0.5 * (w[0] - w[Points - 1]) / steps[i];
        }
        KeepDifference(i, t, d, summed, sums);
      }
    }
  }
  FinishDifferences(sums, K, total);
  return true;
}

void GARCHINFO::KeepDifference(long i, int64_t t, double d, bool summed, double* sums) {
  if (!IsValidNumber(d)) d = 0;
  obsGradient[i][t] = d;
  if (summed) sums[i] += d;
}

void GARCHINFO::FinishDifferences(const double* sums, long k, double total) {
  resid[0] = residSeries[0][range.end];
  for (long i = 0; i < k; ++i) nonlin.gradient[i] -= sums[i];
  historyKnown = IsValidNumber(total);
}

#ifdef ZOTA_GARCH_VECTOR_LOGS
namespace {
// A product rounded on its own: the compiler may not fuse it into the add that follows, as
// the scalar road (which has no fused multiply-add) does not.
[[gnu::always_inline]] __attribute__((target("avx2,fma"))) inline __m256d Rounded(__m256d v) {
  __asm__("" : "+x"(v));
  return v;
}

// One entry of the lanes' recursions, each lane a single pass's operations: the variances and
// squared residuals into h and ee, vector after vector; FALSE when a lane's variance is
// inadmissible.
[[gnu::always_inline]] __attribute__((target("avx2,fma"))) inline bool LaneStep(
    const __m256d* mu, const __m256d* c, const __m256d* a, const __m256d* b, __m256d* hPrevious, __m256d* uuPrevious,
    int vectors, double y, double* h, double* ee) {
  const __m256d yt = _mm256_set1_pd(y);
  for (int v = 0; v < vectors; ++v) {
    const __m256d hv = _mm256_add_pd(_mm256_add_pd(c[v], Rounded(_mm256_mul_pd(b[v], hPrevious[v]))),
                                     Rounded(_mm256_mul_pd(a[v], uuPrevious[v])));
    const __m256d e = _mm256_sub_pd(yt, mu[v]);
    const __m256d admissible = _mm256_and_pd(_mm256_cmp_pd(hv, _mm256_setzero_pd(), _CMP_GT_OQ),
                                             _mm256_cmp_pd(hv, _mm256_set1_pd(kLargestVariance), _CMP_LE_OQ));
    if (_mm256_movemask_pd(admissible) != 0xf) return false;
    hPrevious[v] = hv;
    uuPrevious[v] = _mm256_mul_pd(e, e);
    _mm256_store_pd(h + v * 4, hv);
    _mm256_store_pd(ee + v * 4, uuPrevious[v]);
  }
  return true;
}
}  // namespace

// PlainGarch11 with its three stages interleaved, so that the recursion's chain of
// latencies hides the logs' and the sums' work: for each group of four entries, the
// recursion of a block, the logs of the block before it (the uncertain ones taken from
// std::log at the block's end), and the densities of the block before that. The scalar
// operations are PlainGarch11's, each product rounded on its own.
__attribute__((target("avx2,fma"))) int64_t GARCHINFO::PlainGarch11Vectors(double c, double mu, double a1, double b1,
                                                                           double* obs, double* total) {
  constexpr int64_t kBlock = 64;
  const GarchLogTable& table = GarchLogReduction();
  double hPrevious = variance[range.start - 1], uuPrevious = residProducts[range.start - 1];
  const int64_t end = range.end + 1;
  int64_t logsDone = range.start, sumsDone = range.start;
  const __m256d constant = _mm256_set1_pd(-kHalfLogTwoPi), half = _mm256_set1_pd(0.5);
  alignas(32) double ll[4];
  double sum = *total;
  int64_t block = range.start;
  for (; block + kBlock <= end; block += kBlock) {
    const int64_t logged = block - kBlock, summed = block - 2 * kBlock;
    uint64_t redo = 0;
    for (int64_t g = 0; g < kBlock; g += 4) {
      const int64_t t = PlainGarch11Recursion(block + g, block + g + 4, c, mu, a1, b1, &hPrevious, &uuPrevious);
      if (t < block + g + 4) {
        GarchLogs(variance + logsDone, logWork + logsDone, t - logsDone, true);
        *total = sum;
        PlainGarch11Sums(sumsDone, t, obs, total);
        return t;
      }
      if (logged >= range.start) {
        int certain;
        _mm256_storeu_pd(logWork + logged + g, garch_logs::Log4(_mm256_loadu_pd(variance + logged + g), table, &certain));
        redo |= uint64_t(~certain & 0xf) << g;
      }
      if (summed >= range.start) {
        const int64_t at = summed + g;
        const __m256d q = _mm256_div_pd(_mm256_loadu_pd(residProducts + at), _mm256_loadu_pd(variance + at));
        _mm256_store_pd(ll, _mm256_sub_pd(constant, Rounded(_mm256_mul_pd(half, _mm256_add_pd(_mm256_loadu_pd(logWork + at), q)))));
        if (obs != nullptr) _mm256_storeu_pd(obs + at, _mm256_load_pd(ll));
        sum += ll[0];
        sum += ll[1];
        sum += ll[2];
        sum += ll[3];
        sumsDone = at + 4;
      }
    }
    if (logged >= range.start) {
      for (; redo != 0; redo &= redo - 1) {
        const int64_t at = logged + __builtin_ctzll(redo);
        logWork[at] = std::log(variance[at]);
      }
      logsDone = block;
    }
  }
  const int64_t t = PlainGarch11Recursion(block, end, c, mu, a1, b1, &hPrevious, &uuPrevious);
  GarchLogs(variance + logsDone, logWork + logsDone, t - logsDone, true);
  *total = sum;
  PlainGarch11Sums(sumsDone, t, obs, total);
  return t;
}

// PlainDifferenceLanes four to a vector: the plus points of the (up to four) coefficients in
// one, their minus points in another, unused lanes repeating the first coefficient's. Every
// lane does the scalar road's operations (no fused multiply-adds: the same roundings), and
// the checks on each lane's values are the scalar road's too.
__attribute__((target("avx2,fma"))) bool GARCHINFO::PlainDifferenceVectors(const double (*lane)[4], long k, int points,
                                                                          const double* steps, const double* base) {
  constexpr int64_t kBlock = 128;
  const int vectors = points;
  const double* y = depData[0];
  double* u = residSeries[0];
  __m256d mu[2], c[2], a[2], b[2], hPrevious[2], uuPrevious[2];
  for (int v = 0; v < vectors; ++v) {
    double m[4][4];
    for (int l = 0; l < 4; ++l)
      for (int r = 0; r < 4; ++r) m[r][l] = lane[(l < k ? l : 0) * points + v][r];
    mu[v] = _mm256_loadu_pd(m[0]), c[v] = _mm256_loadu_pd(m[1]), a[v] = _mm256_loadu_pd(m[2]), b[v] = _mm256_loadu_pd(m[3]);
    hPrevious[v] = _mm256_set1_pd(variance[range.start - 1]);
    uuPrevious[v] = _mm256_set1_pd(residProducts[range.start - 1]);
  }
  double step[4];
  for (int l = 0; l < 4; ++l) step[l] = steps[l < k ? l : 0];
  const __m256d steps4 = _mm256_loadu_pd(step);
  const __m256d constant = _mm256_set1_pd(-kHalfLogTwoPi), half = _mm256_set1_pd(0.5);
  // The last lane's place: the last coefficient's last point.
  const int lastVector = points - 1, lastLane = int(k - 1);
  const double lastMean = lane[(k - 1) * points + points - 1][0];
  alignas(32) double hBlock[kBlock * 8], eeBlock[kBlock * 8], logBlock[kBlock * 8];
  alignas(32) double w[2][4], d[4];
  double* rows[4];
  for (long i = 0; i < k; ++i) rows[i] = obsGradient[i];
  const __m256i exponent = _mm256_set1_epi64x(0x7ff0000000000000LL);
  double sums[4] = {0, 0, 0, 0};
  double total = 0;
  for (int64_t from = range.start; from <= range.end; from += kBlock) {
    const int64_t count = std::min<int64_t>(kBlock, range.end - from + 1);
    for (int64_t j = 0; j < count; ++j) {
      if (!LaneStep(mu, c, a, b, hPrevious, uuPrevious, vectors, y[from + j], hBlock + j * vectors * 4,
                    eeBlock + j * vectors * 4))
        return false;
      const int64_t t = from + j, at = (j * vectors + lastVector) * 4 + lastLane;
      variance[t] = varianceCopy[t] = hBlock[at];
      u[t] = y[t] - lastMean;
      residProducts[t] = eeBlock[at];
    }
    GarchLogs(hBlock, logBlock, count * vectors * 4, true);
    for (int64_t j = 0; j < count; ++j) {
      const int64_t t = from + j;
      __m256d ll[2];
      for (int v = 0; v < vectors; ++v) {
        const int64_t at = (j * vectors + v) * 4;
        const __m256d q = _mm256_div_pd(_mm256_load_pd(eeBlock + at), _mm256_load_pd(hBlock + at));
        ll[v] = _mm256_sub_pd(constant, Rounded(_mm256_mul_pd(half, _mm256_add_pd(_mm256_load_pd(logBlock + at), q))));
        _mm256_store_pd(w[v], ll[v]);
      }
      total += w[lastVector][lastLane];
      // The central scheme's minus points go where the point's own values were.
      if (points == 2) obsLogL[t] = w[1][lastLane];
      const double* other = points == 2 ? w[1] : nullptr;
      const __m256d difference = points == 2 ? _mm256_mul_pd(half, _mm256_sub_pd(ll[0], ll[1]))
                                             : _mm256_sub_pd(ll[0], _mm256_set1_pd(base[t]));
      const __m256d quotient = _mm256_div_pd(difference, steps4);
      _mm256_store_pd(d, quotient);
      const bool summed = range.InSample(t);
      // Finite values are never NA: then each difference is kept as it is.
      const __m256d against = points == 2 ? ll[1] : _mm256_set1_pd(base[t]);
      const __m256i infinite = _mm256_or_si256(
          _mm256_or_si256(_mm256_cmpeq_epi64(_mm256_and_si256(_mm256_castpd_si256(ll[0]), exponent), exponent),
                          _mm256_cmpeq_epi64(_mm256_and_si256(_mm256_castpd_si256(against), exponent), exponent)),
          _mm256_cmpeq_epi64(_mm256_and_si256(_mm256_castpd_si256(quotient), exponent), exponent));
      if (_mm256_testz_si256(infinite, infinite)) {
        for (long i = 0; i < k; ++i) {
          rows[i][t] = d[i];
          if (summed) sums[i] += d[i];
        }
        continue;
      }
      for (long i = 0; i < k; ++i) {
        const bool side = IsMissing(w[0][i]) || (other != nullptr ? IsMissing(other[i]) : IsMissing(base[t]));
        KeepDifference(i, t, side ? missing : d[i], summed, sums);
      }
    }
  }
  FinishDifferences(sums, k, total);
  return true;
}
// The minus log likelihoods of up to eight points of the plain GARCH(1,1), four lanes to a
// vector: each lane's recursion, densities and sum in order are a single pass's (PlainGarch11
// through Evaluate), so the values are its very bits. The histories are not written. FALSE
// (values untouched) when a lane meets an inadmissible variance: the caller then takes the
// points one by one.
__attribute__((target("avx2,fma"))) bool GARCHINFO::PlainPointValues(const double* points, int count, double* values) {
  constexpr int64_t kBlock = 128;
  const int vectors = count > 4 ? 2 : 1;
  const long k = nFree;
  InitializePresample();
  const double* y = depData[0];
  __m256d mu[2], c[2], a[2], b[2], hPrevious[2], uuPrevious[2], sum[2];
  for (int v = 0; v < vectors; ++v) {
    double m[4][4];
    for (int l = 0; l < 4; ++l) {
      const int point = 4 * v + l < count ? 4 * v + l : 0;
      m[0][l] = 0;
      for (long i = 0; i < k; ++i) m[CoefficientRole(i)][l] = points[point * k + i];
    }
    mu[v] = _mm256_loadu_pd(m[0]), c[v] = _mm256_loadu_pd(m[1]), a[v] = _mm256_loadu_pd(m[2]), b[v] = _mm256_loadu_pd(m[3]);
    hPrevious[v] = _mm256_set1_pd(variance[range.start - 1]);
    uuPrevious[v] = _mm256_set1_pd(residProducts[range.start - 1]);
    sum[v] = _mm256_setzero_pd();
  }
  const __m256d constant = _mm256_set1_pd(-kHalfLogTwoPi), half = _mm256_set1_pd(0.5);
  alignas(32) double hBlock[kBlock * 8], eeBlock[kBlock * 8], logBlock[kBlock * 8];
  for (int64_t from = range.start; from <= range.end; from += kBlock) {
    const int64_t entries = std::min<int64_t>(kBlock, range.end - from + 1);
    for (int64_t j = 0; j < entries; ++j) {
      if (!LaneStep(mu, c, a, b, hPrevious, uuPrevious, vectors, y[from + j], hBlock + j * vectors * 4,
                    eeBlock + j * vectors * 4))
        return false;
    }
    GarchLogs(hBlock, logBlock, entries * vectors * 4, true);
    for (int64_t j = 0; j < entries; ++j) {
      for (int v = 0; v < vectors; ++v) {
        const int64_t at = (j * vectors + v) * 4;
        const __m256d q = _mm256_div_pd(_mm256_load_pd(eeBlock + at), _mm256_load_pd(hBlock + at));
        sum[v] = _mm256_add_pd(
            sum[v], _mm256_sub_pd(constant, Rounded(_mm256_mul_pd(half, _mm256_add_pd(_mm256_load_pd(logBlock + at), q)))));
      }
    }
  }
  alignas(32) double totals[8];
  for (int v = 0; v < vectors; ++v) _mm256_store_pd(totals + 4 * v, sum[v]);
  for (int p = 0; p < count; ++p) values[p] = IsValidNumber(totals[p]) ? -totals[p] : missing;
  return true;
}
#else
bool GARCHINFO::PlainDifferenceVectors(const double (*)[4], long, int, const double*, const double*) { return false; }
bool GARCHINFO::PlainPointValues(const double*, int, double*) { return false; }
int64_t GARCHINFO::PlainGarch11Vectors(double, double, double, double, double*, double*) { return -1; }
#endif

bool GARCHINFO::PlainGarch11Case() const {
  const long k = nFree;
  if (k < 1 || k > 4 || likelihood != &GARCHINFO::StandardLikelihood || !PlainCase() || garchLags != 1 ||
      archLags != 1 || condition || hSeriesData != nullptr || residsData != nullptr || hooks.start != nullptr ||
      (nParmsetCoeffs > 0 && hooks.storeParameters != nullptr) || integration != kGarchNotIntegrated || shapeIsFree ||
      range.start > range.end || historyPoint == nullptr || obsLogLPoint == nullptr)
    return false;
  for (long i = 0; i < k; ++i)
    if (CoefficientRole(i) < 0) return false;
  return true;
}

long GARCHINFO::CoefficientRole(long i) const {
  return meanConstants && i == meanStart ? 0 : i == cStart ? 1 : i == aStart ? 2 : i == bStart ? 3 : -1;
}

void GARCHINFO::StaticBatch(const double* points, int64_t m, int64_t n, void* user, double* values) {
  auto* model = static_cast<GARCHINFO*>(user);
  int64_t p = 0;
  if (model->vectorPasses && model->PlainGarch11Case()) {
    // Eight points to a pass (two vectors), a last group of two or more too; the histories
    // are not touched, so what they hold stays known.
    while (m - p >= 2) {
      const int count = int(std::min<int64_t>(8, m - p));
      if (!model->PlainPointValues(points + p * n, count, values + p)) break;
      p += count;
    }
  }
  std::vector<double> point(static_cast<size_t>(n));
  for (; p < m; ++p) {
    std::copy(points + p * n, points + (p + 1) * n, point.begin());
    values[p] = StaticLikelihood(point.data(), user);
  }
}

bool GARCHINFO::PlainDifferenceGradient(const double* coeffs, const double* steps, int order, const double* base) {
  const long k = nFree;
  if (order > 2 || !PlainGarch11Case()) return false;
  const int points = order == 2 ? 2 : 1;
  const double offsets[2] = {1, -1};
  const double at[4] = {meanConstants ? coeffs[meanStart] : 0, coeffs[cStart], coeffs[aStart], coeffs[bStart]};
  double lane[8][4];
  for (long i = 0; i < k; ++i) {
    const long role = CoefficientRole(i);
    for (int p = 0; p < points; ++p) {
      std::copy(at, at + 4, lane[i * points + p]);
      lane[i * points + p][role] = coeffs[i] + offsets[p] * steps[i];
    }
  }
  InitializePresample();
  bool done = false;
  if (vectorPasses) {
    done = PlainDifferenceVectors(lane, k, points, steps, base);
  } else {
    switch (k * 2 + points - 1) {
      case 2: done = PlainDifferenceLanes<1, 1>(lane, steps, base); break;
      case 3: done = PlainDifferenceLanes<1, 2>(lane, steps, base); break;
      case 4: done = PlainDifferenceLanes<2, 1>(lane, steps, base); break;
      case 5: done = PlainDifferenceLanes<2, 2>(lane, steps, base); break;
      case 6: done = PlainDifferenceLanes<3, 1>(lane, steps, base); break;
      case 7: done = PlainDifferenceLanes<3, 2>(lane, steps, base); break;
      case 8: done = PlainDifferenceLanes<4, 1>(lane, steps, base); break;
    default: done = PlainDifferenceLanes<4, 2>(lane, steps, base); break;
    }
  }
  if (!done) return false;
  // The histories are now of the last displaced point, as after its own pass.
  std::copy(coeffs, coeffs + k, historyPoint);
  historyPoint[k - 1] = coeffs[k - 1] + offsets[points - 1] * steps[k - 1];
  if (points == 2) {
    std::copy(historyPoint, historyPoint + k, obsLogLPoint);
    obsLogLKnown = historyKnown;
  }
  nonlin.functionCalls += k * points;
  return true;
}

double GARCHINFO::StandardLikelihood(double* coeffs, double* obs) {
  const long m = nPacked, P = garchLags, Q = archLags;
  if (hooks.start != nullptr) hooks.start(hooks.data);
  InitializePresample();
  if (shapeIsFree) shape = coeffs + shapeIndex;
  AdjustForIntegration(coeffs);
  if (range.start > range.end) return 0;
  if (PlainCase()) return PlainUnivariate(coeffs, obs);
  const bool constant = integration != kGarchNoDrift && cBlock != kBlockAbsent;
  double total = 0;
  for (int64_t t = range.start; t <= range.end; ++t) {
    double* h = variance + t * m;
    for (long p = 0; p < m; ++p) h[p] = 0;
    if (constant) {
      // A diagonal constant block fills the diagonal; a packed one every element.
      for (long k = 0; k < cSize; ++k) {
        const long p = cBlock == kBlockDiagonal ? DiagonalPosition(k) : k;
        h[p] = coeffs[cStart + k] + VarianceRegressorTerm(coeffs, k, t);
      }
    }
    if (bBlock != kBlockAbsent) {
      for (long j = 1; j <= P; ++j) {
        const double* b = coeffs + bStart + (j - 1) * bSize;
        const double* past = variance + (t - j) * m;
        for (long p = 0; p < m; ++p) h[p] += b[p] * past[p];
      }
    } else {
      const double w = coeffs[extraStart];
      const double* past = variance + (t - 1) * m;
      for (long p = 0; p < m; ++p) h[p] += (1 - w) * past[p];
    }
    if (aBlock != kBlockAbsent) {
      for (long j = 1; j <= Q; ++j) {
        const double* a = coeffs + aStart + (j - 1) * aSize;
        const double* uu = residProducts + (t - j) * m;
        for (long p = 0; p < m; ++p) h[p] += a[p] * uu[p];
        if (!asymmetric) continue;
        const double* d = coeffs + dStart + (j - 1) * dSize;
        const double* neg = negProducts + (t - j) * m;
        for (long p = 0; p < m; ++p) h[p] += d[p] * neg[p];
      }
    } else {
      const double w = coeffs[extraStart];
      const double* uu = residProducts + (t - 1) * m;
      for (long p = 0; p < m; ++p) h[p] += w * uu[p];
    }
    const double ll = FinishEntry(coeffs, t, h, obs);
    if (!IsValidNumber(ll)) return missing;
    if (Summed(t)) total += ll;
    ComputeUU(t);
  }
  return -total;
}

double GARCHINFO::EGARCHLikelihood(double* coeffs, double* obs) {
  const long P = garchLags, Q = archLags;
  if (shapeIsFree) shape = coeffs + shapeIndex;
  if (hooks.start != nullptr) hooks.start(hooks.data);
  const double logPresample = std::log(presample[0]);
  for (long k = 1; k <= P; ++k) variance[range.start - k] = logPresample;
  for (long k = 1; k <= Q; ++k) {
    residProducts[range.start - k] = kMeanAbsNormal;
    negProducts[range.start - k] = 0;
  }
  if (range.start > range.end) return 0;
  double total = 0;
  for (int64_t t = range.start; t <= range.end; ++t) {
    double g = coeffs[cStart] + VarianceRegressorTerm(coeffs, 0, t);
    for (long j = 1; j <= P; ++j) g += coeffs[bStart + j - 1] * variance[t - j];
    for (long j = 1; j <= Q; ++j) {
      g += coeffs[aStart + j - 1] * residProducts[t - j];
      if (asymmetric) g += coeffs[dStart + j - 1] * negProducts[t - j];
    }
    variance[t] = g;
    if (!(std::fabs(g) < kLargestLogVariance)) return missing;
    double h = std::exp(g);
    if (hSeriesData != nullptr) hSeriesData[t] = h;
    varianceCopy[t] = h;
    if (hooks.hAdjust != nullptr) hooks.hAdjust(hooks.data, t);
    MeanResiduals(coeffs, t);
    const double z = resid[0] / std::sqrt(h);
    residProducts[t] = std::fabs(z);
    negProducts[t] = z;
    if (residsData != nullptr) residsData[t] = residSeries[0][t];
    if (hooks.uAdjust != nullptr) hooks.uAdjust(hooks.data, t);
    const double ll = ObsValue(&h);
    if (obs != nullptr) obs[t] = ll;
    if (!IsValidNumber(ll)) return missing;
    if (Summed(t)) total += ll;
  }
  return -total;
}

double GARCHINFO::Evaluate(double* coeffs, double* obs) {
  if (nParmsetCoeffs > 0 && hooks.storeParameters != nullptr) hooks.storeParameters(coeffs, hooks.data);
  const double value = (this->*likelihood)(coeffs, obs);
  // Formulas run at every evaluation may have effects of their own: no reuse with them.
  const bool reusable =
      IsValidNumber(value) && hooks.start == nullptr && hooks.hAdjust == nullptr && hooks.uAdjust == nullptr;
  if (obsLogLPoint != nullptr && historyPoint != nullptr) {
    if (obs == obsLogL) {
      std::copy(coeffs, coeffs + nFree, obsLogLPoint);
      obsLogLKnown = reusable;
    }
    std::copy(coeffs, coeffs + nFree, historyPoint);
    historyKnown = reusable;
  }
  return IsValidNumber(value) ? value : missing;
}

bool GARCHINFO::ObsLogLHolds(const double* coeffs) const {
  return obsLogLKnown && std::equal(coeffs, coeffs + nFree, obsLogLPoint);
}

bool GARCHINFO::HistoriesHold(const double* coeffs) const {
  return historyKnown && std::equal(coeffs, coeffs + nFree, historyPoint);
}

double GARCHINFO::StaticLikelihood(double* coeffs, void* user) {
  auto* model = static_cast<GARCHINFO*>(user);
  return model->Evaluate(coeffs, model->obsLogL);
}

void GARCHINFO::Gradient(NONLININFO* nonlin, int32_t request, void* user) {
  auto* model = static_cast<GARCHINFO*>(user);
  // The first iteration also forms the starting inverse Hessian; under BHHH every one forms
  // the outer-product matrix.
  const bool bhhh = request == kGradientAndBHHH;
  if (nonlin->iter >= 1) {
    model->derivatives(nonlin->coeffs, long(nonlin->iter), nonlin->iter == 1 ? TRUE : FALSE,
                       bhhh ? TRUE : FALSE, model->startHessian, model);
  } else {
    model->derivatives(nonlin->coeffs, -1, FALSE, FALSE, nullptr, model);
  }
}

double GARCHINFO::InitializePattern(double* block, int32_t shape, long step, long lags,
                                    double total) const {
  std::fill(block, block + step * lags, 0.0);
  const double v = total / double(lags), r = std::sqrt(v);
  const long n = nVar, m = nPacked;
  for (long l = 0; l < lags; ++l) {
    double* b = block + l * step;
    switch (shape) {
      case kBlockPacked:
        for (long i = 0; i < n; ++i) b[DiagonalPosition(i)] = v;
        break;
      case kBlockDiagonal:
        for (long i = 0; i < n; ++i) b[i] = cBlock == kBlockLower ? r : v;
        break;
      case kBlockFull:
        for (long i = 0; i < n; ++i) b[i * n + i] = cBlock == kBlockDiagonal ? v : r;
        break;
      case kBlockLower:
        for (long i = 0; i < n; ++i) b[DiagonalPosition(i)] = r;
        break;
      case kBlockVech:
        for (long p = 0; p < m; ++p) b[p * m + p] = v;
        break;
      default: break;
    }
  }
  switch (shape) {
    case kBlockPacked: case kBlockVech: case kBlockStrictLower: return v;
    case kBlockDiagonal: return cBlock == kBlockLower ? r : v;
    case kBlockFull: return cBlock == kBlockDiagonal ? v : r;
    case kBlockLower: return r;
    default: return total;
  }
}

}  // namespace zota
