// The family of least-squares variants.
#include "instructions/instruction_registry.h"
#include "instructions/regression/variant_instructions.h"
#include "language/tables/instruction_table.h"

namespace zota {

// Pairs the code of each least-squares variant with the function that runs it; the table is
// static, so its rows stay valid after the family has been returned.
InstructionFamily RegressionVariantFamily() {
  static constexpr InstructionRow rows[] = {
      {kInstrRls, RlsInstruction},
      {kInstrAr1, AR1Instruction},
      {kInstrNpreg, NPRegInstruction},
      {kInstrSweep, SweepInstruction},
      {kInstrRreg, RRegInstruction},
      {kInstrStwise, StwiseInstruction},
      {kInstrPls, PlsInstruction},
  };
  return rows;
}

}  // namespace zota
