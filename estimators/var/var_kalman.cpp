// The recursive least-squares steps (see var_kalman.h).
#include "estimators/var/var_kalman.h"

namespace zota {

namespace {

long Packed(long n) { return n * (n + 1) / 2; }

}  // namespace

// h is finished before P changes, because each element reads a whole row of P. With K = 1, P = 2,
// x = 1, v = 1: h = 2, f = 3 and P becomes 2/3; dropping the same observation gives f = 1/3 and P
// = 2 again.
double KalmanCovarianceStep(double* P, long K, const double* x, double v, bool drop, double* h) {
  double q = 0.0;
  for (long i = 0; i < K; ++i) {
    double s = 0.0;
    for (long j = 0; j < K; ++j) s += P[i >= j ? Packed(i) + j : Packed(j) + i] * x[j];
    h[i] = s;
    q += x[i] * s;
  }
  const double f = v + (drop ? -q : q);
  if (f > 0) {
    const double sign = drop ? 1.0 : -1.0;
    for (long i = 0; i < K; ++i)
      for (long j = 0; j <= i; ++j) P[Packed(i) + j] += sign * h[i] * h[j] / f;
  }
  return f;
}

// Takes f and h from the covariance step for the same observation and the same drop flag. When f
// <= 0 that step left P alone, and the zero gain here leaves b alone too.
double KalmanCoefficientStep(double* b, long K, const double* x, double y, double f, const double* h, bool drop,
                             double* change) {
  double fit = 0.0;
  for (long j = 0; j < K; ++j) fit += x[j] * b[j];
  const double e = y - fit;
  double g = f > 0 ? e / f : 0.0;
  if (drop) g = -g;
  for (long j = 0; j < K; ++j) {
    b[j] += g * h[j];
    if (change != nullptr) change[j] = g * h[j];
  }
  return e;
}

void KalmanDrift(double* P, long K, const double* M, double discount) {
  for (long i = 0; i < Packed(K); ++i) {
    if (M != nullptr) P[i] += M[i];
    if (discount != 1.0) P[i] /= discount;
  }
}

}  // namespace zota
