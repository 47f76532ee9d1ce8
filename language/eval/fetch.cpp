// Fetches through addresses and element references: scalar variables of every basic type,
// array elements (transposed and triangular storage), series entries under the panel rule,
// hash elements by key and list elements by position.
#include <cstring>

#include "base/messages.h"
#include "language/eval/evaluator.h"
#include "language/eval/internal.h"
#include "language/code/interpreter_state.h"
#include "language/workspace/hash_object.h"
#include "language/workspace/list_object.h"
#include "language/workspace/matrix.h"
#include "language/code/rpn_code.h"
#include "language/workspace/series.h"
#include "language/types/type_table.h"

namespace zota {

namespace {
}  // namespace

ETYPECODE EvalElementType(ETYPECODE containerType, ETYPECODE fallback) {
  TYPETRIPLE row{kKindNone, 0, 0};
  if (ttypes != nullptr) {
    row = ttypes->Row(containerType);
  } else if (containerType >= 0 && containerType < kBasicTypeCount) {
    row = BasicTypes[containerType];
  }
  if (row.kind >= kKindVector && row.kind <= kKindHash && row.element != kTypeAny &&
      row.element != 0) {
    return row.element;
  }
  return fallback;
}

namespace {

// Subscripts are 1-based; one out of range gives a null address, which the fetch after it
// reads as a missing value (REAL) or 0 (INTEGER).
void* MatrixElement(const MATRIX* m, int64_t i, int64_t j, int opcode) {
  if (m->data == nullptr || !m->ViewAlive()) return nullptr;
  char* data = static_cast<char*>(m->data);
  const int64_t size = m->elementSize;
  if (opcode == kFetchVector) {
    if (i < 1 || i > m->count) return nullptr;
    return data + (i - 1) * size;
  }
  if (opcode == kFetchRectangular) {
    if (m->transposed != 0) {
      if (i < 1 || i > m->columns || j < 1 || j > m->rows) return nullptr;
      return data + ((i - 1) * m->rows + j - 1) * size;
    }
    if (i < 1 || i > m->rows || j < 1 || j > m->columns) return nullptr;
    return data + ((j - 1) * m->rows + i - 1) * size;
  }
  // Lower triangle stored by rows.
  if (i < 1 || i > m->rows || j < 1 || j > m->columns) return nullptr;
  const int64_t hi = i > j ? i : j, lo = i > j ? j : i;
  return data + (hi * (hi - 1) / 2 + lo - 1) * size;
}

}  // namespace

namespace {

// What a stack entry holds in place of the address of an entry of a series of arrays whose
// entries are pending (the address of the mark, and the tag in its element record, which
// names the series and the entry): an element fetch reads the element in place in the
// series' value block, anything else gets the entry made (EvalSettlePending).
char pendingEntryMark;
constexpr int64_t kPendingEntryTag = 0x5E1E5;

bool IsPendingMark(const EVALSTACKTYPE& x) {
  return x.address == &pendingEntryMark && x.element.sub2 == kPendingEntryTag;
}

// The element of a marked entry in its slice of the value block; null for a subscript
// outside it or a fetch that does not fit the entry's shape, which the made entry reports.
void* PendingElement(EVALSTACKTYPE* array, int64_t i, int64_t j, int opcode) {
  const auto* s = static_cast<const SERIES*>(array->element.object);
  long rows = 0, cols = 0;
  double* values = s->PendingValues(long(array->element.sub1), &rows, &cols);
  if (values == nullptr) return nullptr;
  const ETYPECODE shape = ttypes->Kind(s->elementType);
  int64_t at = -1;
  if (opcode == kFetchVector && shape == kShapeVector) {
    if (i >= 1 && i <= MatrixElementCount(shape, rows, cols)) at = i - 1;
  } else if (opcode == kFetchRectangular && shape == kShapeRectangular) {
    if (i >= 1 && i <= rows && j >= 1 && j <= cols) at = (j - 1) * rows + i - 1;
  } else if (opcode == kFetchSymmetric && (shape == kShapeSymmetric || shape == kShapePacked) &&
             rows == cols) {
    // Lower triangle stored by rows.
    if (i >= 1 && i <= rows && j >= 1 && j <= cols) {
      const int64_t hi = i > j ? i : j, lo = i > j ? j : i;
      at = hi * (hi - 1) / 2 + lo - 1;
    }
  }
  if (at < 0) return nullptr;
  array->element = {nullptr, i, j};
  array->type = EvalElementType(array->type, ttypes->Element(s->elementType));
  return values + at;
}

}  // namespace

namespace {
// The array whose element reference last found no element; a store through that reference
// names the array and its bounds. Per evaluating thread.
thread_local const MATRIX* lastMissedArray = nullptr;
}  // namespace

const void* EvalLastMissedArray() { return lastMissedArray; }

void* EvalElementAddress(EVALSTACKTYPE* array, int64_t sub1, int64_t sub2, int opcode) {
  if (IsPendingMark(*array)) {
    if (void* element = PendingElement(array, sub1, sub2, opcode)) return element;
    EvalSettlePending(array, array);
  }
  MATRIX* m = MATRIX::Check(static_cast<MATRIX*>(array->address));
  array->element = {m, sub1, sub2};
  array->type = EvalElementType(array->type, m->elementType);
  void* element = MatrixElement(m, sub1, sub2, opcode);
  if (element == nullptr) lastMissedArray = m;
  return element;
}

void* EvalSeriesAddress(EVALSTACKTYPE* series, int64_t entry) {
  auto* s = static_cast<SERIES*>(series->address);
  if (s == nullptr || s == SeriesNotGiven()) error(msg::kArrayUnusable);
  series->element = {s, entry, 0};
  series->type = EvalElementType(series->type, s->elementType);
  return s->Reference(long(entry));
}


void* EvalSeriesEntryInPlace(EVALSTACKTYPE* series, int64_t entry, bool* marked) {
  auto* s = static_cast<SERIES*>(series->address);
  if (s != nullptr && s != SeriesNotGiven() && s->entriesPending && !evalState.entryObjects) {
    long rows = 0, cols = 0;
    if (s->PendingValues(long(entry), &rows, &cols) != nullptr) {
      series->element = {s, entry, kPendingEntryTag};
      series->type = EvalElementType(series->type, s->elementType);
      *marked = true;
      return &pendingEntryMark;
    }
  }
  return EvalSeriesAddress(series, entry);
}

void EvalSettlePending(EVALSTACKTYPE* from, EVALSTACKTYPE* to) {
  for (EVALSTACKTYPE* x = from; x <= to; ++x) {
    if (!IsPendingMark(*x)) continue;
    auto* s = static_cast<SERIES*>(x->element.object);
    x->element.sub2 = 0;
    x->address = s->Reference(long(x->element.sub1));
  }
}

namespace {

void FetchScalar(int opcode, EVALSTACKTYPE& t) {
  const void* p = t.address;
  if (t.type == 0) {
    // A parameter or option left out of the call: its storage still holds what the last
    // call gave it, so the value reads as missing and the entry stays "not given".
    t.words[0] = t.words[1] = 0;
    if (opcode == kFetchReal) t.real = missing;
    if (opcode == kFetchComplex) t.complex = {missing, missing};
    return;
  }
  switch (opcode) {
    case kFetchInteger:
      t.integer = p != nullptr ? *static_cast<const int64_t*>(p) : 0;
      t.type = kTypeInteger;
      return;
    case kFetchReal:
      t.real = p != nullptr ? *static_cast<const double*>(p) : missing;
      t.type = kTypeReal;
      return;
    case kFetchComplex:
      if (p != nullptr) {
        std::memcpy(&t.complex, p, sizeof(COMPLEX));
      } else {
        t.complex = {missing, missing};
      }
      t.type = kTypeComplex;
      return;
    case kFetchLabel: {
      char label[16];
      if (p != nullptr) {
        std::memcpy(label, p, sizeof label);
      } else {
        std::memset(label, ' ', sizeof label);
      }
      std::memcpy(t.label, label, sizeof label);
      t.type = kTypeLabel;
      return;
    }
    default:  // STRING: the text stays where it is; no variable reads as the empty text
      if (p == nullptr) t.address = EvalTempText();
      t.type = kTypeString;
      return;
  }
}

void* HashElement(EVALSTACKTYPE& h, const EVALSTACKTYPE& key) {
  auto* hash = static_cast<HASH*>(h.address);
  if (hash == nullptr) error(msg::kArrayUnusable);
  const char* text = static_cast<const char*>(key.address);
  h.element = {hash, 0, 0};
  h.type = EvalElementType(h.type, hash->elementType);
  return hash->Reference(text != nullptr ? text : "");
}

// Positions count from 1; one outside the list is an error, as a list has no missing
// element to give.
void* ListElement(EVALSTACKTYPE& l, int64_t position) {
  auto* list = static_cast<LIST*>(l.address);
  if (list == nullptr || position < 1 || position > list->Length()) error(msg::kArrayUnusable);
  l.element = {list, position, 0};
  l.type = EvalElementType(l.type, list->elementType);
  return list->elements->Address(long(position - 1));
}

}  // namespace

void EvalFetch(int opcode) {
  EvalStack& s = EvalCurrentStack();
  EVALSTACKTYPE* e = s.entries;
  int32_t& d = s.depth;
  switch (opcode) {
    case kFetchVector:
      d -= 1;
      e[d].address = EvalElementAddress(&e[d], e[d + 1].integer, 0, opcode);
      return;
    case kFetchRectangular:
    case kFetchSymmetric:
      d -= 2;
      e[d].address = EvalElementAddress(&e[d], e[d + 1].integer, e[d + 2].integer, opcode);
      return;
    case kFetchSeries:
      d -= 1;
      e[d].address = EvalSeriesAddress(&e[d], e[d + 1].integer);
      return;
    case kFetchHash:
      d -= 1;
      e[d].address = HashElement(e[d], e[d + 1]);
      return;
    case kFetchList:
      d -= 1;
      e[d].address = ListElement(e[d], e[d + 1].integer);
      return;
    case kFetchFormula:
      EvalBuiltin(opcode);  // the formula family evaluates its code at the entry
      return;
    default:
      FetchScalar(opcode, e[d]);
      return;
  }
}

void* DataObjectAddress(int64_t operand) {
  if (ExecuteData == nullptr) error(msg::kArrayUnusable);
  if (operand < 0) return ExecuteData + (-operand - 1);
  void* object = reinterpret_cast<void*>(ExecuteData[operand]);
  if (object == nullptr) error(msg::kArrayUnusable);
  return object;
}

}  // namespace zota
