// Carrying out the current instruction: one registry maps each instruction code to its
// handler, so an instruction's handler is added by registering it, never by editing the
// dispatcher.
#pragma once

#include <cstdint>

namespace zota {

// A handler reads its inputs from the option and parameter slots and its supplementary
// cards; instructions that share one routine register a small function that passes the
// selector.
using InstructionHandler = void (*)();

// Installs (or, with null, removes) the handler of an instruction code (23 to 234).
void RegisterInstruction(int16_t code, InstructionHandler handler);
// The registered handler of a code; null when none.
InstructionHandler RegisteredInstruction(int16_t code);

// Registers every handler that is built; called once before the first instruction runs.
// Kept apart from the dispatcher (instruction_handlers.cpp) so that a new handler is one
// line there.
void RegisterBuiltInstructions();

// Honours a pending stop request, then runs the handler of InstrCode. Block instructions
// (1 to 22), VIEW and codes outside the table do nothing; an instruction whose handler is
// not built yet is error 304 naming it.
void InstructionExecute();

}  // namespace zota
