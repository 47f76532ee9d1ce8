// HASH objects: creation in a storage class and the reference by key that makes missing
// elements on demand.
#include "language/workspace/hash_object.h"

#include <cstdio>
#include <cstring>

#include "base/memory.h"
#include "base/messages.h"
#include "language/types/type_table.h"

namespace zota {

namespace {

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

// Equal when the stored key has the same length and the same letters, case ignored.
bool SameKey(const char* stored, const char* key, size_t length) {
  for (size_t j = 0; j < length; ++j) {
    if (stored[j] == '\0' || UpperAscii(stored[j]) != UpperAscii(key[j])) return false;
  }
  return stored[length] == '\0';
}

// Types whose values a global table points at once they are registered.
bool RegistersValues(ETYPECODE type) {
  return type == kTypeEquation || type == kTypeModel || type == kTypeSeriesReal ||
         type == kTypeSeriesComplex;
}

}  // namespace

HASH* HASH::Create(MEMTYPE type) {
  if (type == kPermanent) {
    HASH_PERM* hash = new HASH_PERM();
    if (hash == nullptr) error(msg::kNoMemory, double(sizeof(HASH_PERM)));
    return hash;
  }
  return new HASH_TEMP();
}

int64_t HASH::IndexOf(const char* key, size_t length) const {
  const int64_t n = keys->count;
  for (int64_t i = 0; i < n; ++i) {
    if (SameKey(static_cast<const char*>(keys->Address(i)), key, length)) return i;
  }
  return -1;
}

// Values live inline in a growable array, so growing it moves them: the tables that hold
// the addresses of registered values are told the new ones.
void HASH::Reregister(int64_t count) {
  for (int64_t i = 0; i < count; ++i) VariableRegister(elementType, values->Address(i));
}

void* HASH::Append(const char* key, size_t length) {
  const int64_t n = values->count;
  const void* before = values->data;
  values->AllowFor(long(n + 1));
  try {
    keys->AllowFor(long(n + 1));
  } catch (int) {
    values->count = n;
    throw;
  }
  char* stored = static_cast<char*>(keys->Address(n));
  std::memset(stored, 0, kKeyBytes);
  std::memcpy(stored, key, length);
  if (values->data != before && n > 0 && RegistersValues(elementType)) Reregister(n);
  void* slot = values->Address(n);
  try {
    VariablePlace(slot, elementType, memType);
    VariableRegister(elementType, slot);
  } catch (int) {
    keys->count = n;
    values->count = n;
    throw;
  }
  if (IsNamedObjectType(elementType)) {
    char text[kObjectNameBytes + kKeyBytes + 2];
    std::snprintf(text, sizeof text, "%s{%s}", name, stored);
    LabelTransfer(slot, elementType, text);
  }
  return slot;
}

void* HASH::Reference(const char* key) {
  // The probe is cut as the stored keys are, so a long key finds the element it made.
  const size_t length = strnlen(key, kMaxKeyLength);
  const int64_t i = IndexOf(key, length);
  if (i >= 0) return values->Address(i);
  return Append(key, length);
}

HASH_PERM::~HASH_PERM() {
  delete keys;
  if (values != nullptr && ttypes != nullptr && IsPlainValueType(elementType)) delete values;
}

void* HASH_PERM::NewSubObject(unsigned long bytes) {
  if (memType == kLocked) return EMemoryManager::AllocLocked(1, bytes);
  return EMemoryManager::AllocPerm(1, bytes);
}

}  // namespace zota
