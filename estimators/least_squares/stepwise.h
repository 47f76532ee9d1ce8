// Regressor selection by partial F tests on the sweep operator: the augmented cross-product
// matrix of the dependent variable (position 0) and k candidates (positions 1..k) is swept on
// the included positions, so that its corner always holds the residual sum of squares of the
// current fit and each trial entry or removal costs one element.
#pragma once

#include <cstdint>

#include "base/types.h"

namespace zota {

// Sweeps the full row-major size x size matrix on pivot p; a pivot at or below the zero
// threshold zeroes row and column p and changes nothing else.
void SweepPivot(double* m, long size, long p, double zeroBelow);

enum : int32_t {
  kSelectStepwise = 1,  // entries, each followed by a removal pass
  kSelectForward = 2,   // entries only
  kSelectBackward = 3,  // one removal pass from the full set
  kSelectGeneralToSpecific = 4,  // removal of the last candidate still in, moving down
};

// A plain record filled by the caller; the matrix and flags are changed in place.
struct STEPWISESELECTION {
  double* m = nullptr;      // (k+1) x (k+1), row-major: sum of w z z', z = (y, x1..xk)
  int16_t* in = nullptr;    // k+1 flags, position 0 unused; out: the selected set
  long k = 0;
  double n = 0;             // observations less the degrees-of-freedom correction
  int32_t method = kSelectStepwise;
  long force = 0;           // positions 1..force always in, or never removed
  double enter = 0.2;       // significance level to enter
  double stay = 0.2;        // significance level to stay (the caller takes the larger with
                            // stepwise selection)
  long included = 0;        // out: positions in
  // Called for every entry (entered TRUE) or removal with the step's significance.
  void (*stepped)(void* user, LOGICAL entered, double significance, long position) = nullptr;
  void* user = nullptr;
};

// Runs the selection. FALSE when the starting set leaves no degrees of freedom (nothing is
// selected then); TRUE otherwise.
bool StepwiseSelect(STEPWISESELECTION* s);

}  // namespace zota
