// Labels of regressors ("X", "X{2}") and the compact listing of a regressor list, each
// series once with its lags grouped ("X{1 to 3,6}").
#pragma once

#include <string>

#include "reports/regression_info.h"

namespace zota {

void RegressorLabel(const VARLAG& regressor, char (&label)[kRegressorLabelBytes]);
// One label per regressor into labels, or into a new temporary array when it is null;
// returns the array.
REGLABEL* RegressorLabels(const VARLAG* table, long n, REGLABEL* labels);
// The listing's text, ending with "\n", folded before width characters.
std::string RegressionVariablesText(const VARLAG* table, long n, long width);
// Prints the listing on the current output unit.
void RegressionVariablesPrint(const VARLAG* table, long n);

}  // namespace zota
