// The discrete-choice estimation instructions: binary probit and logit, and the general
// discrete dependent-variable models.
#pragma once

namespace zota {

void PrbInstruction();
void LgtInstruction();
void DdvInstruction();

}  // namespace zota
