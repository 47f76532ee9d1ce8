// Householder least squares in two stages. Rows are gathered in blocks and folded into a
// running triangle [R | Q'y] by reflections, so memory stays a block whatever the sample
// length; the column-order drop test then runs on that small triangle, which has the same
// column norms and inner products as the data.
#include "estimators/least_squares/householder_fit.h"

#include <cmath>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

#include "estimators/least_squares/householder_fold.h"
#include "estimators/work_arrays.h"

namespace zota {

namespace {

// The relative error bound above which the double precision fit is redone.
constexpr double kErrorBound = 1e-11;

// The temporary pool aligns to 8 bytes; extended precision wants its own alignment.
template <typename T>
T* TempArray(long n) {
  const uint64_t count = uint64_t(n > 0 ? n : 1) + 1;
  auto raw = reinterpret_cast<uintptr_t>(EMemoryManager::AllocTemp(count, sizeof(T)));
  raw = (raw + alignof(T) - 1) & ~uintptr_t(alignof(T) - 1);
  auto* a = reinterpret_cast<T*>(raw);
  for (long i = 0; i < n; ++i) a[i] = 0;
  return a;
}

// Adds the squares of the NC columns from first over the block's m rows to their running
// squared norms, row by row as the entries come; the columns' sums are held in registers and
// advance side by side, each one still a single chain in row order.
template <int NC, typename T>
void AddSquaresOf(const T* block, long m, long first, T* norms) {
  T sum[NC];
  const T* column[NC];
  for (int q = 0; q < NC; ++q) {
    sum[q] = norms[first + q];
    column[q] = block + (first + q) * kFoldBlockRows;
  }
  for (long i = 0; i < m; ++i)
    for (int q = 0; q < NC; ++q) sum[q] += column[q][i] * column[q][i];
  for (int q = 0; q < NC; ++q) norms[first + q] = sum[q];
}

template <typename T>
void AddSquares(const T* block, long m, long p, T* norms) {
  long first = 0;
  for (; first + 4 <= p; first += 4) AddSquaresOf<4>(block, m, first, norms);
  for (; first < p; ++first) AddSquaresOf<1>(block, m, first, norms);
}

// A block of m rows read: its squares go into the column norms, its rows into the triangle.
template <typename T>
void TakeBlock(T* r, T* block, long m, long p, T* norms) {
  AddSquares(block, m, p, norms);
  FoldBlock(r, block, m, p);
}

// The rows of entries t .. t + n - 1 read column by column into block rows m .. m + n - 1
// (the regressors, then y); then the rows that hold a value that is not finite are squeezed
// out and the rest scaled as GatherTriangle does. Returns the rows kept. For the usual
// regressor extraction over a range without a mask or entry map, where every entry is read.
long ReadRows(const EXTRACTFUNC& x, long k, const double* y, const RANGEINFO& range, int64_t t,
              long n, double* block, long m) {
  const long p = k + 1;
  for (long i = 0; i < p; ++i) {
    double* to = block + i * kFoldBlockRows + m;
    const double* from = i < k ? x.data[i] : y;
    if (from == nullptr) {
      for (long r = 0; r < n; ++r) to[r] = 1.0;
    } else {
      std::memcpy(to, from + t, size_t(n) * sizeof(double));
    }
  }
  // Each row's probe as GatherTriangle makes it, the rows side by side rather than one
  // after another, as each probe is a chain of dependent additions.
  double probe[kFoldBlockRows];
  for (long r = 0; r < n; ++r) probe[r] = 0;
  for (long i = 0; i < p; ++i) {
    const double* column = block + i * kFoldBlockRows + m;
    for (long r = 0; r < n; ++r) probe[r] += 0 * column[r];
  }
  long kept = m;
  for (long r = 0; r < n; ++r) {
    const int64_t entry = t + r;
    if (probe[r] != 0) continue;
    double s = 1;
    if (range.weights != nullptr) s *= std::sqrt(range.weights[entry]);
    if (range.spread != nullptr) s /= std::sqrt(range.spread[entry]);
    if (kept != m + r || s != 1)
      for (long i = 0; i < p; ++i)
        block[i * kFoldBlockRows + kept] = block[i * kFoldBlockRows + m + r] * s;
    ++kept;
  }
  return kept;
}

// GatherTriangle where ReadRows applies: the same rows in the same order, read a block at a
// time column by column instead of entry by entry. (With a mask the entries left out may have
// no storage behind them, so those ranges are read entry by entry.)
void GatherTriangleByColumns(const EXTRACTFUNC& x, long k, const double* y,
                             const RANGEINFO& range, double* r, double* norms) {
  const long p = k + 1;
  double* block = TempArray<double>(kFoldBlockRows * p);
  long m = 0;
  for (int64_t t = range.start; t <= range.end;) {
    const long n = long(std::min<int64_t>(kFoldBlockRows - m, range.end - t + 1));
    m = ReadRows(x, k, y, range, t, n, block, m);
    t += n;
    if (m == kFoldBlockRows) {
      TakeBlock(r, block, m, p, norms);
      m = 0;
    }
  }
  if (m > 0) TakeBlock(r, block, m, p, norms);
}

// Reads the sample's complete rows [x | y], scaled by sqrt(weight / spread), and folds them
// block by block into the triangle r (p x p); norms receives each column's squared norm.
template <typename T>
void GatherTriangle(const EXTRACTFUNC& x, long k, const double* y, const RANGEINFO& range,
                    T* r, T* norms) {
  const long p = k + 1;
  // Plain reads need no call per value: the usual regressor extraction is read inline.
  const bool linear = x.extractFunc == LinearExtract && x.postFunc == nullptr && x.count >= k;
  if constexpr (std::is_same_v<T, double>) {
    if (linear && x.smplFunc == nullptr && x.remapFunc == nullptr &&
        x.mappedSmplFunc == nullptr && range.smpl == nullptr && range.map == nullptr)
      return GatherTriangleByColumns(x, k, y, range, r, norms);
  }
  T* block = TempArray<T>(kFoldBlockRows * p);
  double* row = TempDoubles(p);
  long m = 0;
  for (int64_t t = range.start; t <= range.end; ++t) {
    if (!range.InSample(t)) continue;
    if (x.smplFunc && x.smplFunc(long(t), x.smplData)) continue;
    const long mapped = x.remapFunc ? x.remapFunc(long(t), x.remapData) : long(t);
    if (x.mappedSmplFunc && x.mappedSmplFunc(mapped, x.mappedSmplData)) continue;
    if (linear) {
      for (long i = 0; i < k; ++i) row[i] = x.data[i] != nullptr ? x.data[i][mapped] : 1.0;
    } else {
      if (x.extractFunc)
        for (long i = 0; i < x.count; ++i) row[i] = x.extractFunc(mapped, i, x.data, x.extractData);
      if (x.postFunc) x.postFunc(mapped, row, x.count, x.postData);
    }
    const int64_t d = DataIndex(range, t);
    row[k] = y[d];
    // 0 x v is 0 for every finite v and not a number for the missing value and infinities.
    double probe = 0;
    for (long i = 0; i < p; ++i) probe += 0 * row[i];
    if (probe != 0) continue;
    double s = 1;
    if (range.weights != nullptr) s *= std::sqrt(range.weights[t]);
    if (range.spread != nullptr) s /= std::sqrt(range.spread[t]);
    for (long i = 0; i < p; ++i) block[i * kFoldBlockRows + m] = T(row[i]) * T(s);
    if (++m == kFoldBlockRows) {
      TakeBlock(r, block, m, p, norms);
      m = 0;
    }
  }
  if (m > 0) TakeBlock(r, block, m, p, norms);
}

// Column-order reduction of the triangle with the drop test. kept[j] receives the row of
// column j's pivot, or -1 for a dropped column; *smallestRatio the least r_jj^2 / |x_j|^2.
// Returns the rank.
template <typename T>
long ReduceWithDropTest(T* r, const T* norms, long k, long* kept, long* dropped,
                        double* smallestRatio) {
  const long p = k + 1;
  long rank = 0;
  for (long j = 0; j < k; ++j) {
    T u = 0;
    for (long i = rank; i < p; ++i) u += r[i * p + j] * r[i * p + j];
    // The pivot rule of the symmetric inverse with the column's squared norm as its
    // reference diagonal.
    if (!(u > 0) || norms[j] * T(precision) >= u) {
      kept[j] = -1;
      if (dropped != nullptr && *dropped == 0) *dropped = j + 1;
      continue;
    }
    *smallestRatio = std::min(*smallestRatio, double(u / norms[j]));
    const T alpha = r[rank * p + j];
    const T sigma = u - alpha * alpha;
    if (sigma > 0) {
      const T norm = std::sqrt(u);
      const T beta = alpha >= 0 ? -norm : norm;
      const T v0 = alpha - beta;
      const T vv = v0 * v0 + sigma;
      for (long l = j + 1; l < p; ++l) {
        T d = v0 * r[rank * p + l];
        for (long i = rank + 1; i < p; ++i) d += r[i * p + j] * r[i * p + l];
        const T f = 2 * d / vv;
        r[rank * p + l] -= f * v0;
        for (long i = rank + 1; i < p; ++i) r[i * p + l] -= f * r[i * p + j];
      }
      r[rank * p + j] = beta;
      for (long i = rank + 1; i < p; ++i) r[i * p + j] = 0;
    }
    kept[j] = rank++;
  }
  return rank;
}

// The first-order bound on the relative error of the coefficients in double precision,
// eps (kappa + kappa^2 tan theta), with theta the angle between y and the fit.
template <typename T>
double ErrorBound(const T* r, long k, long rank, double smallestRatio) {
  const long p = k + 1;
  T fit = 0, rest = 0;
  for (long i = 0; i < p; ++i) (i < rank ? fit : rest) += r[i * p + k] * r[i * p + k];
  const double kappa = 1 / std::sqrt(smallestRatio) * std::sqrt(double(k));
  const double tangent = fit > 0 ? std::sqrt(double(rest / fit)) : 1;
  return 2.2e-16 * (kappa + kappa * kappa * tangent);
}

// From the kept triangle T (rank x rank, row-major): the coefficients by back substitution
// and T^-1 (upper) for the inverse T^-1 T^-T, placed at the kept columns.
template <typename T>
void SolveKept(const T* r, long k, long rank, const long* kept, double* coefficients,
               double* inverse) {
  const long p = k + 1;
  long* column = static_cast<long*>(EMemoryManager::AllocTemp(uint64_t(rank), sizeof(long)));
  for (long j = 0; j < k; ++j)
    if (kept[j] >= 0) column[kept[j]] = j;
  T* t = TempArray<T>(rank * rank);
  T* qy = TempArray<T>(rank);
  for (long a = 0; a < rank; ++a) {
    for (long b = a; b < rank; ++b) t[a * rank + b] = r[a * p + column[b]];
    qy[a] = r[a * p + k];
  }
  T* ti = TempArray<T>(rank * rank);
  for (long a = rank - 1; a >= 0; --a) {
    T s = qy[a];
    for (long b = a + 1; b < rank; ++b) s -= t[a * rank + b] * qy[b];
    qy[a] = s / t[a * rank + a];
    ti[a * rank + a] = 1 / t[a * rank + a];
    for (long b = a + 1; b < rank; ++b) {
      T v = 0;
      for (long c = a + 1; c <= b; ++c) v += t[a * rank + c] * ti[c * rank + b];
      ti[a * rank + b] = -v / t[a * rank + a];
    }
  }
  for (long a = 0; a < rank; ++a) coefficients[column[a]] = double(qy[a]);
  for (long a = 0; a < rank; ++a)
    for (long b = 0; b <= a; ++b) {
      T v = 0;
      for (long c = a; c < rank; ++c) v += ti[a * rank + c] * ti[b * rank + c];
      inverse[PackedIndex(column[a], column[b])] = double(v);
    }
  // A variance below the normal doubles (columns beyond about 1e154 in size) keeps a few bits
  // or none: it is given as missing rather than as a standard error that is silently off.
  for (long a = 0; a < rank; ++a) {
    double& v = inverse[PackedIndex(column[a], column[a])];
    if (std::fabs(v) < std::numeric_limits<double>::min()) v = missing;
  }
}

// The fit in precision T. *bound receives the bound on the coefficients' relative error in
// double precision (ErrorBound).
template <typename T>
long Fit(const EXTRACTFUNC& x, long k, const double* y, const RANGEINFO& range,
         double* coefficients, double* inverse, long* dropped, double* bound) {
  if (dropped != nullptr) *dropped = 0;
  *bound = 0;
  for (long i = 0; i < k; ++i) coefficients[i] = 0;
  for (long i = 0; i < PackedSize(k); ++i) inverse[i] = 0;
  if (k <= 0) return 0;
  const long p = k + 1;
  T* r = TempArray<T>(p * p);
  T* norms = TempArray<T>(p);
  GatherTriangle(x, k, y, range, r, norms);
  long* kept = static_cast<long*>(EMemoryManager::AllocTemp(uint64_t(p), sizeof(long)));
  double smallestRatio = 1;
  const long rank = ReduceWithDropTest(r, norms, k, kept, dropped, &smallestRatio);
  if (rank == 0) return 0;
  *bound = ErrorBound(r, k, rank, smallestRatio);
  SolveKept(r, k, rank, kept, coefficients, inverse);
  return rank;
}

}  // namespace

long HouseholderFit(const EXTRACTFUNC& x, long k, const double* y, const RANGEINFO& range,
                    double* coefficients, double* inverse, long* dropped) {
  double bound = 0;
  const long rank = Fit<double>(x, k, y, range, coefficients, inverse, dropped, &bound);
  // A nearly collinear design, worse with a poor fit, loses digits in double precision: the
  // fit is redone in extended precision.
  if (bound <= kErrorBound && (dropped == nullptr || *dropped == 0)) return rank;
  return Fit<long double>(x, k, y, range, coefficients, inverse, dropped, &bound);
}

}  // namespace zota
