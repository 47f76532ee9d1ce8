// The sandwich covariance from stored scores, through the long-run covariance of the
// least-squares estimators.
#include "instructions/score_covariance.h"

#include "estimators/covariance/robust_covariance.h"
#include "instructions/limited/limited_support.h"
#include "instructions/regression/regressor_list.h"
#include "language/frontend/handler_args.h"
#include "language/workspace/series_generate.h"

namespace zota {

// Option values are gathered first and applied later, once a fit has its packed inverse matrix.
// They shape Covariance[1] of the regression, which a GMMINFO then joins to the regression's
// Extractor for the least-squares routine to turn the packed matrix into the sandwich in place.
// The packed matrix must hold the fit's own variances on entry, since its missing diagonals decide
// which coefficients sit out.
void ReadRobustSettings(RobustSettings* c, RANGE* range, int robSlot, int lagSlot, int lwiSlot,
                        int lwfSlot, int damSlot, int cluSlot) {
  c->given = OptionInteger(robSlot) == 1;
  WarnClusterWithoutRobust(robSlot, cluSlot);
  c->lagGiven = OptionGiven(lagSlot);
  c->lags = NonNegativeOption(lagSlot, 0, "LAGS");
  c->dampGiven = OptionGiven(damSlot);
  c->damp = OptionReal(damSlot, 0);
  c->window = int(OptionInteger(lwiSlot));
  c->userWeights = RegressionLagWeights(lwfSlot, &c->userCount);
  if (OptionGiven(cluSlot))
    c->clusters = SeriesGenerateFromFRML(range, OptionObject<int64_t>(cluSlot), kSmplDropMissing);
}

void ScoreRobustCovariance(REGRESSIONINFO* r, const RobustSettings& c, double* packed, long n,
                           double* derivatives, const RANGE& range) {
  // A null pointer for lags or damp says the option was not given, which differs from a given
  // value of 0.
  r->Covariance[1].Setup(c.lagGiven ? &c.lags : nullptr, c.window, c.userWeights, c.userCount,
                         c.dampGiven ? &c.damp : nullptr, c.clusters, range, 0);
  GMMINFO gmm;
  gmm.SetupBlocks(n, n);
  gmm.instruments = r->Extractor;
  gmm.mcov = &r->Covariance[1];
  // A coefficient without a variance (not identified) enters the sandwich as zeros and
  // keeps none.
  std::vector<uint8_t> none(static_cast<size_t>(n));
  // Row i of the packed lower triangle starts at i(i+1)/2, so the diagonals of coefficients 0, 1
  // and 2 sit at 0, 2 and 5. They are read before fill overwrites them.
  for (long i = 0; i < n; ++i) none[size_t(i)] = IsMissing(packed[i * (i + 1) / 2 + i]);
  auto fill = [&](double value) {
    for (long i = 0; i < n; ++i)
      for (long j = 0; j <= i; ++j)
        if (none[size_t(i)] || none[size_t(j)]) packed[i * (i + 1) / 2 + j] = value;
  };
  fill(0);
  gmm.RobustSetup(packed);
  ComputeLSRobustCovariance(packed, derivatives, &r->Extractor, range, &gmm);
  fill(missing);
  r->CovarianceNote = 1;
}

}  // namespace zota
