// The nonlinear estimation instructions: parameter sets (NONLIN), the optimiser defaults
// (NLPAR), nonlinear least squares (NLLS) and equations with moving-average terms (ITERATE).
#pragma once

namespace zota {

void NonlinInstruction();
void NLParInstruction();
void NLLSInstruction();
void IterateInstruction();

}  // namespace zota
