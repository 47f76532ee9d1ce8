// Linear least squares from the data by Householder QR of the weighted rows. The normal
// equations square the condition number and lose half the digits on ill-conditioned designs
// (high-order polynomials, nearly collinear macro series); the orthogonal reduction keeps them.
#pragma once

#include "base/rangeinfo.h"
#include "numerics/optimisers/extraction.h"

namespace zota {

// Fits y on the k values the extractor gives per entry, over the range, each row scaled by
// sqrt(weight / spread). y is read at the entry's data index. Columns are taken in order;
// a column whose squared diagonal after reduction is not above its squared norm times the
// precision unit (the pivot rule of the packed symmetric inverse against a reference
// diagonal) is dropped: its coefficient is 0 and its row and column of the inverse are 0.
// Nearly collinear designs are solved in extended precision. Entries with a missing value are left
// out. coefficients: k; inverse: packed k, the generalised (X'X)^-1. Returns the rank;
// *dropped (may be null) receives the 1-based first dropped column, 0 when none.
long HouseholderFit(const EXTRACTFUNC& x, long k, const double* y, const RANGEINFO& range,
                    double* coefficients, double* inverse, long* dropped);

}  // namespace zota
