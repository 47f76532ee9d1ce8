// The frequency-domain kernels behind the complex-series instructions, on plain arrays of
// COMPLEX indexed from 0 (position l of a range is element l): partial transforms, window
// weights and the periodic smoothing, taper ramps, the seasonal mask, lag-polynomial
// responses, resampling and folding.
#pragma once

#include "base/types.h"

namespace zota {

// The first w ordinates of the transform of y (split into real and imaginary parts, n
// entries): out[k] = sum over t of conj(y(t)) e^(-2 pi i tk/n), by rotating unit
// multipliers, O(n w) with no work space. w must not exceed n.
void PartialTransform(const double* re, const double* im, long n, long w, COMPLEX* out);

// The shapes of a smoothing window of half-width m (2m + 1 weights, the centre at m):
// flat, or 1 - (|k| / (m + 1))^power (1 at the centre, falling towards the edges).
enum class WindowShape { kFlat, kTent, kQuadratic, kTriangle };
void WindowWeights(WindowShape shape, long m, double* weights);
// Equivalent degrees of freedom of a set of weights: (sum)^2 / sum of squares.
double WindowEDF(const double* weights, long count);
// out[l] = the weighted mean of x over positions l - m..l + m taken modulo n, counting only
// the usable ones: those whose mask entry has a real part other than 0, or every position
// but 0 when mask is null. No usable neighbour gives 0 + 0i. out must not overlap x.
void WindowSmooth(const COMPLEX* x, long n, const double* weights, long m, const COMPLEX* mask,
                  COMPLEX* out);

// Taper ramps r(1..w) (ramp[k - 1] = r(k)): trapezoidal k / w, or split cosine bell
// (1 - cos(k pi / w)) / 2; and the variance correction of the taper over the fraction f.
enum class TaperShape { kTrapezoid, kCosine };
void TaperRamp(TaperShape shape, long w, double* ramp);
double TaperKappa(TaperShape shape, double fraction);
// out = x tapered at both ends by the ramp of width w (2w <= n); out may be x. Returns
// the sum of the squared multipliers.
double TaperApply(const COMPLEX* x, long n, const double* ramp, long w, COMPLEX* out);

// Zeroes the entries of a mask (addressed by entry) from scanStart to scanEnd whose
// distance to the nearest of centre + j spacing is at most width / 2. spacing must be
// positive.
void MaskSeasonalBands(COMPLEX* mask, long scanStart, long scanEnd, long spacing, long width,
                       long centre);

// The response at the n Fourier frequencies of the lag polynomial a (n coefficients, a
// negative lag L stored at L + n), divided by that of b when b is not null (0 + 0i where b's
// response is 0). a, b and work (n doubles) are overwritten; denominator (n values) is
// work space when b is given; out receives n values.
void LagPolynomialResponse(double* a, double* b, double* work, COMPLEX* denominator, long n,
                           COMPLEX* out);

// out[l] = x[l k], l = 0..m.
void SampleEvery(const COMPLEX* x, long m, long k, COMPLEX* out);
// out[l] = sum over j < f of x[l + j (m + 1)], l = 0..m; positions at or past available
// read as 0 + 0i.
void FoldSections(const COMPLEX* x, long available, long m, long f, COMPLEX* out);

}  // namespace zota
