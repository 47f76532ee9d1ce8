// Forward-mode derivatives of compiled expressions: runs a block as the evaluator does and
// carries beside every value a row of partial derivatives with respect to REAL parameters
// named by their addresses. Used for linearising model equations and for gradients of
// functions of estimated coefficients.
#pragma once

#include <cstdint>

#include "base/types.h"
#include "language/code/interpreter_state.h"

namespace zota {

// The rows that pair with the value stack: row k belongs to the entry k above the run's
// entry depth. One derivative run at a time (interpreter thread only).
struct DERIVESTACK {
  int32_t depth = -1;      // index of the top row, -1 empty
  int64_t width = 0;       // doubles in a row: the parameter count
  double* rows = nullptr;  // row k at rows + k * width
};
extern DERIVESTACK deriveStack;
// The current top row, dStack: language/code/interpreter_state.h.

// Runs the block; element i of each row is the partial derivative with respect to the
// double at parms[i]. The caller sets deriveStack.width to count and rows to room for 200
// rows first (DerivativeRows does both). Returns the result's type code; the value is in
// *evalState.eStack and the gradient in dStack. Opcodes without a derivative rule are
// message 910.
ETYPECODE evaluateDerivatives(int64_t* block, double** parms, int64_t count);

// Sets up deriveStack with rows in the calling thread's current temporary level.
void DerivativeRows(int64_t count);

}  // namespace zota
