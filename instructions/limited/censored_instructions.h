// Handlers of the censored, truncated and interval regressions and of projections of the
// last regression onto data.
#pragma once

namespace zota {

void LdvInstruction();
void PrjInstruction();

}  // namespace zota
