// SUR's instrumental-variables form: reads the GMM options of the SUR instruction, sets up
// the system GMM over the current instrument list, weights each pass, and after the passes
// fills the J statistic of the regression record and the SWO matrix.
#pragma once

#include "estimators/systems/system_gmm_setup.h"
#include "reports/regression_info.h"

namespace zota {

// Errors 601, 605 and 1421, warning 1410. layout's instrument fields are filled here from
// the instrument list.
void SurInstrumentsSetup(SYSGMM* setup, SYSREGINFO* sys, GMMINFO* gmm, MCOVINFO* mcov,
                         SYSGMMLAYOUT layout, const RANGEINFO& range);
// The normal equations of pass `pass`, recomputing the weights when the pass calls for it.
void SurInstrumentsPass(SYSGMM* setup, long pass, const RANGEINFO& range, double* h, double* rhs);
// The record's UZWZU and J fields by the JRO choice, and SWO when given.
void SurInstrumentsFinish(SYSGMM* setup, REGRESSIONINFO* record, const RANGEINFO& range);

}  // namespace zota
