// The current list of instrumental variables, which INSTRUMENTS sets and the instrumental
// variables estimators and functions read. Interpreter thread only.
#pragma once

#include <cstdint>

#include "language/code/interpreter_state.h"
#include "reports/regression_info.h"

namespace zota {

// The list itself, InstrumentTable and NumberInstruments, is the interpreter's state
// (language/code/interpreter_state.h).

// Replaces the list by a copy of n pairs (freeing the old one).
void InstrumentListSet(const VARLAG* pairs, int64_t n);
// Empties the list; release frees it, the reset (storage already released) only forgets.
void InstrumentListRelease();
void InstrumentListForget();

}  // namespace zota
