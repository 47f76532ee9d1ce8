// Writing a regression's residuals into %RESIDS and into the series an instruction names, and
// its coefficients into a series or a formula.
#pragma once

#include "base/rangeinfo.h"
#include "reports/regression_info.h"

namespace zota {

class FRML;
class SERIES;

// %RESIDS (when residuals are given) and target (may be null) are cleared, extended over the
// range and given the residuals; an unnamed target is relabelled "R_" and the dependent's
// name. Returns the target's data (entry-addressed), or null without a target.
double* RegressionSaveResiduals(const REGRESSIONINFO* reg, SERIES* target, const double* residuals,
                                const RANGEINFO& range);
// Rewrites a series over the range with values (missing without them): cleared first.
void SeriesRewrite(SERIES* series, const double* values, const RANGEINFO& range);
// The coefficients into entries 1 to NReg of target (nothing for a null target or no
// regressors); the entries past them keep their values.
void RegressionSaveCoefficients(const REGRESSIONINFO* reg, SERIES* target);
// The fitted linear formula, with the dependent variable and the residual variance, into f
// (may be null).
void RegressionSaveFormula(const REGRESSIONINFO* reg, FRML* f);

}  // namespace zota
