// The three storage bases of managed objects.
#include "base/object.h"

#include "base/memory.h"
#include "base/messages.h"

namespace zota {

// Each constructor records a storage class and an allocate and release pair in the object, and
// operator new and NewSubObject draw on the same kind of storage. Permanent and locked storage go
// back through FreePerm; for temporary objects operator delete and KillSubObject do nothing.
EPermObject::EPermObject() {
  memType = kPermanent;
  allocFunction = EMemoryManager::AllocPerm;
  releaseFunction = EMemoryManager::FreePerm;
}

void* EPermObject::NewSubObject(unsigned long bytes) { return EMemoryManager::AllocPerm(1, bytes); }

void EPermObject::KillSubObject(void* p) { EMemoryManager::FreePerm(p); }

void* EPermObject::operator new(size_t size) noexcept { return EMemoryManager::AllocPerm(1, size); }

void EPermObject::operator delete(void* p) { EMemoryManager::FreePerm(p); }

ELockedObject::ELockedObject() {
  memType = kLocked;
  allocFunction = EMemoryManager::AllocLocked;
  releaseFunction = EMemoryManager::FreePerm;
}

void* ELockedObject::NewSubObject(unsigned long bytes) {
  return EMemoryManager::AllocLocked(1, bytes);
}

void ELockedObject::KillSubObject(void* p) { EMemoryManager::FreePerm(p); }

void* ELockedObject::operator new(size_t size, MEMTYPE) noexcept {
  void* p = EMemoryManager::AllocPerm(1, size);
  EMemoryManager::LockPerm(p);
  return p;
}

void* ELockedObject::operator new(size_t size) noexcept { return operator new(size, kLocked); }

// The language calls this form only when a constructor throws after the two-argument new.
void ELockedObject::operator delete(void* p, MEMTYPE) { EMemoryManager::FreePerm(p); }

void ELockedObject::operator delete(void* p) { EMemoryManager::FreePerm(p); }

ETempObject::ETempObject() {
  memType = EMemoryManager::CurrentLevel();
  allocFunction = EMemoryManager::AllocTemp;
  releaseFunction = EMemoryManager::FreeNull;
}

void* ETempObject::NewSubObject(unsigned long bytes) {
  // Uses the recorded level: a piece taken at a deeper current level would go before the object
  // does.
  return EMemoryManager::CurrentPool()->AllocAtLevel(1, bytes, memType);
}

// Without noexcept a new expression does not test for null, so failure is reported before the
// constructor runs.
void* ETempObject::operator new(size_t size) {
  void* p = EMemoryManager::AllocTemp(1, size);
  // Only a replaced out-of-memory routine that returns can get here with null.
  if (p == nullptr) error(msg::kNoMemory, double(size));
  return p;
}

}  // namespace zota
