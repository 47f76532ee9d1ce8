// Forward-mode derivatives of compiled expressions: runs a block as the evaluator does and
// carries beside every value a row of partial derivatives with respect to REAL parameters
// named by their addresses. Used for linearising model equations and for gradients of
// functions of estimated coefficients.
#pragma once

#include <cstdint>

#include "base/types.h"
#include "language/code/interpreter_state.h"

namespace zota {

// The derivative stack (deriveStack) and its top row (dStack) are with the interpreter's
// state.

// Runs the block; element i of each row is the partial derivative with respect to the
// double at parms[i]. The caller sets deriveStack.width to count and rows to room for 200
// rows first (DerivativeRows does both). Returns the result's type code; the value is in
// *evalState.eStack and the gradient in dStack. Opcodes without a derivative rule are
// message 910.
ETYPECODE evaluateDerivatives(int64_t* block, double** parms, int64_t count);

// Sets up deriveStack with rows in the calling thread's current temporary level.
void DerivativeRows(int64_t count);

}  // namespace zota
