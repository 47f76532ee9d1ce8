// What the linear-system instructions keep between instructions: the system SYSTEM ..
// END(SYSTEM) defines (read by ZEZOROTE and KALMAN), and THEIL's accumulator. The one
// instance of each lives with the interpreter thread's other globals (interpreter_state.h)
// and the reset of the workspace clears them, since they point into its storage.
#pragma once

#include <cstdint>
#include <vector>

#include "base/rangeinfo.h"
#include "base/types.h"
#include "reports/regression_info.h"

namespace zota {

class SERIES;
class EQUATION;
class MATRIX;
class MODEL;

enum SystemPriorType : int { kPriorNone = 0, kPriorSymmetric = 1, kPriorGeneral = 2, kPriorCircular = 3, kPriorFull = 4 };

// The system being defined. definitionState counts the steps done: 0 none, 1 after
// SYSTEM, 2 after VARIABLES, 3 after END(SYSTEM).
struct SYSTEMINFO {
  int32_t definitionState = 0;
  // Sequential updating: 1 while the coefficients and KFSET matrices are starting values,
  // 2 once they hold an estimate.
  int32_t kalmanState = 0;
  double tightness = 0.2;
  double decay = 0.0;
  int32_t lagType = 1;  // 1 harmonic, 2 geometric
  int32_t priorType = kPriorNone;
  bool cmomSwitch = false;
  bool isVAR = false;
  std::vector<int64_t> equationNumbers;  // as listed on SYSTEM
  std::vector<EQUATION*> equations;      // built by END(SYSTEM), or the listed ones
  std::vector<SERIES*> variables;
  std::vector<int64_t> lags;
  std::vector<int64_t> detCodes;         // the coded regressor list, expanded at END(SYSTEM)
  std::vector<VARLAG> regressors;        // shared by every equation of a VAR
  std::vector<MATRIX*> kfsetMatrices;    // coefficient covariances, one per equation or one shared
  std::vector<MATRIX*> tvaryingMatrices;  // their drift per step
  std::vector<EQUATION*> ectEquations;   // ECT's error-correction equations
  MODEL* model = nullptr;                // SYSTEM's MODEL: it receives the equations
  MATRIX* likelihoodMatrix = nullptr;    // KFSET's LIK: 2 x m sums of log f and e^2/f
  MATRIX* fullPrior = nullptr;
  bool varianceConcentrated = true;
  bool varianceConstant = true;          // known variances as numbers, else as series
  std::vector<double> weights;           // n x n, row i equation i's weights of each variable
  std::vector<double> means;             // n, on each equation's first own lag
  std::vector<double> constantVariances;  // known error variances, when not concentrated
  std::vector<SERIES*> varianceSeries;    // the same as series
  bool scalePrior = true;
  bool printPrior = true;
};

// THEIL's accumulator: the model (its own permanent copy) or the card's equations, the
// steps and the sums of each step's errors.
struct THEILINFO {
  bool ready = false;
  MODEL* model = nullptr;
  std::vector<EQUATION*> equations;
  int64_t count = 0, steps = 0, perCall = 1, lastEntry = 0;
  double damping = 0, cvcrit = 1e-6;
  int64_t iterations = 0;
  LOGICAL damped = FALSE;
  std::vector<double> sums;  // count x steps records
};

}  // namespace zota
