// The interpreter's reinitialisation: everything the user's work built is thrown away with
// the unlocked permanent storage, and the empty working state is rebuilt, ending with a new
// global symbol table seeded with the built-in functions and the reserved variables.
#pragma once

#include <cstdint>
#include <string>

#include "base/types.h"
#include "language/tables/function_table.h"
#include "language/tables/ident_table.h"
#include "language/code/interpreter_state.h"

namespace zota {

// What HashInitialize enters: rows of the shape of FuncInfo and IdentInfo.
struct SymbolSeed {
  const FUNCINFO* functions;
  long functionCount;
  const IDENTINFO* idents;
  long identCount;
  // The object of a reserved variable that is not a new datum of its type (CONSTANT, T,
  // %ERRCODE, ...): TRUE with the object stored, FALSE to make a datum. May be null.
  LOGICAL (*specialObject)(const char* name, ETYPECODE type, void** object);
};

// Every built-in function of FuncInfo and every reserved variable of IdentInfo, the ones
// bound by name through StandardReservedObject (until arrays and series are part of the
// program, only %PI and %NA of the reserved variables). The front end may supply its own seed for
// the names it binds (%DOFORPASS), calling StandardReservedObject for the others.
const SymbolSeed& DefaultSymbolSeed();
LOGICAL StandardReservedObject(const char* name, ETYPECODE type, void** object);

// What the reinitialisation asks of the interpreter above this layer, which installs it.
struct ReinitializeHooks {
  void (*popToInput)();     // pops the input sources down to the interactive one
  void (*resetState)();     // the interpreter's own resets, after the type table is new
  const SymbolSeed* seed;   // null: DefaultSymbolSeed()
  void (*discardDataFile)();    // drops the data file being edited, unsaved
  void (*endEquationEditing)();  // forgets the equation being edited
  void (*endUserDialog)();       // forgets the user dialog being defined and the user menus
};
extern ReinitializeHooks reinitializeHooks;

// ProceduresArentLoaded: language/code/interpreter_state.h.
// The procedure library file, ProcedureLibrary: language/code/interpreter_state.h.
// Enters the command-line definitions as global variables; installed by the application.
extern void (*commandLineDefinitions)();

// Pushes the procedure library as an input source, so its lines are read before any further
// input. Nothing when ProcedureLibrary is empty; a library that cannot be opened is warned
// about.
void LoadProcLibrary();

// On the interpreter thread. keepInput FALSE also pops the input sources.
void Reinitialize(LOGICAL keepInput);
// A new global symbol table holding the seed's functions and reserved variables; %PI set
// to pi and %NA to the missing value, or an alert when either is absent.
void HashInitialize(const SymbolSeed& seed);
void HashInitialize();

}  // namespace zota
