// Multivariate GARCH likelihoods: the BEKK family and full VECH, which form the whole covariance
// matrix from its past, and the component forms (diagonal, constant and dynamic correlations,
// Cholesky), in which each variance follows its own univariate recursion. These sum every entry:
// an NA entry makes the total NA but the pass goes on, so the histories are always complete. The
// forms: VECH (Bollerslev, Engle and Wooldridge 1988, J. Political Economy 96, 116-131), BEKK
// (Engle and Kroner 1995, Econometric Theory 11, 122-150), constant correlations (Bollerslev
// 1990, Rev. Econ. Stat. 72, 498-505), DCC (Engle 2002, J. Bus. Econ. Stat. 20, 339-350) and
// ADCC (Cappiello, Engle and Sheppard 2006, J. Financial Econometrics 4, 537-572).
#include <algorithm>
#include <cmath>
#include <vector>

#include "estimators/garch/bekk_algebra.h"
#include "estimators/garch/garch_model.h"

namespace zota {

namespace {

// Evaluates multivariate GARCH likelihoods one entry at a time and can expand some forms into VECH
// matrices. For each t a pass builds the covariance from lagged variance, residProducts and
// negProducts, hands it to FinishEntry, then calls ComputeUU. Entries must run in ascending order,
// since each reads what earlier ones stored. The component forms get their diagonal through the
// member pointer variances and fill in the rest themselves. Symmetric matrices are packed as lower
// triangles by rows, nPacked doubles per entry. Histories and work arrays belong to the object, so
// two evaluations on one object must not overlap.
constexpr double kLargestLogVariance = 100;
// DCC coefficients outside this region are inadmissible.
constexpr double kDccLowest = -0.05;
// The sum may go slightly above one: a = 0.05 with b = 0.9 is accepted, while a = 0.1 with b =
// 0.95 makes DCCLikelihood return missing.
constexpr double kDccLargestSum = 1.01;

// Either order of the indices reaches the same slot: (2,1) and (1,2) both give 3 + 1 = 4.
long Packed(long i, long j) { return i >= j ? i * (i + 1) / 2 + j : j * (j + 1) / 2 + i; }
// Equals Packed(i, i); for i = 2 both give 5.
long Diagonal(long i) { return i * (i + 3) / 2; }


// h (packed) = (or +=) scale F F', F lower triangular n x n by rows.
void AddLowerProduct(const double* F, long n, double scale, double* h, bool assign) {
  for (long i = 0; i < n; ++i)
    for (long j = 0; j <= i; ++j) {
      double s = 0;
      // The sum can stop at j because row j of F is zero beyond its diagonal. Rows (2,0) and (1,3)
      // give the packed result 4, 2, 10.
      for (long k = 0; k <= j; ++k) s += F[i * n + k] * F[j * n + k];
      h[i * (i + 1) / 2 + j] = (assign ? 0.0 : h[i * (i + 1) / 2 + j]) + scale * s;
    }
}

}  // namespace

double GARCHINFO::BEKKLikelihood(double* coeffs, double* obs) {
  const long n = nVar, m = nPacked;
  if (hooks.start != nullptr) hooks.start(hooks.data);
  InitializePresample();
  // shape points into the caller's vector rather than at a copy, so coeffs must stay alive for as
  // long as shape is used.
  if (shapeIsFree) shape = coeffs + shapeIndex;
  if (range.start > range.end) return 0;
  double total = 0;
  bool failed = false;
  for (int64_t t = range.start; t <= range.end; ++t) {
    double* h = variance + t * m;
    // C C' with C lower triangular, shifted by the regressors (XBE=COM); or C C' plus
    // x_r^2 X_r X_r' for each regressor (XBE=SEP).
    double* F = lowerWork;
    // F is cleared in full because lowerWork is reused and the loops below write only its lower
    // triangle.
    std::fill(F, F + n * n, 0.0);
    for (long i = 0; i < n; ++i)
      for (long k = 0; k <= i; ++k) {
        double v = coeffs[cStart + i * (i + 1) / 2 + k];
        for (long r = 0; r < nVarianceRegressors && !xbetaSeparate; ++r) {
          const double* x = varianceRegressors[r];
          // A null series stands for a constant 1. The shift is made to C before the product is
          // taken, so the intercept stays positive semidefinite whatever the sign of x.
          v += coeffs[xStart + r * cSize + i * (i + 1) / 2 + k] * (x != nullptr ? x[t] : 1.0);
        }
        F[i * n + k] = v;
      }
    // Assigning here discards what an earlier evaluation left at entry t; every later term adds to
    // h.
    AddLowerProduct(F, n, 1.0, h, true);
    for (long r = 0; r < nVarianceRegressors && xbetaSeparate; ++r) {
      const double* x = varianceRegressors[r];
      const double xt = x != nullptr ? x[t] : 1.0;
      std::fill(F, F + n * n, 0.0);
      for (long i = 0; i < n; ++i)
        for (long k = 0; k <= i; ++k) F[i * n + k] = coeffs[xStart + r * cSize + i * (i + 1) / 2 + k];
      // The weight is squared, so x = -2 adds 4 X X' and a regressor can never subtract from the
      // matrix.
      AddLowerProduct(F, n, xt * xt, h, false);
    }
    for (long j = 1; j <= garchLags; ++j) {
      // factorWork is shared by the GARCH, ARCH and asymmetry terms, so each lag matrix must be
      // expanded right before its own sandwich and again for each entry.
      BekkLagMatrix(coeffs + bStart + (j - 1) * bSize, bBlock, n, factorWork);
      BekkAddSandwich(factorWork, variance + (t - j) * m, n, vectorWork, h);
    }
    for (long j = 1; j <= archLags; ++j) {
      BekkLagMatrix(coeffs + aStart + (j - 1) * aSize, aBlock, n, factorWork);
      BekkAddSandwich(factorWork, residProducts + (t - j) * m, n, vectorWork, h);
      if (!asymmetric) continue;
      BekkLagMatrix(coeffs + dStart + (j - 1) * dSize, dBlock, n, factorWork);
      BekkAddSandwich(factorWork, negProducts + (t - j) * m, n, vectorWork, h);
    }
    const double ll = FinishEntry(coeffs, t, h, obs);
    if (IsValidNumber(ll)) total += ll; else failed = true;
    // This comes after FinishEntry and before the next t, whose lag terms read the products of
    // this entry.
    ComputeUU(t);
  }
  // The sign is flipped: entries of -1.5 and -2 return 3.5, and a single invalid entry returns
  // missing instead of a partial sum.
  return failed ? missing : -total;
}

double GARCHINFO::VECHLikelihood(double* coeffs, double* obs) {
  const long m = nPacked;
  if (hooks.start != nullptr) hooks.start(hooks.data);
  InitializePresample();
  if (shapeIsFree) shape = coeffs + shapeIndex;
  if (range.start > range.end) return 0;
  double total = 0;
  bool failed = false;
  // Adds a full m x m block, stored by rows, times a packed past matrix. With two variables m is
  // 3, and a row weights the past (0,0), (1,0) and (1,1) elements, so a covariance counts once,
  // not twice.
  auto addBlock = [&](const double* block, const double* past, double* h) {
    for (long p = 0; p < m; ++p) {
      double s = 0;
      for (long k = 0; k < m; ++k) s += block[p * m + k] * past[k];
      h[p] += s;
    }
  };
  for (int64_t t = range.start; t <= range.end; ++t) {
    double* h = variance + t * m;
    for (long p = 0; p < m; ++p) {
      // The recursion is linear in the coefficients, so whether h is positive definite depends on
      // their values, unlike the products that BEKK sums.
      h[p] = coeffs[cStart + p];
      for (long r = 0; r < nVarianceRegressors; ++r) {
        const double* x = varianceRegressors[r];
        h[p] += coeffs[xStart + r * cSize + p] * (x != nullptr ? x[t] : 1.0);
      }
    }
    for (long j = 1; j <= garchLags; ++j) addBlock(coeffs + bStart + (j - 1) * bSize, variance + (t - j) * m, h);
    for (long j = 1; j <= archLags; ++j) {
      addBlock(coeffs + aStart + (j - 1) * aSize, residProducts + (t - j) * m, h);
      if (asymmetric) addBlock(coeffs + dStart + (j - 1) * dSize, negProducts + (t - j) * m, h);
    }
    const double ll = FinishEntry(coeffs, t, h, obs);
    if (IsValidNumber(ll)) total += ll; else failed = true;
    ComputeUU(t);
  }
  return failed ? missing : -total;
}

// Writes the diagonal slots of entry t, each from its own past only. With constant 0.1, b = 0.8, a
// = 0.1, past variance 2 and past squared residual 4, the result is 0.1 + 1.6 + 0.4 = 2.1. It
// returns TRUE even for a negative result, so callers must test the sign.
LOGICAL GARCHINFO::DiagonalVariances(const double* coeffs, int64_t t) {
  const long m = nPacked;
  double* h = variance + t * m;
  // Without drift no constant is read from coeffs, and the whole packed entry is cleared,
  // off-diagonals included.
  if (integration == kGarchNoDrift) std::fill(h, h + m, 0.0);
  for (long i = 0; i < nVar; ++i) {
    const long d = Diagonal(i);
    double v = integration == kGarchNoDrift ? 0 : coeffs[cStart + i];
    for (long j = 1; j <= garchLags; ++j) v += coeffs[bStart + (j - 1) * bSize + i] * variance[(t - j) * m + d];
    for (long j = 1; j <= archLags; ++j) {
      v += coeffs[aStart + (j - 1) * aSize + i] * residProducts[(t - j) * m + d];
      if (asymmetric) v += coeffs[dStart + (j - 1) * dSize + i] * negProducts[(t - j) * m + d];
    }
    for (long r = 0; r < nVarianceRegressors; ++r) {
      const double* x = varianceRegressors[r];
      v += coeffs[xStart + r * cSize + i] * (x != nullptr ? x[t] : 1.0);
    }
    h[d] = v;
  }
  return TRUE;
}

// Lets the past squared residuals of all variables enter each variance: row i of the ARCH block
// holds the weights for variable i. Asymmetry terms use the variable's own past only. As in
// DiagonalVariances, the sign of the result is left to the caller.
LOGICAL GARCHINFO::VARMAVariances(const double* coeffs, int64_t t) {
  const long n = nVar, m = nPacked;
  double* h = variance + t * m;
  for (long i = 0; i < n; ++i) {
    double v = coeffs[cStart + i];
    for (long j = 1; j <= garchLags; ++j) {
      const double* b = coeffs + bStart + (j - 1) * bSize;
      // A full block has n x n coefficients per lag, otherwise there are n; bSize must match the
      // shape, as it is the step between lags.
      if (bBlock == kBlockFull) {
        for (long k = 0; k < n; ++k) v += b[i * n + k] * variance[(t - j) * m + Diagonal(k)];
      } else {
        v += b[i] * variance[(t - j) * m + Diagonal(i)];
      }
    }
    for (long j = 1; j <= archLags; ++j) {
      const double* a = coeffs + aStart + (j - 1) * aSize;
      for (long k = 0; k < n; ++k) v += a[i * n + k] * residProducts[(t - j) * m + Diagonal(k)];
      if (asymmetric) v += coeffs[dStart + (j - 1) * dSize + i] * negProducts[(t - j) * m + Diagonal(i)];
    }
    for (long r = 0; r < nVarianceRegressors; ++r) {
      const double* x = varianceRegressors[r];
      v += coeffs[xStart + r * cSize + i] * (x != nullptr ? x[t] : 1.0);
    }
    h[Diagonal(i)] = v;
  }
  return TRUE;
}

// The recursion runs in logs, so a computed variance is positive without limits on the
// coefficients. Past variances must be positive too, since they are passed to log and used as
// divisors.
LOGICAL GARCHINFO::EGARCHVariances(const double* coeffs, int64_t t) {
  const long n = nVar, m = nPacked;
  double* h = variance + t * m;
  const bool koutmos = aBlock == kBlockFull;
  for (long i = 0; i < n; ++i) {
    double g = coeffs[cStart + i];
    for (long j = 1; j <= garchLags; ++j) g += coeffs[bStart + (j - 1) * bSize + i] * std::log(variance[(t - j) * m + Diagonal(i)]);
    for (long j = 1; j <= archLags; ++j) {
      // |z| of variable k at lag j, and -1 where its residual was on the counted side.
      auto absz = [&](long k) {
        return std::sqrt(residProducts[(t - j) * m + Diagonal(k)] / variance[(t - j) * m + Diagonal(k)]);
      };
      auto sign = [&](long k) { return negProducts[(t - j) * m + Diagonal(k)] != 0 ? -1.0 : 1.0; };
      if (koutmos) {
        const double* a = coeffs + aStart + (j - 1) * aSize;
        const double* d = coeffs + dStart + (j - 1) * dSize;
        // The shock of variable k is |z| (1 + d sign). With d = -0.3 it is 1.3 |z| on the counted
        // side and 0.7 |z| otherwise. The d block is read without testing asymmetric, so the
        // coefficient layout must hold it whenever aBlock is full.
        for (long k = 0; k < n; ++k) g += a[i * n + k] * (absz(k) + d[k] * sign(k) * absz(k));
      } else {
        g += coeffs[aStart + (j - 1) * aSize + i] * absz(i);
        if (asymmetric) g += coeffs[dStart + (j - 1) * dSize + i] * sign(i) * absz(i);
      }
    }
    for (long r = 0; r < nVarianceRegressors; ++r) {
      const double* x = varianceRegressors[r];
      g += coeffs[xStart + r * cSize + i] * (x != nullptr ? x[t] : 1.0);
    }
    // Written as a negated test so that a NaN also fails. The cap keeps exp finite; on FALSE the
    // variances from i onward are not written for this entry.
    if (!(g <= kLargestLogVariance)) return FALSE;
    h[Diagonal(i)] = std::exp(g);
  }
  return TRUE;
}

// The component forms share their start and their check of the variances.
#define GARCH_COMPONENT_START()                         \
  if (hooks.start != nullptr) hooks.start(hooks.data);  \
  InitializePresample();                                \
  AdjustForIntegration(coeffs);                         \
  if (shapeIsFree) shape = coeffs + shapeIndex;         \
  if (range.start > range.end) return 0;                \
  double total = 0;                                     \
  bool failed = false

double GARCHINFO::MVDiagLikelihood(double* coeffs, double* obs) {
  const long n = nVar, m = nPacked;
  // The macro declares total and failed in this scope and returns 0 from the function on an empty
  // range.
  GARCH_COMPONENT_START();
  for (int64_t t = range.start; t <= range.end; ++t) {
    double* h = variance + t * m;
    bool ok = (this->*variances)(coeffs, t) != 0;
    for (long i = 0; i < n && ok; ++i) {
      // A NaN variance fails this comparison as well, and the entry then counts as missing.
      ok = h[Diagonal(i)] > 0;
      for (long j = 0; j < i; ++j) h[i * (i + 1) / 2 + j] = 0;
    }
    const double ll = ok ? FinishEntry(coeffs, t, h, obs) : missing;
    if (IsValidNumber(ll)) total += ll; else failed = true;
    ComputeUU(t);
  }
  return failed ? missing : -total;
}

double GARCHINFO::CCLikelihood(double* coeffs, double* obs) {
  const long n = nVar, m = nPacked;
  GARCH_COMPONENT_START();
  for (int64_t t = range.start; t <= range.end; ++t) {
    double* h = variance + t * m;
    bool ok = (this->*variances)(coeffs, t) != 0;
    for (long i = 0; i < n && ok; ++i) {
      ok = h[Diagonal(i)] > 0;
      // Correlations are stored as a strict lower triangle by rows: (1,0), (2,0), (2,1) at offsets
      // 0, 1, 2. The variance of each j < i has already passed the test. Variances 4 and 9 with
      // correlation 0.5 give covariance 3.
      for (long j = 0; j < i && ok; ++j)
        h[i * (i + 1) / 2 + j] = coeffs[extraStart + i * (i - 1) / 2 + j] * std::sqrt(h[Diagonal(i)]) * std::sqrt(h[Diagonal(j)]);
    }
    const double ll = ok ? FinishEntry(coeffs, t, h, obs) : missing;
    if (IsValidNumber(ll)) total += ll; else failed = true;
    ComputeUU(t);
  }
  return failed ? missing : -total;
}

double GARCHINFO::DCCLikelihood(double* coeffs, double* obs) {
  const long n = nVar, m = nPacked;
  GARCH_COMPONENT_START();
  const double a = dccForm == kDccTes ? dccFixed[0] : coeffs[extraStart];
  const double b = dccForm == kDccTes ? dccFixed[1] : coeffs[extraStart + 1];
  const bool adcc = mvForm == kFormADCC;
  const double g = adcc ? coeffs[extraStart + 2] : 0;
  if (a < kDccLowest || b < kDccLowest || a + b > kDccLargestSum) return missing;
  double* Q = dccQ;
  // Each evaluation restarts Q from qBar, so the result does not depend on the Q left by the
  // previous call.
  std::copy(qBar, qBar + m, Q);
  const bool standardised = dccForm == kDccCor || dccForm == kDccCdc;
  for (int64_t t = range.start; t <= range.end; ++t) {
    const double* previous = variance + (t - 1) * m;
    const double* uu = residProducts + (t - 1) * m;
    if (standardised) {
      for (long i = 0; i < n; ++i) {
        dccScale[i] = previous[Diagonal(i)];
        // This divisor needs the Q of entry t - 1, so the scales must be taken before the update
        // below overwrites it.
        if (dccForm == kDccCdc) dccScale[i] /= Q[Diagonal(i)];
      }
    }
    const double* neg = negProducts + (t - 1) * m;
    // The intercept part covers all of Q before the shocks are added. With a = 0.05, b = 0.9, qBar
    // = 1, old Q = 1.2 and a scaled product of 2, the new Q is 1.08 + 0.05 + 0.1 = 1.23.
    for (long p = 0; p < m; ++p) Q[p] = b * Q[p] + (1 - a - b) * qBar[p] - (adcc ? g * nBar[p] : 0);
    for (long i = 0; i < n; ++i)
      for (long j = 0; j <= i; ++j) {
        const long p = i * (i + 1) / 2 + j;
        const double scale = standardised ? 1 / std::sqrt(dccScale[i] * dccScale[j]) : 1;
        Q[p] += a * uu[p] * scale + (adcc ? g * neg[p] * scale : 0);
      }
    double* h = variance + t * m;
    bool ok = (this->*variances)(coeffs, t) != 0;
    for (long i = 0; i < n && ok; ++i) {
      ok = h[Diagonal(i)] > 0;
      // Q need not have a unit diagonal, so each covariance divides by the roots of Q's diagonal
      // to turn it into a correlation before applying the standard deviations.
      for (long j = 0; j < i && ok; ++j)
        h[i * (i + 1) / 2 + j] = Q[i * (i + 1) / 2 + j] * (std::sqrt(h[Diagonal(i)]) / std::sqrt(Q[Diagonal(i)])) *
                                 (std::sqrt(h[Diagonal(j)]) / std::sqrt(Q[Diagonal(j)]));
    }
    const double ll = ok ? FinishEntry(coeffs, t, h, obs) : missing;
    if (IsValidNumber(ll)) total += ll; else failed = true;
    ComputeUU(t);
  }
  return failed ? missing : -total;
}

double GARCHINFO::CholeskyLikelihood(double* coeffs, double* obs) {
  const long n = nVar, m = nPacked;
  GARCH_COMPONENT_START();
  // L: unit lower triangular with the loadings below the diagonal.
  double* L = lowerWork;
  // L is built once and read at every entry, so nothing called inside the loop may reuse
  // lowerWork.
  std::fill(L, L + n * n, 0.0);
  for (long i = 0; i < n; ++i) {
    L[i * n + i] = 1;
    for (long k = 0; k < i; ++k) L[i * n + k] = coeffs[extraStart + i * (i - 1) / 2 + k];
  }
  for (int64_t t = range.start; t <= range.end; ++t) {
    const double* d = variance + t * m;
    bool ok = (this->*variances)(coeffs, t) != 0;
    for (long i = 0; i < n; ++i)
      for (long j = 0; j <= i; ++j) {
        double s = 0;
        // Forms L D L' in packedWork, leaving the component variances in variance for later lags.
        // With loading 0.5 and components 4 and 1 the packed covariance is 4, 2, 2.
        for (long k = 0; k <= j; ++k) s += L[i * n + k] * L[j * n + k] * d[Diagonal(k)];
        packedWork[i * (i + 1) / 2 + j] = s;
      }
    const double ll = ok ? FinishEntry(coeffs, t, packedWork, obs) : missing;
    if (IsValidNumber(ll)) total += ll; else failed = true;
    // The components are driven by the orthogonalised residuals L^-1 u.
    for (long i = 0; i < n; ++i) {
      double v = resid[i];
      // Forward substitution in place: ascending i means resid[k] is already orthogonalised.
      // Residuals (2, 3) with loading 0.5 become (2, 2). It must follow FinishEntry, which works
      // with the full covariance, and precede ComputeUU.
      for (long k = 0; k < i; ++k) v -= L[i * n + k] * resid[k];
      resid[i] = v;
    }
    ComputeUU(t);
  }
  return failed ? missing : -total;
}

#undef GARCH_COMPONENT_START

// Writes first-lag coefficients as m x m matrices stored by columns, with a packed constant in c.
// Absent lags leave zeros. For other forms it returns false with a, b and d already cleared and c
// untouched.
bool GARCHINFO::SaveVECH(const double* coeffs, double* c, double* a, double* b, double* d) const {
  const long n = nVar, m = nPacked;
  std::fill(a, a + m * m, 0.0);
  std::fill(b, b + m * m, 0.0);
  std::fill(d, d + m * m, 0.0);
  switch (mvForm) {
    case kFormDVE:
      std::copy(coeffs + cStart, coeffs + cStart + m, c);
      for (long p = 0; p < m; ++p) {
        if (archLags > 0) a[p * m + p] = coeffs[aStart + p];
        if (garchLags > 0) b[p * m + p] = coeffs[bStart + p];
        if (asymmetric && archLags > 0) d[p * m + p] = coeffs[dStart + p];
      }
      return true;
    case kFormVECH:
      std::copy(coeffs + cStart, coeffs + cStart + m, c);
      for (long p = 0; p < m; ++p)
        for (long k = 0; k < m; ++k) {
          // Coefficients lie by rows and the output by columns: with m = 3, row 0, column 2 is
          // read at offset 2 and written at offset 6.
          if (archLags > 0) a[k * m + p] = coeffs[aStart + p * m + k];
          if (garchLags > 0) b[k * m + p] = coeffs[bStart + p * m + k];
        }
      return true;
    case kFormBEKK:
    case kFormTBEKK:
    case kFormDBEKK: {
      for (long i = 0; i < n; ++i)
        for (long j = 0; j <= i; ++j) {
          double s = 0;
          for (long k = 0; k <= j; ++k) s += coeffs[cStart + i * (i + 1) / 2 + k] * coeffs[cStart + j * (j + 1) / 2 + k];
          c[i * (i + 1) / 2 + j] = s;
        }
      // vech(M X M') = V vech(X): row (l, w), column (g, i).
      std::vector<double> M(size_t(n * n));
      auto expand = [&](const double* block, int32_t shape, double* out) {
        BekkLagMatrix(block, shape, n, M.data());
        for (long l = 0; l < n; ++l)
          for (long w = 0; w <= l; ++w)
            for (long g = 0; g < n; ++g)
              for (long i = 0; i <= g; ++i) {
                // An off-diagonal element of X occurs twice in the full matrix, hence two
                // products. For M with rows (0.9, 0.1) and (0.2, 0.8), the (1,0) row and column
                // give 0.8 x 0.9 + 0.2 x 0.1 = 0.74.
                const double v = g != i ? M[l * n + g] * M[w * n + i] + M[l * n + i] * M[w * n + g]
                                        : M[l * n + g] * M[w * n + g];
                out[Packed(g, i) * m + Packed(l, w)] = v;
              }
      };
      if (archLags > 0) expand(coeffs + aStart, aBlock, a);
      if (garchLags > 0) expand(coeffs + bStart, bBlock, b);
      if (asymmetric && archLags > 0) expand(coeffs + dStart, dBlock, d);
      return true;
    }
    default: return false;
  }
}

}  // namespace zota
