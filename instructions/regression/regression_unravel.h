// Rewriting a finished regression that used encoded series in terms of their components.
#pragma once

#include <cstdint>

#include "reports/regression_info.h"

namespace zota {

// b* = T b and V* = T V T' with T the weights of each encoded regressor's components; the
// last trailing coefficients are carried over unchanged. No encoded regressor: no change.
void RegressionUnravel(REGRESSIONINFO* reg, int64_t trailing);

}  // namespace zota
