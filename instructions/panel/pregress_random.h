// PREGRESS with METHOD=RANDOM and METHOD=SUR: reads the methods' own options, runs their
// estimators on the panel state and leaves there what the report and the regression record
// take from every method.
#pragma once

#include "base/rangeinfo.h"
#include "estimators/panel/panel_regression.h"

namespace zota {

class REGOUT;

// What these methods add to the report beyond the panel state.
struct PANELEXTRAS {
  const char* varianceLabel = "";  // second heading line
  double logL = missing;
  bool components = false;          // the S.D. lines of random effects
  int32_t effects = 0;
  double sigmaE = 0, sigmaU = 0, sigmaL = 0;
};

void PregressRandom(PREGRESSINFO& p, RANGEINFO& range, int32_t effects, PANELEXTRAS* extras);
void PregressCrossSUR(PREGRESSINFO& p, RANGEINFO& range, PANELEXTRAS* extras);
// The standard deviations of the components, after the standard statistics.
void PregressReportComponents(REGOUT& out, const PANELEXTRAS& extras);

}  // namespace zota
