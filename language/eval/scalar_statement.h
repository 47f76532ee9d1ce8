// The short road for a statement that sets a REAL or INTEGER variable from scalar
// arithmetic; the evaluator tries it before its general loop.
#pragma once

#include <cstdint>

#include "language/eval/evaluator.h"

namespace zota {

// Runs a plain block that is such a statement (recognised on its first run and marked in
// its mode word) and leaves its value as the run's result; false, with nothing done, for any
// other block.
bool EvalScalarStatement(int64_t* block, ETYPECODE* type);

}  // namespace zota
