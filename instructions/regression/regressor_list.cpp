// Regressor cards: a card read as a coded regressor list and expanded into a table.
#include "instructions/regression/regressor_list.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/dateinfo.h"
#include "base/memory.h"
#include "base/messages.h"
#include "estimators/sample_size.h"
#include "estimators/work_arrays.h"
#include "language/frontend/handler_args.h"
#include "language/frontend/supp_cards.h"
#include "language/tables/option_table.h"
#include "language/workspace/equation.h"
#include "language/workspace/equation_builder.h"
#include "language/workspace/instrument_list.h"
#include "language/workspace/matrix.h"
#include "language/workspace/model.h"
#include "language/types/type_table.h"
#include "language/workspace/series.h"
#include "language/workspace/series_generate.h"

namespace zota {


// Turns an instruction's cards and options into tables of series and lag pairs, then prepares what
// an estimator reads over them: the sample, weights, shuffle maps, data pointers and covariance
// settings. A regression handler fixes its variables first, narrows the range over them, adds
// weights or a map, and sets up the extractor last, since each step relies on the table or range
// left by the one before. Reading a card replaces the shared RegressorList and its length, so a
// later card overwrites an earlier one's coded list.
VARLAG* RegressorCardTable(long fields, int64_t* length) {
  long read = 0;
  RegressorList = static_cast<int64_t*>(
      SuppCardStandard(argtype::kIntegerElements, fields, &read, TRUE));
  RegressorListLength = read;
  // The coded list is counted before it is expanded, because the table must be allocated at its
  // full size. An empty list still gets one slot, and the length reported is then 0.
  const int64_t n = RegressionCountExpanded(RegressorList, RegressorListLength);
  auto* table = static_cast<VARLAG*>(
      EMemoryManager::AllocTemp(uint64_t(std::max<int64_t>(n, 1)), sizeof(VARLAG)));
  if (table == nullptr) error(msg::kNoMemory, double(n) * double(sizeof(VARLAG)));
  RegressionExpandTable(table, RegressorList, RegressorListLength);
  *length = n;
  return table;
}

// The first source that applies wins: the last regression, the instruments, a model, an equation,
// then a card. A negative instruments slot means the instruction has no such option. The dependent
// variable is added at lag 0, after the regressors, for the last regression and an equation; the
// instruments and a card ignore that option.
std::vector<VARLAG> RegressionVariableList(const VARIABLELISTSLOTS& slots) {
  const bool dep = OptionInteger(slots.dependent) == 1;
  std::vector<VARLAG> list;
  if (OptionInteger(slots.last) == 1) {
    const REGRESSIONINFO& s = REGRESSIONINFO::Saved();
    if (!REGRESSIONINFO::HaveSaved() || !(s.KindFlags & kRegHasArrays) || s.Table == nullptr)
      error(msg::kNoRegression);
    list.assign(s.Table, s.Table + s.NReg);
    if (dep && s.Dependent != nullptr) list.push_back(VARLAG{s.Dependent, 0});
  } else if (slots.instruments >= 0 && OptionInteger(slots.instruments) == 1) {
    if (NumberInstruments == 0) error(msg::kNoInstruments);
    list.assign(&InstrumentTable[0], &InstrumentTable[0] + NumberInstruments);
  } else if (auto* model = OptionObject<MODEL>(slots.model); model != nullptr) {
    EQUATIONEDIT builder;
    model->GenerateFullList(builder, dep);
    for (const EQUATIONTERM& term : builder.terms) list.push_back(VARLAG{term.series, term.lag});
  } else if (auto* e = OptionObject<EQUATION>(slots.equation);
             e != nullptr && e != EQUATION::kNotGiven) {
    e->UseCheck(false);
    list.assign(e->regressors, e->regressors + e->count);
    if (dep && e->dependent != nullptr) list.push_back(VARLAG{e->dependent, 0});
  } else {
    int64_t n = 0;
    VARLAG* t = RegressorCardTable(long(OptionInteger(slots.entries)), &n);
    list.assign(t, t + n);
  }
  return list;
}

// Applies one of two refinements to the whole list. SetupRegressionSample needs both and runs the
// range one first.
void RefineRangeOver(RANGE& range, const std::vector<VARLAG>& list, bool mask) {
  for (const VARLAG& v : list) {
    if (mask) {
      range.SMPLRefineFromSeriesLag(v.series, long(v.lag));
    } else {
      range.RefineFromSeriesLag(v.series, long(v.lag));
    }
  }
}

// Fills r from the last regression, an equation or a card, in that order of preference. A
// dependent variable passed by the caller overrides the one the source carries; a card carries
// none, so there the caller must supply it.
void SetupRegressionVariables(REGRESSIONINFO& r, SERIES* dependent, EQUATION* equation, bool last,
                              long fields, const char* instruction, int64_t extra,
                              const char* what) {
  long k = 0;
  const VARLAG* source = nullptr;
  if (last) {
    if (!REGRESSIONINFO::HaveSaved() || !(REGRESSIONINFO::Saved().KindFlags & kRegLeastSquares))
      error(msg::kNoRegression);
    REGRESSIONINFO saved;
    saved.Reload();
    k = long(saved.NReg);
    source = saved.Table;
    if (dependent == nullptr) dependent = saved.Dependent;
  } else if (equation != nullptr) {
    equation->UseCheck(false);
    k = long(equation->count);
    source = equation->regressors;
    if (dependent == nullptr) dependent = equation->dependent;
  } else {
    int64_t n = 0;
    source = RegressorCardTable(fields, &n);
    k = long(n);
  }
  if (dependent == nullptr) ArgumentMissing(instruction, what);
  // SetupBlocks sizes the arrays from NReg, so the count is set before the call and the table is
  // copied after it.
  r.NReg = k;
  r.SetupBlocks(extra);
  if (k > 0) std::memcpy(r.Table, source, sizeof(VARLAG) * size_t(k));
  r.Dependent = dependent;
}

void SetupRegressionSample(RANGE& range, const REGRESSIONINFO& r, int64_t* smplFormula,
                           const VARLAG* more, int64_t moreCount) {
  SetupRegressionSample(range, r.Dependent, r.Table, long(r.NReg), smplFormula, more, moreCount);
}

void SetupRegressionSample(RANGE& range, SERIES* dependent, const VARLAG* table, long k,
                           int64_t* smplFormula, const VARLAG* more, int64_t moreCount) {
  // The flag must be taken now: refining can replace the not-given markers in start and end, and
  // the test would then find nothing open.
  range.open = (range.start == kEntryNotGiven || range.end == kEntryNotGiven) ? 1 : 0;
  range.RefineFromSeriesLag(dependent, 0);
  for (long i = 0; i < k; ++i) range.RefineFromSeriesLag(table[i].series, long(table[i].lag));
  for (int64_t i = 0; i < moreCount; ++i) range.RefineFromSeriesLag(more[i].series, long(more[i].lag));
  // The ends must be settled and valid before the sample formula is evaluated over them. The
  // second pass then covers the same variables as the first, this time refining the sample within
  // the range.
  range.Validate();
  range.SMPLSetFromFRML(smplFormula);
  range.SMPLRefineFromSeriesLag(dependent, 0);
  for (long i = 0; i < k; ++i) range.SMPLRefineFromSeriesLag(table[i].series, long(table[i].lag));
  for (int64_t i = 0; i < moreCount; ++i)
    range.SMPLRefineFromSeriesLag(more[i].series, long(more[i].lag));
}

// Generating the weights can itself drop entries from the sample, so the sign check comes
// afterwards and looks only at entries still in it. A zero weight is accepted; a negative one is
// refused.
double* RegressionWeights(RANGE& range, int slot) {
  double* w = SeriesGenerateFromFRML(&range, OptionObject<int64_t>(slot), kSmplDropMissing);
  for (int64_t t = range.start; w != nullptr && t <= range.end; ++t)
    if (range.InSample(t) && w[t] < 0) ArgumentOutOfRange("WEIGHT", w[t], "0 or above");
  return w;
}

// Counts entries in the sample, not the length of the range: a range of 1 to 10 with two entries
// masked out offers 8 to set against the parameters.
void RequireRegressionEntries(const RANGE& range, long parameters) {
  int64_t used = 0;
  for (int64_t t = range.start; t <= range.end; ++t) used += range.InSample(t) ? 1 : 0;
  RequireEntries(used, parameters);
}

namespace {

// The entry map a SHUFFLE series gives over the range; usable(v) says whether entry v may be
// read and written.
template <typename Usable>
int64_t* ShuffleMap(SERIES* s, const RANGE& range, Usable usable) {
  if (s == nullptr || s->Data() == nullptr) error(msg::kSeriesDoesNotExist);
  SERIES::ExtendRange(s, range, "Using");
  // Sized by range.end + 1 so that it is indexed by entry number directly; slots below range.start
  // are never filled.
  auto* map = static_cast<int64_t*>(
      EMemoryManager::AllocTemp(uint64_t(range.end + 1), sizeof(int64_t)));
  for (int64_t t = range.start; t <= range.end; ++t) {
    int64_t v = 0;
    if (s->elementType == kTypeReal) {
      const double d = reinterpret_cast<double*>(s->Data())[t];
      // A real value must be a whole number, so 3.5 is refused. The 4e18 limit keeps the
      // conversion below within int64_t, whose largest value is about 9.2e18.
      if (IsMissing(d) || d != std::floor(d) || std::fabs(d) > 4e18)
        ArgumentOutOfRange("SHUFFLE entry", IsMissing(d) ? -1 : d, "an entry with data");
      v = int64_t(d);
    } else {
      v = reinterpret_cast<int64_t*>(s->Data())[t];
    }
    // The bounds are tested first, so usable is called only with entries inside the range.
    // Repeated entries pass, which lets the map be a draw with replacement.
    if (v < range.start || v > range.end || !usable(v))
      ArgumentOutOfRange("SHUFFLE entry", double(v), "an entry with data");
    map[t] = v;
  }
  return map;
}

// A constant or computed series reads anywhere; a stored one only inside its storage.
bool HasStorageAt(SERIES* x, int64_t i) {
  return x == nullptr || x->computed || (i >= x->storageStart && i <= x->storageEnd);
}

}  // namespace

// An entry qualifies when the dependent variable and every lagged regressor have storage for it:
// entry 10 with a regressor at lag 2 needs that series stored at 8. Neither missing values nor the
// sample are looked at here.
int64_t* RegressionShuffleMap(SERIES* s, const RANGE& range, const REGRESSIONINFO& r) {
  return ShuffleMap(s, range, [&](int64_t v) {
    bool ok = HasStorageAt(r.Dependent, v);
    for (int64_t i = 0; ok && i < r.NReg; ++i)
      ok = HasStorageAt(r.Table[i].series, v - r.Table[i].lag);
    return ok;
  });
}

// The same storage test as RegressionShuffleMap for a bare table; a dependent variable is checked
// only if the caller lists it.
int64_t* LaggedShuffleMap(SERIES* s, const RANGE& range, const VARLAG* table, long n) {
  return ShuffleMap(s, range, [&](int64_t v) {
    bool ok = true;
    for (long i = 0; ok && i < n; ++i) ok = HasStorageAt(table[i].series, v - table[i].lag);
    return ok;
  });
}

// Stricter than the storage tests: an entry can be mapped to only if it is in the sample at the
// time of the call.
int64_t* SampleShuffleMap(SERIES* s, const RANGE& range) {
  return ShuffleMap(s, range, [&](int64_t v) { return range.InSample(v); });
}

// NReg decides how many regressors are wired up, so a caller wanting an extra slot, such as a
// constant, raises it first. The extractor refers to r.DataPointers without copying it, so it must
// be set up again if those blocks are replaced.
void SetupRegressionExtractor(REGRESSIONINFO& r, const RANGEINFO& range) {
  const long k = long(r.NReg);
  for (long i = 0; i < k; ++i)
    r.DataPointers[i] = LaggedData(r.Table[i].series, r.Table[i].lag);
  r.DependentData = LaggedData(r.Dependent, 0);
  if (r.DependentData == nullptr) error(msg::kSeriesDoesNotExist);
  r.Extractor = LinearExtractorOver(range);
  r.Extractor.count = k;
  r.Extractor.data = r.DataPointers;
}

// Accepts a row or a column: 1 x 4 and 4 x 1 both give a count of 4. The result points into the
// user's matrix, so it is read-only and lasts no longer than that array.
const double* RegressionLagWeights(int slot, long* count) {
  *count = 0;
  if (!OptionGiven(slot)) return nullptr;
  auto* v = OptionObject<MATRIX>(slot);
  if (v == nullptr) error(msg::kArrayUnusable);
  if (v->data == nullptr) error(msg::kArrayNotDimensioned, v->name);
  *count = long(v->rows == 1 ? v->columns : v->rows);
  return static_cast<const double*>(v->data);
}

void SetupRegressionCovariance(MCOVINFO& c, int lagSlot, int windowSlot, int weightsSlot,
                               int dampSlot, double* clusters, const RANGEINFO& range) {
  const double lagValue = NonNegativeOption(lagSlot, 0, "LAGS");
  const double dampValue = OptionReal(dampSlot, 0);
  long userCount = 0;
  const double* userWeights = RegressionLagWeights(weightsSlot, &userCount);
  // A period length is passed only for panel data stored by individuals; otherwise it is 0.
  const long periods =
      BaseDate().panelForm == kPanelIndividuals && BaseDate().block > 0 ? long(BaseDate().block) : 0;
  // Null tells Setup that an option was absent, which a value of 0 could not. The lag and damp
  // pointers refer to locals, so they are valid only during this call.
  c.Setup(OptionGiven(lagSlot) ? &lagValue : nullptr, int(OptionInteger(windowSlot)), userWeights,
          userCount, OptionGiven(dampSlot) ? &dampValue : nullptr, clusters, range, periods);
}

// Divides each residual by the square root of 1 - h, where h is the entry's leverage: a residual
// of 4 with h = 0.36 becomes 4 / 0.8 = 5. For h to be a leverage, r.CrossProducts must hold the
// inverse cross-product matrix, not one already multiplied by a variance.
double* RegressionLeverageAdjusted(const REGRESSIONINFO& r, const double* residuals,
                                   const RANGEINFO& range) {
  const long k = long(r.NReg);
  double* out = TempDoubles(long(range.end + 1));
  double* row = TempDoubles(k);
  for (int64_t t = range.start; t <= range.end; ++t) {
    // Residuals are indexed by the data entry, which a shuffle map can make different from t,
    // while the weights and spread below are indexed by t.
    const int64_t d = DataIndex(range, t);
    out[d] = residuals[d];
    if (IsMissing(residuals[d]) || !range.InSample(t) || !ExtractEntry(r.Extractor, long(t), row))
      continue;
    // The row gets the scaling that weighting implies: weight 4 and spread 1 multiply it by 2, so
    // h grows by 4.
    double s = 1;
    if (range.weights != nullptr) s *= std::sqrt(range.weights[t]);
    if (range.spread != nullptr) s /= std::sqrt(range.spread[t]);
    for (long i = 0; i < k; ++i) row[i] *= s;
    const double h = PackedQuadratic(r.CrossProducts, row, row, k);
    // At h = 1 or above the divisor would be zero or the root of a negative number, so the entry
    // becomes missing.
    out[d] = h < 1 ? residuals[d] / std::sqrt(1 - h) : missing;
  }
  return out;
}

// Null means only that the option was not given; an unusable, undimensioned or wrongly sized array
// ends in an error. The values are the user's own, not a copy.
const double* SymmetricOption(int slot, long L) {
  if (!OptionGiven(slot)) return nullptr;
  auto* m = OptionObject<MATRIX>(slot);
  if (m == nullptr) error(msg::kArrayUnusable);
  if (m->data == nullptr) error(msg::kArrayNotDimensioned, m->name);
  if (m->rows != L || (m->columns != L && m->columns != 0))
    error(msg::kWrongDimensions, int(L), int(L), int(m->rows), int(m->columns));
  return static_cast<const double*>(m->data);
}

// An empty instrument list is an error, whereas an empty card simply gives an empty list.
std::vector<VARLAG> InstrumentsOrCard(bool instruments) {
  std::vector<VARLAG> list;
  if (instruments) {
    if (NumberInstruments == 0) error(msg::kNoInstruments);
    list.assign(&InstrumentTable[0], &InstrumentTable[0] + NumberInstruments);
  } else {
    int64_t n = 0;
    VARLAG* t = RegressorCardTable(0, &n);
    list.assign(t, t + n);
  }
  return list;
}

}  // namespace zota
