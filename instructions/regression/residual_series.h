// Writing a regression's residuals into %RESIDS and into the series an instruction names.
#pragma once

#include "base/rangeinfo.h"
#include "reports/regression_info.h"

namespace zota {

class SERIES;

// %RESIDS (when residuals are given) and target (may be null) are cleared, extended over the
// range and given the residuals; an unnamed target is relabelled "R_" and the dependent's
// name. Returns the target's data (entry-addressed), or null without a target.
double* RegressionSaveResiduals(const REGRESSIONINFO* reg, SERIES* target, const double* residuals,
                                const RANGEINFO& range);
// Rewrites a series over the range with values (missing without them): cleared first.
void SeriesRewrite(SERIES* series, const double* values, const RANGEINFO& range);

}  // namespace zota
