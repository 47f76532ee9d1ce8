// The state-space model instruction DLM.
#pragma once

namespace zota {

void DlmInstruction();

}  // namespace zota
