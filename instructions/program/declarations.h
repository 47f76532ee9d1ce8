// Declarations: NEW names a type, DECLARE makes global variables of a type at once (with
// dimensions when a name is written name(dimensions)), DIMENSION gives arrays their
// dimensions, at once or when compiled code runs. LOCAL and TYPE share DECLARE's reading of
// the line; what they do with each name belongs to the procedure compiler.
#pragma once

#include "base/types.h"

namespace zota {

enum DECINSTR : int16_t {
  kDeclareGlobal = 0,          // DECLARE
  kDeclareParameterType = 1,   // TYPE
  kDeclareLocal = 2,           // LOCAL
};

// What LOCAL and TYPE do with one name of the list; the procedure compiler installs them.
struct DeclareNameHooks {
  void (*local)(const char* name, ETYPECODE type) = nullptr;
  void (*parameterType)(const char* name, ETYPECODE type, LOGICAL byAddress) = nullptr;
};
extern DeclareNameHooks declareNameHooks;

// The requested type of a dimension reference, name(dimensions): style 5 of ANY.
constexpr ETYPECODE kDimensionReferenceType = 57;

void NewInstruction();
void DeclareInstructions(DECINSTR which);
void DeclareInstruction();  // DECLARE
void DimensionInstruction();
// One name(dimensions) field: read and evaluated, compiled into a dimension cell while
// compiling, or taken from the running code.
void DoOneDimensionField();

}  // namespace zota
