// Unweighted and centred, c becomes N^2/((N-1)(N-2)) for the skewness and
// N^2/((N-1)(N-2)(N-3)) for the kurtosis: the usual bias-adjusted G1 and G2.
#include "numerics/statistics/descriptive.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/types.h"
#include "numerics/distributions/gamma.h"
#include "numerics/distributions/normal.h"
#include "numerics/statistics/moments.h"

namespace zota {

namespace {

// Puts the order statistics at the wanted positions (ascending, relative to base) in place:
// the middle one first, then each side with the positions that fall in it.
void MultiSelect(double* first, double* last, const long* at, long count, double* base) {
  if (count == 0 || last - first <= 1) return;
  const long mid = count / 2;
  double* kth = base + at[mid];
  std::nth_element(first, kth, last);
  MultiSelect(first, kth, at, mid, base);
  MultiSelect(kth + 1, last, at + mid + 1, count - mid - 1, base);
}

// Where a fraction falls among n sorted values, and its weight on the next one (0: none).
void Position(long n, double fraction, long* i, double* phi) {
  const double at = double(n - 1) * fraction + 1e-10;
  *i = long(std::floor(at));
  *phi = at - double(*i) - 1e-10;
  if (!(*phi > 1e-11 && *i < n - 1)) *phi = 0;
}

// Both tails of a standard normal beyond |z|.
double TwoTailed(double z) {
  double tail = 0;
  cdfn(-std::fabs(z), &tail);
  return 2 * tail;
}

}  // namespace

long SampleFractiles(const double* x, const RANGEINFO& range, const double* fractions,
                     long count, double* out) {
  std::vector<double> v;
  v.reserve(size_t(std::max<int64_t>(range.end - range.start + 1, 0)));
  for (long t = long(range.start); t <= long(range.end); ++t) {
    if (!RangeKeeps(range, t)) continue;
    const double value = x[RangeIndex(range, t)];
    if (!IsMissing(value)) v.push_back(value);
  }
  const long n = long(v.size());
  if (n < 1) {
    std::fill(out, out + count, missing);
    return 0;
  }
  std::vector<long> at;
  for (long k = 0; k < count; ++k) {
    long i;
    double phi;
    Position(n, fractions[k], &i, &phi);
    at.push_back(i);
    if (phi > 0) at.push_back(i + 1);
  }
  std::sort(at.begin(), at.end());
  at.erase(std::unique(at.begin(), at.end()), at.end());
  MultiSelect(v.data(), v.data() + n, at.data(), long(at.size()), v.data());
  for (long k = 0; k < count; ++k) {
    long i;
    double phi;
    Position(n, fractions[k], &i, &phi);
    out[k] = phi > 0 ? (1 - phi) * v[size_t(i)] + phi * v[size_t(i + 1)] : v[size_t(i)];
  }
  return n;
}

MomentTests DescribeMoments(const double m[5], double neff, bool centred) {
  MomentTests r;
  double c = 1, df = neff;
  if (!centred) {
    r.variance = m[2];
  } else if (neff > 1) {
    c = neff / (neff - 1);
    r.variance = m[2] * c;
    df = neff - 1;
  } else {
    r.variance = 0;
  }
  r.mean = m[1];
  r.stdDev = std::sqrt(r.variance);
  const double s = r.stdDev;
  r.stdErrMean = neff > 0 ? s / std::sqrt(neff) : missing;
  r.t = s > 0 ? m[1] * std::sqrt(neff) / s : missing;
  const bool tUsable = !IsMissing(r.t) && std::isfinite(r.t) && std::isfinite(df) && df > 0;
  r.tSignif = tUsable ? betai(df / 2, 0.5, df / (df + r.t * r.t)) : missing;
  if (neff >= 3 && s > 0) {
    c *= neff / (neff - 2);
    r.hasSkewness = true;
    r.skewness = m[3] * c / (s * s * s);
    r.skewSignif = TwoTailed(r.skewness / std::sqrt(6 * c / neff));
  }
  if (neff >= 4 && s > 0) {
    c /= neff - 3;
    r.hasKurtosis = true;
    r.kurtosis = (m[4] * (neff + 1) - 3 * (neff - 1) * m[2] * m[2]) * c / (s * s * s * s);
    r.kurtSignif = TwoTailed(r.kurtosis / std::sqrt(24 * c * (neff + 1) / neff));
    r.jarqueBera = neff * (r.skewness * r.skewness / 6 + r.kurtosis * r.kurtosis / 24);
    const double x = r.jarqueBera / 2;
    if (!std::isfinite(r.jarqueBera) || r.jarqueBera < 0) {
      r.jbSignif = missing;
    } else {
      r.jbSignif = x < 2 ? 1 - gammser(1, x) : gammcf(1, x);
    }
  }
  return r;
}

}  // namespace zota
