// Least-squares variants: AR(1) errors, recursive least squares and quantile regression.
#pragma once

#include <cstdint>

#include "base/messages.h"
#include "language/workspace/series.h"

namespace zota {

void RLSInstruction();
void AR1Instruction();
void RRegInstruction();

}  // namespace zota
