// Small helpers over plain arrays of doubles.
#pragma once

#include <algorithm>
#include <cstring>

namespace zota {

// Sets n values; nothing when n <= 0.
inline void VectorFill(double* x, long n, double value) {
  if (n > 0) std::fill(x, x + n, value);
}

// Copies n values from the first array to the second; nothing when n <= 0. The arrays
// may overlap.
inline void VectorCopy(const double* from, double* to, long n) {
  if (n > 0) std::memmove(to, from, size_t(n) * sizeof(double));
}

}  // namespace zota
