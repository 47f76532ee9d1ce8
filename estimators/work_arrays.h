// Small helpers every estimation kernel shares: zeroed work arrays from the calling thread's
// temporary pool, and element access in packed lower-triangle storage (element (i, j),
// j <= i, at i(i+1)/2 + j).
#pragma once

#include <cstring>

#include "base/memory.h"

namespace zota {

// n zeroed doubles at the current temporary level; never null (one double for n <= 0).
inline double* TempDoubles(long n) {
  const long count = n > 0 ? n : 1;
  auto* p = static_cast<double*>(EMemoryManager::AllocTemp(uint64_t(count), sizeof(double)));
  std::memset(p, 0, sizeof(double) * size_t(count));
  return p;
}

// The same for a large block of which only some pages may ever be touched: those nobody
// touches are never made (nor zeroed).
inline double* TempZeroedDoubles(long n) {
  const long count = n > 0 ? n : 1;
  return static_cast<double*>(EMemoryManager::AllocTempZeroed(uint64_t(count), sizeof(double)));
}

inline long PackedSize(long n) { return n > 0 ? n * (n + 1) / 2 : 0; }

// Either order of the indices.
inline long PackedIndex(long i, long j) { return i >= j ? i * (i + 1) / 2 + j : j * (j + 1) / 2 + i; }

// x' A y for packed symmetric A of order n.
inline double PackedQuadratic(const double* a, const double* x, const double* y, long n) {
  double s = 0;
  for (long i = 0; i < n; ++i) {
    const double* row = a + i * (i + 1) / 2;
    for (long j = 0; j < i; ++j) s += row[j] * (x[i] * y[j] + x[j] * y[i]);
    s += row[i] * x[i] * y[i];
  }
  return s;
}

// out = A x for packed symmetric A of order n.
inline void PackedTimes(const double* a, const double* x, double* out, long n) {
  for (long i = 0; i < n; ++i) out[i] = 0;
  for (long i = 0; i < n; ++i) {
    const double* row = a + i * (i + 1) / 2;
    for (long j = 0; j < i; ++j) {
      out[i] += row[j] * x[j];
      out[j] += row[j] * x[i];
    }
    out[i] += row[i] * x[i];
  }
}

}  // namespace zota
