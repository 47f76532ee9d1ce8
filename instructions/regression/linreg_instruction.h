// LINREG: one linear equation by least squares (weighted, robust, HAC, clustered), by
// instrumental variables or linear GMM, or in the user-supplied (CREATE) form.
#pragma once

#include "base/rangeinfo.h"
#include "estimators/instrumental/iv_gmm.h"
#include "numerics/optimisers/optimiser_record.h"
#include "reports/regression_info.h"

namespace zota {

void LinregInstruction();

// What the instrumental-variables passes need from LINREG and give back.
struct LINREGIV {
  REGRESSIONINFO* record = nullptr;
  GMMINFO* gmm = nullptr;
  NONLININFO* nonlin = nullptr;
  RANGEINFO* range = nullptr;
  double* residuals = nullptr;  // entry-addressed over the range
  int method = 1;               // 1 one pass, 2 two-step, 3 iterated
  long limit = 1;               // passes after the first for method 3
  int jChoice = 0;              // 0 plain, 1 robust, 2 robust significance
  bool robust = false;          // the sandwich covariance replaces the plain one
  bool iterated = false;
  bool userWeights = false;
  long wRank = 0;
  bool trace = false;
};

// Sets up the instruments, the weight matrix and the moment options; raises 1409, 601, 605.
void LinregIVSetup(LINREGIV* iv);
// The passes, the covariance and the instrument statistics.
void LinregIVEstimate(LINREGIV* iv);

}  // namespace zota
