// The BEKK forms' matrix pieces, shared by the likelihood and its analytic derivatives.
#pragma once

#include <algorithm>

#include "estimators/garch/garch_model.h"

namespace zota {

// The BEKK family's lag matrix M of one block, n x n by rows, into `out`: the transpose of
// a full block, a lower-triangular block as it stands, a diagonal block on the diagonal.
inline void BekkLagMatrix(const double* block, int32_t shape, long n, double* out) {
  std::fill(out, out + n * n, 0.0);
  for (long i = 0; i < n; ++i) {
    switch (shape) {
      case kBlockFull:
        for (long k = 0; k < n; ++k) out[i * n + k] = block[k * n + i];
        break;
      case kBlockLower:
        for (long k = 0; k <= i; ++k) out[i * n + k] = block[i * (i + 1) / 2 + k];
        break;
      default: out[i * n + i] = block[i]; break;
    }
  }
}

// h += M X M' for packed symmetric X and h; work holds n values.
inline void BekkAddSandwich(const double* M, const double* X, long n, double* work, double* h) {
  for (long j = 0; j < n; ++j) {
    for (long k = 0; k < n; ++k) {
      double s = 0;
      for (long l = 0; l < n; ++l) s += X[k >= l ? k * (k + 1) / 2 + l : l * (l + 1) / 2 + k] * M[j * n + l];
      work[k] = s;
    }
    for (long i = j; i < n; ++i) {
      double s = 0;
      for (long k = 0; k < n; ++k) s += M[i * n + k] * work[k];
      h[i * (i + 1) / 2 + j] += s;
    }
  }
}

}  // namespace zota
