// Models: creation in both storage classes, the numbered table, entries and the
// permanent-copy rule, the coefficient layout shared by all entries, the covariance matrix
// and the listing.
#include "language/workspace/model.h"

#include <algorithm>
#include <cstring>

#include "base/memhandle.h"
#include "base/memory.h"
#include "base/messages.h"
#include "language/types/type_table.h"
#include "language/workspace/equation.h"
#include "language/workspace/frml.h"
#include "language/workspace/matrix.h"
#include "language/workspace/range.h"
#include "language/workspace/series.h"
#include "language/workspace/variable_factory.h"

namespace zota {

namespace {

// SetVCV copies this with sizeof, which takes the closing zero along, so the name arrives
// terminated.
constexpr char kCovarianceName[] = "Model CV";

// The permanent table of numbered models; null after a reset.
EMemoryHandle* table = nullptr;

}  // namespace

MODEL* MODEL::Create(MEMTYPE type) {
  // A locked request also gets the permanent class, because only the permanent model has a
  // destructor that releases its entry array.
  if (type == kPermanent || type == kLocked) {
    MODEL_PERM* m = new MODEL_PERM();
    if (m == nullptr) error(msg::kNoMemory, double(sizeof(MODEL_PERM)));
    return m;
  }
  return new MODEL_TEMP();
}

// Only a permanent model hands its entry array back here; a temporary one just forgets the
// pointer. The equations, series and covariance matrix it pointed to are left alone in both cases.
void MODEL::Clear(void* object) {
  auto* m = static_cast<MODEL*>(object);
  if (m->entries != nullptr && m->memType < 0) m->KillSubObject(m->entries);
  m->entries = nullptr;
  m->n = 0;
  m->covariance = nullptr;
  m->ect = 0;
  m->ectCount = 0;
  m->ectEquations = nullptr;
  m->entryNumbers[0] = m->entryNumbers[1] = kEntryNotGiven;
}

// Releases the entry array alone. The equations and series in it may be in use elsewhere and are
// not touched.
MODEL_PERM::~MODEL_PERM() {
  if (entries != nullptr) KillSubObject(entries);
  entries = nullptr;
}

// The table holds pointers to models, and a model's number is the table's count right after it is
// added. The entered flag makes a second call harmless: without it the model would take another
// slot and change its number.
void MODEL::Enter(MODEL* m) {
  if (m->entered != 0) return;
  if (table == nullptr) table = EMemoryHandle::Create(8, kPermanent, 100);
  table->AddOneStruct(&m);
  m->number = table->count;
  m->entered = 1;
}

// Drops the pointer without freeing the table, so it belongs with a reset that releases permanent
// storage itself. The next Enter then starts a new table.
void MODEL::ForgetTable() { table = nullptr; }

// The formula flag is tested before the cast because a FRML is not an EQUATION. Callers pass any
// index and skip the entry on null, which covers formulas, empty slots and positions out of range.
EQUATION* MODEL::EquationAt(int64_t i) const {
  if (i < 0 || i >= n || entries[i].formula != 0 || entries[i].object == nullptr) return nullptr;
  return static_cast<EQUATION*>(entries[i].object);
}

int64_t MODEL::EntrySize(int64_t i) const {
  const EQUATION* e = EquationAt(i);
  if (e == nullptr) return 0;
  const int64_t count = std::max<int64_t>(e->CoefficientCount(), 0);
  // In an error-correction model the equation's count includes n placeholder terms, whose place in
  // the layout is taken by ectCount loadings. With 9 coefficients, n = 3 and ectCount = 1 the
  // entry takes 9 - 3 + 1 = 7.
  return ect != 0 ? std::max<int64_t>(count - n + ectCount, 0) : count;
}

// The entry array is replaced by one of exactly the new size, so that it never holds
// stale slots.
void MODEL::ReplaceEntries(int64_t newCount) {
  MODELENTRY* fresh = nullptr;
  if (newCount > 0) {
    fresh = static_cast<MODELENTRY*>(NewSubObject(sizeof(MODELENTRY) * uint64_t(newCount)));
    if (fresh == nullptr) error(msg::kNoMemory, double(sizeof(MODELENTRY) * uint64_t(newCount)));
    // Slots beyond the copied ones must read as empty, with a null object, until they are filled.
    std::memset(fresh, 0, sizeof(MODELENTRY) * size_t(newCount));
    if (n > 0) std::memcpy(fresh, entries, sizeof(MODELENTRY) * size_t(std::min(n, newCount)));
  }
  // The old array goes only after its entries are copied; pointers into it are invalid from here
  // on.
  if (entries != nullptr) KillSubObject(entries);
  entries = fresh;
  n = newCount;
}

// A permanent model keeps a permanent, numbered copy of a temporary equation, so that it
// never refers to storage released at the end of the instruction.
void MODEL::Store(int64_t pos, const MODELENTRY& entry) {
  MODELENTRY stored = entry;
  // A negative memType marks permanent storage. Only an equation going from temporary to permanent
  // is copied; formulas and the result series are kept by pointer.
  if (entry.formula == 0 && entry.object != nullptr && memType < 0 && entry.object->memType >= 0) {
    auto* source = static_cast<EQUATION*>(entry.object);
    EQUATION* copy = EQUATION::Create(kPermanent);
    VariableInitialize(kTypeEquation, copy);
    EQUATION::Enter(copy);
    copy->CopyFrom(source);
    stored.object = copy;
  }
  entries[pos] = stored;
}

void MODEL::AddEquation(int64_t pos, EQUATION* equation, SERIES* result) {
  // A position outside the model appends and leaves no gap: position 7 in a model of 3 entries
  // becomes 3.
  if (pos < 0 || pos >= n) {
    pos = n;
    ReplaceEntries(n + 1);
  }
  Store(pos, MODELENTRY{equation, result, 0});
}

void MODEL::AddFormula(FRML* formula, SERIES* result) {
  ReplaceEntries(n + 1);
  entries[n - 1] = MODELENTRY{formula, result, 1};
}

void MODEL::Combine(const MODEL* other) {
  if (other == nullptr || other->n == 0) return;
  // The other model may be this one: read its entries from a copy of the count and array.
  const int64_t first = n, added = other->n;
  MODELENTRY* source = other->entries;
  // ReplaceEntries frees the array that source would point to when a model is combined with
  // itself. Counts are fixed beforehand too, so a model of 2 ends with 4 entries.
  if (other == this) {
    source = static_cast<MODELENTRY*>(EMemoryManager::AllocTemp(uint64_t(added), sizeof(MODELENTRY)));
    std::memcpy(source, entries, sizeof(MODELENTRY) * size_t(added));
  }
  ReplaceEntries(first + added);
  for (int64_t i = 0; i < added; ++i) {
    if (source[i].formula != 0) {
      entries[first + i] = source[i];
    } else {
      Store(first + i, source[i]);
    }
  }
}

void MODEL::GetLabel(int64_t i, char* out) const {
  out[0] = '\0';
  if (i < 0 || i >= n || entries[i].object == nullptr) return;
  const SERIES* y = entries[i].object->dependent;
  if (y == nullptr) return;
  // The name is read to at most 16 characters and need not be terminated there, hence the 17-byte
  // buffer.
  const size_t length = strnlen(y->name, 16);
  std::memcpy(out, y->name, length);
  out[length] = '\0';
}

EQUATION* MODEL::CopyEquation(int64_t i) const {
  const EQUATION* e = EquationAt(i);
  if (e == nullptr) return nullptr;
  EQUATION* copy = EQUATION::Create(kTemporary);
  VariableInitialize(kTypeEquation, copy);
  copy->CopyFrom(e);
  return copy;
}

// One column per entry, stored by columns, with short columns padded by zeros. Entries of sizes 2
// and 3 give a 3 x 2 matrix with the first at elements 0 and 1, a zero at 2 and the second from
// element 3. A formula leaves a zero column.
MATRIX* MODEL::GetCoeffs() const {
  int64_t rows = 0;
  for (int64_t i = 0; i < n; ++i) rows = std::max(rows, EntrySize(i));
  MATRIX* m = MATRIX::TempOf(kTypeRectangularReal);
  auto* out = static_cast<double*>(m->Write(long(rows), long(n)));
  if (out != nullptr) std::fill(out, out + rows * n, 0.0);
  for (int64_t l = 0; l < n; ++l) {
    const EQUATION* e = EquationAt(l);
    if (e == nullptr || e->Coefficients() == nullptr) continue;
    const int64_t take = std::min(EntrySize(l), std::max<int64_t>(e->CoefficientCount(), 0));
    std::copy(e->Coefficients(), e->Coefficients() + take, out + l * rows);
  }
  return m;
}

void MODEL::SetCoeffs(const MATRIX* m) {
  int64_t largest = 0, sum = 0;
  for (int64_t i = 0; i < n; ++i) {
    largest = std::max(largest, EntrySize(i));
    sum += EntrySize(i);
  }
  if (m == nullptr) error(msg::kArrayUnusable);
  if (m->data == nullptr) error(msg::kArrayNotDimensioned, m->name);
  const auto* values = static_cast<const double*>(m->data);
  // Sizes 2 and 3 start at elements 0 and 3 in matrix form, but at 0 and 2 when stacked. If all
  // sizes are equal, both readings give the same places.
  const bool matrixForm = m->rows == largest && m->columns == n && !m->transposed;
  if (!matrixForm && m->count != sum) {
    error(msg::kWrongDimensions, long(largest), long(n), long(m->rows), long(m->columns));
  }
  int64_t offset = 0;
  for (int64_t l = 0; l < n; ++l) {
    const int64_t size = EntrySize(l);
    const double* block = matrixForm ? values + l * largest : values + offset;
    // Advanced before the entry can be skipped, so the blocks after it stay aligned.
    offset += size;
    EQUATION* e = EquationAt(l);
    if (e == nullptr || e->Coefficients() == nullptr) continue;
    std::copy(block, block + std::min(size, e->CoefficientCount()), e->Coefficients());
  }
}

void MODEL::SetVCV(const MATRIX* m) {
  if (m == nullptr) {
    covariance = nullptr;
    return;
  }
  if (m->data == nullptr) error(msg::kArrayNotDimensioned, m->name);
  // The matrix is created once, in the model's own storage class, and later calls write into the
  // same one.
  if (covariance == nullptr) {
    auto* cv = static_cast<MATRIX*>(Datum(kTypeSymmetricReal, memType < 0 ? memType : kTemporary));
    std::memcpy(cv->name, kCovarianceName, sizeof kCovarianceName);
    covariance = cv;
  }
  const int64_t dim = std::max(m->rows, m->columns);
  auto* out = static_cast<double*>(covariance->Write(long(dim), long(dim)));
  const auto* in = static_cast<const double*>(m->data);
  if (m->shape == kShapeSymmetric) {
    std::copy(in, in + covariance->count, out);
    return;
  }
  // A full matrix gives its lower triangle, row by row, as the packed symmetric layout holds it.
  int64_t k = 0;
  for (int64_t i = 0; i < dim; ++i) {
    for (int64_t j = 0; j <= i; ++j) {
      // The upper triangle is ignored: a full 2 x 2 source gives its elements 0, 1 and 3.
      // Positions outside a source that is not square become zero.
      const bool inside = i < m->rows && j < m->columns;
      out[k++] = inside ? in[j * m->rows + i] : 0.0;
    }
  }
}

void MODEL::Report() const {
  for (int64_t i = 0; i < n; ++i) {
    const EQUATION* e = EquationAt(i);
    if (e != nullptr) e->Report();
  }
}

}  // namespace zota
