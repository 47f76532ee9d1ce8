// The pivot and the measures of one exchange in one pass over column blocks. The measures
// were a loop per row with a division and unpredictable branches per element; here the
// division is only taken where a product cannot decide the comparison, and the sums are
// kept without branches.
#include "estimators/quantile/l1_tableau_sweep.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace zota {

namespace {

// Columns per block: the rows of a block stay in the first-level cache for a few regressors.
constexpr long kBlock = 512;

// A residual counts as on the line through the basis when |r / f| < kFlat.
constexpr double kFlat = 1e-9;
// |r| against kFlat |f| decides that comparison without dividing when it clears these
// bounds: the rounding of the product and of the quotient is far below 2^-20 relative.
constexpr double kFlatBelow = kFlat * (1 - 0x1p-20), kFlatAbove = kFlat * (1 + 0x1p-20);
// Below this |f| the product could be subnormal and lose that precision.
constexpr double kNormalFloor = 1e-290;

// Whether residual r lies on the line through the basis (|r / f| below kFlat) and, if not,
// whether r / f is positive, as the plain comparisons decide them.
inline void ClassifyByDivision(double f, double r, bool* flat, bool* up) {
  *flat = f == 0 || std::fabs(r / f) < kFlat;
  *up = !*flat && r / f > 0;
}

// Adds the elements [j0, j1) of `count` basis rows to their running sums (P, Q, D0, D1 of
// each row in turn). Rows go through the loop together so that their sums, each a chain
// of dependent additions, proceed side by side. A term is multiplied by 1 or 0 rather than
// added under a branch the processor cannot predict; the products are finite there, so
// the sums are bit for bit those of the branches (adding +0.0 or -0.0 leaves a sum that is
// never -0.0 unchanged). Elements the products cannot classify, or whose terms could be
// infinite (tau outside [0, 1] included), take the branches.
template <int count>
void AccumulateRows(const double* const* rows, const double* residual, long j0, long j1, double tau, double* sums) {
  // Weights and factors indexed by a comparison, so that choosing one takes no branch.
  const double weight[2] = {1 - tau, tau}, factor[2] = {0.0, 1.0};
  const bool bounded = tau >= 0 && tau <= 1;
  double P[count], Q[count], D0[count], D1[count];
  for (int l = 0; l < count; ++l) P[l] = sums[4 * l], Q[l] = sums[4 * l + 1], D0[l] = sums[4 * l + 2], D1[l] = sums[4 * l + 3];
  for (long j = j0; j < j1; ++j) {
    const double r = residual[j], ar = std::fabs(r);
    const bool positive = r > 0;
    for (int l = 0; l < count; ++l) {
      const double f = rows[l][j], a = std::fabs(f);
      const bool flat = ar < kFlatBelow * a;
      if (bounded & (a >= kNormalFloor) & (a <= DBL_MAX) & (flat | (ar > kFlatAbove * a))) [[likely]] {
        const bool negative = f < 0, up = positive == (f > 0);  // r / f > 0, neither being 0
        D0[l] += a * weight[negative] * factor[flat];
        D1[l] += a * weight[!negative] * factor[flat];
        const double w = a * weight[positive];
        P[l] += w * factor[!flat & up];
        Q[l] += w * factor[!flat & !up];
      } else {
        bool plain, up;
        ClassifyByDivision(f, r, &plain, &up);
        if (plain) {
          D0[l] += a * (f < 0 ? tau : 1 - tau);
          D1[l] += a * (f < 0 ? 1 - tau : tau);
        } else if (up) {
          P[l] += a * (r > 0 ? tau : 1 - tau);
        } else {
          Q[l] += a * (r > 0 ? tau : 1 - tau);
        }
      }
    }
  }
  for (int l = 0; l < count; ++l) sums[4 * l] = P[l], sums[4 * l + 1] = Q[l], sums[4 * l + 2] = D0[l], sums[4 * l + 3] = D1[l];
}

// The objective and every row's sums over the observations [j0, j1).
void MeasureBlock(L1Sweep& s, long j0, long j1) {
  const long cols = s.m + s.n;
  const double* residual = s.a + s.n * cols;
  const double slope[2] = {s.tau - 1, s.tau};
  double objective = s.objective;
  for (long j = j0; j < j1; ++j) objective += slope[residual[j] >= 0] * residual[j];
  s.objective = objective;
  long l = 0;
  for (; l + 2 <= s.n; l += 2) {
    const double* rows[2] = {s.a + l * cols, s.a + (l + 1) * cols};
    AccumulateRows<2>(rows, residual, j0, j1, s.tau, s.sums + 4 * l);
  }
  if (l < s.n) {
    const double* rows[1] = {s.a + l * cols};
    AccumulateRows<1>(rows, residual, j0, j1, s.tau, s.sums + 4 * l);
  }
}

// Gauss-Jordan on (r, c) over the columns [j0, j1); s.factor holds the pivot column as it
// was, p = s.factor[r].
void PivotBlock(L1Sweep& s, long r, long c, long j0, long j1) {
  const long cols = s.m + s.n;
  const double p = s.factor[r];
  double* pr = s.a + r * cols;
  for (long j = j0; j < j1; ++j) pr[j] /= p;
  for (long i = 0; i <= s.n; ++i) {
    const double f = s.factor[i];
    if (i == r || f == 0) continue;
    double* ri = s.a + i * cols;
    for (long j = j0; j < j1; ++j) ri[j] -= f * pr[j];
  }
  if (c >= j0 && c < j1)
    for (long i = 0; i <= s.n; ++i) s.a[i * cols + c] = i == r ? 1.0 : 0.0;
}

// One pass; r < 0 measures without pivoting.
void Sweep(L1Sweep& s, long r, long c, bool measure) {
  const long cols = s.m + s.n;
  if (r >= 0)
    for (long i = 0; i <= s.n; ++i) s.factor[i] = s.a[i * cols + c];
  std::fill(s.sums, s.sums + 4 * s.n, 0.0);
  s.objective = 0;
  for (long j0 = 0; j0 < cols; j0 += kBlock) {
    const long j1 = std::min(j0 + kBlock, cols);
    if (r >= 0) PivotBlock(s, r, c, j0, j1);
    if (measure && j0 < s.m) MeasureBlock(s, j0, std::min(j1, s.m));
  }
  if (!measure) return;
  for (long l = 0; l < s.n; ++l) {
    const double* sum = s.sums + 4 * l;
    const double P = sum[0], Q = sum[1], D0 = sum[2], D1 = sum[3], diff = Q - P;
    s.measure[l] = diff > 0 ? (diff - D1) / (P + Q + D1) : (P - Q - D0) / (P + Q + D0);
  }
}

}  // namespace

void MeasureTableau(L1Sweep& s) { Sweep(s, -1, -1, true); }

void PivotTableau(L1Sweep& s, long r, long c) { Sweep(s, r, c, false); }

void PivotAndMeasure(L1Sweep& s, long r, long c) { Sweep(s, r, c, true); }

}  // namespace zota
