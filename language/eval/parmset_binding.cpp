// Binding a parameter set: what evaluating each entry yields (a parameter's storage, an
// array of parameters, a constraint's value) turned into counts, addresses, start values and
// labels for an estimation, and the built-ins' reads and writes of a set.
#include "language/eval/parmset_binding.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/memory.h"
#include "base/messages.h"
#include "language/eval/evaluator.h"
#include "language/types/type_table.h"
#include "language/workspace/matrix.h"
#include "language/workspace/parmset.h"
#include "reports/regression_info.h"
#include "reports/report_show.h"
#include "reports/spread_report.h"

namespace zota {

namespace {

// Evaluates a parameter set's entries to find where each free parameter is stored, then lets an
// estimation read and write those places by index. NLParmCount sizes the set and records the
// counts, and NLParmInsert relies on them when it fills the address table. Both the binding and
// the label and report routines go through WalkParameters, so a given index means the same
// parameter in each. NLParmStore writes coefficients back through the addresses and reruns the
// set's statements, and NLParmConstraintValues evaluates the constraints afresh.
constexpr size_t kParmLabelChars = 32;

// Asks for at least one element, so a count of zero, such as a set without constraints, still gets
// a usable pointer. The memory is temporary and is not freed here.
template <typename T>
T* TempOf(int64_t count) {
  void* p = EMemoryManager::AllocTemp(uint64_t(count > 0 ? count : 1), sizeof(T));
  if (p == nullptr) error(msg::kNoMemory, double(count) * double(sizeof(T)));
  return static_cast<T*>(p);
}

bool IsArrayType(ETYPECODE type) {
  if (type <= 0) return false;
  const ETYPECODE kind = ttypes->Kind(type);
  return kind == kKindVector || kind == kKindRectangular || kind == kKindSymmetric;
}

// Evaluates an entry; the result is its storage (scalar) or the array it names.
struct EntryValue {
  // One field is filled per evaluation, depending on the entry. The scalar pointer is the
  // parameter's own storage, so writing through it changes the parameter.
  double* scalar = nullptr;
  MATRIX* array = nullptr;
  double value = 0;  // scalar constraints
};

// The result is taken from the top of the evaluation stack straight after the run, before another
// evaluation can replace it.
EntryValue EvaluateEntry(PARMSET* set, int64_t i) {
  EntryValue v;
  const ETYPECODE type = evaluateRPN(set->Block(i));
  const EVALSTACKTYPE& top = *evalState.eStack;
  const int64_t kind = set->Entry(i).kind;
  if (kind >= kParmEqual && kind <= kParmAtMost) {
    // A constraint may evaluate to an INTEGER, which is widened here: 3 becomes 3.0.
    v.value = top.type == kTypeInteger ? double(top.integer) : top.real;
  } else if (type == kSeveralValues || IsArrayType(top.type)) {
    v.array = static_cast<MATRIX*>(top.address);
  } else {
    v.scalar = static_cast<double*>(top.address);
  }
  return v;
}

// Elements of an array by its shape.
int64_t ElementCount(const MATRIX* m) {
  switch (m->shape) {
    case kShapeRectangular: return m->rows * m->columns;
    // A vector may lie either way: 5 by 1 and 1 by 5 both give 5, and a zero dimension gives 0.
    case kShapeVector: return m->rows != 0 && m->columns != 0 ? std::max(m->rows, m->columns) : 0;
    // One triangle is stored: 3 rows hold 3 * 4 / 2 = 6 elements.
    case kShapeSymmetric: return m->rows * (m->rows + 1) / 2;
    default: return m->count;
  }
}

bool HoldsArrays(const MATRIX* m) { return m->elementType != kTypeReal && IsArrayType(m->elementType); }

// The elements are array records laid end to end, elementSize bytes apart, hence the step in
// bytes.
MATRIX* ElementArray(MATRIX* m, int64_t k) {
  return reinterpret_cast<MATRIX*>(static_cast<char*>(m->data) + k * m->elementSize);
}

// k counts from 0 in storage order, while the subscripts in the label count from 1. The array name
// is cut to 16 characters and the finished label to 32.
void ElementLabel(const MATRIX* m, int64_t k, char (&out)[kParmLabelChars + 1]) {
  char name[17] = {};
  std::snprintf(name, sizeof name, "%s", m->name);
  char text[96];
  if (m->shape == kShapeVector) {
    std::snprintf(text, sizeof text, "%s(%lld)", name, static_cast<long long>(k + 1));
  } else if (m->shape == kShapeSymmetric) {
    // Inverts the packed triangle index to find the row. For k = 4, (sqrt(37) - 1) / 2 is 2.54, so
    // i = 2, and the column is 4 - 3 + 1 = 2, giving (3,2).
    const int64_t i = int64_t((std::sqrt(8.0 * double(k) + 5.0) - 1.0) / 2.0);
    std::snprintf(text, sizeof text, "%s(%lld,%lld)", name, static_cast<long long>(i + 1),
                  static_cast<long long>(k - i * (i + 1) / 2 + 1));
  } else {
    // Storage runs down the columns: with 3 rows, k = 4 is (2,2). The floor of 1 keeps the
    // division valid.
    const int64_t rows = m->rows > 0 ? m->rows : 1;
    std::snprintf(text, sizeof text, "%s(%lld,%lld)", name, static_cast<long long>(k % rows + 1),
                  static_cast<long long>(k / rows + 1));
  }
  std::snprintf(out, sizeof out, "%s", text);
}

void EntryLabel(const PARMENTRY& e, char (&out)[kParmLabelChars + 1]) {
  // The precision stops the read after 16 characters even if no terminator has been met.
  std::snprintf(out, sizeof out, "%.16s", e.label);
}

// Every free parameter of the set in order, with its label and storage.
void WalkParameters(PARMSET* set, ParmElementVisitor visit, void* data) {
  for (int64_t i = 0; i < set->Count(); ++i) {
    const int64_t kind = set->Entry(i).kind;
    if (kind != kParmFree) continue;
    // Entries are evaluated again on each walk, so the visitor gets the storage as it is now, not
    // as it was when counted.
    const EntryValue v = EvaluateEntry(set, i);
    if (v.array != nullptr) {
      NLParmWalkMatrix(v.array, visit, data);
    } else {
      char label[kParmLabelChars + 1];
      EntryLabel(set->Entry(i), label);
      visit(label, v.scalar, data);
    }
  }
}

PARMSET* SetOrBase(PARMSET* set) { return set != nullptr ? set : PARMSET::Base(); }

// The position counts across the whole regression, while parmaddr starts at this set's first
// parameter.
struct InsertCursor {
  NLPARMWORKINGINFO* info;
  REGRESSIONINFO* regression;
  long position;
};

void InsertOne(const char* label, double* element, void* data) {
  auto* c = static_cast<InsertCursor*>(data);
  NLPARMWORKINGINFO* info = c->info;
  // With start 3 and position 5 the address goes to parmaddr[2] and the coefficient to
  // Coefficients[5].
  const long i = c->position - long(info->start);
  if (i >= info->nparms) return;  // the set changed size while it was bound
  info->parmaddr[i] = element;
  if (c->regression != nullptr) {
    double value = *element;
    // The zero goes only into the regression's coefficients; the parameter itself stays missing
    // until something is stored.
    if (IsMissing(value)) {
      warn(msg::kInvalidStartValue, label);
      value = 0;
    }
    c->regression->Coefficients[c->position] = value;
    std::snprintf(c->regression->Labels[c->position], sizeof(REGLABEL), "%s", label);
  }
  ++c->position;
}

}  // namespace

// Arrays of arrays are counted down to their REAL elements, so a vector of two 2 by 2 rectangular
// arrays counts 8. A null array, or an outer one without data, counts 0.
int64_t NLParmCountMatrix(const MATRIX* array) {
  if (array == nullptr) return 0;
  if (!HoldsArrays(array)) return ElementCount(array);
  if (array->data == nullptr) return 0;
  int64_t total = 0;
  const int64_t n = ElementCount(array);
  for (int64_t k = 0; k < n; ++k) total += NLParmCountMatrix(ElementArray(const_cast<MATRIX*>(array), k));
  return total;
}

// Besides returning the number of free parameters, this resolves a null set to the base set,
// counts the constraints and stores the sizes in the entries for later calls.
long NLParmCount(PARMSET* set, NLPARMWORKINGINFO* info) {
  set = SetOrBase(set);
  info->parmset = set;
  if (!set->HasLists()) error(msg::kNoParameters);
  info->nentries = set->Count();
  info->nconstraints = 0;
  int64_t free = 0;
  for (int64_t i = 0; i < set->Count(); ++i) {
    PARMENTRY& e = set->Entry(i);
    if (e.kind == kParmStatement) continue;
    if (e.kind >= kParmEqual && e.kind <= kParmAtMost) {
      // A scalar constraint is one value by definition, so it is counted without being evaluated.
      e.count = 1;
      ++info->nconstraints;
      continue;
    }
    const EntryValue v = EvaluateEntry(set, i);
    if (e.kind == kParmFree) {
      if (v.array != nullptr) {
        e.count = NLParmCountMatrix(v.array);
        free += e.count;
      } else {
        ++free;
      }
    } else {
      // An array constraint counts once per element. The size kept here fixes how many slots
      // NLParmConstraintValues later fills for it.
      e.count = v.array != nullptr ? ElementCount(v.array) : 1;
      info->nconstraints += e.count;
    }
  }
  // Counted in 16 bits: more parameters than that is beyond any estimation here.
  return long(std::min<int64_t>(free, 32767));
}

// Needs nparms, parmaddr and parmset already set in info. The regression may be null when only the
// addresses are wanted.
void NLParmInsert(NLPARMWORKINGINFO* info, REGRESSIONINFO* regression, long& position) {
  info->start = position;
  InsertCursor cursor{info, regression, position};
  WalkParameters(info->parmset, InsertOne, &cursor);
  // Advances by the bound count, not by the number visited, so whatever follows keeps its place
  // even if the set has changed size.
  position = long(info->start + info->nparms);
}

// Without a regression only the addresses are bound, which is enough to store values. With one,
// the constraint work areas are prepared and the start values and labels are filled in as well.
LOGICAL NLParmProcess(PARMSET* set, NLPARMWORKINGINFO* info, REGRESSIONINFO* regression) {
  *info = NLPARMWORKINGINFO{};
  info->nparms = NLParmCount(set, info);
  const int64_t n = info->nparms, m = info->nconstraints;
  info->parmaddr = TempOf<double*>(n);
  long position = 0;
  if (regression == nullptr) {
    NLParmInsert(info, nullptr, position);
    return TRUE;
  }
  regression->NReg = n;
  regression->SetupBlocks(0);
  info->normalsum = TempOf<double>(n);
  // Shared scratch space, long enough for either a parameter vector or a constraint vector.
  info->work = TempOf<double>(std::max(n, m));
  info->activeflag = TempOf<int16_t>(m);
  info->multipliers = TempOf<double>(m);
  info->activelambda = TempOf<double>(m);
  info->activevalue = TempOf<double>(m);
  info->normals = TempOf<double>(n * m);
  // Room for one triangle of an m by m symmetric matrix: 6 values for m = 3.
  info->crossprod = TempOf<double>(m * (m + 1) / 2);
  info->rhs = TempOf<double>(m);
  info->activeindex = TempOf<int64_t>(m);
  info->nactive = 0;
  info->penalty = 0.1;
  info->lambdasumsq = 0;
  std::fill(info->multipliers, info->multipliers + m, 0.0);
  std::fill(info->activeflag, info->activeflag + m, int16_t(0));
  std::fill(info->normalsum, info->normalsum + n, 0.0);
  // The regression shares this table instead of copying it, so the insert below fills both views
  // at once.
  regression->ParameterPointers = reinterpret_cast<void**>(info->parmaddr);
  NLParmInsert(info, regression, position);
  return TRUE;
}

void NLParmRunStatements(PARMSET* set) {
  set = SetOrBase(set);
  for (int64_t i = 0; i < set->Count(); ++i) {
    // Statements run in entry order for their side effects; their results are dropped.
    if (set->Entry(i).kind == kParmStatement) evaluateRPN(set->Block(i));
  }
}

// All parameters are written before the statements run, so a statement that computes from several
// of them sees the complete new set. With start 3, parameter 0 takes coeffs[3].
void NLParmStore(const NLPARMWORKINGINFO* info, const double* coeffs) {
  for (int64_t i = 0; i < info->nparms; ++i) *info->parmaddr[i] = coeffs[info->start + i];
  NLParmRunStatements(info->parmset);
}

// Fills one value and one sense per constraint: 0 for equal, 1 for at least, -1 for at most. Both
// arrays need room for nconstraints elements, and the loops stop there.
void NLParmConstraintValues(const NLPARMWORKINGINFO* info, double* values, int16_t* sense) {
  PARMSET* set = info->parmset;
  int64_t at = 0;
  for (int64_t i = 0; i < set->Count() && at < info->nconstraints; ++i) {
    const int64_t kind = set->Entry(i).kind;
    // Relies on the order of the kind codes: those below kParmEqual give no constraint, those up
    // to kParmAtMost give a scalar, and the rest give an array.
    if (kind < kParmEqual) continue;
    const int16_t s = (kind == kParmEqual || kind == kParmArrayEqual) ? 0
                      : (kind == kParmAtLeast || kind == kParmArrayAtLeast) ? 1 : -1;
    const EntryValue v = EvaluateEntry(set, i);
    if (kind <= kParmAtMost) {
      values[at] = v.value;
      sense[at++] = s;
      continue;
    }
    const MATRIX* m = v.array;
    const int64_t count = m != nullptr && m->data != nullptr ? ElementCount(m) : 0;
    for (int64_t k = 0; k < set->Entry(i).count && at < info->nconstraints; ++k) {
      // The slots follow the size at counting time. If 4 elements were counted and 3 remain, the
      // fourth is reported as missing, and later constraints keep their positions.
      values[at] = k < count ? static_cast<const double*>(m->data)[k] : missing;
      sense[at++] = s;
    }
  }
}

// The visitor gets the address of each element and may write through it. Nested arrays are walked
// depth first, and each label uses the name of the innermost array.
void NLParmWalkMatrix(MATRIX* array, ParmElementVisitor visit, void* data) {
  if (array == nullptr) error(msg::kArrayUnusable);
  const int64_t n = ElementCount(array);
  // An array with no elements is passed over before the data test, so only one that has a size but
  // no storage is an error.
  if (n == 0) return;
  if (array->data == nullptr) error(msg::kArrayNotDimensioned, array->name);
  if (HoldsArrays(array)) {
    for (int64_t k = 0; k < n; ++k) NLParmWalkMatrix(ElementArray(array, k), visit, data);
    return;
  }
  auto* values = static_cast<double*>(array->data);
  char label[kParmLabelChars + 1];
  for (int64_t k = 0; k < n; ++k) {
    ElementLabel(array, k, label);
    visit(label, values + k, data);
  }
}

void NLParmSetGetLabels(PARMSET* set, MATRIX* out) {
  NLPARMWORKINGINFO info;
  const long n = NLParmCount(set, &info);
  auto* text = static_cast<char*>(out->Write(n, 1));
  struct Fill {
    char* text;
    int64_t size;
    long at, n;
  } fill{text, out->elementSize, 0, n};
  WalkParameters(info.parmset, [](const char* label, double*, void* data) {
    auto* f = static_cast<Fill*>(data);
    // Stops at the rows allocated from the count, should the walk find more parameters.
    if (f->at >= f->n) return;
    std::snprintf(f->text + f->at * f->size, size_t(f->size), "%s", label);
    ++f->at;
  }, &fill);
}

void NLParmSetPoke(PARMSET* set, MATRIX* values) {
  NLPARMWORKINGINFO info;
  // Binding comes first because the shape test needs the number of parameters.
  NLParmProcess(set, &info, nullptr);
  if (values == nullptr) error(msg::kArrayUnusable);
  if (values->data == nullptr) error(msg::kArrayNotDimensioned, values->name);
  const int64_t n = info.nparms;
  // A vector may report 0 columns, so that is accepted as a column too.
  const bool column = values->rows == n && (values->columns == 1 || values->columns == 0);
  const bool row = values->rows == 1 && values->columns == n;
  if (!column && !row) error(msg::kWrongDimensions, long(n), 1L, long(values->rows), long(values->columns));
  // The binding started at position 0, so element i of the array goes to parameter i. The set's
  // statements then run on the new values.
  NLParmStore(&info, static_cast<const double*>(values->data));
}

void NLParmSetReport(PARMSET* set) {
  SPREADREPORT* report = SPREADREPORT::Create(kTemporary, TRUE);
  report->Setup();
  report->SetTitle("Nonlinear Parameter Set");
  NLPARMWORKINGINFO info;
  // Called for the set it resolves and its check that there are lists; the count itself is not
  // used.
  NLParmCount(set, &info);
  WalkParameters(info.parmset, [](const char* label, double* element, void* data) {
    auto* r = static_cast<SPREADREPORT*>(data);
    r->ReplaceCell(SPRDCELL::Text(r->currentRow, 0, label));
    r->ReplaceCell(SPRDCELL::Real(r->currentRow, 1, *element));
    ++r->currentRow;
  }, report);
  // Keeps at least one row in the table when the set has no free parameters, and the test below
  // avoids formatting up to row -1.
  report->UpdateTableBounds(std::max(report->currentRow, 1L), 2);
  if (report->currentRow > 0) report->FloatingFormatRectFigure(0, report->currentRow - 1, 1, 1, 12);
  report->ColumnAutowidth(0);
  report->ColumnAutowidth(1);
  ReportShow(report, nullptr);
}

}  // namespace zota
