// The work of one exchange of the L1 / quantile fit on its dense tableau, in a single pass
// over the columns: the pivot, then, on the columns just updated, the objective and the
// descent measure of every basis row for the next choice. One pass instead of a pivot pass
// followed by a measuring pass per row keeps each column block in cache while it is used.
//
// Every element gets the same floating-point operations, in the same order, as a pivot of
// the whole tableau followed by separate measuring loops, and every sum runs over the
// observations in increasing order: the measures, and so the rows chosen, are identical to
// the bit.
#pragma once

namespace zota {

struct L1Sweep {
  double* a = nullptr;  // (n + 1) x (m + n), row major: n basis rows, then the residual row
  long m = 0, n = 0;
  double tau = 0.5;
  double* factor = nullptr;  // n + 1 of scratch: the pivot column before the pivot
  double* sums = nullptr;    // 4 n of scratch: the running sums of each row's measure
  // Written by each sweep.
  double* measure = nullptr;  // n: the descent measure of each basis row
  double objective = 0;       // the sum of rho_tau of the residuals
};

// The objective and the measures of the tableau as it stands.
void MeasureTableau(L1Sweep& s);

// Gauss-Jordan on (r, c) over the whole tableau, column c made the unit vector of row r.
void PivotTableau(L1Sweep& s, long r, long c);

// The pivot, then the objective and the measures of the result.
void PivotAndMeasure(L1Sweep& s, long r, long c);

}  // namespace zota
