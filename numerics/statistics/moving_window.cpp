// The order statistics keep the window's valid values sorted: each step removes the value
// leaving and inserts the one arriving, so a step costs the window's width, not a sort.
#include "numerics/statistics/moving_window.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/types.h"

namespace zota {

namespace {

// Infinities are left out along with missing values: one in the running sums would turn them into
// NaN when subtracted again, and a NaN would break the sorted order.
bool Valid(double x) { return !IsMissing(x) && std::isfinite(x); }

void Insert(double* sorted, long& h, double x) {
  double* at = std::upper_bound(sorted, sorted + h, x);
  std::memmove(at + 1, at, size_t(sorted + h - at) * sizeof(double));
  *at = x;
  ++h;
}

// The exact comparison finds the value because the same double was inserted earlier; if it is
// absent, h stays as it was.
void Remove(double* sorted, long& h, double x) {
  double* at = std::lower_bound(sorted, sorted + h, x);
  if (at == sorted + h || *at != x) return;
  std::memmove(at, at + 1, size_t(sorted + h - at - 1) * sizeof(double));
  --h;
}

void RunningMoments(const double* buffer, long count, long span, MovingWindowOutputs& out) {
  double n = 0, sum = 0, squares = 0;
  for (long j = 0; j < span; ++j)
    if (Valid(buffer[j])) n += 1, sum += buffer[j], squares += buffer[j] * buffer[j];
  for (long i = 0; i < count; ++i) {
    if (i > 0) {
      // With span 3, step i = 1 drops buffer[0] and takes in buffer[3].
      const double leaving = buffer[i - 1], arriving = buffer[i + span - 1];
      if (Valid(leaving)) n -= 1, sum -= leaving, squares -= leaving * leaving;
      if (Valid(arriving)) n += 1, sum += arriving, squares += arriving * arriving;
    }
    if (out.means != nullptr) out.means[i] = n < 1 ? missing : sum / n;
    // The divisor is n - 1, so a single valid value has a mean but no variance. For 1, 2, 3: (14 -
    // 36 / 3) / 2 = 1.
    if (out.variances != nullptr)
      out.variances[i] = n < 2 ? missing : (squares - sum * sum / n) / (n - 1);
  }
}

}  // namespace

double WindowFractile(const double* v, long h, double fraction) {
  // Written as a negation so that a NaN fraction is rejected too.
  if (!(fraction >= 0 && fraction <= 1)) return missing;
  // The 1e-10 keeps a product rounded just below a whole position from truncating to the one
  // before; g takes it off again. For h = 4 and fraction 0.25 the position is 0.75, giving 0.25
  // v[0] + 0.75 v[1].
  const double x = fraction * double(h - 1) + 1e-10;
  const long i = long(x);
  const double g = x - double(i) - 1e-10;
  return g > 0 && i < h - 1 ? (1 - g) * v[i] + g * v[i + 1] : v[std::min(i, h - 1)];
}

void MovingWindowStatistics(const double* buffer, long count, long lags, long leads,
                            MovingWindowOutputs& out, double* work) {
  const long span = lags + leads + 1;
  if (out.means != nullptr || out.variances != nullptr) RunningMoments(buffer, count, span, out);
  const bool ordered = out.minimums != nullptr || out.maximums != nullptr ||
                       out.medians != nullptr || out.iqranges != nullptr || out.nFractions > 0;
  // work is not touched when only means or variances are wanted.
  if (!ordered) return;
  long h = 0;
  for (long j = 0; j < span; ++j)
    if (Valid(buffer[j])) Insert(work, h, buffer[j]);
  for (long i = 0; i < count; ++i) {
    if (i > 0) {
      // Removing before inserting keeps h within the span values that work can hold.
      if (Valid(buffer[i - 1])) Remove(work, h, buffer[i - 1]);
      if (Valid(buffer[i + span - 1])) Insert(work, h, buffer[i + span - 1]);
    }
    // An empty window must not reach work[h - 1] or WindowFractile, which need h > 0.
    const bool none = h == 0;
    if (out.minimums != nullptr) out.minimums[i] = none ? missing : work[0];
    if (out.maximums != nullptr) out.maximums[i] = none ? missing : work[h - 1];
    if (out.medians != nullptr) out.medians[i] = none ? missing : WindowFractile(work, h, 0.5);
    if (out.iqranges != nullptr)
      out.iqranges[i] = none ? missing : WindowFractile(work, h, 0.75) - WindowFractile(work, h, 0.25);
    for (long k = 0; k < out.nFractions; ++k)
      out.fractiles[k][i] = none ? missing : WindowFractile(work, h, out.fractions[k]);
  }
}

}  // namespace zota
