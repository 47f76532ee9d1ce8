// The family of the seasonal adjustment instruction.
#include "instructions/instruction_registry.h"
#include "instructions/timeseries/x11_instruction.h"
#include "language/tables/instruction_table.h"

namespace zota {

InstructionFamily X11InstructionFamily() {
  static constexpr InstructionRow rows[] = {
      {kInstrX11, X11Instruction},
  };
  return rows;
}

}  // namespace zota
