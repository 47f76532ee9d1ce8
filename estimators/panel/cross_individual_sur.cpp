// Cross-individual SUR. The blocks are cut to one window of positions and balanced (a
// position missing in one block is dropped from all), so every equation has the same
// observations and the packed cross products of all (k+1)B variables, formed once, serve
// every pass of the GLS normal equations.
#include "estimators/panel/cross_individual_sur.h"

#include <cmath>
#include <cstring>

#include "base/memory.h"
#include "estimators/work_arrays.h"
#include "numerics/linalg/symalg.h"

namespace zota {

namespace {

constexpr double kHalfLog2Pi = 0.9189385332046728;

double Value(const CROSSSUR& s, long j, int64_t e) { return s.data[j] ? s.data[j][e] : 1.0; }

// Makes the sample mask (if need be), cuts every block to the window of positions the range's
// first and last entries span, and drops a position from all blocks when any block lacks it.
// Returns the positions left.
long CommonWindow(CROSSSUR& s, long firstBlock, long lastBlock, long cs, long ce) {
  RANGEINFO& r = *s.range;
  const long T = s.blockLength, m = s.k + 1;
  if (!r.smpl) {
    r.smpl = static_cast<int16_t*>(EMemoryManager::AllocTemp(uint64_t(r.end + 1), sizeof(int16_t)));
    for (int64_t e = 0; e <= r.end; ++e) r.smpl[e] = 1;
  }
  for (int64_t e = r.start; e <= r.end; ++e) {
    const long pos = long((e - 1) % T);
    if (pos < cs || pos > ce) r.smpl[e] = 0;
  }
  long left = 0;
  for (long p = cs; p <= ce; ++p) {
    bool everywhere = true;
    for (long b = firstBlock; b <= lastBlock && everywhere; ++b) {
      const int64_t e = int64_t(b) * T + p + 1;
      if (e < r.start || e > r.end || !r.smpl[e]) everywhere = false;
      for (long j = 0; j < m && everywhere; ++j)
        if (IsMissing(Value(s, j, e))) everywhere = false;
    }
    for (long b = firstBlock; b <= lastBlock; ++b) {
      const int64_t e = int64_t(b) * T + p + 1;
      if (e >= r.start && e <= r.end && !everywhere) r.smpl[e] = 0;
    }
    if (everywhere) ++left;
  }
  return left;
}

// Cross products of variable j of block d (index d m + j) over the common positions.
double* BlockCrossProducts(const CROSSSUR& s, long B, double* v) {
  const RANGEINFO& r = *s.range;
  const long T = s.blockLength, m = s.k + 1, V = m * B;
  double* C = TempDoubles(PackedSize(V));
  for (int64_t t = s.systemStart; t <= s.systemEnd; ++t) {
    if (!r.smpl[t]) continue;
    for (long d = 0; d < B; ++d)
      for (long j = 0; j < m; ++j) v[d * m + j] = Value(s, j, t + int64_t(d) * T);
    for (long i = 0; i < V; ++i)
      for (long j = 0; j <= i; ++j) C[PackedIndex(i, j)] += v[i] * v[j];
  }
  return C;
}

// The GLS normal equations for the current sigma's inverse: H = sum over block pairs of
// sigma^(de) X_d'X_e into s.inverse, g likewise with y_e into rhs.
void NormalEquations(CROSSSUR& s, long B, const double* C, const double* sigmaInv, double* rhs) {
  const long k = s.k, m = k + 1;
  std::memset(s.inverse, 0, sizeof(double) * size_t(PackedSize(k)));
  std::memset(rhs, 0, sizeof(double) * size_t(k));
  for (long d = 0; d < B; ++d)
    for (long e = 0; e < B; ++e) {
      const double w = sigmaInv[PackedIndex(d, e)];
      for (long i = 0; i < k; ++i) {
        for (long j = 0; j <= i; ++j) s.inverse[PackedIndex(i, j)] += w * C[PackedIndex(d * m + i, e * m + j)];
        rhs[i] += w * C[PackedIndex(d * m + i, e * m + k)];
      }
    }
}

// Residuals of every block at the coefficients, and sigma from them.
void ResidualCovariance(CROSSSUR& s, long B, double* v) {
  const RANGEINFO& r = *s.range;
  const long T = s.blockLength, k = s.k;
  std::memset(s.sigma, 0, sizeof(double) * size_t(PackedSize(B)));
  long used = 0;
  for (int64_t t = s.systemStart; t <= s.systemEnd; ++t) {
    if (!r.smpl[t]) continue;
    ++used;
    for (long d = 0; d < B; ++d) {
      const int64_t e = t + int64_t(d) * T;
      double u = Value(s, k, e);
      for (long j = 0; j < k; ++j) u -= s.coeffs[j] * Value(s, j, e);
      s.residuals[e] = u;
      v[d] = u;
    }
    for (long d = 0; d < B; ++d)
      for (long e = 0; e <= d; ++e) s.sigma[PackedIndex(d, e)] += v[d] * v[e];
  }
  for (long i = 0; i < PackedSize(B); ++i) s.sigma[i] /= double(used);
  s.observations = used;
}

// The largest change of a coefficient, relative where the old value is 1 or more.
double LargestChange(const double* now, const double* previous, long k) {
  double c = 0;
  for (long j = 0; j < k; ++j) {
    const double diff = std::fabs(now[j] - previous[j]);
    const double rel = std::fabs(previous[j]) >= 1 ? diff / std::fabs(previous[j]) : diff;
    if (rel > c) c = rel;
  }
  return c;
}

void SystemLikelihood(CROSSSUR& s, long B) {
  const double n = double(s.observations);
  s.logDet = missing;
  if (B == 1) {
    if (s.sigma[0] > 0) s.logDet = std::log(s.sigma[0]);
  } else {
    double* f = TempDoubles(PackedSize(B));
    std::memcpy(f, s.sigma, sizeof(double) * size_t(PackedSize(B)));
    double logdet = 0;
    if (symalg(f, B, SYMALG_FACTOR, &logdet, nullptr) == B) s.logDet = logdet;
  }
  s.logL = IsMissing(s.logDet) ? missing : -n * double(B) * kHalfLog2Pi - 0.5 * n * (s.logDet + double(B));
}

}  // namespace

int32_t CrossSUR(CROSSSUR* sur) {
  CROSSSUR& s = *sur;
  RANGEINFO& r = *s.range;
  const long T = s.blockLength, k = s.k, m = k + 1;
  if (T < 1 || r.end < r.start || r.start < 1) return kCrossSUREmpty;
  const long firstBlock = long((r.start - 1) / T), lastBlock = long((r.end - 1) / T);
  const long cs = long((r.start - 1) % T), ce = long((r.end - 1) % T);
  const long B = lastBlock - firstBlock + 1;
  s.equations = B;
  s.observations = CommonWindow(s, firstBlock, lastBlock, cs, ce);
  if (s.observations == 0) return kCrossSUREmpty;
  if (s.observations * B < k) return kCrossSURTooFewEntries;
  s.systemStart = r.start;
  s.systemEnd = int64_t(firstBlock) * T + ce + 1;
  double* v = TempDoubles(m * B);
  const double* C = BlockCrossProducts(s, B, v);

  s.sigma = TempDoubles(PackedSize(B));
  for (long d = 0; d < B; ++d) s.sigma[PackedIndex(d, d)] = 1;
  s.coeffs = TempDoubles(k);
  s.inverse = TempDoubles(PackedSize(k));
  s.residuals = TempDoubles(r.end + 1);
  for (int64_t e = 0; e <= r.end; ++e) s.residuals[e] = missing;
  double* sigmaInv = TempDoubles(PackedSize(B));
  double* rhs = TempDoubles(k);
  double* previous = TempDoubles(k);
  s.converged = FALSE;
  s.passesRun = 0;
  s.change = 0;
  for (long pass = 0; pass <= s.passes; ++pass) {
    std::memcpy(sigmaInv, s.sigma, sizeof(double) * size_t(PackedSize(B)));
    long singularity = 0;
    if (symalg(sigmaInv, B, SYMALG_INVERSE, nullptr, nullptr, &singularity) < B) {
      s.singularAt = singularity;
      return kCrossSURSingularSigma;
    }
    NormalEquations(s, B, C, sigmaInv, rhs);
    s.rank = symalg(s.inverse, k, SYMALG_INVERSE, nullptr, nullptr, &singularity);
    if (s.rank < k) {
      s.singularAt = singularity;
      return kCrossSURSingularSystem;
    }
    PackedTimes(s.inverse, rhs, s.coeffs, k);
    ResidualCovariance(s, B, v);
    s.passesRun = pass + 1;
    if (pass >= 2) {
      s.change = LargestChange(s.coeffs, previous, k);
      if (s.change < s.criterion) {
        s.converged = TRUE;
        break;
      }
    }
    std::memcpy(previous, s.coeffs, sizeof(double) * size_t(k));
  }
  SystemLikelihood(s, B);
  return kCrossSURDone;
}

}  // namespace zota
