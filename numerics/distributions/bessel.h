// The modified Bessel function of the first kind of whole order.
#pragma once

namespace zota {

// I_n(x); 0 for n < 0 and for n >= 2 at x = 0. x is not screened.
double BesselI(long n, double x);

}  // namespace zota
