// The object classes of the variable factory, one row per class: lists and hashes, and
// arrays and series once their classes are part of the program.
#include "language/workspace/factory_classes.h"

#include <new>

#include "base/memory.h"
#include "language/workspace/frml.h"
#include "language/workspace/hash_object.h"
#include "language/workspace/list_object.h"
#include "language/types/type_table.h"
#include "language/workspace/variable_factory.h"
#include "language/workspace/matrix.h"
#include "language/workspace/series.h"

namespace zota::factory {

bool IsPermanentClass(MEMTYPE memtype) { return memtype == kPermanent || memtype == kLocked; }

void MarkLocked(EObject* object, bool ownBlock) {
  object->memType = kLocked;
  object->allocFunction = EMemoryManager::AllocLocked;
  if (ownBlock) EMemoryManager::LockPerm(dynamic_cast<void*>(object));
}

namespace {

template <typename X>
void* Make(MEMTYPE memtype) {
  X* object = X::Create(IsPermanentClass(memtype) ? kPermanent : kTemporary);
  object->local = 0;
  if (memtype == kLocked) MarkLocked(object, true);
  return static_cast<void*>(object);
}

template <typename PERM, typename TEMP>
void Place(void* where, MEMTYPE memtype) {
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

template <typename X>
char* NameOf(void* object) {
  return static_cast<X*>(object)->name;
}

template <typename PERM, typename TEMP>
constexpr int64_t SlotBytes() {
  return int64_t(sizeof(PERM) > sizeof(TEMP) ? sizeof(PERM) : sizeof(TEMP));
}

void InitializeList(void* object, ETYPECODE, ETYPECODE element) {
  LIST* list = static_cast<LIST*>(object);
  list->elementType = element;
  list->elementSize = ElementSize(element);
  list->elements = ContainerStore(list, list->elementSize);
}

void InitializeHash(void* object, ETYPECODE, ETYPECODE element) {
  HASH* hash = static_cast<HASH*>(object);
  hash->elementType = element;
  hash->elementSize = ElementSize(element);
  hash->values = ContainerStore(hash, hash->elementSize);
  hash->keys = ContainerStore(hash, HASH::kKeyBytes);
}

const OBJECTCLASS kListClass = {Make<LIST>, Place<LIST_PERM, LIST_TEMP>, InitializeList,
                                NameOf<LIST>, nullptr, SlotBytes<LIST_PERM, LIST_TEMP>()};

const OBJECTCLASS kHashClass = {Make<HASH>, Place<HASH_PERM, HASH_TEMP>, InitializeHash,
                                NameOf<HASH>, nullptr, SlotBytes<HASH_PERM, HASH_TEMP>()};

void InitializeArray(void* object, ETYPECODE kind, ETYPECODE element) {
  static_cast<MATRIX*>(object)->Initialize(kind, element);
}

const OBJECTCLASS kArrayClass = {Make<MATRIX>, Place<MATRIX_PERM, MATRIX_TEMP>,
                                 InitializeArray, NameOf<MATRIX>, nullptr, kMatrixSlotBytes};

void InitializeSeries(void* object, ETYPECODE, ETYPECODE element) {
  static_cast<SERIES*>(object)->Initialize(element);
}

// A series already registered stores its new address back into its slot, which containers
// rely on after their values moved.
void EnrollSeries(void* object) { static_cast<SERIES*>(object)->Register(); }

const OBJECTCLASS kSeriesClass = {Make<SERIES>, Place<SERIES_PERM, SERIES_TEMP>,
                                  InitializeSeries, NameOf<SERIES>, EnrollSeries,
                                  kSeriesSlotBytes};

// A formula's element type is its variable's type, not stored in the object.
void InitializeFrml(void*, ETYPECODE, ETYPECODE) {}

const OBJECTCLASS kFrmlClass = {Make<FRML>, Place<FRML_PERM, FRML_TEMP>, InitializeFrml,
                                NameOf<FRML>, nullptr, SlotBytes<FRML_PERM, FRML_TEMP>()};

}  // namespace

const OBJECTCLASS* ObjectClassOf(ETYPECODE kind) {
  switch (kind) {
    case kKindList:
      return &kListClass;
    case kKindHash:
      return &kHashClass;
    case kKindVector:
    case kKindRectangular:
    case kKindSymmetric:
    case kKindPacked:
    case kKindMatrix:
      return &kArrayClass;
    case kKindSeries:
      return &kSeriesClass;
    case kKindFrml:
      return &kFrmlClass;
    default:
      return nullptr;
  }
}

}  // namespace zota::factory
