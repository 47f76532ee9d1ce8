// The handlers of the GARCH family.
#pragma once

namespace zota {

void GARCHInstruction();

}  // namespace zota
