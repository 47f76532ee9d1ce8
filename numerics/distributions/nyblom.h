// Significance level of Nyblom's parameter-stability statistic.
#pragma once

namespace zota {

// Upper-tail significance of the statistic x for n coefficients (n >= 1, x valid: the
// caller's duty).
double NyblomTest(double x, long n);

}  // namespace zota
