// Reading an instruction word from program text and finding its instruction: the word's
// first three letters, the alias table, the instruction table, and the words END and RETURN
// that stand for more than one instruction.
#pragma once

#include <cstdint>

#include "base/textsource.h"
#include "language/tables/instruction_table.h"
#include "language/code/interpreter_state.h"

namespace zota {

// The current instruction (InstrCode, InstrPos, InstructionCode) is the interpreter
// thread's: language/code/interpreter_state.h.

// Reads the instruction word from source, in upper case, and returns a copy of its instrData row; sets InstrCode, InstrPos and InstructionCode. A
// character that cannot begin an instruction is syntax error 302, an unknown word 301.
INSTRDATA InstructionSearch(TextSource& source);

// Sorts out RETURN (the block's return while compiling, the RETURN instruction otherwise)
// and the END forms (END(SYSTEM), END(RESET), a block's END while compiling); may change
// InstrCode and InstrPos.
void ENDInstruction(TextSource& source);

}  // namespace zota
