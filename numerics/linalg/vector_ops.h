// Inner loops shared by the dense algebra: dot products and scaled additions over
// contiguous runs. Four partial sums let the compiler keep several additions in flight
// without reassociating the caller's expression.
#pragma once

namespace zota::vec {

// For double and, in the extended-precision refits, long double.
template <typename T>
inline T Dot(const T* x, const T* y, long n) {
  T s0 = 0, s1 = 0, s2 = 0, s3 = 0;
  long k = 0;
  for (; k + 4 <= n; k += 4) {
    s0 += x[k] * y[k];
    s1 += x[k + 1] * y[k + 1];
    s2 += x[k + 2] * y[k + 2];
    s3 += x[k + 3] * y[k + 3];
  }
  for (; k < n; ++k) s0 += x[k] * y[k];
  return (s0 + s1) + (s2 + s3);
}

// y += a*x
inline void Axpy(double a, const double* __restrict x, double* __restrict y, long n) {
  for (long k = 0; k < n; ++k) y[k] += a * x[k];
}

// Plane rotation of two columns: (x, y) <- (c*x + s*y, c*y - s*x).
inline void Rotate(double* __restrict x, double* __restrict y, long n, double c, double s) {
  for (long k = 0; k < n; ++k) {
    const double t = x[k];
    x[k] = c * t + s * y[k];
    y[k] = c * y[k] - s * t;
  }
}

}  // namespace zota::vec
