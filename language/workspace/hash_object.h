// HASH: the language's keyed collection of values of one element type. Keys are texts of at
// most 255 characters compared without regard to case; referring to a key that is not there
// creates its element.
#pragma once

#include "base/memhandle.h"
#include "base/object.h"
#include "base/types.h"
#include "language/workspace/variable_factory.h"

namespace zota {

class HASH : public virtual EObject {
 public:
  static constexpr int kKeyBytes = 256;
  static constexpr int kMaxKeyLength = kKeyBytes - 1;

  ETYPECODE elementType = 0;
  int64_t elementSize = 0;
  int16_t local = 0;  // a LOCAL of a procedure
  EMemoryHandle* keys = nullptr;    // 256-byte zero-terminated keys, in order of creation
  EMemoryHandle* values = nullptr;  // value i belongs to key i
  char name[kObjectNameBytes] = {};

  // An empty hash: permanent for -1, else temporary at the calling thread's current level.
  // The factory then sets the element type, size and stores.
  static HASH* Create(MEMTYPE type);

  // The address of the value for key, made (empty, registered, named) when the key is new.
  // Keys longer than 255 characters are cut to 255 both when stored and when looked for.
  void* Reference(const char* key);

  int64_t Count() const { return keys == nullptr ? 0 : keys->count; }
  const char* Key(int64_t i) const { return static_cast<const char*>(keys->Address(i)); }
  void* Value(int64_t i) const { return values->Address(i); }

 protected:
  HASH() = default;

 private:
  int64_t IndexOf(const char* key, size_t length) const;
  void* Append(const char* key, size_t length);
  void Reregister(int64_t count);
};

class HASH_PERM : public HASH, public virtual EPermObject {
 public:
  HASH_PERM() = default;
  // Releases the key store, and the value store when the values are plain data; values
  // that are objects stay until the permanent storage is freed, as tables may point at them.
  ~HASH_PERM() override;
  // A locked hash (made by the factory with -2) takes locked storage for its contents.
  void* NewSubObject(unsigned long bytes) override;
};

class HASH_TEMP : public HASH, public virtual ETempObject {
 public:
  HASH_TEMP() = default;
};

}  // namespace zota
