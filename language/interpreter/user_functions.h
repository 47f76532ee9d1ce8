// Calls of compiled procedures and user FUNCTIONs: the binding of arguments to value slots
// (by address, objects, values), the run of the code, and the guard that refuses a call of
// a definition that is already running (its one data area would be overwritten).
#pragma once

#include <cstdint>

#include "base/types.h"
#include "language/code/coding.h"

namespace zota {

struct EVALSTACKTYPE;

// Marks a definition's code as running for its lifetime; a second mark of the same code
// is error 1021 with the name.
class ActiveDefinition {
 public:
  explicit ActiveDefinition(ECoding* code);
  ~ActiveDefinition();
  ActiveDefinition(const ActiveDefinition&) = delete;
  ActiveDefinition& operator=(const ActiveDefinition&) = delete;

 private:
  ECoding* code_;
};
// TRUE while the code runs.
bool DefinitionActive(const ECoding* code);

// Frees the code a procedure symbol holds (before a new definition replaces it); code still
// running, or still on the source stack, is kept until ReleaseIdleDefinitions finds it idle.
void ReleaseDefinitionCode(void** cell);
// Frees the replaced definitions nothing runs or reads any more.
void ReleaseIdleDefinitions();

// Binds one argument to a value slot of the data area: the caller's address for a slot
// taken by address, the object for object types (a temporary array copied into the slot's
// own array when copyTemporaryArrays), the value copied into the slot's storage otherwise.
void BindValueSlot(int64_t* slot, ETYPECODE declared, const EVALSTACKTYPE* value,
                   bool copyTemporaryArrays);

// Registers the local objects of the code's data area, pushes the code and runs it to its
// return.
void RunDefinition(ECoding* code);

// The evaluator's entry for user FUNCTION calls (installed as userFunctionCall).
void UserFunctionCallImpl(void* function, int count, EVALSTACKTYPE* args);

}  // namespace zota
