// The family of instructions that transform, reshape and resample series.
#include "instructions/instruction_registry.h"
#include "instructions/transforms/boot_instruction.h"
#include "instructions/transforms/difference_instruction.h"
#include "instructions/transforms/dummy_instruction.h"
#include "instructions/transforms/encode_instruction.h"
#include "instructions/transforms/ewise_instruction.h"
#include "instructions/transforms/pform_instruction.h"
#include "instructions/transforms/sample_order.h"
#include "instructions/transforms/series_transforms.h"
#include "language/tables/instruction_table.h"

namespace zota {

// Pairs instruction codes with the functions that carry them out. The functions take no arguments
// and return nothing; those for series arithmetic, sampling and ordering fetch their parameters
// and options themselves while they run. A new transformation therefore needs its header included
// above and a row in this table.
InstructionFamily TransformInstructionFamily() {
  // Static storage keeps the rows alive after the return, so the family stays valid even if it
  // merely refers to them.
  static constexpr InstructionRow rows[] = {
      {kInstrUnit, UnitsInstruction},
      {kInstrZeros, ZerosInstruction},
      {kInstrSeasonal, SeasonalInstruction},
      {kInstrAccumulate, AccumulateInstruction},
      {kInstrLog, LogInstruction},
      {kInstrExp, ExpInstruction},
      {kInstrSqrt, SqrtInstruction},
      {kInstrMove, MoveInstruction},
      {kInstrAdd, AddInstruction},
      {kInstrSubtract, SubtractInstruction},
      {kInstrMultiply, MultiplyInstruction},
      {kInstrDivide, DivideInstruction},
      {kInstrClear, ClearInstruction},
      {kInstrSample, SampleInstruction},
      {kInstrOrder, OrderInstruction},
      {kInstrDifference, DifferenceInstruction},
      {kInstrDummy, DummyInstruction},
      {kInstrBoot, BootInstruction},
      {kInstrPform, PFormInstruction},
      {kInstrEncode, EncodeInstruction},
      {kInstrEwise, EWiseInstruction},
  };
  return rows;
}

}  // namespace zota
