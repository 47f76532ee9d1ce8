// The random-effects GLS transformation of panel data by a Kalman filter over the entries,
// the effects being the states; an exact diffuse start for an effect whose variance is not
// given reproduces the fixed-effects (within) transformation.
#pragma once

#include "base/rangeinfo.h"
#include "estimators/panel/panel_groupings.h"

namespace zota {

// Sizes the filter for k series and allocates its work. output null: the transformed
// values' cross products are accumulated (packed k); otherwise output receives the first
// transformed series by entry. FALSE for effects other than individual, time or both,
// which the filter cannot transform.
LOGICAL PanelKFSetup(long k, PANELINFO* info, int32_t effects, double* output, PGLSDIRECTION direction);
// Starts a pass; a missing or infinite variance starts its effects diffuse.
void PanelKalmanReset(PANELINFO* info, double errorVariance, double individualVariance,
                      double timeVariance);
// One pass over the range; FALSE (nothing done) for effects the filter cannot transform.
LOGICAL PanelKalmanFilter(PANELINFO* info, const RANGEINFO& range);

}  // namespace zota
