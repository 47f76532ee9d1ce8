// The variable factory: making, placing, emptying, registering, sizing and naming variables
// of every type, by the kind of the type's row in the type table.
#include "language/workspace/variable_factory.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "base/label.h"
#include "base/memhandle.h"
#include "base/memory.h"
#include "base/messages.h"
#include "language/workspace/equation.h"
#include "language/workspace/factory_classes.h"
#include "language/workspace/model.h"
#include "language/workspace/parmset.h"
#include "language/workspace/string_object.h"
#include "language/types/type_table.h"
#include "reports/spread_report.h"

namespace zota {

namespace {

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

// The object types whose classes are not part of the program yet (formulas, equations,
// models, parameter sets, report tables): a program that asks for one is told so.
[[noreturn]] void TypeNotAvailable() { error(msg::kTypeNotAvailable); }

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
    case kBasicReport:
      return int64_t(SPREADREPORT::PlaceSize());
    case kBasicEquation:
      return int64_t(std::max(sizeof(EQUATION_PERM), sizeof(EQUATION_TEMP)));
    case kBasicModel:
      return int64_t(std::max(sizeof(MODEL_PERM), sizeof(MODEL_TEMP)));
    case kBasicParmset:
      return int64_t(std::max(sizeof(PARMSET_PERM), sizeof(PARMSET_TEMP)));
    case kBasicRegression:
      TypeNotAvailable();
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
  if (p == nullptr) error(msg::kNoMemory, double(size));
  std::memset(p, 0, size);
  return p;
}

void* BasicDatum(ETYPECODE type, MEMTYPE memtype) {
  void* p = nullptr;
  switch (type) {
    case kBasicString:
      p = STRING::Create(memtype);
      if (p == nullptr) error(msg::kNoMemory, double(sizeof(STRING)));
      return p;
    case kBasicDlm:
      return DLM::Create(memtype);
    case kBasicMemoryBlock:
      return EMemoryHandle::Create(1, memtype);
    case kBasicReport:
      return SPREADREPORT::Create(memtype, TRUE);
    case kBasicEquation:
      return EQUATION::Create(factory::IsPermanentClass(memtype) ? kPermanent : kTemporary);
    case kBasicModel:
      return MODEL::Create(factory::IsPermanentClass(memtype) ? kPermanent : kTemporary);
    case kBasicParmset:
      return PARMSET::Create(factory::IsPermanentClass(memtype) ? kPermanent : kTemporary);
    default:
      return PlainBlock(ElementSize(type), memtype);
  }
}

// The class of an object kind; a kind whose class is not part of the program yet is
// message 307.
const factory::OBJECTCLASS& ClassOf(ETYPECODE kind) {
  const factory::OBJECTCLASS* objectClass = factory::ObjectClassOf(kind);
  if (objectClass == nullptr) TypeNotAvailable();
  return *objectClass;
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
    case kKindFunction:
    case kKindPointer:
      variable = PlainBlock(8, memtype);
      break;
    default:
      // Signature kinds (alternatives, argument cells, annotations, overloads) are no
      // variables: ClassOf refuses them as it refuses kinds whose class is not built in.
      variable = ClassOf(row.kind).make(memtype);
  }
  VariableInitialize(row.kind, row.element, variable);
  VariableRegister(type, variable);
  return variable;
}

void* VariablePlace(void* where, ETYPECODE type, MEMTYPE memtype) {
  const TYPETRIPLE row = RowOf(type);
  switch (row.kind) {
    case kKindBasic:
    case kKindConstant:
      switch (type) {
        case kBasicReport:
          SPREADREPORT::Create(where, memtype, TRUE);
          break;
        case kBasicEquation:
          if (factory::IsPermanentClass(memtype)) {
            ::new (where) EQUATION_PERM();
          } else {
            ::new (where) EQUATION_TEMP();
          }
          break;
        case kBasicModel:
          if (factory::IsPermanentClass(memtype)) {
            ::new (where) MODEL_PERM();
          } else {
            ::new (where) MODEL_TEMP();
          }
          break;
        case kBasicParmset:
          if (factory::IsPermanentClass(memtype)) {
            ::new (where) PARMSET_PERM();
          } else {
            ::new (where) PARMSET_TEMP();
          }
          break;
        default:
          std::memset(where, 0, size_t(ElementSize(type)));
      }
      break;
    case kKindFunction:
    case kKindPointer:
      break;
    default:
      ClassOf(row.kind).place(where, memtype);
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
    case kBasicReport:
      SPREADREPORT::Clear(variable);
      break;
    case kBasicEquation:
      EQUATION::Clear(variable);
      break;
    case kBasicModel:
      MODEL::Clear(variable);
      break;
    case kBasicParmset:
      PARMSET::Clear(variable);
      break;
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
    case kKindFunction:
    case kKindPointer:
      *static_cast<void**>(variable) = nullptr;
      break;
    case kKindConstant:
      break;  // the owner stores the value
    default:
      if (kind > kKindPointer) break;  // signature kinds: left as allocated
      ClassOf(kind).initialize(variable, kind, element);
  }
}

void VariableInitialize(ETYPECODE type, void* variable) {
  const TYPETRIPLE& row = RowOf(type);
  VariableInitialize(row.kind, row.element, variable);
}

void VariableRegister(ETYPECODE type, void* variable) {
  switch (type) {
    case kTypeEquation: {
      // Permanent equations are numbered; temporary ones are not.
      auto* equation = static_cast<EQUATION*>(variable);
      if (equation->memType < 0) EQUATION::Enter(equation);
      break;
    }
    case kTypeModel: {
      // Permanent models are numbered, like equations.
      auto* model = static_cast<MODEL*>(variable);
      if (model->memType < 0) MODEL::Enter(model);
      break;
    }
    case kTypeSeriesReal:
    case kTypeSeriesComplex:
      ClassOf(kKindSeries).enroll(variable);
      break;
    default:
      break;
  }
}

int64_t ElementSize(ETYPECODE type) {
  const TYPETRIPLE& row = RowOf(type);
  switch (row.kind) {
    case kKindBasic:
      return BasicSize(row.element);
    case kKindPointer:
      return 8;
    case kKindFunction:
    case kKindConstant:
      // FUNCTION and CONSTANT slots are as large as an array's.
      return ClassOf(kKindVector).slotBytes;
    default:
      return ClassOf(row.kind).slotBytes;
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

void LabelTransfer(void* object, ETYPECODE type, const char* name) {
  if (object == nullptr || !IsNamedObjectType(type)) return;
  const TYPETRIPLE& row = RowOf(type);
  const ETYPECODE kind = row.kind;
  char* out = kind != kKindBasic              ? ClassOf(kind).name(object)
              : row.element == kBasicReport ? static_cast<SPREADREPORT*>(object)->name
              : row.element == kBasicEquation ? static_cast<EQUATION*>(object)->name
              : row.element == kBasicModel  ? static_cast<MODEL*>(object)->name
              : row.element == kBasicParmset ? static_cast<PARMSET*>(object)->name
                                            : nullptr;
  if (out == nullptr) TypeNotAvailable();  // the named basic objects
  const size_t length = strnlen(name, kObjectNameLength);
  std::memcpy(out, name, length);
  out[length] = '\0';
}

EMemoryHandle* ContainerStore(EObject* owner, int64_t elementSize) {
  if (owner->memType == kPermanent || owner->memType == kLocked) {
    return EMemoryHandle::Create(long(elementSize), owner->memType);
  }
  void* block = owner->NewSubObject(sizeof(ETempHandle));
  if (block == nullptr) error(msg::kNoMemory, double(sizeof(ETempHandle)));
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
