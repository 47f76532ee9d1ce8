// The family of ARIMA instructions.
#include "instructions/instruction_registry.h"
#include "instructions/timeseries/boxjenk.h"
#include "language/tables/instruction_table.h"

namespace zota {

InstructionFamily BoxJenkInstructionFamily() {
  static constexpr InstructionRow rows[] = {
      {kInstrBoxjenk, BoxJenkInstruction},
  };
  return rows;
}

}  // namespace zota
