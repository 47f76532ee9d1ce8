// INPUT, READ and ENTER, which fill existing variables and arrays with values from a unit,
// a data file or the instruction's supplementary card.
#pragma once

namespace zota {

void InputInstruction();
void ReadInstruction();
void EnterInstruction();

}  // namespace zota
