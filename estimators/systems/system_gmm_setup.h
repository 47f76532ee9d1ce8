// Linear system GMM: the moment conditions of every equation's residual with every instrument
// (less those a mask switches off), the choice of the system weight matrix and how often it is
// recomputed, the normal equations of a pass, the J statistic and the final weight matrix.
// Three-stage least squares is the factored case W = Sigma^-1 (x) W_z.
#pragma once

#include "base/rangeinfo.h"
#include "estimators/covariance/moment_covariance.h"
#include "estimators/instrumental/iv_gmm.h"
#include "estimators/systems/system_regression.h"

namespace zota {

// How often the system weight matrix is recomputed.
enum SYSGMMUPDATE : int {
  kSysGMMUpdateNever = 1,
  kSysGMMUpdateOnce = 2,   // at pass 1 only
  kSysGMMUpdateEvery = 3,
};

// A matrix argument as the instruction read it. name null: not given; data null: given
// without data. Symmetric matrices are packed (rows = columns = order).
struct SYSGMMMATRIX {
  const char* name = nullptr;
  const double* data = nullptr;
  long rows = 0;
  long columns = 0;
};

// The system laid out by the instruction: V distinct variables read through one extraction,
// S regressor slots of neqn equations (slots of equation e follow those of 0..e-1).
struct SYSGMMLAYOUT {
  long nEquations = 0;
  long nVariables = 0;
  const EXTRACTFUNC* variables = nullptr;   // V values an entry
  const long* slotCounts = nullptr;         // neqn
  const long* slotVariable = nullptr;       // S
  const long* slotCoefficient = nullptr;    // S
  const long* dependentVariable = nullptr;  // neqn
  long nSlots = 0;
  long nCoefficients = 0;
  double** instrumentData = nullptr;        // L entry-indexed arrays, null for the constant
  long nInstruments = 0;
};

struct SYSGMMOPTIONS {
  SYSGMMMATRIX mask;           // L x neqn, by columns
  SYSGMMMATRIX zuMean;         // M values
  SYSGMMMATRIX weight;         // M x M, used as given
  SYSGMMMATRIX inverseWeight;  // M x M, inverted
  SYSGMMMATRIX instrumentWeight;         // L x L
  SYSGMMMATRIX inverseInstrumentWeight;  // L x L, inverted
  bool dependent = false;      // residuals and instruments dependent
  bool centre = false;
  int update = 0;              // SYSGMMUPDATE, 0 when not chosen
  bool covarianceGiven = false;
};

// The state of one system GMM beside its SYSREGINFO and GMMINFO.
struct SYSGMM {
  SYSREGINFO* sys = nullptr;
  GMMINFO* gmm = nullptr;
  MCOVINFO* mcov = nullptr;
  long nMoments = 0;     // M
  long jMoments = 0;     // moment count that J's degrees of freedom start from
  long observations = 0; // entries of the instruments' cross products
  int update = kSysGMMUpdateEvery;
  bool factored = false;          // W = Sigma^-1 (x) W_z (three-stage least squares)
  bool weightsFormed = false;     // W holds a weight matrix (given, or formed by a pass)
  double* zxVariables = nullptr;  // V x L: variable v against instrument i at v L + i
  double* zy = nullptr;           // M: the stacked Z'y of the equations, less T times ZUM

  // Errors 601, 605 and 1421; warning 1410 for a short W_z.
  void Setup(SYSREGINFO* s, GMMINFO* g, MCOVINFO* m, const SYSGMMLAYOUT& layout,
             const SYSGMMOPTIONS& options, const RANGEINFO& range);
  // Whether pass `pass` recomputes the weight matrix; the first pass always forms one
  // unless it was given.
  bool Recomputes(long pass) const;
  // The moment vector at the current residuals, then W for pass `pass`. The first W formed
  // is Sigma^-1 (x) W_z (Sigma the identity, or the given covariance): no residuals exist
  // yet. Error 1412 when that Sigma is singular.
  void RecomputeWeights(const RANGEINFO& range, long pass);
  // Normal equations X'Z W Z'X (packed K) and X'Z W Z'y of the current weights.
  void NormalEquations(double* h, double* rhs);
  // The objective at the final residuals and J's degrees of freedom; the chi-square
  // significance is left to the report. jForm: 0 plain, 1 robust statistic, 2 robust
  // significance.
  void JStatistic(const RANGEINFO& range, int jForm, double* jStat, double* jDegrees,
                  double* jSignif, double* objective);
  // W over the active moments (packed M), the Kronecker product when factored.
  const double* FinalWeights();
};

// The report's description of a system GMM's weighting.
const char* SystemGMMDescription(int update, int flags);

// W_z into g->wSingle (packed L): the inverse instrument weight inverted, the instrument
// weight as given, else (Z'Z)^-1 over the range; warning on a short rank (g->wRank).
void SetInstrumentWeights(GMMINFO* g, const SYSGMMOPTIONS& o, const RANGEINFO& range);

// The mask of a system GMM: the active moment count M (601, 605 on a bad mask).
long GMMSetupMask(GMMINFO* gmm, long nEquations, const SYSGMMMATRIX& mask);

}  // namespace zota
