// The family of instructions that summarise series.
#include "instructions/instruction_registry.h"
#include "instructions/statistics/table_instruction.h"
#include "language/tables/instruction_table.h"

namespace zota {

InstructionFamily StatisticsInstructionFamily() {
  static constexpr InstructionRow rows[] = {
      {kInstrTable, TableInstruction},
  };
  return rows;
}

}  // namespace zota
