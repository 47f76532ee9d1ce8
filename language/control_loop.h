// The interpreter's control loop: reads instructions from the INPUT unit and runs them until
// the input ends, a HALT, or (in batch) an error.
#pragma once

#include "base/types.h"

namespace zota {

// 1 once the last run ended on an error.
extern int16_t hadError;

// Runs until the input is exhausted; in a batch run an error ends the loop.
void ZOTAControlLoop();

}  // namespace zota
