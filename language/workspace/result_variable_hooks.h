// Installs the symbol-table side of the regression output's result variables.
#pragma once

namespace zota {

void InstallResultVariableHooks();

}  // namespace zota
