// LIST: the language's ordered list of values of one element type, held in a growable
// array of that element's size. The evaluator appends, reads and walks the elements.
#pragma once

#include "base/memhandle.h"
#include "base/object.h"
#include "base/types.h"
#include "language/workspace/variable_factory.h"

namespace zota {

struct EVALSTACKTYPE;

class LIST : public virtual EObject {
 public:
  EMemoryHandle* elements = nullptr;  // count = the list's length
  ETYPECODE elementType = 0;
  int64_t elementSize = 0;
  int16_t local = 0;  // a LOCAL of a procedure
  char name[kObjectNameBytes] = {};

  // An empty list: permanent for -1, else temporary at the calling thread's current level.
  // The factory then sets the element type, size and store.
  static LIST* Create(MEMTYPE type);
  // An empty temporary list of that element type, with an empty store.
  static LIST* TempOf(ETYPECODE element);

  // Remove the first element equal to the value (INTEGER, REAL and COMPLEX lists only; a
  // missing REAL never matches). RemoveOneAddress reads 8 bytes at the address, 16 for
  // COMPLEX.
  void RemoveOneAddress(const void* value);
  void RemoveOneValue(const EVALSTACKTYPE* entry);

  int64_t Length() const { return elements == nullptr ? 0 : elements->count; }

 protected:
  LIST() = default;

 private:
  void RemoveAt(int64_t i);
  int64_t FindValue(const void* value) const;
};

class LIST_PERM : public LIST, public virtual EPermObject {
 public:
  LIST_PERM() = default;
  // Releases the element store when the elements are plain values; a store of objects
  // stays until the permanent storage is freed, since tables may still point into it.
  ~LIST_PERM() override;
  // A locked list (made by the factory with -2) takes locked storage for its contents.
  void* NewSubObject(unsigned long bytes) override;
};

class LIST_TEMP : public LIST, public virtual ETempObject {
 public:
  LIST_TEMP() = default;
};

}  // namespace zota
