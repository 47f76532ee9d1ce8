// The ARIMA instruction family: BOXJENK.
#pragma once

#include "instructions/instruction_registry.h"

namespace zota {

void BoxJenkInstruction();

}  // namespace zota
