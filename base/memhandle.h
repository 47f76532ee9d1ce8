// The growable array: a contiguous vector of fixed-size elements whose storage lives in
// the same storage class as the array object. Callers reach the fields directly.
#pragma once

#include "base/object.h"

namespace zota {

class EMemoryHandle : public virtual EObject {
 public:
  void* data = nullptr;
  int64_t capacity = 0;      // elements that fit in the data block
  int64_t elementSize = 0;   // bytes from one element to the next
  uint64_t itemSize = 0;     // bytes AddOne copies into a new element
  int64_t count = 0;         // elements in use
  int64_t growthStep = 100;  // elements added per growth while the array is small
  int64_t cursor = 0;        // next element of a sequential walk

  virtual ~EMemoryHandle() = default;
  virtual int CheckKey(const void*, const void*) const { return 0; }

  // A new empty array: -1 permanent, -2 locked, anything else temporary at the calling
  // thread's current level. Raises error 1504 when the array object cannot be had.
  static EMemoryHandle* Create(long elementSize, MEMTYPE type);
  // The same with room for initialCapacity elements already obtained (count stays 0).
  static EMemoryHandle* Create(long elementSize, MEMTYPE type, long initialCapacity);
  // A copy of the source's first count elements, with its capacity and growth step.
  static EMemoryHandle* Create(EMemoryHandle* source, MEMTYPE type);
  static EMemoryHandle* CreateNew(long elementSize) { return Create(elementSize, kLocked); }

  // Room for n elements in all; the count rises to n if it was smaller. Raises error 1504
  // (and leaves the array as it was) when the storage cannot be had.
  void* AllowFor(long n);
  // Appends one element from the argument after the unused pointer: an int for byte
  // arrays (its low byte) and item sizes 2 and 4, a 64-bit integer or pointer for item
  // size 8, and for any other item size a pointer to the bytes to copy. Doubles travel in
  // other registers than integers in variable arguments: append them with AddOneStruct.
  void* AddOne(EMemoryHandle* unused, ...);
  // Appends one element copied from element (elementSize bytes); returns its address.
  void* AddOneStruct(const void* element);
  // Makes room for n elements and sets the count to n (0 empties, keeping the storage).
  void Adjust(long n);
  void* Address(long i) const { return static_cast<char*>(data) + i * elementSize; }
  template <typename T>
  T* As() const { return static_cast<T*>(data); }

 protected:
  // Fills this (freshly made) array from source as Create(source, ...) describes.
  void CopyFrom(const EMemoryHandle* source);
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
