// The distribution values of an index under the normal, logistic and extreme-value models:
// density, distribution function, inverse Mills ratio, its derivative and the weight.
#pragma once

#include "estimators/limited_dependent/likelihood_model.h"

namespace zota {

enum : int { kIndexNormal = 1, kIndexLogistic = 2, kIndexExtreme = 3 };

// All five values at z (missing for a missing z); values that do not exist are missing.
void IndexDistributionStats(int distribution, double z, ZSTATS* s);

}  // namespace zota
