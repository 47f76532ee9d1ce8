// Instructions over lists of residual series and moment conditions: residual
// cross-moments (VCV), their likelihood-ratio comparison (RATIO) and the long-run
// covariance of moment conditions (MCOV).
#pragma once

namespace zota {

void VcvInstruction();
void RatioInstruction();
void McovInstruction();

}  // namespace zota
