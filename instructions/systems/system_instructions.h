// Instructions over systems of equations and lists of residual series: joint estimation
// of linear systems (SUR), residual cross-moments (VCV), their likelihood-ratio comparison
// (RATIO) and the long-run covariance of moment conditions (MCOV).
#pragma once

namespace zota {

void VcvInstruction();
void RatioInstruction();
void McovInstruction();
void SurInstruction();

}  // namespace zota
