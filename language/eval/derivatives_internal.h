// What the derivative evaluator's two files share: the rules of built-in functions, kept
// apart from the run loop that moves values and rows.
#pragma once

#include <cstdint>

#include "language/code/evalstack.h"

namespace zota {

// The derivative rule of a built-in function with n operands at args (its first operand's
// row at rows, the others' rows after it, width elements each): computes the value through
// the function's ordinary handler and leaves the value in args[0] and its row in the first
// row. False when the function has no derivative rule.
bool DeriveBuiltin(int opcode, EVALSTACKTYPE* args, double* rows, int64_t width);

}  // namespace zota
