// The short instructions that fill or transform whole real series entry by entry without a
// formula: constants, seasonal dummies, running sums, logs, exponentials, square roots,
// copies, two-series arithmetic and clearing.
#pragma once

namespace zota {

void UnitsInstruction();
void ZerosInstruction();
void SeasonalInstruction();
void AccumulateInstruction();
void LogInstruction();
void ExpInstruction();
void SqrtInstruction();
void MoveInstruction();
void AddInstruction();
void SubtractInstruction();
void MultiplyInstruction();
void DivideInstruction();
void ClearInstruction();

}  // namespace zota
