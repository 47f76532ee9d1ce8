// What the linear-system instructions share: the system record, the data of a series at a
// lag, the per-equation output every fit of the system ends with (residuals and
// coefficients into series, the lag blocks' exclusion tests) and I minus the lag sums.
#pragma once

#include <cstdint>
#include <vector>

#include "base/rangeinfo.h"
#include "language/code/interpreter_state.h"
#include "language/code/linear_system_state.h"

namespace zota {

class EQUATION;
class SERIES;
class MATRIX;
struct REGOUT;

inline SYSTEMINFO& TheSystem() { return systemInfo; }

// A real series' values for entry t at index t - lag; null for the constant, read as 1.
double* LaggedData(SERIES* s, int64_t lag);
// A series' value at an entry: 1 for the constant, NA outside its storage.
double SystemValueAt(SERIES* s, int64_t t);
// Series number base + i, made when the table is shorter; null without a base (< 1).
SERIES* SystemNumberedSeries(int64_t base, long i);
// The number of a series parameter counted as a base: 0 when absent or the Constant.
int64_t SystemSeriesBase(long slot);

// Where a fit's residuals and coefficients go, equation by equation: series number
// residualBase + i or RESIDS' element i, and series number coefficientBase + i.
struct SystemSeriesTargets {
  int64_t residualBase = 0;
  void** residualHandles = nullptr;
  int64_t coefficientBase = 0;
};
// The RESIDS option (VECTOR[SERIES], dimensioned to n) as handles, or null.
void** SystemResidualHandles(int slot, long n);
// Equation i's residuals over the range into its series target, if any.
void SystemWriteResiduals(const SystemSeriesTargets& targets, long i, const double* residuals,
                          const RANGEINFO& range);
// Equation i's K coefficients into entries 1..K of its coefficient series, if any.
void SystemWriteCoefficients(const SystemSeriesTargets& targets, long i, const double* b, long K);
// COHERENCY: the K coefficients into the K series of the option at entry t; only for one
// equation (else warning 1111 and nothing).
void SystemCoefficientSeries(int slot, long equations, const double* b, long K, int64_t t);

// The exclusion test of each variable's block of L lags in one equation: b_j' V_j^-1 b_j
// with V_j the block of the covariance basis; over s2 L as an F (kind 1), else as a
// chi-squared. block is scratch of L(L+1)/2 values.
void LagBlockFTests(REGOUT& out, const SERIES* dependent, const std::vector<SERIES*>& variables, long L,
                    const double* b, const double* basis, double s2, long ndf, int kind, double* block);

// %VARLAGSUMS: I minus, in row i, equation i's coefficients on the dependent variable of
// each equation j (at any lag). Nothing for an error-correction system.
void SystemLagSums(const std::vector<EQUATION*>& equations, const double* const* coefficients);

}  // namespace zota
