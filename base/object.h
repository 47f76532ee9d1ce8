// Managed objects: every heap object records its storage class, and one of three storage
// bases decides where the object and its companion storage live.
#pragma once

#include <cstddef>

#include "base/types.h"

namespace zota {

using AllocFunction = void* (*)(uint64_t count, uint64_t size);
using ReleaseFunction = void (*)(void*);

class EObject {
 public:
  MEMTYPE memType = kPermanent;  // for temporary objects, the level they were made at
  AllocFunction allocFunction = nullptr;
  ReleaseFunction releaseFunction = nullptr;

  virtual ~EObject() = default;
  // Companion storage in the object's own storage class.
  virtual void* NewSubObject(unsigned long bytes) { return nullptr; }
  virtual void KillSubObject(void* p) = 0;
};

// Permanent: survives until deleted or until the language is reinitialised. The object
// allocation returns null when the system refuses the storage, so it is noexcept.
class EPermObject : public virtual EObject {
 public:
  EPermObject();
  void* NewSubObject(unsigned long bytes) override;
  void KillSubObject(void* p) override;
  static void* operator new(size_t size) noexcept;
  static void operator delete(void* p);
};

// Locked: survives reinitialisation; windows, units and thread records live here.
class ELockedObject : public virtual EObject {
 public:
  ELockedObject();
  void* NewSubObject(unsigned long bytes) override;
  void KillSubObject(void* p) override;
  static void* operator new(size_t size, MEMTYPE) noexcept;  // always locked
  static void* operator new(size_t size) noexcept;
  static void operator delete(void* p, MEMTYPE);
  static void operator delete(void* p);
};

// Temporary: lives in the creating thread's pool at the level current when it was made,
// and its companion storage is taken at that same level.
class ETempObject : public virtual EObject {
 public:
  ETempObject();
  void* NewSubObject(unsigned long bytes) override;
  void KillSubObject(void* p) override {}
  static void* operator new(size_t size);  // raises error 1504 when no page can be had
  static void operator delete(void* p) {}  // storage goes with its level
};

}  // namespace zota
