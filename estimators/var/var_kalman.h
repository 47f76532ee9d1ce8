// One observation's recursive update of a linear equation's coefficients and their
// covariance (the Kalman filter of a regression with fixed or drifting coefficients), and
// its removal.
#pragma once

namespace zota {

// The covariance step: h = P x, f = v + x'h (v - x'h when dropping), and with f > 0
// P -= h h'/f (P += h h'/f when dropping). P is packed symmetric of order K. Returns f.
double KalmanCovarianceStep(double* P, long K, const double* x, double v, bool drop, double* h);

// The coefficient step from the prediction error e = y - x'b: b += g h with g = e/f (or
// -e/f when dropping; 0 when f <= 0). change (may be null) receives g h. Returns e.
double KalmanCoefficientStep(double* b, long K, const double* x, double y, double f, const double* h, bool drop,
                             double* change);

// P += M (packed, order K) and then P /= discount.
void KalmanDrift(double* P, long K, const double* M, double discount);

}  // namespace zota
