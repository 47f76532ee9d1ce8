// Fractional differencing (1 - L)^d through the finite Fourier transform: the series,
// padded to twice a power of two, is multiplied in the frequency domain by the transfer
// function (1 - e^(-i lambda))^d (Granger and Joyeux, J. Time Series Analysis 1, 1980).
#include <cmath>
#include <numbers>

#include "base/memory.h"
#include "numerics/timeseries/fft.h"
#include "numerics/timeseries/filter.h"
#include "numerics/statistics/moments.h"

namespace zota {

void FilterSeriesFD(double* x, double* y, RANGEINFO& range, double d, double fill) {
  if (range.end < range.start) return;
  if (d == 0) {
    for (int64_t t = range.start; t <= range.end; ++t) y[t] = x[t];
    return;
  }
  const int64_t n = range.end - range.start + 1;
  int64_t m = 1;
  while (m < n) m *= 2;  // the smallest power of two not below n
  const int64_t size = 2 * m;
  double* re = static_cast<double*>(EMemoryManager::AllocTemp(2 * size, sizeof(double)));
  double* im = re + size;
  COMPLEX* spec = static_cast<COMPLEX*>(EMemoryManager::AllocTemp(size, sizeof(COMPLEX)));
  for (int64_t i = 0; i < size; ++i) {
    const int64_t t = range.start + i;
    re[i] = i < n && RangeKeeps(range, t) ? x[t] : fill;
    im[i] = 0;
  }
  cmplft(re, im, spec, size);
  // (1 - e^(-i lambda))^d = (2 sin(lambda/2))^d e^(i d (pi/2 - lambda/2)), lambda = 2 pi k/N;
  // the product is conjugated on the way for the inverse transform.
  const double pi = std::numbers::pi, step = pi / static_cast<double>(size);
  re[0] = im[0] = 0;  // component 0 cleared for either sign of d
  for (int64_t k = 1; k < size; ++k) {
    const double half = step * static_cast<double>(k);
    const double mod = std::pow(2 * std::sin(half), d), phase = d * (pi / 2 - half);
    const double fr = mod * std::cos(phase), fi = mod * std::sin(phase);
    re[k] = spec[k].re * fr - spec[k].im * fi;
    im[k] = -(spec[k].re * fi + spec[k].im * fr);
  }
  cmplft(re, im, spec, size);
  for (int64_t i = 0; i < n; ++i) y[range.start + i] = spec[i].re / static_cast<double>(size);
}

}  // namespace zota
