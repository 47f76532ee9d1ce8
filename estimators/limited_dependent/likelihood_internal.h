// What the kernel and driver files of the likelihood models share.
#pragma once

#include <cmath>

#include "estimators/limited_dependent/likelihood_model.h"

namespace zota {

// Half the log of 2 pi, and the normal density's constant.
constexpr double kHalfLogTwoPi = 0.9189385332046728;
constexpr double kNormalDensityScale = 0.3989422804014327;

inline double NormalDensity(double x) { return std::exp(-0.5 * x * x) * kNormalDensityScale; }

// log(1 + e^s) without overflow for a large s.
inline double LogOnePlusExp(double s) {
  return s > 0 ? s + std::log1p(std::exp(-s)) : std::log1p(std::exp(s));
}

// Element (j, l), l <= j, of a packed lower triangle stored by rows.
inline long PackedAt(long j, long l) { return j * (j + 1) / 2 + l; }

// gradient -= d0 x and matrix += d1 x x' over the first n values of x.
inline void AddNewtonTerm(NONLININFO& nl, const double* x, long n, double d0, double d1) {
  for (long j = 0; j < n; ++j) {
    nl.gradient[j] -= d0 * x[j];
    double* row = nl.hinv + PackedAt(j, 0);
    const double dj = d1 * x[j];
    for (long l = 0; l <= j; ++l) row[l] += dj * x[l];
  }
}

// gradient -= w s and matrix += w s s' over the n values of the score s.
inline void AddOuterTerm(NONLININFO& nl, const double* s, long n, double w) {
  for (long j = 0; j < n; ++j) {
    nl.gradient[j] -= w * s[j];
    double* row = nl.hinv + PackedAt(j, 0);
    const double wj = w * s[j];
    for (long l = 0; l <= j; ++l) row[l] += wj * s[l];
  }
}

}  // namespace zota
