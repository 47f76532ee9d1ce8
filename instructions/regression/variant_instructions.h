// Least-squares variants: AR(1) errors, recursive least squares, stepwise selection and
// penalised least squares.
#pragma once

#include <cstdint>

#include "base/messages.h"
#include "language/workspace/series.h"

namespace zota {

void RLSInstruction();
void AR1Instruction();
void StwiseInstruction();
void PLSInstruction();

// A real series' values for entry t at index t - lag; null for the constant, read as 1.
inline double* VariantLaggedData(SERIES* s, int64_t lag) {
  if (s == nullptr || s->computed) return nullptr;
  if (s->data == nullptr || s->elementType != 2) error(msg::kSeriesDoesNotExist);
  return reinterpret_cast<double*>(s->data) - lag;
}

}  // namespace zota
