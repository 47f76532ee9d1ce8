#include "estimators/spectral/spectral_kernels.h"

#include <algorithm>
#include <cmath>

#include "estimators/spectral/complex_ops.h"
#include "numerics/timeseries/fft.h"

namespace zota {

namespace {
constexpr double kPi = 3.14159265358979323846;
}  // namespace

void PartialTransform(const double* re, const double* im, long n, long w, COMPLEX* out) {
  const double step = 2 * kPi / double(n);
  for (long k = 0; k < w; ++k) {
    // The multiplier for ordinate k is rebuilt from the angle every so often, so rounding
    // in the repeated products does not build up over a long series.
    const double c = std::cos(step * double(k)), s = std::sin(step * double(k));
    double ur = 1, ui = 0, sr = 0, si = 0;
    for (long t = 0; t < n; ++t) {
      if ((t & 1023) == 0) {
        const double angle = step * double((int64_t(t) * k) % n);
        ur = std::cos(angle);
        ui = std::sin(angle);
      }
      // y(t) e^(+i theta), conjugated at the end.
      sr += re[t] * ur - im[t] * ui;
      si += re[t] * ui + im[t] * ur;
      const double nr = ur * c - ui * s;
      ui = ur * s + ui * c;
      ur = nr;
    }
    out[k] = {sr, -si};
  }
}

void WindowWeights(WindowShape shape, long m, double* weights) {
  const double power = shape == WindowShape::kQuadratic ? 2.0 : 1.0;
  for (long k = -m; k <= m; ++k) {
    weights[k + m] = shape == WindowShape::kFlat
                         ? 1.0
                         : 1.0 - std::pow(double(std::labs(k)) / double(m + 1), power);
  }
}

double WindowEDF(const double* weights, long count) {
  double sum = 0, squares = 0;
  for (long j = 0; j < count; ++j) {
    sum += weights[j];
    squares += weights[j] * weights[j];
  }
  return sum * sum / squares;
}

namespace {

// Ordinates whose window neither wraps nor reaches ordinate 0, without a mask: every entry
// is usable, so the weight sum is the same for all of them and each ordinate's sums can run
// across a block of ordinates at once, the terms still added in window order. The wider
// vectors where the processor has them: the same products and sums, so the same values.
__attribute__((target_clones("avx2", "default"))) void WindowSmoothInterior(const COMPLEX* x, const double* weights, long m, long first, long last,
                          COMPLEX* out) {
  constexpr long kBlock = 256;
  double s = 0;
  for (long j = 0; j <= 2 * m; ++j) s += weights[j];
  double sums[2 * kBlock];
  for (long l0 = first; l0 <= last; l0 += kBlock) {
    const long count = std::min(kBlock, last - l0 + 1);
    std::fill(sums, sums + 2 * count, 0.0);
    for (long j = 0; j <= 2 * m; ++j) {
      const double w = weights[j];
      const double* in = reinterpret_cast<const double*>(x) + 2 * (l0 - m + j);
      for (long q = 0; q < 2 * count; ++q) sums[q] += w * in[q];
    }
    for (long k = 0; k < count; ++k) {
      double br = sums[2 * k], bi = sums[2 * k + 1];
      if (!(s == 0.0)) {
        br /= s;
        bi /= s;
      }
      out[l0 + k] = {br, bi};
    }
  }
}

}  // namespace

void WindowSmooth(const COMPLEX* x, long n, const double* weights, long m, const COMPLEX* mask,
                  COMPLEX* out) {
  const long first = m + 1, last = n - 1 - m;
  const bool interior = mask == nullptr && first <= last;
  if (interior) WindowSmoothInterior(x, weights, m, first, last, out);
  for (long l = 0; l < n; ++l) {
    if (interior && l == first) l = last + 1;
    if (l >= n) break;
    double br = 0, bi = 0, s = 0;
    // Positions wrap modulo n as often as needed: a window wider than the range still
    // reads only entries of the range.
    long p = (l - m) % n;
    if (p < 0) p += n;
    for (long j = 0; j <= 2 * m; ++j) {
      const bool usable = mask != nullptr ? !(mask[p].re == 0.0) : p != 0;
      if (usable) {
        br += weights[j] * x[p].re;
        bi += weights[j] * x[p].im;
        s += weights[j];
      }
      if (++p == n) p = 0;
    }
    if (!(s == 0.0)) {
      br /= s;
      bi /= s;
    }
    out[l] = {br, bi};
  }
}

void TaperRamp(TaperShape shape, long w, double* ramp) {
  for (long k = 1; k <= w; ++k) {
    ramp[k - 1] = shape == TaperShape::kTrapezoid
                      ? double(k) / double(w)
                      : (1 - std::cos(double(k) * kPi / double(w))) / 2;
  }
}

double TaperKappa(TaperShape shape, double fraction) {
  if (shape == TaperShape::kTrapezoid) {
    const double d = 1 - 4.0 / 3.0 * fraction;
    return (1 - 1.6 * fraction) / (d * d);
  }
  const double d = 1 - 1.25 * fraction;
  return (1 - 1.453125 * fraction) / (d * d);
}

double TaperApply(const COMPLEX* x, long n, const double* ramp, long w, COMPLEX* out) {
  // The rising ramp, the flat middle and the falling ramp (w <= n / 2), one entry at a time
  // and in order, so that out may be x; the sum of squares keeps its order of additions.
  double squares = 0;
  const long middle = n - w;
  for (long l = 0; l < w; ++l) {
    const double r = ramp[l];
    out[l] = {x[l].re * r, x[l].im * r};
    squares += r * r;
  }
  if (out != x) {
    for (long l = w; l < middle; ++l) out[l] = x[l];
  }
  for (long l = w; l < middle; ++l) squares += 1.0;
  for (long l = middle; l < n; ++l) {
    const double r = ramp[n - l - 1];
    out[l] = {x[l].re * r, x[l].im * r};
    squares += r * r;
  }
  return squares;
}

void MaskSeasonalBands(COMPLEX* mask, long scanStart, long scanEnd, long spacing, long width,
                       long centre) {
  // q counts the distance past the start of the band around the nearest centre below.
  long q = width / 2 + scanStart - centre % spacing;
  for (long e = scanStart; e <= scanEnd; ++e, ++q) {
    if (q % spacing < width) mask[e] = {0.0, 0.0};
  }
}

void LagPolynomialResponse(double* a, double* b, double* work, COMPLEX* denominator, long n,
                           COMPLEX* out) {
  std::fill(work, work + n, 0.0);
  cmplft(a, work, out, n);
  if (b == nullptr) return;
  std::fill(work, work + n, 0.0);
  cmplft(b, work, denominator, n);
  for (long j = 0; j < n; ++j) out[j] = ComplexDivide(out[j], denominator[j]);
}

void SampleEvery(const COMPLEX* x, long m, long k, COMPLEX* out) {
  for (long l = 0; l <= m; ++l) out[l] = x[l * k];
}

void FoldSections(const COMPLEX* x, long available, long m, long f, COMPLEX* out) {
  for (long l = 0; l <= m; ++l) {
    double re = 0, im = 0;
    for (long j = 0; j < f; ++j) {
      const long p = l + j * (m + 1);
      if (p >= available) break;
      re += x[p].re;
      im += x[p].im;
    }
    out[l] = {re, im};
  }
}

}  // namespace zota
