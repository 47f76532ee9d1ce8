// Ranking and fractiles. Both orders are total (ties broken by address), so the result is
// fixed whatever sorting or selection method reaches it; library sorts keep them fast.
#include "numerics/statistics/rank.h"

#include <algorithm>
#include <cmath>

#include "base/memory.h"
#include "numerics/statistics/moments.h"

namespace zota {

namespace {

// Moves the pointers to missing values behind the valid ones: each missing value found
// from the front is exchanged with the last valid value of the part not yet examined.
long PartitionMissing(double** slot, long count) {
  long lo = 0, hi = count - 1;
  while (lo <= hi) {
    if (!IsMissing(*slot[lo])) {
      ++lo;
      continue;
    }
    while (hi > lo && IsMissing(*slot[hi])) --hi;
    if (hi == lo) break;
    std::swap(slot[lo], slot[hi]);
    ++lo;
    --hi;
  }
  long valid = 0;
  while (valid < count && !IsMissing(*slot[valid])) ++valid;
  return valid;
}

}  // namespace

double** DataRank(double* x, RANGEINFO& range, LOGICAL ascending, long* inSample, long* valid) {
  const long n = range.end >= range.start ? range.end - range.start + 1 : 0;
  double** slot = static_cast<double**>(EMemoryManager::AllocTemp(n, sizeof(double*)));
  long front = 0, back = n;
  for (long t = range.start; t <= range.end; ++t) {
    double* p = x + RangeIndex(range, t);
    if (RangeKeeps(range, t))
      slot[front++] = p;
    else
      slot[--back] = p;
  }
  *inSample = front;
  *valid = front > 0 ? PartitionMissing(slot, front) : 0;
  if (*valid >= 2) {
    if (ascending)
      std::sort(slot, slot + *valid,
                [](const double* a, const double* b) { return *a < *b || (*a == *b && a < b); });
    else
      std::sort(slot, slot + *valid,
                [](const double* a, const double* b) { return *a > *b || (*a == *b && a < b); });
  }
  return slot;
}

double QuickFractile(double* x, double** work, RANGEINFO& range, double fraction) {
  // A fraction outside [0, 1] would address order statistics that do not exist.
  if (!(fraction >= 0 && fraction <= 1)) return missing;
  const long total = range.end >= range.start ? range.end - range.start + 1 : 0;
  if (!work) work = static_cast<double**>(EMemoryManager::AllocTemp(total, sizeof(double*)));
  long n = 0, back = total;
  for (long t = range.start; t <= range.end; ++t) {
    if (RangeKeeps(range, t))
      work[n++] = x + t;
    else
      work[--back] = x + t;
  }
  if (n < 1) return missing;
  const double p = fraction * static_cast<double>(n - 1) + 1e-10;
  const long k = std::min(static_cast<long>(std::floor(p)), n - 1);
  const double r = p - static_cast<double>(k) - 1e-10;
  // Not-a-number values sort last, so a stray one cannot break the selection's ordering.
  auto less = [](const double* a, const double* b) {
    return std::isnan(*b) ? !std::isnan(*a) : *a < *b;
  };
  std::nth_element(work, work + k, work + n, less);
  const double low = *work[k];
  if (r <= 1e-11 || k + 1 >= n) return low;
  const double high = **std::min_element(work + k + 1, work + n, less);
  return (1 - r) * low + r * high;
}

double SortedFractile(double** sorted, long n, double fraction) {
  if (n < 1) return missing;
  const double at = double(n - 1) * fraction + 1e-10;
  const long i = long(std::floor(at));
  const double phi = at - double(i) - 1e-10;
  if (phi > 1e-11 && i < n - 1) return (1 - phi) * *sorted[i] + phi * *sorted[i + 1];
  return *sorted[i];
}

}  // namespace zota
