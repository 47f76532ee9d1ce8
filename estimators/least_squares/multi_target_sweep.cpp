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

namespace {

// Work arrays shared by the groups' fits.
struct SweepWork {
  double *packed, *a, *values, *ssr, *xxInverse, *homAcc, *work;
};

// What the groups add up to.
struct SweepTotals {
  double logL = 0, divisor = 0;
  bool singular = false;
  long nObs = 0, nFree = 0, total = 0;
};

// Fitted values or residuals of every target over the part, from the swept matrix.
void FittedSeries(MULTISWEEP* s, const EXTRACTFUNC& x, const RANGEINFO& part, const double* a,
                  double* values) {
  const long ny = s->ny, nx = s->nx, m = ny + nx;
  for (int64_t t = part.start; t <= part.end; ++t) {
    if (!ExtractEntry(x, long(t), values)) continue;
    for (long i = 0; i < ny; ++i) {
      double fit = 0;
      for (long r = 0; r < nx; ++r) fit += a[i * m + ny + r] * values[ny + r];
      s->series[i][t] = s->fitted ? fit : values[i] - fit;
    }
  }
}

// One group's swept results into the weighted sums: sigma, coefficients, covariance (per
// group when heterogeneous) and the log likelihood.
void AccumulateGroup(MULTISWEEP* s, long g, long n, SweepWork& w, SweepTotals& totals) {
  const long ny = s->ny, nx = s->nx, m = ny + nx, count = nx * ny;
  const double* a = w.a;
  auto coefficient = [&](long reg, long target) { return a[target * m + ny + reg]; };
  for (long i = 0; i < ny; ++i)
    for (long j = 0; j <= i; ++j) w.ssr[PackedIndex(i, j)] = a[i * m + j];
  for (long i = 0; i < nx; ++i)
    for (long j = 0; j <= i; ++j) w.xxInverse[PackedIndex(i, j)] = a[(ny + i) * m + ny + j];
  const double scale = s->simpleAverage ? 1 / double(n) : 1;
  for (long l = 0; l < PackedSize(ny); ++l) s->sigma[l] += scale * w.ssr[l];
  const double weight = scale * double(n);
  if (s->heterogeneous) {
    if (nx > 0 && ny > 0) AddKronecker(s->covariance, w.ssr, ny, w.xxInverse, nx, scale * scale * double(n));
    const double logdet = PackedLogDet(w.ssr, ny, w.work);
    if (IsMissing(logdet)) totals.singular = true;
    else
      totals.logL += -double(n) / 2 * logdet - double(ny) * double(n) / 2 * (kLogTwoPiPlusOne - std::log(double(n)));
    totals.nFree += PackedSize(ny);
  } else {
    for (long l = 0; l < PackedSize(nx); ++l) w.homAcc[l] += weight * weight * w.xxInverse[l];
  }
  if (s->groupCoefficients != nullptr)
    for (long i = 0; i < ny; ++i)
      for (long r = 0; r < nx; ++r) s->groupCoefficients[g][i * nx + r] = coefficient(r, i);
  for (long i = 0; i < ny; ++i)
    for (long r = 0; r < nx; ++r) s->coefficients[i * nx + r] += weight * coefficient(r, i);
  totals.nObs += n;
  totals.divisor += s->simpleAverage ? 1 : double(n);
  totals.total += count;
  totals.nFree += count;
}

// The averages over groups; with a common variance, the covariance and likelihood from the
// averaged sigma.
void FinishTotals(MULTISWEEP* s, SweepWork& w, SweepTotals& totals) {
  const long ny = s->ny, nx = s->nx, count = nx * ny;
  if (totals.divisor > 0) {
    for (long l = 0; l < PackedSize(ny); ++l) s->sigma[l] /= totals.divisor;
    for (long l = 0; l < count; ++l) s->coefficients[l] /= totals.divisor;
  }
  if (!s->heterogeneous) {
    if (nx > 0 && ny > 0) AddKronecker(s->covariance, s->sigma, ny, w.homAcc, nx, 1);
    const double logdet = PackedLogDet(s->sigma, ny, w.work);
    if (IsMissing(logdet)) totals.singular = true;
    else totals.logL = -double(totals.nObs) / 2 * logdet - double(ny) * double(totals.nObs) / 2 * kLogTwoPiPlusOne;
    totals.nFree += PackedSize(ny);
  }
  if (totals.divisor > 0)
    for (long l = 0; l < PackedSize(count); ++l) s->covariance[l] /= totals.divisor * totals.divisor;
  s->logL = totals.singular ? missing : totals.logL;
  s->nObs = totals.nObs;
  s->nFree = totals.nFree;
  s->coefficientTotal = totals.total;
}

}  // namespace

void MultiTargetSweep(MULTISWEEP* s) {
  const long ny = s->ny, nx = s->nx, m = ny + nx, count = nx * ny;
  const RANGEINFO& range = *s->range;
  SweepWork w{TempDoubles(PackedSize(m)), TempDoubles(m * m),          TempDoubles(m),
              TempDoubles(PackedSize(ny)), TempDoubles(PackedSize(nx)), TempDoubles(PackedSize(nx)),
              TempDoubles(PackedSize(ny))};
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
  SweepTotals totals;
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
    const long n = ComputeXX(w.packed, nullptr, x, m, w.values, part, 0);
    if (n == 0) continue;
    for (long i = 0; i < m; ++i)
      for (long j = 0; j <= i; ++j) w.a[i * m + j] = w.a[j * m + i] = w.packed[PackedIndex(i, j)];
    SweepPivots(w.a, m, ny);
    if (s->series != nullptr) FittedSeries(s, x, part, w.a, w.values);
    AccumulateGroup(s, g, n, w, totals);
    if (groupMask != nullptr)
      for (int64_t t = part.start; t <= part.end; ++t) groupMask[t] = 0;
  }
  FinishTotals(s, w, totals);
}

}  // namespace zota
