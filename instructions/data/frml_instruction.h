// FRML: defines a formula variable from an expression, optionally with a dependent series.
#pragma once

namespace zota {

void FrmlInstruction();

}  // namespace zota
