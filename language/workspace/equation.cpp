// Equations: creation in both storage classes, the numbered table, sizing, validation,
// copying, the AR and MA terms, and the listing.
#include "language/workspace/equation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "base/memory.h"
#include "base/messages.h"
#include "language/code/interpreter_state.h"
#include "language/workspace/matrix.h"
#include "language/workspace/series.h"
#include "reports/regressor_labels.h"
#include "reports/report_cell.h"
#include "reports/report_show.h"
#include "reports/spread_report.h"

namespace zota {

namespace {
constexpr int64_t kNotGivenNumber = -32766;
constexpr int64_t kSpareSlots = 10;

// Report cell modifiers.
constexpr SPRDMODIFIER kLeft = 0x04, kRight = 0x02, kCentre = 0x08, kSpan = 0x20,
                       kRuleUnder = 0x4000;

// The permanent table of numbered equations; null after a reset.
EMemoryHandle* table = nullptr;

int64_t* SortedLags(int64_t n) {
  return n > 0 ? static_cast<int64_t*>(EMemoryManager::AllocTemp(uint64_t(n), sizeof(int64_t)))
               : nullptr;
}

}  // namespace

// A marker distinct from null, which GetHandle returns for number 0. It points at no object, so it
// must be compared against before any dereference.
EQUATION* const EQUATION::kNotGiven = reinterpret_cast<EQUATION*>(~uintptr_t(0));

EQUATION* EQUATION::Create(MEMTYPE type) {
  if (type == kPermanent) {
    EQUATION_PERM* e = new EQUATION_PERM();
    if (e == nullptr) error(msg::kNoMemory, double(sizeof(EQUATION_PERM)));
    return e;
  }
  return new EQUATION_TEMP();
}

// An associated vector takes precedence over an associated array, and that over the equation's
// own. Fetch the pointer again after Write, which can replace the arrays and drop both
// associations.
double* EQUATION::Coefficients() const {
  if (associatedVector == nullptr) return associated != nullptr ? associated : own;
  // The vector may have been redimensioned since ASSOCIATE: its elements are read where they
  // are now, and only while it still holds one for each coefficient.
  const MATRIX* v = associatedVector;
  if (v->data == nullptr) error(msg::kArrayNotDimensioned, v->name);
  const int64_t n = std::max<int64_t>(CoefficientCount(), 0);
  if (v->count < n) error(msg::kWrongDimensions, long(n), 1L, long(v->rows), long(v->columns));
  return static_cast<double*>(v->data);
}

// Count -1 means not defined, while 0 is a defined equation with no regressors. The two arrays are
// not freed here, and capacity 0 makes a later ReleaseArrays skip its frees.
void EQUATION::Clear(void* object) {
  auto* e = static_cast<EQUATION*>(object);
  e->dependent = nullptr;
  e->identity = 0;
  e->variance = 0.0;
  e->SetResiduals(nullptr, RANGEINFO{});
  e->capacity = 0;
  e->count = -1;
  e->formula = nullptr;
  e->associated = nullptr;
  e->associatedVector = nullptr;
  e->shared = 0;
  e->useAlternative = 0;
}

// Frees only arrays the equation allocated itself; shared ones belong to the caller of
// ShareStorage and are just let go. The shared flag is not changed here, so callers must set it.
void EQUATION::ReleaseArrays() {
  if (shared == 0 && capacity > 0) {
    KillSubObject(regressors);
    KillSubObject(own);
  }
  regressors = nullptr;
  own = nullptr;
  capacity = 0;
}

EQUATION_PERM::~EQUATION_PERM() {
  delete residuals;
  residuals = nullptr;
  ReleaseArrays();
}

// Lets go of the table without freeing it; the next Enter starts a new one, numbered from 1 again.
void EQUATION::ForgetTable() { table = nullptr; }

int64_t EQUATION::TableLength() { return table != nullptr ? table->count : 0; }

// The number is the table's count after appending, so numbers are one-based: the third equation
// entered is number 3 and sits in slot 2. The entered flag makes a second call do nothing.
void EQUATION::Enter(EQUATION* e) {
  if (e->entered != 0) return;
  if (table == nullptr) table = EMemoryHandle::Create(8, kPermanent, 20);
  table->AddOneStruct(&e);
  e->number = table->count;
  e->entered = 1;
}

namespace {

EQUATION* Unlabelled(int64_t k) {
  EQUATION* e = EQUATION::Create(kPermanent);
  char label[32];
  std::snprintf(label, sizeof label, "No Label(%lld)", static_cast<long long>(k));
  std::memcpy(e->name, label, std::min<size_t>(std::strlen(label), kObjectNameBytes - 1));
  return e;
}

}  // namespace

// Fills the table up to n with placeholders: with 3 entries and n = 5 it adds "No Label(4)" and
// "No Label(5)". An n already covered adds nothing.
void EQUATION::GenerateHandles(int64_t n) {
  for (int64_t k = TableLength() + 1; k <= n; ++k) Enter(Unlabelled(k));
}

// Puts a new placeholder at number k and moves the equation that was there to the end; the other
// numbers do not shift. With 5 entries and k = 2, the old equation becomes number 6 and slot 1
// holds "No Label(2)". A k outside the table is ignored.
void EQUATION::Relocate(int64_t k) {
  if (k < 1 || k > TableLength()) return;
  auto** slots = static_cast<EQUATION**>(table->data);
  EQUATION* moved = slots[k - 1];
  EQUATION* fresh = Unlabelled(k);
  fresh->number = k;
  fresh->entered = 1;
  slots[k - 1] = fresh;
  // Enter returns at once for an equation still flagged as entered, so the flag has to be cleared
  // first.
  moved->entered = 0;
  Enter(moved);
}

EQUATION* EQUATION::GetHandle(int64_t k) {
  // The marker number is itself negative, so it must be tested ahead of the range check.
  if (k == kNotGivenNumber) return kNotGiven;
  if (k < 0) error(msg::kInvalidEquationNumber, long(k));
  if (k == 0) return nullptr;
  // Looking up a number past the end creates the equations up to it, so the slot read next exists.
  GenerateHandles(k);
  return static_cast<EQUATION**>(table->data)[k - 1];
}

// A negative n only sets the count, and an n within capacity keeps the arrays, their contents and
// any association. Growing carries nothing over: regressors are zeroed, coefficients are set to
// missing and spare slots are added, so growing to n = 4 gives a capacity of 14.
void EQUATION::Write(int64_t n) {
  if (n < 0) {
    count = n;
    return;
  }
  if (capacity >= n) {
    count = n;
    return;
  }
  const int64_t slots = n + kSpareSlots;
  auto* newRegressors = static_cast<VARLAG*>(NewSubObject(sizeof(VARLAG) * uint64_t(slots)));
  auto* newCoefficients = static_cast<double*>(NewSubObject(sizeof(double) * uint64_t(slots)));
  // Both blocks are obtained before the old arrays are touched, so this error leaves the
  // equation's fields as they were.
  if (newRegressors == nullptr || newCoefficients == nullptr) {
    error(msg::kNoMemory, double(slots) * 24.0);
  }
  // Shared arrays are not the equation's to free: with the pointers and capacity cleared,
  // ReleaseArrays below finds nothing to release.
  if (shared != 0) {
    warn(msg::kEquationUnshared, long(number));
    shared = 0;
    regressors = nullptr;
    own = nullptr;
    capacity = 0;
  }
  ReleaseArrays();
  regressors = newRegressors;
  own = newCoefficients;
  std::memset(regressors, 0, sizeof(VARLAG) * size_t(slots));
  std::fill(own, own + slots, missing);
  capacity = slots;
  associated = nullptr;
  associatedVector = nullptr;
  count = n;
}

// Moves the equation into arrays the caller owns, or returns false and changes nothing when they
// are too small. Contents are copied before ReleaseArrays, which may free their source.
// Coefficients held by an association are copied in too, and the association then ends. Later
// calls to Write for up to slots entries stay in the shared arrays.
bool EQUATION::ShareStorage(VARLAG* slotRegressors, double* slotCoefficients, int64_t slots) {
  if (count > slots) return false;
  if (count > 0) {
    std::memcpy(slotRegressors, regressors, sizeof(VARLAG) * size_t(count));
    const double* c = Coefficients();
    if (c != nullptr) std::memcpy(slotCoefficients, c, sizeof(double) * size_t(count));
  }
  ReleaseArrays();
  regressors = slotRegressors;
  own = slotCoefficients;
  capacity = slots;
  associated = nullptr;
  associatedVector = nullptr;
  shared = 1;
  return true;
}

// An undefined equation is refused whatever check says; check adds the demand that each
// coefficient be present and finite. An equation with no regressors passes.
void EQUATION::UseCheck(bool check) const {
  if (count == -1) error(msg::kEquationNotDefined, name);
  if (!check || count <= 0) return;
  const double* c = Coefficients();
  const int64_t n = CoefficientCount();
  if (n > 0 && c == nullptr) error(msg::kEquationNoCoefficients, name);
  for (int64_t i = 0; i < n; ++i) {
    if (IsMissing(c[i]) || !std::isfinite(c[i])) error(msg::kEquationNoCoefficients, name);
  }
}

// The first pass counts, so that the second can fill lists of the right size. For dependent Y, the
// regressors Y at lags 2 and 1 and a moving average term at lag 1 give ar = 2, ma = 1 and the
// lists 1, 2 and 1. Any output may be null, and a list without terms comes back null.
void EQUATION::ARMAInfo(int64_t* ar, int64_t* ma, int64_t** arLags, int64_t** maLags) const {
  int64_t p = 0, q = 0;
  for (int64_t i = 0; i < count; ++i) {
    const SERIES* s = regressors[i].series;
    if (s == nullptr) continue;
    if (s->number == kSeriesMovingAverage) {
      ++q;
    } else if (dependent != nullptr && s == dependent) {
      ++p;
    }
  }
  int64_t* a = arLags != nullptr ? SortedLags(p) : nullptr;
  int64_t* m = maLags != nullptr ? SortedLags(q) : nullptr;
  int64_t ia = 0, im = 0;
  for (int64_t i = 0; i < count; ++i) {
    const SERIES* s = regressors[i].series;
    if (s == nullptr) continue;
    if (s->number == kSeriesMovingAverage) {
      if (m != nullptr) m[im++] = regressors[i].lag;
    } else if (dependent != nullptr && s == dependent) {
      if (a != nullptr) a[ia++] = regressors[i].lag;
    }
  }
  if (a != nullptr) std::sort(a, a + p);
  if (m != nullptr) std::sort(m, m + q);
  if (ar != nullptr) *ar = p;
  if (ma != nullptr) *ma = q;
  if (arLags != nullptr) *arLags = a;
  if (maLags != nullptr) *maLags = m;
}

EQUATION* EQUATION::FromRegression(EQUATION* target) {
  const REGRESSIONINFO& saved = REGRESSIONINFO::Saved();
  SERIES* res = resSeries;
  const double* values = res != nullptr ? reinterpret_cast<const double*>(res->Data()) : nullptr;
  // A model that is no regression on its table (an ARIMA model) leaves its fitted model
  // expanded into one linear equation: that equation is the last regression's.
  if (REGRESSIONINFO::HaveSaved() != 0 && (saved.KindFlags & kRegLinearForm) == 0 &&
      saved.ExpandedCount > 0 && saved.ExpandedTable != nullptr && saved.Dependent != nullptr) {
    // The changes go into a copy so that the saved record keeps its own table; dependent variable,
    // variance and range still come from the saved regression.
    REGRESSIONINFO expanded = saved;
    expanded.NReg = saved.ExpandedCount;
    expanded.Table = saved.ExpandedTable;
    expanded.Coefficients = saved.ExpandedCoefficients;
    RegressionDefineEquation(&expanded, target, values);
    return target;
  }
  if (REGRESSIONINFO::HaveSaved() == 0 || (saved.KindFlags & kRegLinearForm) == 0 ||
      saved.Table == nullptr) {
    error(msg::kNoRegression);
  }
  RegressionDefineEquation(&saved, target, values);
  return target;
}

void RegressionDefineEquation(const REGRESSIONINFO* record, EQUATION* equation,
                              const double* residuals) {
  if (equation == nullptr || equation == EQUATION::kNotGiven) return;
  const int64_t nreg = std::max<int64_t>(record->NReg, 0);
  // A regressor count without its table is a caller's fault: copying would read nothing.
  if (nreg > 0 && record->Table == nullptr) OurBad(__FILE__, __LINE__);
  equation->Write(nreg);
  if (nreg > 0) std::memcpy(equation->regressors, record->Table, sizeof(VARLAG) * size_t(nreg));
  equation->dependent = record->Dependent;
  equation->identity = 0;
  equation->variance = record->SEESQ;
  // Asked for only after Write: if the arrays were large enough, an association is still in force
  // and its storage receives the estimates.
  double* c = equation->Coefficients();
  const int64_t n = std::min(equation->CoefficientCount(), nreg);
  if (record->Coefficients != nullptr && n > 0) {
    std::memcpy(c, record->Coefficients, sizeof(double) * size_t(n));
  }
  // A record whose range was never set (the -32766 marker) or is empty leaves no residuals
  // rather than reading outside the array.
  const RANGEINFO& range = record->Range;
  if (residuals != nullptr && range.start != -32766 && range.end >= range.start) {
    equation->SetResiduals(residuals, range);
  } else {
    equation->SetResiduals(nullptr, RANGEINFO{});
  }
}

// An undefined source makes this equation undefined too, through Write. The number and entered
// flag are not copied, so the target keeps its own place in the table.
void EQUATION::CopyFrom(const EQUATION* source) {
  if (source == this) return;
  Write(source->count);
  if (source->count > 0) {
    std::memcpy(regressors, source->regressors, sizeof(VARLAG) * size_t(source->count));
    const int64_t n = std::min(CoefficientCount(), source->count);
    const double* from = source->Coefficients();
    if (from != nullptr && n > 0) std::memcpy(Coefficients(), from, sizeof(double) * size_t(n));
  }
  formula = source->formula;
  dependent = source->dependent;
  // The permanent storage classes are negative; a temporary equation is left without residuals.
  if (memType < 0) {
    SetResiduals(source->residuals);
  } else {
    SetResiduals(nullptr, RANGEINFO{});
  }
  identity = source->identity;
  variance = source->variance;
  std::memcpy(name, source->name, kObjectNameBytes);
}

void EQUATION::Report() const {
  SPREADREPORT* report = SPREADREPORT::Create(EMemoryManager::CurrentLevel(), TRUE);
  report->Setup();
  // An undefined equation has count -1, taken as 0 here so that it lists no regressor rows.
  const int64_t n = std::max<int64_t>(count, 0);
  REGLABEL* labels = n > 0 ? RegressorLabels(regressors, long(n), nullptr) : nullptr;
  char text[96];
  if (dependent != nullptr) {
    std::snprintf(text, sizeof text, "Dependent Variable %s", dependent->name);
    SPRDCELL cell = SPRDCELL::Text(0, 0, text, kSpan | kLeft);
    cell.endColumn = -32764;
    report->ReplaceCell(cell);
    std::snprintf(text, sizeof text, "Equation: %s", dependent->name);
    report->SetTitle(text);
  } else {
    SPRDCELL cell = SPRDCELL::Text(0, 0, "No dependent variable", kSpan | kLeft);
    cell.endColumn = -999;
    report->ReplaceCell(cell);
    report->SetTitle("Equation Listing");
  }
  report->ReplaceCell(SPRDCELL::Text(1, 0, "", kRuleUnder | kLeft));
  report->ReplaceCell(SPRDCELL::Text(1, 1, "Variable", kRuleUnder | kLeft));
  report->ReplaceCell(SPRDCELL::Text(1, 2, "Coeff", kRuleUnder | kCentre));
  const double* c = Coefficients();
  for (int64_t i = 0; i < n; ++i) {
    // Row 0 holds the heading and row 1 the column titles; row 2 gets no cell, so the first
    // regressor appears as "1." on row 3.
    const long row = long(i) + 3;
    std::snprintf(text, sizeof text, "%lld.", static_cast<long long>(i + 1));
    report->ReplaceCell(SPRDCELL::Text(row, 0, text, kLeft));
    report->ReplaceCell(SPRDCELL::Text(row, 1, labels != nullptr ? labels[i] : "", kLeft));
    report->ReplaceCell(SPRDCELL::Real(row, 2, c != nullptr ? c[i] : missing, kRight));
  }
  report->FloatingFormatRectFigure(-1, -999, 2, 2, 12);
  report->ColumnsSetWidth(0, 0, 4);
  report->ColumnsSetWidth(1, 1, 16);
  report->ColumnAutowidth(-32765);
  ReportShow(report, nullptr);
}

}  // namespace zota
