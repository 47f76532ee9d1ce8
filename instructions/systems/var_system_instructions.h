// The linear-system block SYSTEM .. END(SYSTEM) that defines a vector autoregression, and
// ZEZOROTE, which fits every equation of it by least squares.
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
