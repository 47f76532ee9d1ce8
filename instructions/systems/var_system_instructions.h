// The linear-system block SYSTEM .. END(SYSTEM) that defines a vector autoregression or a
// set of equations, ZEZOROTE, which fits them, and KALMAN, which updates the fit by entry.
#pragma once

namespace zota {

void SystemInstruction();
void VariablesInstruction();
void LagsInstruction();
void DetermInstruction();
void SpecifyInstruction();
void EctInstruction();
void KfsetInstruction();
void TvaryingInstruction();
void KalmanInstruction();
void EndSystemInstruction();
void ZezoroteInstruction();

}  // namespace zota
