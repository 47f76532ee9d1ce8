// Discrete Fourier transform of a complex series of any length.
#pragma once

#include "base/types.h"

namespace zota {

// out[k] = sum_j (re[j] + i im[j]) e^(-2 pi i jk/n), k = 0..n-1, for n >= 1. No scaling and no
// direction: the inverse is conj(cmplft(conj(x)))/n. re and im are work space and are left
// holding the transform in digit-reversed order. Calls YieldCheck(1)
// before each radix, so a stop request may abandon it part way.
void cmplft(double* re, double* im, COMPLEX* out, long n);

// The same transform of real input x[0..n-1], n >= 1. An even length takes the half-length
// transform of z_j = x_2j + i x_2j+1, untangled, at about half the cost; an odd length with
// no factor 3 or 5 forms the outputs k <= n/2 by the chirp stage and the rest as their
// conjugates. x and work (n doubles each) are work space.
void RealForwardTransform(double* x, double* work, COMPLEX* out, long n);

// Whether RealForwardTransform of length n only reads its input (the odd lengths it sends
// whole through the chirp stage): then RealPartsTransform gives the same values without a
// copy of the input.
bool RealTransformReadsOnly(long n);
// RealForwardTransform of the real parts of z[0..n-1], for such a length; out may be z.
void RealPartsTransform(const COMPLEX* z, COMPLEX* out, long n);

}  // namespace zota
