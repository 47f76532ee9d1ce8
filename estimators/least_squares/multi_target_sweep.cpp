// Multi-target least squares by the sweep operator, per group, with the averaging of the
// group results and the multivariate normal log likelihood. Work arrays are taken once per
// call; the per-group passes only touch the entries between a group's first and last.
#include "estimators/least_squares/multi_target_sweep.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "base/memory.h"
#include "base/types.h"
#include "estimators/work_arrays.h"
#include "numerics/linalg/symalg.h"
#include "numerics/optimisers/cross_products.h"

namespace zota {

namespace {

constexpr double kLogTwoPiPlusOne = 2.8378770664093453;  // 1 + log 2 pi

// Log determinant of a packed matrix of order n (a copy is factored); missing when it is
// singular, whose log likelihood would be unbounded rather than the finite value left
// after the dropped pivots.
double PackedLogDet(const double* packed, long n, double* work) {
  if (n <= 0) return 0;
  std::memcpy(work, packed, sizeof(double) * size_t(PackedSize(n)));
  double logdet = missing;
  const long rank = symalg(work, n, SYMALG_FACTOR, &logdet, nullptr);
  return rank < n ? missing : logdet;
}

// acc(c1, c2) += scale * A(i1, i2) * B(x1, x2), coefficient c = i nx + x, all packed.
void AddKronecker(double* acc, const double* a, long ny, const double* b, long nx, double scale) {
  const long count = nx * ny;
  for (long c1 = 0; c1 < count; ++c1) {
    const long i1 = c1 / nx, x1 = c1 % nx;
    double* row = acc + PackedIndex(c1, 0);
    for (long c2 = 0; c2 <= c1; ++c2) {
      const long i2 = c2 / nx, x2 = c2 % nx;
      row[c2] += scale * a[PackedIndex(i1, i2)] * b[PackedIndex(x1, x2)];
    }
  }
}

}  // namespace

void SweepPivots(double* a, long m, long first) {
  for (long k = first; k < m; ++k) {
    double* rowK = a + k * m;
    const double d = rowK[k];
    const double r = d > 1e-20 ? 1 / d : 0;
    rowK[k] = r;
    for (long j = 0; j < m; ++j)
      if (j != k) rowK[j] *= -r;
    for (long e = 0; e < m; ++e)
      if (e != k) a[e * m + k] *= r;
    for (long e = 0; e < m; ++e) {
      if (e == k) continue;
      const double f = a[e * m + k] * d;
      if (f == 0) continue;
      double* rowE = a + e * m;
      for (long j = 0; j < m; ++j)
        if (j != k) rowE[j] += rowK[j] * f;
    }
  }
}

void MultiTargetSweep(MULTISWEEP* s) {
  const long ny = s->ny, nx = s->nx, m = ny + nx, count = nx * ny;
  const RANGEINFO& range = *s->range;
  double* packed = TempDoubles(PackedSize(m));
  double* a = TempDoubles(m * m);
  double* values = TempDoubles(m);
  double* ssr = TempDoubles(PackedSize(ny));
  double* xxInverse = TempDoubles(PackedSize(nx));
  double* homAcc = TempDoubles(PackedSize(nx));
  double* work = TempDoubles(PackedSize(ny));
  std::memset(s->coefficients, 0, sizeof(double) * size_t(count > 0 ? count : 0));
  std::memset(s->sigma, 0, sizeof(double) * size_t(PackedSize(ny)));
  std::memset(s->covariance, 0, sizeof(double) * size_t(PackedSize(count)));

  // A group's entries: the sample's, holding the group's value.
  int16_t* groupMask = nullptr;
  if (s->groupOf != nullptr) {
    groupMask = static_cast<int16_t*>(
        EMemoryManager::AllocTemp(uint64_t(range.end + 1), sizeof(int16_t)));
    std::memset(groupMask, 0, sizeof(int16_t) * size_t(range.end + 1));
  }
  EXTRACTFUNC x = s->x;
  double logL = 0, divisor = 0;
  bool singular = false;
  long nObs = 0, nFree = 0, total = 0;
  const long groups = s->groupOf != nullptr ? s->nGroups : 1;

  for (long g = 0; g < groups; ++g) {
    RANGEINFO part = range;
    if (groupMask != nullptr) {
      part.start = s->groupFirst[g];
      part.end = s->groupLast[g];
      for (int64_t t = part.start; t <= part.end; ++t)
        groupMask[t] = range.InSample(t) && s->groupOf[t] == s->groupValue[g] ? 1 : 0;
      part.smpl = groupMask;
      x.smplFunc = StdSMPLFunc;
      x.smplData = groupMask;
    }
    const long n = ComputeXX(packed, nullptr, x, m, values, part, 0);
    if (n == 0) continue;

    for (long i = 0; i < m; ++i)
      for (long j = 0; j <= i; ++j) a[i * m + j] = a[j * m + i] = packed[PackedIndex(i, j)];
    SweepPivots(a, m, ny);
    auto coefficient = [&](long reg, long target) { return a[target * m + ny + reg]; };

    if (s->series != nullptr) {
      for (int64_t t = part.start; t <= part.end; ++t) {
        if (!ExtractEntry(x, long(t), values)) continue;
        for (long i = 0; i < ny; ++i) {
          double fit = 0;
          for (long r = 0; r < nx; ++r) fit += coefficient(r, i) * values[ny + r];
          s->series[i][t] = s->fitted ? fit : values[i] - fit;
        }
      }
    }
    for (long i = 0; i < ny; ++i)
      for (long j = 0; j <= i; ++j) ssr[PackedIndex(i, j)] = a[i * m + j];
    for (long i = 0; i < nx; ++i)
      for (long j = 0; j <= i; ++j) xxInverse[PackedIndex(i, j)] = a[(ny + i) * m + ny + j];

    const double scale = s->simpleAverage ? 1 / double(n) : 1;
    for (long l = 0; l < PackedSize(ny); ++l) s->sigma[l] += scale * ssr[l];
    const double weight = scale * double(n);
    if (s->heterogeneous) {
      if (nx > 0 && ny > 0) AddKronecker(s->covariance, ssr, ny, xxInverse, nx, scale * scale * double(n));
      const double logdet = PackedLogDet(ssr, ny, work);
      if (IsMissing(logdet)) singular = true;
      else
        logL += -double(n) / 2 * logdet - double(ny) * double(n) / 2 * (kLogTwoPiPlusOne - std::log(double(n)));
      nFree += PackedSize(ny);
    } else {
      for (long l = 0; l < PackedSize(nx); ++l) homAcc[l] += weight * weight * xxInverse[l];
    }
    if (s->groupCoefficients != nullptr)
      for (long i = 0; i < ny; ++i)
        for (long r = 0; r < nx; ++r) s->groupCoefficients[g][i * nx + r] = coefficient(r, i);
    for (long i = 0; i < ny; ++i)
      for (long r = 0; r < nx; ++r) s->coefficients[i * nx + r] += weight * coefficient(r, i);
    nObs += n;
    divisor += s->simpleAverage ? 1 : double(n);
    total += count;
    nFree += count;

    if (groupMask != nullptr)
      for (int64_t t = part.start; t <= part.end; ++t) groupMask[t] = 0;
  }

  if (divisor > 0) {
    for (long l = 0; l < PackedSize(ny); ++l) s->sigma[l] /= divisor;
    for (long l = 0; l < count; ++l) s->coefficients[l] /= divisor;
  }
  if (!s->heterogeneous) {
    if (nx > 0 && ny > 0) AddKronecker(s->covariance, s->sigma, ny, homAcc, nx, 1);
    const double logdet = PackedLogDet(s->sigma, ny, work);
    if (IsMissing(logdet)) singular = true;
    else logL = -double(nObs) / 2 * logdet - double(ny) * double(nObs) / 2 * kLogTwoPiPlusOne;
    nFree += PackedSize(ny);
  }
  if (divisor > 0)
    for (long l = 0; l < PackedSize(count); ++l) s->covariance[l] /= divisor * divisor;
  s->logL = singular ? missing : logL;
  s->nObs = nObs;
  s->nFree = nFree;
  s->coefficientTotal = total;
}

}  // namespace zota
