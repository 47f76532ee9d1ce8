// The forecast family's set-up: the range, the equations from cards or from a model, the
// starting values of formula models, and the views of series data the engine reads.
#include "instructions/timeseries/forecast_setup.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "base/dateinfo.h"
#include "base/memory.h"
#include "base/messages.h"
#include "estimators/work_arrays.h"
#include "instructions/transforms/transform_support.h"
#include "language/code/interpreter_state.h"
#include "language/eval/formula_linear.h"
#include "language/frontend/handler_args.h"
#include "language/frontend/supp_cards.h"
#include "language/tables/option_table.h"
#include "language/types/type_table.h"
#include "language/workspace/equation.h"
#include "language/workspace/frml.h"
#include "language/workspace/model.h"
#include "language/workspace/range.h"
#include "language/workspace/series.h"
#include "language/workspace/series_generate.h"
#include "reports/regression_info.h"

namespace zota {

// Turns parameters, supplementary cards or a model into the FORECAST record that the engine
// solves. SetRange runs first, because output offsets and solution arrays are computed from
// f.range. Cards or a model then fill one work record per equation, ForecastAnalyze prepares the
// equations for solving, and SolveModel runs the solver with callbacks into this code. The
// EntryArray views are raw pointers into series storage, so BindSeriesData has to take them again
// after a step that may move that storage.
const ETYPECODE kForecastCardTemplate[] = {kTypeEquation, argtype::kSeriesRealNew,
                                           argtype::kEntryNumber, 0};
const ETYPECODE kStepsCardTemplate[] = {kTypeEquation, argtype::kSeriesRealNew,
                                        argtype::kEntryNumber, argtype::kSeriesRealNew, 0};
const ETYPECODE kResponseCardTemplate[] = {kTypeEquation, argtype::kSeriesRealNew,
                                           argtype::kEntryNumber, kTypeInteger, 0};

namespace {

bool Given(int64_t v) { return v != kEntryNotGiven; }

// n default-constructed records in the temporary pool (never freed piecemeal).
template <typename T>
T* TempObjects(int64_t n) {
  // At least one record is allocated, so a count of zero still yields a usable pointer.
  const uint64_t count = uint64_t(std::max<int64_t>(n, 1));
  auto* p = static_cast<T*>(EMemoryManager::AllocTemp(count, sizeof(T)));
  for (uint64_t i = 0; i < count; ++i) new (p + i) T();
  return p;
}

// No constructor runs here, so T must be a type for which all-zero bytes are a valid empty value.
template <typename T>
T* TempZeroed(int64_t n) {
  const uint64_t count = uint64_t(std::max<int64_t>(n, 1));
  void* p = EMemoryManager::AllocTemp(count, sizeof(T));
  std::memset(p, 0, count * sizeof(T));
  return static_cast<T*>(p);
}

bool IsConstant(const SERIES* s) { return s != nullptr && s->number == 0 && s->computed && s->elementType == kTypeReal; }

// The series' stored values as a view (empty for none): reads beyond the storage are NA.
EntryArray View(SERIES* s) {
  EntryArray a;
  // Computed series, constants included, hold no stored values to point at. They get the empty
  // view and are told apart by termKind instead.
  if (s == nullptr || s == SeriesNotGiven() || s->Data() == nullptr || s->elementType != kTypeReal ||
      s->computed)
    return a;
  // Data() is addressed by entry number, so with storage over 5 to 20 the first value sits at
  // Data() + 5.
  a.values = reinterpret_cast<double*>(s->Data()) + s->storageStart;
  a.first = s->storageStart;
  a.last = s->storageEnd;
  return a;
}

void CopyLabel(char* out, const char* name) {
  // strncpy leaves no terminator when the name fills the space, hence the explicit one after it.
  std::strncpy(out, name != nullptr ? name : "", kForecastLabelBytes - 1);
  out[kForecastLabelBytes - 1] = '\0';
}

// Copies the terms and coefficients out of the equation into pool arrays. The termValues views
// stay empty until BindSeriesData fills them.
void SetTerms(COMMONEQUATIONWORK& w, const EQUATION* e) {
  w.termCount = e->CoefficientCount();
  w.terms = TempZeroed<FORECASTTERM>(w.termCount);
  w.coefficients = TempDoubles(long(w.termCount));
  w.termKind = TempZeroed<int16_t>(w.termCount);
  w.termData = TempZeroed<TermPointer>(w.termCount);
  w.termEquation = TempZeroed<int64_t>(w.termCount);
  w.termValues = TempZeroed<EntryArray>(w.termCount);
  const double* b = e->Coefficients();
  for (int64_t k = 0; k < w.termCount; ++k) {
    SERIES* s = e->regressors[k].series;
    w.terms[k] = {s, e->regressors[k].lag};
    w.coefficients[k] = b[k];
    // The moving average test comes first; a term with a null series falls through to kTermSeries.
    w.termKind[k] = s != nullptr && s->number == kSeriesMovingAverage ? kTermMovingAverage
                    : IsConstant(s)                                   ? kTermConstant
                                                                      : kTermSeries;
  }
}

// The value a formula model's variable starts from: the first valid value when it lies in
// or after the range, else the value at the range's start when valid data reach it, else
// the last valid value.
double StartingValue(SERIES* s, int64_t first) {
  // With a range starting at 40, data over 3 to 50 give the value at 40, data over 45 to 60 the
  // one at 45, and data over 3 to 30 the one at 30. A gap at entry 40 itself returns missing,
  // which the caller turns into 0.
  const EntryArray v = View(s);
  if (!v.Has()) return missing;
  int64_t lo = v.first, hi = v.last;
  while (hi >= lo && IsMissing(v[hi])) --hi;
  while (lo <= hi && IsMissing(v[lo])) ++lo;
  if (hi < lo) return missing;
  if (lo >= first) return v[lo];
  if (hi >= first) return v.At(first);
  return v[hi];
}

}  // namespace

void ForecastStart(FORECAST& f) {
  // The whole record is overwritten, so this must come before anything else is stored in it.
  f = FORECAST{};
  f.cvcrit = 1e-6;
  // -1 means that no equation has been classified yet; GeneralSetup replaces it.
  f.modelKind = -1;
}

void SetRange(FORECAST& f, const char* name, int mode, int64_t steps, int64_t from, int64_t to,
              bool stepsFromParameter) {
  if (!Given(steps) && stepsFromParameter && ParamGiven(2)) steps = ParamInteger(2, kEntryNotGiven);
  int64_t start = kEntryNotGiven, end = kEntryNotGiven;
  // Defaults come from the first source that exists: the global SMPL, the record's default range,
  // then the saved regression. The last supplies only a start, the entry after its range, so the
  // end must then come from TO or steps.
  if (HaveGlobalSMPL != 0) {
    start = Held(GlobalSMPL).start;
    end = Held(GlobalSMPL).end;
  } else if (f.defaultRange != nullptr) {
    start = f.defaultRange->first;
    end = f.defaultRange->last;
  } else if (REGRESSIONINFO::HaveSaved() != 0) {
    start = REGRESSIONINFO::Saved().Range.end + 1;
  }
  if (Given(from)) start = from;
  if (Given(to)) end = to;
  if (!Given(start)) error(msg::kMissingItem, name, "FROM option or start parameter");
  // Steps win over a given end: start 101 with 12 steps ends at 112.
  if (Given(steps)) end = start + steps - 1;
  if (!Given(end)) error(msg::kMissingItem, name, "TO or STEPS option or steps parameter");
  // In the entry-one mode the range reaches back to 1, while f.start and f.steps still describe
  // the requested span. %FSTART follows the range, so it is 1 there.
  f.range.first = mode == kModelFromEntryOne ? 1 : start;
  // An end just before the start is accepted as zero steps: start 10 with end 9 passes, end 8 is
  // an error.
  if (end < start - 1) error(msg::kRangeNotUsable, f.range.first, end);
  f.steps = end - start + 1;
  f.start = start;
  f.range.last = end;
  f.skip = 0;
  SetReserved("%FSTART", double(f.range.first));
  SetReserved("%FEND", double(end));
}

void LinearSuppCards(FORECAST& f, const ETYPECODE* templ, int mode, int64_t start) {
  const int64_t n = ParamInteger(1, 1);
  if (n < 1) ArgumentOutOfRange("equations", double(n), ">0");
  // LinearSetup takes the number of cards from f.count, so it is set before that call.
  f.count = n;
  auto* cards = TempZeroed<FSUPP>(n);
  for (int64_t i = 0; i < n; ++i) {
    SuppCardTemplate(long(i), templ, cards[i].values, cards[i].types);
    if (cards[i].types[0] == 0 || cards[i].values[0] == 0 ||
        reinterpret_cast<EQUATION*>(cards[i].values[0]) == EQUATION::kNotGiven)
      error(msg::kSupplementaryWithoutEquation);
  }
  LinearSetup(f, cards, mode, start);
}

void ForecastAllocateWork(FORECAST& f, int64_t count) {
  f.count = count;
  f.work = TempObjects<COMMONEQUATIONWORK>(count);
}

void LinearSetup(FORECAST& f, const FSUPP* cards, int mode, int64_t start) {
  ForecastAllocateWork(f, f.count);
  for (int64_t i = 0; i < f.count; ++i) {
    COMMONEQUATIONWORK& w = f.work[i];
    const FSUPP& card = cards[i];
    LinearCopyEquation(w, reinterpret_cast<EQUATION*>(card.values[0]));
    // An omitted field and the not-given marker both become null, so the code below has one case
    // to test.
    auto series = [&](int field) {
      auto* s = card.types[field] != 0 ? reinterpret_cast<SERIES*>(card.values[field]) : nullptr;
      return s == SeriesNotGiven() ? nullptr : s;
    };
    w.target = series(1);
    // Results of solution entry t go to entry t + offset of the card's series.
    const int64_t offset = (card.types[2] != 0 ? card.values[2] : start) - f.range.first;
    const bool clear = mode == kModelResponses || mode == kModelFromEntryOne;
    // A card entry of 201 with the range starting at 101 makes the offset 100, so solution entry
    // 101 is written to entry 201.
    if (w.target != nullptr) w.output = OutputView(f, w.target, offset, clear);
    // The fourth field is STEPS' errors series, else the equation's covariance column.
    if (mode == kModelStatic) {
      if (SERIES* errors = series(3)) w.output2 = OutputView(f, errors, offset, false);
      w.vcvIndex = i;
    } else {
      // The card counts columns from 1 and the index from 0, so column 3 becomes 2. Omitted or
      // zero, it falls back to the equation's own position.
      w.vcvIndex = card.types[3] != 0 && card.values[3] != 0 ? card.values[3] - 1 : i;
    }
  }
}

void LinearCopyEquation(COMMONEQUATIONWORK& w, EQUATION* equation) {
  if (equation == nullptr || equation == EQUATION::kNotGiven) error(msg::kSupplementaryWithoutEquation);
  equation->UseCheck(true);
  // Kind 0 is a plain equation, 1 a formula that must be evaluated, and 2 a formula for which a
  // linear form was found.
  w.kind = 0;
  w.formulaCode = nullptr;
  w.equation = equation;
  w.name = equation->name;
  // Every equation owns a residual series; one that never received values is none.
  w.residuals = equation->residuals != nullptr && equation->residuals->Data() != nullptr ? equation->residuals : nullptr;
  w.isIdentity = equation->identity != 0 ? TRUE : FALSE;
  w.variance = equation->variance;
  w.dependent = equation->dependent;
  SetTerms(w, equation);
  w.depValues = View(w.dependent);
  w.shocks = EntryArray{};
  CopyLabel(w.label, w.dependent != nullptr ? w.dependent->name : equation->name);
}

void GeneralSetup(FORECAST& f, MODEL* model, bool takeModelSeries) {
  f.modelKind = 0;
  f.model = model;
  if (model == nullptr) return;
  // The substituted model replaces the one passed in, so that the count, the entries and f.model
  // all refer to the same object.
  model = model->SubstituteECTs();
  f.model = model;
  f.count = model->n;
  f.work = TempObjects<COMMONEQUATIONWORK>(f.count);
  f.modelKind = -1;
  const RANGEINFO range{f.range.first, f.range.last};
  for (int64_t i = 0; i < f.count; ++i) {
    COMMONEQUATIONWORK& w = f.work[i];
    const MODELENTRY& entry = model->entries[i];
    if (entry.formula != 0) {
      auto* frml = static_cast<FRML*>(entry.object);
      int64_t* code = frml->Code();
      // Code that is absent or cannot be prepared stops the set-up here, before the solver could
      // call it.
      if (code == nullptr || !FormulaPrepare(code)) error(msg::kFormulaNotDefined, frml->name);
      w.formulaCode = code;
      w.name = frml->name;
      w.isIdentity = frml->identity != 0 ? TRUE : FALSE;
      w.dependent = frml->dependent;
      w.variance = frml->variance;
      w.residuals = frml->residuals;
      // A formula with a linear form gets terms like an equation, but keeps its formula code as
      // well.
      EQUATION* linear = FormulaToLinear(frml);
      if (linear != nullptr) {
        SetTerms(w, linear);
        w.kind = 2;
        CopyLabel(w.label, w.dependent != nullptr ? w.dependent->name : linear->name);
      } else {
        w.kind = 1;
        CopyLabel(w.label, w.dependent != nullptr ? w.dependent->name : frml->name);
      }
    } else {
      LinearCopyEquation(w, model->EquationAt(i));
    }
    // Kinds 0 and 2 both count as linear. An equation followed by a kind 1 formula moves modelKind
    // from -1 to 0 to 2, and 2, meaning mixed, is never left again.
    if (w.kind == 1) f.modelKind = f.modelKind == -1 ? 1 : f.modelKind == 0 ? 2 : f.modelKind;
    else f.modelKind = f.modelKind == -1 ? 0 : f.modelKind == 1 ? 2 : f.modelKind;
  }
  // A second pass is needed because the warning below depends on the final modelKind, known only
  // after every entry has been classified.
  for (int64_t i = 0; i < f.count; ++i) {
    COMMONEQUATIONWORK& w = f.work[i];
    if (w.dependent == nullptr) error(msg::kNoDependentVariable, w.name);
    w.saved = EntryArray::Allocate(f.range.first, f.range.last);
    w.solution = EntryArray::Allocate(f.range.first, f.range.last);
    w.vcvIndex = i;
    w.shocks = EntryArray{};
    w.naWarned = FALSE;
    double startValue = StartingValue(w.dependent, f.range.first);
    // Without any usable value the iterations start from 0, with a warning only when tracing a
    // model that has kind 1 formulas.
    if (IsMissing(startValue)) {
      startValue = 0;
      if (f.trace && (f.modelKind == 1 || f.modelKind == 2)) warn(msg::kNoStartingValue, w.dependent->name);
    }
    SERIES* result = model->entries[i].result;
    if (takeModelSeries && result != nullptr && result != SeriesNotGiven())
      w.output = OutputView(f, result, 0, false);
    w.output2 = EntryArray{};
    // Extending may move the storage, so the views are bound after this loop. The starting value
    // was read beforehand, from the data as they stood.
    if (f.range.last >= f.range.first) SERIES::ExtendRange(w.dependent, range, "Using");
    for (int64_t t = f.range.first; t <= f.range.last; ++t) w.solution[t] = startValue;
  }
  BindSeriesData(f);
}

void StandardChecks(FORECAST& f) {
  f.identityCount = 0;
  f.stochasticCount = 0;
  for (int64_t n = 0; n < f.count; ++n) {
    COMMONEQUATIONWORK& w = f.work[n];
    // Each pair is compared once and reported with positions counted from 1. Two null dependents
    // match as well, hence the empty name.
    for (int64_t l = 0; l < n; ++l)
      if (f.work[l].dependent == w.dependent)
        error(msg::kDependentTwice, l + 1, n + 1, w.dependent != nullptr ? w.dependent->name : "");
    // stochasticCount is one past the last stochastic position, not a tally: stochastic, identity,
    // stochastic gives 3, with identityCount 1.
    if (w.isIdentity) ++f.identityCount;
    else f.stochasticCount = n + 1;
    w.maxLagUsed = 0;
    w.maxMALag = 0;
  }
}

void BindSeriesData(FORECAST& f) {
  for (int64_t i = 0; i < f.count; ++i) {
    COMMONEQUATIONWORK& w = f.work[i];
    w.depValues = View(w.dependent);
    w.residualValues = View(w.residuals);
    // A term without stored values, such as the constant, gets an empty view here.
    for (int64_t k = 0; k < w.termCount; ++k) w.termValues[k] = View(w.terms[k].series);
  }
}

// The views are taken between the two engine steps, so LinearBlocks works with current pointers.
void ForecastAnalyze(FORECAST& f, int mode) {
  f.LinearAnalyze(mode);
  BindSeriesData(f);
  f.LinearBlocks(mode);
}

void SolveSettings(FORECAST& f, int itersSlot, int damSlot, int cvcSlot) {
  if (OptionGiven(damSlot)) {
    const double dam = OptionReal(damSlot, 1.0);
    // A factor above 1 clears the damped flag, and factors below 0.01 are raised to it, so 0
    // becomes 0.01. Without the option both fields keep their earlier values.
    f.damped = dam <= 1.0 ? TRUE : FALSE;
    f.damping = std::max(dam, 0.01);
  }
  // This replaces the 1e-6 of ForecastStart even when the option is omitted; given values are held
  // to at least 1e-10.
  f.cvcrit = OptionGiven(cvcSlot) ? std::max(OptionReal(cvcSlot, 1e-5), 1e-10) : 1e-5;
  f.iterations = OptionInteger(itersSlot);
}

namespace {

// Engine callback for one formula at entry t; context is the FORECAST stored in the hooks. A
// failed evaluation comes back as missing.
double EvaluateFormula(void* context, int64_t equation, int64_t t) {
  auto* f = static_cast<FORECAST*>(context);
  double value = missing;
  evaltime = t;
  if (FormulaValueAt(f->work[equation].formulaCode, t, &value) == 0) return missing;
  return value;
}

void EntryText(int64_t t, char* out, size_t size) {
  char buffer[128] = "";
  BaseDate().dateField(long(t), buffer, TRUE);
  std::strncpy(out, buffer, size - 1);
  out[size - 1] = '\0';
}

// Formulas read the iterates by name, within the entry's individual on a panel calendar.
class SolveScope {
 public:
  // The old switch value is kept and put back when the scope ends, so nested use restores the
  // outer setting.
  SolveScope() : savedSwitch_(SeriesTFunction) { SeriesTFunction = 1; }
  ~SolveScope() { SeriesTFunction = savedSwitch_; }
  SolveScope(const SolveScope&) = delete;
  SolveScope& operator=(const SolveScope&) = delete;

 private:
  EvalTimeScope time_;
  int16_t savedSwitch_;
};

}  // namespace

void SolveModel(FORECAST& f) {
  // The hooks hold the address of f, so the record must stay in place while they are in use.
  f.hooks = FORMULAHOOKS{EvaluateFormula, EntryText, &f};
  {
    SolveScope scope;
    f.Solve();
  }
  // The reserved variables are written after the scope has closed, with the switch already
  // restored, and keep their old values when nothing was measured.
  if (f.measured) {
    SetReserved("%CVCRIT", f.convergenceMeasure);
    SetReserved("%CONVERGED", f.converged ? 1.0 : 0.0);
  }
}

}  // namespace zota
