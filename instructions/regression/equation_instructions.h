// EQUATION and ASSOCIATE: equations defined by hand, and values attached to them.
#pragma once

namespace zota {

void EquationInstruction();
void AssociateInstruction();

}  // namespace zota
