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
  MEMTYPE memType = kPermanent;
  AllocFunction allocFunction = nullptr;
  ReleaseFunction releaseFunction = nullptr;

  virtual ~EObject() = default;
  virtual void* NewSubObject(unsigned long bytes) { return nullptr; }
  virtual void KillSubObject(void* p) = 0;
};

class EPermObject : public virtual EObject {
 public:
  EPermObject();
  void* NewSubObject(unsigned long bytes) override;
  void KillSubObject(void* p) override;
  static void* operator new(size_t size);
  static void operator delete(void* p);
};

class ELockedObject : public virtual EObject {
 public:
  ELockedObject();
  void* NewSubObject(unsigned long bytes) override;
  void KillSubObject(void* p) override;
  static void* operator new(size_t size, MEMTYPE);  // always locked: the class is not consulted
  static void* operator new(size_t size);
  static void operator delete(void* p, MEMTYPE);
  static void operator delete(void* p);
};

class ETempObject : public virtual EObject {
 public:
  ETempObject();
  void* NewSubObject(unsigned long bytes) override;
  void KillSubObject(void* p) override {}
  static void* operator new(size_t size);
  static void operator delete(void* p) {}  // storage goes with its level
};

}  // namespace zota
