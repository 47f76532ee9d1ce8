// Cross moments of a list of series (see series_cross_moments.h). Two passes when centring,
// so that the deviations are formed exactly rather than by subtracting large sums.
#include "estimators/systems/series_cross_moments.h"

#include "base/types.h"

namespace zota {

namespace {

// A null series reads as 1.0 at every entry, so its mean comes out as 1 and, when centring, its
// row and column of the matrix are zero.
inline double Value(double* const* data, long i, int64_t index) {
  return data[i] != nullptr ? data[i][index] : 1.0;
}

}  // namespace

long VCVCompute(double* packed, double* const* data, long n, const RANGEINFO& range,
                double* means) {
  const long size = n * (n + 1) / 2;
  for (long k = 0; k < size; ++k) packed[k] = 0;
  long count = 0;
  if (means != nullptr) {
    for (long i = 0; i < n; ++i) means[i] = 0;
    for (int64_t t = range.start; t <= range.end; ++t) {
      if (!range.InSample(t)) continue;
      // The sample test takes the range entry t, while the data are read at the mapped index;
      // swapping the two would test the wrong entry.
      const int64_t index = range.map != nullptr ? range.map[t] : t;
      for (long i = 0; i < n; ++i) means[i] += Value(data, i, index);
      ++count;
    }
    for (long i = 0; i < n; ++i) means[i] = count > 0 ? means[i] / double(count) : missing;
    // The second pass counts the same entries again, so without this reset the divisor would
    // double.
    count = 0;
  }
  for (int64_t t = range.start; t <= range.end; ++t) {
    if (!range.InSample(t)) continue;
    const int64_t index = range.map != nullptr ? range.map[t] : t;
    // k restarts at each entry and walks the rows of the lower triangle, so element (2,1) is
    // always packed[4].
    long k = 0;
    for (long i = 0; i < n; ++i) {
      const double xi = Value(data, i, index) - (means != nullptr ? means[i] : 0);
      for (long j = 0; j <= i; ++j, ++k)
        packed[k] += xi * (Value(data, j, index) - (means != nullptr ? means[j] : 0));
    }
    ++count;
  }
  for (long k = 0; k < size; ++k) packed[k] = count > 0 ? packed[k] / double(count) : missing;
  return count;
}

}  // namespace zota
