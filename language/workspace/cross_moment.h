// The cross-moment matrix CMOMENT keeps for later least squares (LINREG(CMO)), with the
// sample and variable table it was built over. %CMOM shows the kept matrix itself.
// Interpreter thread only.
#pragma once

#include <cstdint>

#include "language/code/cross_moment_record.h"
#include "language/code/interpreter_state.h"
#include "reports/regression_info.h"

namespace zota {

struct RANGE;

// Frees what CMoment holds and marks it unusable (release).
void CMomentRelease();
// Marks it unusable without freeing (the permanent storage was released whole).
void CMomentForget();
// Frees the saved sample copies.
void CMomentReleaseSample();
// The kept sample into the range (mask, spread, weights and map in temporary storage);
// 1402 unless %CMOM still shows the kept matrix and it holds plain cross-products, or, for a
// reader that undoes the centring and scaling itself (anyStyle), any usable style.
void CMomentRange(RANGE* range, bool anyStyle = false);
// Least-squares cross-products of the record's regressors and the right-hand side from the
// kept matrix; 1405 with the label of a variable that is not in it.
void CMomentCrossProducts(REGRESSIONINFO* record);

}  // namespace zota
