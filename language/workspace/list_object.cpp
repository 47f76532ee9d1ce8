// LIST objects: creation in a storage class and the removal of one value.
#include "language/workspace/list_object.h"

#include <cmath>
#include <cstring>

#include "base/memory.h"
#include "base/messages.h"
#include "language/code/evalstack.h"
#include "language/types/type_table.h"

namespace zota {

namespace {

}  // namespace

LIST* LIST::Create(MEMTYPE type) {
  if (type == kPermanent) {
    LIST_PERM* list = new LIST_PERM();
    if (list == nullptr) error(msg::kNoMemory, double(sizeof(LIST_PERM)));
    return list;
  }
  return new LIST_TEMP();
}

LIST* LIST::TempOf(ETYPECODE element) {
  LIST* list = new LIST_TEMP();
  VariableInitialize(kKindList, element, list);
  return list;
}

// The index of the first element equal to the value, or -1. Only numbers compare; a
// missing or not-a-number REAL never matches.
int64_t LIST::FindValue(const void* value) const {
  if (elements == nullptr || elements->count == 0) return -1;
  const int64_t n = elements->count;
  switch (elementType) {
    case kTypeInteger: {
      // The value arrives as an untyped address, so its bytes are copied out rather than read
      // through a cast pointer.
      int64_t wanted;
      std::memcpy(&wanted, value, sizeof wanted);
      const int64_t* data = elements->As<int64_t>();
      for (int64_t i = 0; i < n; ++i) {
        if (data[i] == wanted) return i;
      }
      return -1;
    }
    case kTypeReal: {
      double wanted;
      std::memcpy(&wanted, value, sizeof wanted);
      // Tested before the scan, since plain equality could match a missing value held as an
      // ordinary number.
      if (IsMissing(wanted) || std::isnan(wanted)) return -1;
      const double* data = elements->As<double>();
      for (int64_t i = 0; i < n; ++i) {
        if (data[i] == wanted) return i;
      }
      return -1;
    }
    case kTypeComplex: {
      COMPLEX wanted;
      std::memcpy(&wanted, value, sizeof wanted);
      const COMPLEX* data = elements->As<COMPLEX>();
      for (int64_t i = 0; i < n; ++i) {
        // Both parts must be exactly equal, so a NaN in either part never matches.
        if (data[i].re == wanted.re && data[i].im == wanted.im) return i;
      }
      return -1;
    }
    default:
      return -1;
  }
}

// Needs 0 <= i < count. The later elements move down one place: with 5 elements and i = 1,
// elements 2 to 4 move to 1 to 3 and count becomes 4. For the last element zero bytes move.
// Addresses held into the tail then show the following value.
void LIST::RemoveAt(int64_t i) {
  char* data = static_cast<char*>(elements->data);
  const int64_t size = elements->elementSize;
  std::memmove(data + i * size, data + (i + 1) * size, size_t((elements->count - i - 1) * size));
  --elements->count;
}

void LIST::RemoveOneAddress(const void* value) {
  const int64_t i = FindValue(value);
  if (i >= 0) RemoveAt(i);
}

void LIST::RemoveOneValue(const EVALSTACKTYPE* entry) {
  // The value must lie in the entry itself from its first word on, as FindValue reads 8 bytes
  // there, or 16 for COMPLEX.
  const int64_t i = FindValue(&entry->words[0]);
  if (i >= 0) RemoveAt(i);
}

LIST_PERM::~LIST_PERM() {
  // Without the type table the store is left alone.
  if (elements != nullptr && ttypes != nullptr && IsPlainValueType(elementType)) {
    delete elements;
  }
}

void* LIST_PERM::NewSubObject(unsigned long bytes) {
  // The class is read at each call, so memType must be set before the first store is obtained.
  if (memType == kLocked) return EMemoryManager::AllocLocked(1, bytes);
  return EMemoryManager::AllocPerm(1, bytes);
}

}  // namespace zota
