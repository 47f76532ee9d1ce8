// The family of instructions that test, restrict and summarise the last regression, with
// CDF, MAKE and INITIAL beside them.
#include "instructions/instruction_registry.h"
#include "instructions/regression/regression_test_instructions.h"
#include "language/tables/instruction_table.h"

namespace zota {

InstructionFamily RegressionTestInstructionFamily() {
  static constexpr InstructionRow rows[] = {
      {kInstrExclude, ExcludeInstruction},
      {kInstrTest, TestInstruction},
      {kInstrRestrict, RestrictInstruction},
      {kInstrMrestrict, MRestrictInstruction},
      {kInstrCdf, CdfInstruction},
      {kInstrSummarize, SummarizeInstruction},
      {kInstrMake, MakeInstruction},
      {kInstrInitial, InitialInstruction},
  };
  return rows;
}

}  // namespace zota
