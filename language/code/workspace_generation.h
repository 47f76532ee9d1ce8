// Counts the workspace resets: what an instruction keeps between instructions (the system
// that SYSTEM defines) is valid only while this is the value it was made under.
#pragma once

#include <cstdint>

#include "language/code/interpreter_state.h"

namespace zota {

extern InterpreterOwned<int64_t> workspaceGeneration;

}  // namespace zota
