// The family of instructions that define equations.
#include "instructions/instruction_registry.h"
#include "instructions/regression/cmoment_instruction.h"
#include "instructions/regression/equation_instructions.h"
#include "instructions/regression/instruments_instruction.h"
#include "instructions/regression/linreg_instruction.h"
#include "language/tables/instruction_table.h"

namespace zota {

// Pairs each instruction code with the handler that runs it and returns the pairs as one family.
InstructionFamily RegressionInstructionFamily() {
  // Static storage keeps the rows alive after the return, so a family that refers to them stays
  // valid.
  static constexpr InstructionRow rows[] = {
      {kInstrEquation, EquationInstruction},
      {kInstrAssociate, AssociateInstruction},
      {kInstrLinreg, LinregInstruction},
      {kInstrInstruments, InstrumentsInstruction},
      {kInstrCmoment, CMomentInstruction},
  };
  return rows;
}

}  // namespace zota
