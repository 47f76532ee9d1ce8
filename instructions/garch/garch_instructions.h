// The handlers of the GARCH family.
#pragma once

namespace zota {

void GarchInstruction();

}  // namespace zota
