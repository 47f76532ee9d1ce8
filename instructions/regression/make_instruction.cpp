// MAKE: a data matrix from series at lags over a sample: a row per usable entry and a
// column per variable, transposed, or split into a column per variable and individual of a
// panel; each entry's row scaled by SCA, MUL or 1/sqrt(SPR).
#include <cmath>

#include "base/dateinfo.h"
#include "base/memory.h"
#include "base/messages.h"
#include "instructions/regression/regression_test_instructions.h"
#include "instructions/regression/regressor_list.h"
#include "instructions/regression/restriction_state.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "language/workspace/equation.h"
#include "language/workspace/matrix.h"
#include "language/workspace/range.h"
#include "language/workspace/series.h"
#include "language/workspace/series_generate.h"
#include "reports/result_variables.h"

namespace zota {

namespace {

// The variables as (series, lag) pairs, with the dependent series added last on DEP.
VARLAG* MakeVariables(long* nvar) {
  // LASTREG is tried first, then EQUATION, then the card list. The pairs are copied into temporary
  // storage, so adding the dependent variable never touches the table of the saved regression or
  // the equation.
  const bool dep = OptionInteger(kMakeOptDep) == 1;
  const VARLAG* source = nullptr;
  long n = 0;
  SERIES* dependent = nullptr;
  auto* equation = OptionObject<EQUATION>(kMakeOptEqu);
  if (equation == EQUATION::kNotGiven) equation = nullptr;
  if (OptionInteger(kMakeOptLas) == 1) {
    const REGRESSIONINFO& s = REGRESSIONINFO::Saved();
    if (!REGRESSIONINFO::HaveSaved() || (s.KindFlags & kRegLinearForm) == 0) error(msg::kNoRegression);
    source = s.Table;
    n = long(s.NReg);
    dependent = s.Dependent;
  } else if (equation != nullptr) {
    equation->UseCheck(false);
    source = equation->regressors;
    n = long(equation->count);
    dependent = equation->dependent;
  } else {
    // A card list has no dependent variable to add.
    if (dep) ArgumentMissing("MAKE(DEPVAR)", "LASTREG or EQUATION");
    int64_t length = 0;
    source = RegressorCardTable(long(OptionInteger(kMakeOptEnt)), &length);
    n = long(length);
  }
  // A saved regression or equation may itself lack a dependent series, so this is checked after
  // the source is chosen.
  if (dep && dependent == nullptr) ArgumentMissing("MAKE(DEPVAR)", "dependent variable");
  const long total = n + (dep ? 1 : 0);
  auto* table = static_cast<VARLAG*>(EMemoryManager::AllocTemp(uint64_t(total > 0 ? total : 1),
                                                               sizeof(VARLAG)));
  for (long i = 0; i < n; ++i) table[i] = source[i];
  // The dependent series goes in at lag 0 as the last variable, so three regressors with DEP give
  // nvar = 4 and index 3.
  if (dep) table[n] = VARLAG{dependent, 0};
  *nvar = total;
  return table;
}

}  // namespace

void MakeInstruction() {
  auto* matrix = ParamObject<MATRIX>(1);
  if (matrix == nullptr) ArgumentMissing("MAKE", "matrix");
  long nvar = 0;
  const VARLAG* table = MakeVariables(&nvar);

  const ParamEntries entries = ParamRange(2);
  RANGE range(entries.start, entries.end);
  // The range is marked open when either end was not given, and this has to be set before the
  // series refine it.
  range.open = (range.start == kEntryNotGiven || range.end == kEntryNotGiven) ? 1 : 0;
  for (long j = 0; j < nvar; ++j) range.RefineFromSeriesLag(table[j].series, long(table[j].lag));
  range.Validate();
  range.SMPLSetFromFRML(OptionObject<int64_t>(kMakeOptSmp));
  // The first loop settled the ends of the range; this one works on the sample within them, so it
  // needs the validated range and the SMPL option already applied.
  for (long j = 0; j < nvar; ++j) range.SMPLRefineFromSeriesLag(table[j].series, long(table[j].lag));
  const double* spread = nullptr;
  const double* multiplier = nullptr;
  // SPR is taken before MUL when both are given. Either may drop entries from the sample, so both
  // have to run before the usable entries are counted.
  if (OptionGiven(kMakeOptSpr)) {
    spread = SeriesGenerateFromFRML(&range, OptionObject<int64_t>(kMakeOptSpr), kSmplDropNonPositive);
  } else if (OptionGiven(kMakeOptMul)) {
    multiplier = SeriesGenerateFromFRML(&range, OptionObject<int64_t>(kMakeOptMul), kSmplDropMissing);
  }
  const double scale = OptionReal(kMakeOptSca, 1.0);
  auto** data = static_cast<double**>(EMemoryManager::AllocTemp(uint64_t(nvar > 0 ? nvar : 1),
                                                                sizeof(double*)));
  for (long j = 0; j < nvar; ++j) data[j] = RegressorData(table[j].series, table[j].lag, range);

  int64_t nobs = 0;
  // This count sizes the matrix and sets the stride of the row layout, so the sample must not
  // change between here and the fill loop.
  for (int64_t t = range.start; t <= range.end; ++t) nobs += range.InSample(t) ? 1 : 0;

  // Shape: rows, columns and where the i-th kept entry of variable j goes.
  enum class Layout { kRows, kTransposed, kPanel } layout = Layout::kRows;
  int64_t rows = nobs, cols = nvar, periods = 1;
  // The panel layout needs both the PAN option and a panel calendar with a positive block;
  // otherwise the option is passed over and TRA is looked at. PAN wins when both apply.
  if (OptionInteger(kMakeOptPan) == 1 && BaseDate().panelForm == kPanelIndividuals &&
      BaseDate().block > 0) {
    periods = BaseDate().block;
    // A sample that keeps part of an individual has no place in the period-by-individual
    // layout.
    if (nobs % periods != 0) {
      ArgumentOutOfRange("usable entries", double(nobs), "a multiple of the periods per individual");
    }
    layout = Layout::kPanel;
    rows = periods;
    // Each variable takes one column per individual: 24 entries at 12 periods are 2 individuals,
    // so 3 variables give a 12 by 6 matrix.
    cols = nvar * (nobs / periods);
  } else if (OptionInteger(kMakeOptTra) == 1) {
    layout = Layout::kTransposed;
    rows = nvar;
    cols = nobs;
  }
  // The matrix is dimensioned only after the checks above, so a refused sample does not get as far
  // as resizing it.
  auto* out = static_cast<double*>(matrix->Write(long(rows), long(cols)));
  const int64_t individuals = layout == Layout::kPanel ? nobs / periods : 0;

  int64_t i = 0;
  for (int64_t t = range.start; t <= range.end; ++t) {
    if (!range.InSample(t)) continue;
    double factor = scale;
    // SPR or MUL replaces the SCA factor instead of multiplying it. A spread of 4 gives a factor
    // of 0.5.
    if (spread != nullptr) factor = spread[t] > 0 ? 1 / std::sqrt(spread[t]) : missing;
    if (multiplier != nullptr) factor = multiplier[t];
    // An unusable factor makes the entire row missing, the column of ones included, but the row
    // keeps its place so the indexes still agree with nobs.
    const bool usable = !IsMissing(factor) && std::isfinite(factor);
    for (long j = 0; j < nvar; ++j) {
      // A variable with a null data pointer is filled as a column of ones before scaling.
      const double x = data[j] == nullptr ? 1.0 : data[j][t];
      const double v = usable ? x * factor : missing;
      // Storage runs down the columns. With nobs = 10, variable 2 of entry 3 goes to 23;
      // transposed with nvar = 3, variable 1 of entry 2 goes to 7.
      switch (layout) {
        case Layout::kRows: out[j * nobs + i] = v; break;
        case Layout::kTransposed: out[i * nvar + j] = v; break;
        // The column is chosen by variable, then individual, and the row by period. With 4 periods
        // and 3 individuals, variable 1 of entry 6 belongs to individual 1, period 2: column 4,
        // row 2, element 18.
        case Layout::kPanel: out[(j * individuals + i / periods) * periods + i % periods] = v; break;
      }
    }
    // The index advances only for entries in the sample, so gaps leave no empty rows.
    ++i;
  }
  // Parameters 4 and 5 are optional places for the two counts, which are also stored as %NOBS and
  // %NVAR.
  if (auto* n = ParamObject<int64_t>(4)) *n = nobs;
  if (auto* n = ParamObject<int64_t>(5)) *n = nvar;
  SetResultNumber("%NVAR", double(nvar));
  SetResultNumber("%NOBS", double(nobs));
}

}  // namespace zota
