// Reading declarations: DECLARE makes global variables of a type at once (with dimensions
// when a name is written name(dimensions)); LOCAL and TYPE share DECLARE's reading of the
// line, and what they do with each name belongs to the procedure compiler. A
// name(dimensions) field gives an array its dimensions, at once or when compiled code runs.
#pragma once

#include "base/textsource.h"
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

// Reads the rest of the line as a type and a list of names and declares each as which asks.
void DeclareInstructions(DECINSTR which);
// One name(dimensions) field: read and evaluated, compiled into a dimension cell while
// compiling, or taken from the running code.
void DoOneDimensionField();

// The next character of the line after blanks; whether a character ends the line.
int16_t SkipDeclarationBlanks(TextSource* source);
bool IsDeclarationLineEnd(int16_t c);

}  // namespace zota
