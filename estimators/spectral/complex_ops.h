// Entry-wise complex functions of the frequency-domain instructions, on plain values. The
// precision argument is the program's relative precision unit: parts smaller than the
// modulus times 10^4 units are taken as rounding noise and read as 0.
#pragma once

#include "base/types.h"

namespace zota {

// a / w by the ratio form; 0 + 0i when w is 0 + 0i (a transform's empty ordinate).
COMPLEX ComplexDivide(COMPLEX a, COMPLEX w);
// Principal logarithm; 0 + 0i for 0 and the negative reals with an imaginary part of
// exactly 0.
COMPLEX ComplexLog(COMPLEX x, double precision);
// Principal square root.
COMPLEX ComplexSqrt(COMPLEX x, double precision);
// The exponential, real when the imaginary part is exactly 0.
COMPLEX ComplexExp(COMPLEX x);
// Modulus: |re| for a real value.
double ComplexModulus(COMPLEX x);
// Phase in (-pi, pi], 0 for 0 + 0i, with noise-sized parts read as 0.
double ComplexPhase(COMPLEX x, double precision);

}  // namespace zota
