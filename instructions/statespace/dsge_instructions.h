// The rational-expectations model instruction: DSGE.
#pragma once

namespace zota {

void DsgeInstruction();

}  // namespace zota
