// Transformations of one panel series on a filled layout (means and counts computed): linear
// combinations of the entry, group means, sums and counts and the grand mean, their
// one-value-per-group form, the random-effects quasi-demeaning, and the GLS filter with a
// covariance across periods. Results are written by entry into out at entry + shift;
// entries left out of the sample receive the missing value.
#pragma once

#include "base/rangeinfo.h"
#include "estimators/panel/panel_groupings.h"

namespace zota {

// Weights of the components, in the order ENTRY, INDIV, TIME, ISUM, TSUM, ICOUNT, TCOUNT,
// MEAN.
enum PANELCOMPONENT : int {
  kPanelEntry, kPanelIndiv, kPanelTime, kPanelISum, kPanelTSum, kPanelICount, kPanelTCount,
  kPanelMean, kPanelComponents
};

void PanelLinearCombination(const double* y, const double* weights, PANELINFO* info,
                            const RANGEINFO& range, double* out, int64_t shift);
// The per-entry spread of each entry's group (spreads from PanelSpreads).
void PanelEntrySpreads(const double* spreads, bool byIndividual, PANELINFO* info,
                       const RANGEINFO& range, double* out, int64_t shift);
// One value per period (byPeriod) or individual, into out[first + g]; returns the count.
long PanelCompressed(const double* weights, bool byPeriod, PANELINFO* info, double* out,
                     int64_t first);

// 1 - sqrt(e / (n v + e)); 1 when v is missing.
double PanelTheta(double n, double variance, double errorVariance);
// The standard random-effects transformation; effects individual, time or both (balanced
// panels only for both).
void PanelQuasiDemean(const double* y, int32_t effects, double errorVariance, double indivVariance,
                      double timeVariance, PANELINFO* info, const RANGEINFO& range, double* out,
                      int64_t shift);
// z = U^-1 y per individual, with cov = U U' (U upper triangular), P = info->T periods; cov
// packed P. An individual's missing period counts as a zero in the later rows. FALSE when
// cov is not positive definite; singularAt (may be null) then holds the 1-based pivot of the
// factor (periods reversed) judged zero.
bool PanelGLSFilter(const double* y, const double* cov, PANELINFO* info, const RANGEINFO& range,
                    double* out, int64_t shift, long* singularAt = nullptr);

}  // namespace zota
