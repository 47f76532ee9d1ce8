// The family of the linear-system definition block and its estimation.
#include "instructions/instruction_registry.h"
#include "instructions/systems/var_system_instructions.h"
#include "language/tables/instruction_table.h"

namespace zota {

// Pairs the code of each instruction in the linear-system block, KALMAN and ZEZOROTE included,
// with the function that runs it, and returns that table as the family.
InstructionFamily VarSystemInstructionFamily() {
  // Static storage keeps the rows in place after the return, for a family that refers to them.
  static constexpr InstructionRow rows[] = {
      {kInstrSystem, SystemInstruction},       {kInstrVariables, VariablesInstruction},
      {kInstrLags, LagsInstruction},           {kInstrDeterm, DetermInstruction},
      {kInstrEndSystem, EndSystemInstruction}, {kInstrSpecify, SpecifyInstruction},
      {kInstrEct, EctInstruction},
      {kInstrKfset, KfsetInstruction},
      {kInstrTvarying, TvaryingInstruction},
      {kInstrKalman, KalmanInstruction}, {kInstrZezorote, ZezoroteInstruction},
  };
  return rows;
}

}  // namespace zota
