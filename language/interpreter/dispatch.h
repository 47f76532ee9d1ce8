// Carrying out the current instruction: one registry maps each instruction code to its
// handler, so an instruction's handler is added by registering it, never by editing the
// dispatcher.
#pragma once

#include <cstdint>
#include <span>

namespace zota {

// A handler reads its inputs from the option and parameter slots and its supplementary
// cards; instructions that share one routine register a small function that passes the
// selector.
using InstructionHandler = void (*)();

// Installs (or, with null, removes) the handler of an instruction code (23 to 234).
void RegisterInstruction(int16_t code, InstructionHandler handler);
// The registered handler of a code; null when none.
InstructionHandler RegisteredInstruction(int16_t code);

// One row of a family's registration table: an instruction code and its handler.
struct InstructionRow {
  int16_t code;
  InstructionHandler handler;
};
using InstructionFamily = std::span<const InstructionRow>;

// Installs the rows of every family, in order; the application calls it once at start-up,
// before the first instruction runs. The families themselves live above this layer.
void InstallInstructions(std::span<const InstructionFamily> families);

// Honours a pending stop request, then runs the handler of InstrCode. Block instructions
// (1 to 22), VIEW and codes outside the table do nothing; an instruction whose handler is
// not built yet is error 304 naming it.
void InstructionExecute();

}  // namespace zota
