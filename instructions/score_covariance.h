// The robust (sandwich) covariance of a fit from its per-entry scores, as the ROBUSTERRORS,
// LAGS, LWINDOW, LWFORM, DAMP and CLUSTER options ask for it: read once with the handler's
// other settings, computed once the fit's inverse Hessian is known. Shared by the
// likelihood and nonlinear handlers.
#pragma once

#include "language/workspace/range.h"
#include "reports/regression_info.h"

namespace zota {

struct RobustSettings {
  bool given = false;
  bool lagGiven = false, dampGiven = false;
  double lags = 0, damp = 0;
  int window = 0;
  const double* userWeights = nullptr;
  long userCount = 0;
  double* clusters = nullptr;
};

// The options at the slots given; the cluster formula is evaluated over the range, whose
// sample loses the entries it leaves missing.
void ReadRobustSettings(RobustSettings* c, RANGE* range, int robSlot, int lagSlot, int lwiSlot,
                        int lwfSlot, int damSlot, int cluSlot);
// The sandwich covariance over the first n coefficients: bread is the packed inverse
// matrix (replaced by the result), the scores are the extractor's rows times the entry's
// stored derivative (at the entry's data index; null: the rows alone).
void ScoreRobustCovariance(REGRESSIONINFO* r, const RobustSettings& c, double* packed, long n,
                           double* derivatives, const RANGE& range);

}  // namespace zota
