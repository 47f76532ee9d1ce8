// SET, CSET and GSET: a series filled entry by entry from a formula over a range of
// entries, with a first-entry formula, a per-entry sample, a start-up formula, a scratch
// copy for formulas that must see the old values, and the panel-boundary switch.
#pragma once

#include <cstdint>

#include "language/code/interpreter_state.h"

namespace zota {

// How SET chooses between its two roads (setRoad) is with the interpreter's state.

void SetInstruction();
void CSetInstruction();
void GSetInstruction();

}  // namespace zota
