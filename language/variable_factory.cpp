// The variable factory: making, placing, emptying, registering, sizing and naming variables
// of every type, by the kind of the type's row in the type table.
#include "language/variable_factory.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "base/label.h"
#include "base/memhandle.h"
#include "base/memory.h"
#include "base/messages.h"
#include "language/hash_object.h"
#include "language/list_object.h"
#include "language/string_object.h"
#include "language/type_table.h"

namespace zota {

namespace {

constexpr short kNoMemoryMessage = 1504;

// Basic numbers (the element word of a kind-0 row).
enum : ETYPECODE {
  kBasicVoid = 0,
  kBasicInteger = 1,
  kBasicReal = 2,
  kBasicComplex = 3,
  kBasicLabel = 4,
  kBasicString = 5,
  kBasicEquation = 6,
  kBasicModel = 7,
  kBasicParmset = 8,
  kBasicRegression = 9,
  kBasicDlm = 10,
  kBasicReport = 11,
  kBasicMemoryBlock = 12,
  kBasicCount = 13,
};

bool IsPermanentClass(MEMTYPE memtype) { return memtype == kPermanent || memtype == kLocked; }

// The object types whose classes are not part of the program yet (matrices, series,
// formulas, equations, models, parameter sets, report tables). Asking the factory for one
// is a program error until their classes join it.
[[noreturn]] void TypeNotAvailable(int line) { OurBad(__FILE__, line); }

const TYPETRIPLE& RowOf(ETYPECODE type) {
  if (ttypes == nullptr) OurBad(__FILE__, __LINE__);
  return ttypes->Row(type);
}

int64_t BasicSize(ETYPECODE basic) {
  switch (basic) {
    case kBasicVoid:
      return 0;
    case kBasicInteger:
    case kBasicReal:
      return 8;
    case kBasicComplex:
    case kBasicLabel:
      return 16;
    case kBasicString:
      return int64_t(sizeof(STRING));
    case kBasicDlm:
      return int64_t(sizeof(DLM));
    case kBasicMemoryBlock:
      return int64_t(std::max(sizeof(EPermHandle), sizeof(ETempHandle)));
    case kBasicEquation:
    case kBasicModel:
    case kBasicParmset:
    case kBasicRegression:
    case kBasicReport:
      TypeNotAvailable(__LINE__);
    default:
      // ANY and the polynomial marker are basic rows past the size table: they name what a
      // signature accepts, and no value of theirs is ever stored.
      return 0;
  }
}

// A plain block for a value: the shared permanent sub-allocation, a locked block of its
// own, or the calling thread's current temporary level.
void* PlainBlock(int64_t bytes, MEMTYPE memtype) {
  const uint64_t size = uint64_t(std::max<int64_t>(bytes, 8));
  void* p;
  if (memtype == kPermanent) {
    p = EMemoryManager::AllocSub(1, size);
  } else if (memtype == kLocked) {
    p = EMemoryManager::AllocLocked(1, size);
  } else {
    p = EMemoryManager::AllocTemp(1, size);
  }
  if (p == nullptr) error(kNoMemoryMessage, double(size));
  std::memset(p, 0, size);
  return p;
}

// A permanent object made for a locked variable: it and what it obtains later are locked.
void MarkLocked(EObject* object, bool ownBlock) {
  object->memType = kLocked;
  object->allocFunction = EMemoryManager::AllocLocked;
  if (ownBlock) EMemoryManager::LockPerm(dynamic_cast<void*>(object));
}

void* BasicDatum(ETYPECODE type, MEMTYPE memtype) {
  void* p = nullptr;
  switch (type) {
    case kBasicString:
      p = STRING::Create(memtype);
      if (p == nullptr) error(kNoMemoryMessage, double(sizeof(STRING)));
      return p;
    case kBasicDlm:
      return DLM::Create(memtype);
    case kBasicMemoryBlock:
      return EMemoryHandle::Create(1, memtype);
    case kBasicEquation:
    case kBasicModel:
    case kBasicParmset:
    case kBasicReport:
      TypeNotAvailable(__LINE__);
    default:
      return PlainBlock(ElementSize(type), memtype);
  }
}

template <typename OBJECT>
OBJECT* NewObject(MEMTYPE memtype) {
  OBJECT* object = OBJECT::Create(IsPermanentClass(memtype) ? kPermanent : kTemporary);
  object->local = 0;
  if (memtype == kLocked) MarkLocked(object, true);
  return object;
}

}  // namespace

void* Datum(ETYPECODE type, MEMTYPE memtype) {
  const TYPETRIPLE row = RowOf(type);
  void* variable = nullptr;
  switch (row.kind) {
    case kKindBasic:
    case kKindConstant:
      variable = BasicDatum(type, memtype);
      break;
    case kKindList:
      variable = NewObject<LIST>(memtype);
      break;
    case kKindHash:
      variable = NewObject<HASH>(memtype);
      break;
    case kKindFunction:
    case kKindPointer:
      variable = PlainBlock(8, memtype);
      break;
    case kKindVector:
    case kKindRectangular:
    case kKindSymmetric:
    case kKindPacked:
    case kKindMatrix:
    case kKindSeries:
    case kKindFrml:
      TypeNotAvailable(__LINE__);
    default:
      // Alternatives, argument cells, annotations and overloads describe signatures; no
      // variable has such a type.
      OurBad(__FILE__, __LINE__);
  }
  VariableInitialize(row.kind, row.element, variable);
  VariableRegister(type, variable);
  return variable;
}

namespace {

// Objects placed into a container live at the container's storage class: the permanent
// variant for -1 and -2, else the temporary one recorded at the container's level.
template <typename PERM, typename TEMP>
void PlaceObject(void* where, MEMTYPE memtype) {
  if (IsPermanentClass(memtype)) {
    PERM* placed = ::new (where) PERM();
    if (memtype == kLocked) MarkLocked(placed, false);
    return;
  }
  TEMP* placed = ::new (where) TEMP();
  // The container's level, not the current one: contents made later must not die with a
  // deeper level while the container lives on.
  if (memtype < placed->memType) placed->memType = memtype;
}

}  // namespace

void* VariablePlace(void* where, ETYPECODE type, MEMTYPE memtype) {
  const TYPETRIPLE row = RowOf(type);
  switch (row.kind) {
    case kKindBasic:
    case kKindConstant:
      switch (type) {
        case kBasicEquation:
        case kBasicModel:
        case kBasicParmset:
        case kBasicReport:
          TypeNotAvailable(__LINE__);
        default:
          std::memset(where, 0, size_t(ElementSize(type)));
      }
      break;
    case kKindList:
      PlaceObject<LIST_PERM, LIST_TEMP>(where, memtype);
      break;
    case kKindHash:
      PlaceObject<HASH_PERM, HASH_TEMP>(where, memtype);
      break;
    case kKindFunction:
    case kKindPointer:
      break;
    case kKindVector:
    case kKindRectangular:
    case kKindSymmetric:
    case kKindPacked:
    case kKindMatrix:
    case kKindSeries:
    case kKindFrml:
      TypeNotAvailable(__LINE__);
    default:
      OurBad(__FILE__, __LINE__);
  }
  VariableInitialize(row.kind, row.element, where);
  return where;
}

namespace {

void InitializeBasic(ETYPECODE basic, void* variable) {
  switch (basic) {
    case kBasicInteger:
      *static_cast<int64_t*>(variable) = 0;
      break;
    case kBasicReal:
      std::memcpy(variable, &missing, sizeof(double));
      break;
    case kBasicComplex:
      *static_cast<COMPLEX*>(variable) = COMPLEX{0.0, 0.0};
      break;
    case kBasicLabel:
      LabelCopy(*static_cast<LABEL*>(variable), nullptr);
      break;
    case kBasicString:
      static_cast<STRING*>(variable)->text[0] = '\0';
      break;
    case kBasicDlm:
      static_cast<DLM*>(variable)->Clear();
      break;
    case kBasicEquation:
    case kBasicModel:
    case kBasicParmset:
    case kBasicReport:
      TypeNotAvailable(__LINE__);
    default:
      break;  // VOID, REGRESSION and MEMORYBLOCK keep what they hold
  }
}

}  // namespace

void VariableInitialize(ETYPECODE kind, ETYPECODE element, void* variable) {
  switch (kind) {
    case kKindBasic:
      InitializeBasic(element, variable);
      break;
    case kKindList: {
      LIST* list = static_cast<LIST*>(variable);
      list->elementType = element;
      list->elementSize = ElementSize(element);
      list->elements = ContainerStore(list, list->elementSize);
      break;
    }
    case kKindHash: {
      HASH* hash = static_cast<HASH*>(variable);
      hash->elementType = element;
      hash->elementSize = ElementSize(element);
      hash->values = ContainerStore(hash, hash->elementSize);
      hash->keys = ContainerStore(hash, HASH::kKeyBytes);
      break;
    }
    case kKindFunction:
    case kKindPointer:
      *static_cast<void**>(variable) = nullptr;
      break;
    case kKindVector:
    case kKindRectangular:
    case kKindSymmetric:
    case kKindPacked:
    case kKindMatrix:
    case kKindSeries:
    case kKindFrml:
      TypeNotAvailable(__LINE__);
    default:
      break;  // CONSTANT and the signature kinds: the owner stores the value
  }
}

void VariableInitialize(ETYPECODE type, void* variable) {
  const TYPETRIPLE& row = RowOf(type);
  VariableInitialize(row.kind, row.element, variable);
}

void VariableRegister(ETYPECODE type, void* variable) {
  switch (type) {
    case kTypeEquation:
    case kTypeModel:
    case kTypeSeriesReal:
    case kTypeSeriesComplex:
      TypeNotAvailable(__LINE__);
    default:
      break;
  }
}

int64_t ElementSize(ETYPECODE type) {
  const TYPETRIPLE& row = RowOf(type);
  switch (row.kind) {
    case kKindBasic:
      return BasicSize(row.element);
    case kKindList:
      return int64_t(std::max(sizeof(LIST_PERM), sizeof(LIST_TEMP)));
    case kKindHash:
      return int64_t(std::max(sizeof(HASH_PERM), sizeof(HASH_TEMP)));
    case kKindPointer:
      return 8;
    default:
      // Arrays, series, formulas, and the FUNCTION and CONSTANT kinds, whose slots are
      // as large as a matrix object.
      TypeNotAvailable(__LINE__);
  }
}

LOGICAL IsNamedObjectType(ETYPECODE type) {
  const TYPETRIPLE& row = RowOf(type);
  switch (row.kind) {
    case kKindBasic:
      return row.element == kBasicEquation || row.element == kBasicModel ||
             row.element == kBasicParmset || row.element == kBasicReport;
    case kKindFunction:
    case kKindConstant:
    case kKindPointer:
      return FALSE;
    default:
      return TRUE;
  }
}

LOGICAL IsPlainValueType(ETYPECODE type) {
  const TYPETRIPLE& row = RowOf(type);
  switch (row.kind) {
    case kKindBasic:
      return row.element <= kBasicString || row.element >= kBasicCount;
    case kKindFunction:
    case kKindConstant:
    case kKindPointer:
      return TRUE;
    default:
      return FALSE;
  }
}

namespace {

template <size_t N>
void CopyName(char (&out)[N], const char* name) {
  static_assert(N > kObjectNameLength);
  const size_t length = strnlen(name, kObjectNameLength);
  std::memcpy(out, name, length);
  out[length] = '\0';
}

}  // namespace

void LabelTransfer(void* object, ETYPECODE type, const char* name) {
  if (object == nullptr || !IsNamedObjectType(type)) return;
  switch (RowOf(type).kind) {
    case kKindList:
      CopyName(static_cast<LIST*>(object)->name, name);
      break;
    case kKindHash:
      CopyName(static_cast<HASH*>(object)->name, name);
      break;
    default:
      TypeNotAvailable(__LINE__);
  }
}

EMemoryHandle* ContainerStore(EObject* owner, int64_t elementSize) {
  if (owner->memType == kPermanent || owner->memType == kLocked) {
    return EMemoryHandle::Create(long(elementSize), owner->memType);
  }
  void* block = owner->NewSubObject(sizeof(ETempHandle));
  if (block == nullptr) error(kNoMemoryMessage, double(sizeof(ETempHandle)));
  ETempHandle* store = ::new (block) ETempHandle();
  store->memType = owner->memType;
  store->elementSize = elementSize;
  store->itemSize = uint64_t(elementSize);
  return store;
}

DLM* DLM::Create(MEMTYPE type) {
  DLM* record = static_cast<DLM*>(PlainBlock(sizeof(DLM), type));
  record->Clear();
  return record;
}

void DLM::Clear() {
  std::memset(words, 0, sizeof words);
  words[0] = 3;
}

}  // namespace zota
