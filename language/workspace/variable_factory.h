// The variable factory: every variable of the language, of any type, is made here. Datum
// makes a free-standing variable in a storage class, VariablePlace builds one inside memory
// a container owns, VariableInitialize empties one, VariableRegister numbers equations,
// models and series, ElementSize gives the bytes a value takes inside a container, and
// LabelTransfer gives an object the name of the variable that holds it.
//
// The address of a variable, as the symbol table stores it, is: for object types the
// address of the data class (LIST*, HASH*, MATRIX*, SERIES*, FRML*, EQUATION*, MODEL*,
// PARMSET*, SPREADREPORT*), which is also the address of the complete object; for STRING
// the STRING buffer; for MEMORYBLOCK the EMemoryHandle; for everything else the plain
// block that holds the value (an 8-byte cell for FUNCTION and POINTER types).
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/types.h"

namespace zota {

// An object's name: 16 characters and a terminating zero.
constexpr size_t kObjectNameBytes = 17;
constexpr int kObjectNameLength = 16;

// A new, empty, registered variable. -1 permanent, -2 locked (the variable and everything it
// later obtains survive the reinitialisation), 0 and above temporary at the calling
// thread's current level.
void* Datum(ETYPECODE type, MEMTYPE memtype);
// Builds an empty variable of the type at where, which holds ElementSize(type) bytes, and
// returns where. The permanent variant of objects for -1 and -2, else the temporary one.
// Registration is the caller's.
void* VariablePlace(void* where, ETYPECODE type, MEMTYPE memtype);
// Resets a variable to its empty state; kind and element are the type's first two words.
void VariableInitialize(ETYPECODE kind, ETYPECODE element, void* variable);
// The same, reading kind and element from the type table.
void VariableInitialize(ETYPECODE type, void* variable);
// Numbers an equation or model, registers a SERIES[REAL] or SERIES[COMPLEX]; nothing for
// other types.
void VariableRegister(ETYPECODE type, void* variable);
int64_t ElementSize(ETYPECODE type);
// TRUE when objects of the type carry a name (every kind but basic, FUNCTION, CONSTANT
// and POINTER, and the basic EQUATION, MODEL, PARMSETSCALAR and REPORT).
LOGICAL IsNamedObjectType(ETYPECODE type);
// TRUE when values of the type are plain data that owns nothing and that no table points
// at, so a container of them may release its storage freely.
LOGICAL IsPlainValueType(ETYPECODE type);
// Copies up to 16 characters of name into the object's name when the type is a named
// object type; does nothing otherwise.
void LabelTransfer(void* object, ETYPECODE type, const char* name);

class EObject;
class EMemoryHandle;

// A new empty growable array for the contents of owner, in owner's storage class: locked
// for a locked owner, and for a temporary owner at the level the owner was made at (not
// the current one), so that the contents live exactly as long as the owner.
EMemoryHandle* ContainerStore(EObject* owner, int64_t elementSize);

// The DLM instruction's record; its empty state is first word 3, the rest 0. Its fields
// belong to the DLM instruction.
struct DLM {
  static constexpr int kWords = 16;
  int64_t words[kWords];
  // Permanent for -1, locked for -2, else temporary.
  static DLM* Create(MEMTYPE type);
  void Clear();
};

}  // namespace zota
