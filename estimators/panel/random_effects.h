// Random-effects panel regression: the variance components of u(i,t) = mu(i) + lambda(t) +
// e(i,t), either given or estimated from a small system of moment equations, an optional
// maximum-likelihood refinement, the feasible GLS fit through the panel filter and the
// Hausman test against fixed effects. No interpreter state: data pointers and a panel
// layout in, a filled record out.
#pragma once

#include "base/rangeinfo.h"
#include "base/types.h"
#include "estimators/panel/panel_groupings.h"
#include "numerics/optimisers/optimiser_record.h"

namespace zota {

// Moment estimators of the components, in the order of the choices that select them.
enum REVCOMP : int32_t {
  kVCompWK = 1,   // fixed-effects residuals, between their group means
  kVCompFB = 2,   // within and pooled residuals
  kVCompWH = 3,   // pooled residuals only
  kVCompSA = 4,   // within and between residuals
  kVCompML = 5,   // maximum likelihood from the WK start
  kVCompGRE = 6,  // within and pooled residuals, simple degrees of freedom
  kVCompWOO = 7,  // pooled residuals, sums within groups
  kVCompNER = 8,  // within variance and the dispersion of the fixed effects
};

// Small-sample correction of the moment equations.
enum RECORRECT : int32_t { kCorrectFull = 1, kCorrectDegrees = 2, kCorrectNone = 3 };

// Outcome of PanelRandomEffects.
enum RESTATUS : int32_t {
  kREDone = 0,
  kRETwoWayRefused = 1,     // this estimator has no two-way form
  kRENoErrorVariance = 2,   // the estimated idiosyncratic variance is not positive
};

// A least-squares fit from packed cross products of (x..., y).
struct PANELFIT {
  double* inverse = nullptr;  // packed k
  double* coeffs = nullptr;   // k
  double rss = 0;
  long rank = 0;
};

// A plain record; PanelRandomEffects allocates its arrays in the temporary pool.
struct PANELRE {
  // Inputs. The layout (N, T and the entry callbacks) is installed in panel; its means,
  // counts and filter work are allocated here.
  PANELINFO* panel = nullptr;
  RANGEINFO range;
  double** data = nullptr;  // k regressors (null: the constant), the dependent at k, then
                            // any further variables the solver reads (instruments)
  long k = 0;
  long m = 0;               // variables in data; 0: k + 1
  // Solves packed cross products of all m variables for the k coefficients (an
  // instrumental-variables solver, say); null: least squares on the first k + 1.
  void (*solver)(const double* M, const double* reference, PANELFIT* fit, void* data) = nullptr;
  void* solverData = nullptr;
  NONLINSETTINGS optimiser;  // the settings of the variance-component search (NLPAR's)
  int32_t effects = kEffectsIndividual;
  int32_t vcomp = kVCompWK;
  int32_t correct = kCorrectFull;
  // Given components; missing when not given. Set givenUsable when they were accepted.
  double givenError = 0, givenIndividual = 0, givenTime = 0;
  LOGICAL givenUsable = FALSE;
  LOGICAL hausman = FALSE;  // the test also where the estimator needs no fixed-effects fit
  LOGICAL wantQuasi = FALSE;  // fill quasi and quasiResiduals (a robust covariance reads them)

  // Results.
  long observations = 0;
  double sigmaE = 0, sigmaU = 0, sigmaL = 0;
  PANELFIT gls, fe;
  LOGICAL feMade = FALSE;
  long absorbed = 0;            // effects the fixed-effects fit absorbed
  long varianceParameters = 0;  // 1, or 0 for given components without the test
  double logL = 0;
  double hausmanStatistic = 0;
  long hausmanDf = 0;           // 0 when the test did not run
  LOGICAL mlConverged = TRUE;
  long mlIterations = 0;
  double* residuals = nullptr;  // by entry: net of the filtered effect levels
  double** transformed = nullptr;  // m arrays by entry: the data net of those levels
  double* rawXX = nullptr;         // packed k, untransformed
  // The GLS-transformed data on the data's own scale (sigma(e) times Omega^-1/2 of each
  // variable: the quasi-demeaned values where the effects allow a closed form) and the GLS
  // residuals on them; missing outside the sample.
  double** quasi = nullptr;
  double* quasiResiduals = nullptr;
};

// Estimates the components (unless given), runs the GLS fit, the Hausman test and the
// residuals. Returns a RESTATUS; nothing is fitted unless it is kREDone.
int32_t PanelRandomEffects(PANELRE* re);

}  // namespace zota
