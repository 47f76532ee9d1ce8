// Least-squares variants: AR(1) errors, recursive least squares, quantile regression,
// nonparametric regression on a grid, multi-target sweeps, stepwise selection and
// penalised least squares.
#pragma once

#include <cstdint>

#include "base/messages.h"
#include "language/workspace/series.h"

namespace zota {

void RlsInstruction();
void AR1Instruction();
void NPRegInstruction();
void SweepInstruction();
void RRegInstruction();
void StwiseInstruction();
void PlsInstruction();

}  // namespace zota
