// The long-run covariance of a system's stacked moment contributions u_e z_i (equation-major,
// masked pairs left out): lag-window, no-dependence, clustered and Kronecker forms, and the
// mean used for centring. Output is packed over the kept moments.
#pragma once

#include "base/rangeinfo.h"
#include "estimators/instrumental/iv_gmm.h"
#include "estimators/systems/system_regression.h"

namespace zota {

long SysMCovZudep(double* s, SYSREGINFO* sys, GMMINFO* gmm, CMOMSTYLE style, const RANGEINFO& range);
long SysMCovNoZudep(double* s, SYSREGINFO* sys, GMMINFO* gmm, CMOMSTYLE style, const RANGEINFO& range);
long SysMCovGroup(double* s, SYSREGINFO* sys, GMMINFO* gmm, CMOMSTYLE style, const RANGEINFO& range);
long SysMCovBase(double* s, SYSREGINFO* sys, GMMINFO* gmm, CMOMSTYLE style, const RANGEINFO& range);
void SysMCovCalcMean(SYSREGINFO* sys, GMMINFO* gmm, const RANGEINFO& range);

}  // namespace zota
