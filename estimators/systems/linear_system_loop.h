// The passes of a linear system estimate: each forms the normal equations of the whole
// system for the current weighting, solves them for the K coefficients, hands them to the
// equations, recomputes the residuals and their covariance, and tests convergence. Without
// a GMM weighting the weight is the inverse residual covariance of the pass before
// (seemingly unrelated regressions by feasible GLS).
#pragma once

#include "base/rangeinfo.h"
#include "estimators/covariance/moment_covariance.h"
#include "estimators/systems/sur_system.h"
#include "numerics/optimisers/optimiser_record.h"

namespace zota {

// A weighting other than the inverse residual covariance (system GMM): the normal
// equations of pass `pass` into h (packed K) and rhs (K).
class SYSTEMWEIGHTING {
 public:
  virtual ~SYSTEMWEIGHTING() = default;
  virtual void NormalEquations(long pass, const RANGEINFO& range, double* h, double* rhs) = 0;
};

struct LINSYSSETTINGS {
  long firstPass = 0;        // 1 when the first pass's residual covariance was given
  long lastPass = 1;         // the pass counter's last value; at most kMaxSystemPasses
  double cvcrit = 1e-5;
  const OptimiserSink* trace = nullptr;  // each pass's coefficients (null: no trace)
  bool create = false;       // one residual pass at the given coefficients, no estimation
  bool robust = false;       // replace the covariance by the sandwich of mcov's settings
  MCOVINFO* mcov = nullptr;
  SYSTEMWEIGHTING* weighting = nullptr;  // null: feasible GLS
  GMMINFO* gmm = nullptr;                // with weighting: the robust covariance's moments
};

// The pass counter is kept in 16 bits where it is stored.
constexpr long kMaxSystemPasses = 32767;

enum LINSYSSTATUS : int {
  kLinSysDone = 0,
  kLinSysSingularSigma = 1,   // the residual covariance to invert is singular
  kLinSysSingularSystem = 2,  // the normal-equations matrix is singular
};

struct LINSYSRESULT {
  LINSYSSTATUS status = kLinSysDone;
  long singular = 0;  // 1-based first failing pivot
  long passes = 0;    // the final counter: "Iterations Taken"
  // The passes ran out while convergence was being tested (two passes or more apart):
  // lastChange is the largest change of the last pass.
  bool notConverged = false;
  double lastChange = 0;
};

// h: packed K (the normal-equations matrix, then its inverse: the coefficient covariance);
// rhs, b: K values (b holds the coefficients to evaluate for create); work: 3K values;
// row: the largest regressor count of values.
LINSYSRESULT LinearSystemEstimate(SURINFO* sys, const LINSYSSETTINGS& settings,
                                  const RANGEINFO& range, double* h, double* rhs, double* b,
                                  double* work, double* row);

}  // namespace zota
