// Least squares for a linear equation with moving-average terms. The residuals are defined
// recursively, e_t = y_t - x_t'beta - sum_j theta_j e_(t - l_j), with zero residuals before
// the recursion range, and so are their exact derivatives; Gauss-Newton runs on those.
#pragma once

#include <cstdint>

#include "base/rangeinfo.h"
#include "base/types.h"
#include "numerics/optimisers/front_end.h"

namespace zota {

struct MARECURSION {
  // Inputs. Ordinary regressors first (values[i][t] at entry t, null for the constant), then
  // the q moving-average terms with their lags.
  int64_t n = 0;
  int64_t q = 0;
  const double* const* values = nullptr;  // n - q arrays
  const int64_t* maLags = nullptr;         // q lags, each at least 1
  const double* dependent = nullptr;       // by entry
  int64_t recursionStart = 1;              // residuals are built from here
  RANGEINFO range;                         // the entries in the sum of squares (no mask)
  double* b = nullptr;                     // start, then estimates (n)
  // Results: residuals over the range (NA before the estimation start is not used), the
  // derivatives of the residuals (n arrays by entry), and (X'X)^-1 of the derivatives.
  double* resid = nullptr;
  double** derivatives = nullptr;
  double* xxinv = nullptr;
  int64_t rank = 0;
  double rss = 0;
};

// Allocates the work arrays and fits; info receives the settings, status and counts.
void MARecursionFit(MARECURSION& m, const NONLINSETTINGS& settings, int64_t iterations,
                    NONLININFO& info);

}  // namespace zota
