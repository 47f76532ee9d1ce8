// The variable-metric driver (one quasi-Newton step per iteration, the inverse Hessian kept
// up to date by a rule the caller installs) and its update rules: damped BFGS, the outer
// product of per-entry gradients (BHHH), its diagonal start and a rule that leaves hinv alone.
#pragma once

#include "numerics/optimisers/optimiser_record.h"

namespace zota {

// Runs the iterations on a record prepared by the calling protocol; always TRUE.
LOGICAL VariableMetric(NONLININFO* info, void* user);

void VMHessianBFGS(NONLININFO* info, void* user);
void VMHessianBHHH(NONLININFO* info, void* user);
void VMHessianBHHHInit(NONLININFO* info, void* user);
void VMHessianAlreadyDone(NONLININFO* info, void* user);

}  // namespace zota
