// The shell may not reach the interpreter's state or a handler past the facade.
#include "language/workspace/series.h"
#include "language/interpreter/runs.h"
#include "instructions/regression/linreg_instruction.h"
#include "language/interpreter/session.h"
