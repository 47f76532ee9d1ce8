// The family of instructions that summarise series and decompose matrices.
#include "instructions/instruction_registry.h"
#include "instructions/statistics/correlate_instruction.h"
#include "instructions/statistics/density_instruction.h"
#include "instructions/statistics/eigen_instruction.h"
#include "instructions/statistics/extremum_instruction.h"
#include "instructions/statistics/mvstats_instruction.h"
#include "instructions/statistics/network_instructions.h"
#include "instructions/statistics/pstats_instruction.h"
#include "instructions/statistics/qz_instruction.h"
#include "instructions/statistics/sstats_instruction.h"
#include "instructions/statistics/statistics_instruction.h"
#include "instructions/statistics/table_instruction.h"
#include "language/tables/instruction_table.h"

namespace zota {

// Ties the instruction codes of this family to the functions that run them, one pair per
// instruction. Control reaches a handler through its pair, and the handlers take no arguments
// here: those shown fetch their own parameters and options when they run. A new instruction needs
// its header included above and a pair added to the table.
InstructionFamily StatisticsInstructionFamily() {
  // Static storage keeps the rows valid after the function returns, whether or not the family
  // copies them.
  static constexpr InstructionRow rows[] = {
      {kInstrTable, TableInstruction},         {kInstrStatistics, StatisticsInstruction},
      {kInstrExtremum, ExtremumInstruction},   {kInstrSstat, SStatInstruction},
      {kInstrEigen, EigenInstruction},         {kInstrQz, QZDecomp},
      {kInstrCorrelate, CorrelateInstruction}, {kInstrCross, CrossInstruction},
      {kInstrMvstats, MVStatsInstruction},     {kInstrDensity, DensityInstruction},
      {kInstrPstats, PStatsInstruction},       {kInstrNnlearn, NNLearnInstruction},
      {kInstrNntest, NNTestInstruction},
  };
  return rows;
}

}  // namespace zota
