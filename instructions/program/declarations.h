// Declarations: NEW names a type, DECLARE makes global variables of a type at once (with
// dimensions when a name is written name(dimensions)), DIMENSION gives arrays their
// dimensions, at once or when compiled code runs. The reading of their lines is the front
// end's, shared with LOCAL and TYPE.
#pragma once

#include "language/frontend/declarations.h"

namespace zota {

void NewInstruction();
void DeclareInstruction();  // DECLARE
void DimensionInstruction();

}  // namespace zota
