// Nonlinear systems: formulas fitted jointly by minimum distance or system GMM (NLSYSTEM),
// and structural models of a covariance matrix (CVMODEL).
#pragma once

namespace zota {

void NLSystemInstruction();

}  // namespace zota
