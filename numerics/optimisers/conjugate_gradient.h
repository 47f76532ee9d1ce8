// Nonlinear conjugate gradients (Polak-Ribiere, E. Polak and G. Ribiere, 1969): exact
// bracketing and a line minimisation along each direction, no Hessian approximation.
#pragma once

#include "numerics/optimisers/optimiser_record.h"

namespace zota {

// Runs the whole minimisation on a record prepared by the calling protocol.
void CGMinimize(NONLININFO* info, void* user);

}  // namespace zota
