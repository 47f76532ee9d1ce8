// Cells of the executor that have files of their own.
#pragma once

#include <cstdint>

namespace zota {

void DoForSetup();
void DoForStep();
void DoForExit();
// An instruction cell: rebuilds the options and parameters from the code and dispatches.
void RunInstructionCell(int16_t code);
// Records the start time of the cell trace.
void ExecDebugStart();

}  // namespace zota
