// The rational-expectations model instruction: DSGE.
#pragma once

namespace zota {

void DSGEInstruction();

}  // namespace zota
