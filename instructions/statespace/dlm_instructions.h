// The state-space model instruction DLM.
#pragma once

namespace zota {

void DLMInstruction();

}  // namespace zota
