// The pieces every fit of a linear system shares: data access, the series a fit writes,
// the lag blocks' exclusion tests and I minus the lag sums.
#include "instructions/systems/var_system_support.h"

#include <cmath>
#include <cstring>

#include "base/messages.h"
#include "estimators/work_arrays.h"
#include "instructions/regression/residual_series.h"
#include "language/frontend/handler_args.h"
#include "language/types/type_table.h"
#include "language/workspace/equation.h"
#include "language/workspace/matrix.h"
#include "language/workspace/series.h"
#include "language/workspace/series_walk.h"
#include "numerics/distributions/gamma.h"
#include "numerics/distributions/test_statistics.h"
#include "numerics/linalg/symalg.h"
#include "reports/regression_report.h"
#include "reports/result_variables.h"
#include "reports/spread_report.h"

namespace zota {

// Reads data for a system fit and writes its results back to series, report and result variables.
// Targets come either as a base number, resolved by SystemNumberedSeries, or as handles taken from
// a matrix option; a target that was not given is skipped without an error. LagBlockFTests and
// SystemLagSums work on finished coefficients, the first relying on lagged regressors grouped
// variable by variable.
double SystemValueAt(SERIES* s, int64_t t) {
  if (s == nullptr || s->computed) return 1.0;
  // The data pointer is indexed by the entry number itself, so t must lie within the storage
  // bounds before the read.
  if (s->Data() == nullptr || t < s->storageStart || t > s->storageEnd) return missing;
  return reinterpret_cast<const double*>(s->Data())[t];
}

// Counts i from zero: base 5 and i = 2 give series 7. A base below 1 means no target and returns
// null, which callers must test.
SERIES* SystemNumberedSeries(int64_t base, long i) {
  if (base < 1) return nullptr;
  while (!SERIES::NumberValid(base + i)) SERIES::GenerateHandles(1, kTypeReal);
  SERIES* s = SERIES::GetHandle(base + i);
  if (s == nullptr || s == SeriesNotGiven() || s->elementType != kTypeReal) error(msg::kSeriesDoesNotExist);
  return s;
}

// Returns 0 for an omitted parameter or a series without a positive number, the value
// SystemNumberedSeries turns into null.
int64_t SystemSeriesBase(long slot) {
  SERIES* s = ParamSeries(slot);
  if (s == nullptr || s == SeriesNotGiven()) return 0;
  return SERIES::Number(s) >= 1 ? SERIES::Number(s) : 0;
}

void** SystemResidualHandles(int slot, long n) {
  auto* res = OptionObject<MATRIX>(slot);
  return res != nullptr ? MatrixSeriesHandles(res, n, 1) : nullptr;
}

// A residual base takes precedence over the handles.
void SystemWriteResiduals(const SystemSeriesTargets& targets, long i, const double* residuals, const RANGEINFO& range) {
  SERIES* target = targets.residualBase > 0 ? SystemNumberedSeries(targets.residualBase, i)
                   : targets.residualHandles != nullptr ? static_cast<SERIES*>(targets.residualHandles[i])
                                                        : nullptr;
  if (target != nullptr) SeriesRewrite(target, residuals, range);
}

void SystemWriteCoefficients(const SystemSeriesTargets& targets, long i, const double* b, long K) {
  SERIES* target = SystemNumberedSeries(targets.coefficientBase, i);
  if (target == nullptr || K <= 0) return;
  RANGEINFO span;
  span.start = 1;
  span.end = K;
  auto* d = reinterpret_cast<double*>(SERIES::WriteCheck(target, span));
  // Coefficient k goes to entry k + 1, since the span starts at entry 1.
  for (long k = 0; k < K; ++k) d[k + 1] = b[k];
}

// Writes one entry, t, in each of K series, so calls with successive t build up coefficient paths.
void SystemCoefficientSeries(int slot, long equations, const double* b, long K, int64_t t) {
  auto* coh = OptionObject<MATRIX>(slot);
  if (coh == nullptr) return;
  if (equations != 1) {
    warn(msg::kCoherencyNeedsOneEquation);
    return;
  }
  void** handles = MatrixSeriesHandles(coh, K, 1);
  RANGEINFO at;
  at.start = at.end = t;
  for (long k = 0; k < K; ++k) {
    auto* d = reinterpret_cast<double*>(SERIES::WriteCheck(static_cast<SERIES*>(handles[k]), at));
    d[t] = b[k];
  }
}

namespace {

// A cell of the report with its own number picture.
void PictureCell(REGOUT& out, long row, long column, double value, const char* picture) {
  SPRDCELL cell = SPRDCELL::Real(row, column, value, kModRight);
  CFORMAT format;
  std::strcpy(format.text, picture);
  cell.formatIndex = out.report->AddFormat(format);
  out.report->ReplaceCell(cell);
}

// P(chi-squared(L) > q) by the series or the continued fraction, whichever converges.
double ChiSquaredTail(double q, long L) {
  if (IsMissing(q) || !std::isfinite(q) || q < 0) return missing;
  const double a = double(L) / 2.0, x = q / 2.0;
  // The series gives the lower tail, hence the subtraction. With L = 4, a is 2: q = 3 gives x =
  // 1.5 and takes the series, q = 10 gives x = 5 and takes the continued fraction.
  return a + 1.0 > x ? 1.0 - gammser(a, x) : gammcf(a, x);
}

}  // namespace

// Tests for each variable that its L coefficients are jointly zero. The caller supplies block as
// scratch for L(L + 1)/2 packed values, overwritten for each variable.
void LagBlockFTests(REGOUT& out, const SERIES* dependent, const std::vector<SERIES*>& variables, long L,
                    const double* b, const double* basis, double s2, long ndf, int kind, double* block) {
  SPREADREPORT* report = out.report;
  report->currentRow++;
  report->ReplaceCellF(report->currentRow++, {0, kLastRowCol}, kModSpan | kModLeft, "F-Tests, Dependent Variable %s",
                       SeriesNameOf(dependent));
  report->currentRow++;
  // Written as a negation so that a NaN variance also stops here, before the division by s2.
  if (kind == 1 && !(s2 > 0.0)) {
    report->ReplaceCell(report->currentRow++, {0, kLastRowCol}, kModSpan | kModLeft, "Variance is Zero. Tests Can't be Done");
    report->currentRow++;
    return;
  }
  if (kind != 1) {
    report->ReplaceCell(report->currentRow++, {0, kLastRowCol}, kModSpan | kModLeft, " Note: Statistics are Chi-Squared, Not F");
    report->currentRow++;
  }
  const long header = report->currentRow++;
  const char* titles[] = {"Variable", "F-Statistic", "Signif"};
  for (long c = 0; c < 3; ++c) report->ReplaceCell(SPRDCELL::Text(header, c, titles[c], kModCentre | kModRule));
  for (size_t v = 0; v < variables.size(); ++v) {
    const long first = long(v) * L;
    // Copies the variable's diagonal block of basis. With L = 2, the second variable has first = 2
    // and takes (2,2), (3,2) and (3,3).
    for (long i = 0; i < L; ++i)
      for (long j = 0; j <= i; ++j) block[i * (i + 1) / 2 + j] = basis[PackedIndex(first + i, first + j)];
    symalg(block, L, SYMALG_INVERSE, nullptr, nullptr);
    const double q = PackedQuadratic(block, b + first, b + first, L);
    // For kind 1 the basis must exclude the residual variance, which is divided out here;
    // otherwise q is used as it stands.
    const double statistic = kind == 1 ? q / (s2 * double(L)) : q;
    const double signif = kind == 1 ? (ndf > 0 ? ftest(statistic, double(L), double(ndf)) : missing) : ChiSquaredTail(q, L);
    const long row = report->currentRow++;
    report->ReplaceCell(SPRDCELL::Text(row, 0, SeriesNameOf(variables[v]), kModLeft));
    PictureCell(out, row, 1, statistic, "%12.4lg");
    PictureCell(out, row, 2, signif, "%10.7lf");
  }
  report->currentRow++;
}

// Row i belongs to equation i: own-lag coefficients 0.5 and 0.3 leave 1 - 0.8 = 0.2 on the
// diagonal. Regressors that are no equation's dependent variable, such as deterministic terms, add
// nothing.
void SystemLagSums(const std::vector<EQUATION*>& equations, const double* const* coefficients) {
  const long n = long(equations.size());
  double* sums = TempDoubles(n * n);
  for (long i = 0; i < n; ++i) {
    sums[i * n + i] = 1.0;
    const EQUATION* e = equations[size_t(i)];
    for (long k = 0; k < long(e->count); ++k)
      for (long j = 0; j < n; ++j)
        if (e->regressors[k].series != nullptr && e->regressors[k].series == equations[size_t(j)]->dependent) {
          sums[j * n + i] -= coefficients[i][k];  // column-major: row i, column j
          break;
        }
  }
  SetResultMatrixCopy("%VARLAGSUMS", n, n, sums, n * n);
}

}  // namespace zota
