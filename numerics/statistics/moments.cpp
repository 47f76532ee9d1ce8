// Sample moments, weight power sums and extremes over a sample.
#include "numerics/statistics/moments.h"

namespace zota {

// Takes two passes, since the mean must be known before powers of deviations from it can be
// summed. The mean is stored even for order 0, so m needs at least two entries.
long computeMoments(double* x, RANGEINFO& range, short order, LOGICAL centre, double* m) {
  for (int k = 0; k <= order; ++k) m[k] = 0;
  long n = 0;
  double s1 = 0, total = 0;
  ForEachObservation(x, range, [&](double v, double w, long) {
    s1 += w * v;
    total += w;
    ++n;
  });
  m[0] = total;
  // Weights that sum to zero leave the mean and higher moments at 0, though the count returned may
  // be positive.
  if (total == 0) return n;
  m[1] = s1 / total;
  if (order > 1) {
    const double about = centre ? m[1] : 0;
    ForEachObservation(x, range, [&](double v, double w, long) {
      const double d = v - about;
      // Starts at the first power, so w = 2 and d = 3 add 18 for k = 2 and 54 for k = 3.
      double p = w * d;
      for (int k = 2; k <= order; ++k) {
        p *= d;
        m[k] += p;
      }
    });
    for (int k = 2; k <= order; ++k) m[k] /= total;
  }
  return n;
}

// The entry s[0] stays 0; the count is the return value instead.
long computeWeightMoments(double* x, RANGEINFO& range, short order, double* s) {
  for (int k = 0; k <= order; ++k) s[k] = 0;
  long n = 0;
  ForEachObservation(x, range, [&](double, double w, long) {
    ++n;
    double p = 1;
    for (int k = 1; k <= order; ++k) {
      p *= w;
      s[k] += p;
    }
  });
  return n;
}

LOGICAL findExtremeValues(double* x, RANGEINFO& range, double* min, double* max) {
  bool found = false;
  double lo = 0, hi = 0;
  ForEachObservation(x, range, [&](double v, double, long) {
    if (!found) {
      lo = hi = v;
      found = true;
      return;
    }
    hi = hi > v ? hi : v;
    lo = lo < v ? lo : v;
  });
  // An empty sample leaves min and max untouched.
  if (!found) return FALSE;
  *min = lo;
  *max = hi;
  return TRUE;
}

}  // namespace zota
