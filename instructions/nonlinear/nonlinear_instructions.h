// The nonlinear estimation instructions: parameter sets (NONLIN), the optimiser defaults
// (NLPAR), nonlinear least squares (NLLS), equations with moving-average terms (ITERATE) and
// linear and quadratic programmes (LQPROG), maximum likelihood over per-entry terms (MAXIMIZE) and the optimisation of
// any value a block of instructions computes (FIND).
#pragma once

namespace zota {

void NonlinInstruction();
void NLParInstruction();
void NllsInstruction();
void IterateInstruction();
void LQProgInstruction();
void MaximizeInstruction();
void FindInstruction();

}  // namespace zota
