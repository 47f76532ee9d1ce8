// SUR's instrumental-variables form: reads the GMM options of the SUR instruction, sets up
// the system GMM over the current instrument list, weights each pass, and after the passes
// fills the J statistic of the regression record and the SWO matrix.
#pragma once

#include "estimators/systems/linear_system_loop.h"
#include "estimators/systems/sur_system.h"
#include "estimators/systems/system_gmm_setup.h"
#include "reports/regression_info.h"

namespace zota {

// The passes' weighting: the normal equations of a pass, recomputing W when it is due.
class SURGMMWEIGHTING : public SYSTEMWEIGHTING {
 public:
  SYSGMM setup;
  GMMINFO gmm;
  void NormalEquations(long pass, const RANGEINFO& range, double* h, double* rhs) override;
};

// Errors 601, 605 and 1421, warning 1410. variables reads the system's V variables.
void SurInstrumentsSetup(SURGMMWEIGHTING* weighting, SURINFO* sys, MCOVINFO* mcov,
                         const EXTRACTFUNC& variables, const RANGEINFO& range);
// The record's UZWZU and J fields by the JRO choice, and SWO when given.
void SurInstrumentsFinish(SYSGMM* setup, REGRESSIONINFO* record, const RANGEINFO& range);

}  // namespace zota
