// For the variable factory only: how it makes, places, empties, registers and names the
// objects of each kind of type that is a class (arrays, series, lists, hashes).
#pragma once

#include <cstdint>

#include "base/object.h"
#include "base/types.h"

namespace zota::factory {

struct OBJECTCLASS {
  // A new empty object of the class, permanent for -1 and -2 (locked for -2), else
  // temporary at the calling thread's current level; local flag cleared.
  void* (*make)(MEMTYPE memtype);
  // Builds the object at where, at the container's storage class.
  void (*place)(void* where, MEMTYPE memtype);
  // The empty state of a variable of the type (kind, element).
  void (*initialize)(void* object, ETYPECODE kind, ETYPECODE element);
  // Where the object keeps its 16-character name.
  char* (*name)(void* object);
  // Gives a registered value a number, or its slot its new address (null: never).
  void (*enroll)(void* object);
  int64_t slotBytes;  // bytes of the object inside a container
};

// The class of a kind of type, or null when the class is not part of the program yet.
const OBJECTCLASS* ObjectClassOf(ETYPECODE kind);

bool IsPermanentClass(MEMTYPE memtype);
// A permanent object made for a locked variable: it and what it obtains later are locked.
void MarkLocked(EObject* object, bool ownBlock);

}  // namespace zota::factory
