// CORRELATE and CROSS: auto- and cross-correlations with Ljung-Box Q statistics.
#pragma once

namespace zota {

void CorrelateInstruction();
void CrossInstruction();

}  // namespace zota
