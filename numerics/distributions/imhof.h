// The distribution of a weighted sum of independent chi-square(1) variables.
#pragma once

namespace zota {

// P(sum_j lambda_j Z_j^2 <= x) for independent standard normal Z_j and n >= 1 weights.
// NA when no weight exceeds 1e-7 in absolute value or the integral does not settle.
double ImhofD(const double* lambda, long n, double x);

}  // namespace zota
