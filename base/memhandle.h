// The growable array: a contiguous vector of fixed-size elements whose storage lives in
// the same storage class as the array object. Callers reach the fields directly.
#pragma once

#include "base/object.h"

namespace zota {

class EMemoryHandle : public virtual EObject {
 public:
  void* data = nullptr;
  int64_t capacity = 0;
  int64_t elementSize = 0;
  uint64_t itemSize = 0;
  int64_t count = 0;
  int64_t growthStep = 100;
  int64_t cursor = 0;

  virtual ~EMemoryHandle() = default;
  virtual int CheckKey(const void*, const void*) const { return 0; }

  static EMemoryHandle* Create(long elementSize, MEMTYPE type);
  static EMemoryHandle* Create(long elementSize, MEMTYPE type, long initialCapacity);
  static EMemoryHandle* Create(EMemoryHandle* source, MEMTYPE type);
  static EMemoryHandle* CreateNew(long elementSize) { return Create(elementSize, kLocked); }

  void* AllowFor(long n);
  void* AddOne(EMemoryHandle* unused, ...);
  void* AddOneStruct(const void* element);
  void Adjust(long n);
  void* Address(long i) const { return static_cast<char*>(data) + i * elementSize; }
  template <typename T>
  T* As() const { return static_cast<T*>(data); }
};

class EPermHandle : public EPermObject, public virtual EMemoryHandle {
 public:
  EPermHandle() = default;
  explicit EPermHandle(EMemoryHandle* source);
  ~EPermHandle() override;
};

class ELockedHandle : public ELockedObject, public virtual EMemoryHandle {
 public:
  ~ELockedHandle() override;
};

class ETempHandle : public ETempObject, public virtual EMemoryHandle {};

}  // namespace zota
