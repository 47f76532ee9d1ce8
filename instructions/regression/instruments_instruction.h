// INSTRUMENTS: sets, extends or shrinks the current list of instrumental variables.
#pragma once

namespace zota {

void InstrumentsInstruction();

}  // namespace zota
