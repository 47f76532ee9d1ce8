// The labels of GARCH's variance coefficients: one block (C, A, B, D or a variance
// regressor's) over its lags, by the block's shape.
#pragma once

#include <cstdint>

#include "reports/regression_info.h"

namespace zota {

// Writes the labels of one block of `lags` lags (0 or 1: no lag field) for n variables,
// starting at labels[0]; the count written is the block's size times max(lags, 1).
void BuildLabels(REGLABEL* labels, long n, long lags, int32_t shape, const char* name);

}  // namespace zota
