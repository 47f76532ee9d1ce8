// X11: seasonal adjustment of a monthly or quarterly series.
#pragma once

#include "instructions/instruction_registry.h"

namespace zota {

void X11Instruction();

}  // namespace zota
