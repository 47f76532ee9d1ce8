// The step engine of the gradient optimisers: one quasi-Newton iteration (direction from the
// inverse-Hessian approximation, guarded against near-orthogonality to the gradient, a cheap
// step-length search or an exact line search, convergence and stall detection), or a
// Marquardt step that damps the Hessian diagonal in place of the search.
#pragma once

#include "numerics/optimisers/optimiser_record.h"

namespace zota {

// Sets n and lays out the work arrays (hinv, hwork, stepCoeffs, gradient, oldCoeffs,
// oldGradient, work1, work2, derivWork, derivScale, rowWork) in one block of n(n+1) + 9n
// doubles, permanent or from the thread's temporary pool; restarts the alpha cycle so that
// an estimation run twice takes the same path.
void QNSetup(NONLININFO* info, long n, LOGICAL permanent);

// One iteration from coeffs, whose value is *value and gradient `gradient`.
void QNStep(double* value, ObjectiveFn objective, NONLININFO* info, void* user);

// Adjusts `direction` (hinv times the gradient on entry) and returns the directional
// derivative of the adjusted direction (0 for a zero gradient or direction).
double QNDirectAdjust(double* gradient, NONLININFO* info);

// Records the trial just evaluated, updates the brackets and proposes the next trial step.
// Returns 0 stop, 1 enlarged, -1 reduced, 2 doubled (exact), 3 half-way up (exact).
int QNStepAdjust(double ratio, LOGICAL exact, NONLININFO* info);

// The alpha cycle counter of the direction adjustment (interpreter thread's own).
void ResetAlphaCycle();

// Shared by the line-search steps of the quasi-Newton and Gauss-Newton iterations: the
// criterion, then convergence (only at a valid point after the first iteration) or a stall.
void ConvergenceAndStall(NONLININFO* info, bool validPoint);

// The damped matrix hinv <- inverse(hwork + lambda diag(work1)); change <- hinv gradient.
void MarquardtDirection(NONLININFO* info, double lambda);

// The Marquardt retries shared by the quasi-Newton and Gauss-Newton steps: from prevCoeffs,
// raise lambda until a trial beats f0 or the subiterations run out. On success the trial
// point is kept (bestValue, status by the criterion); otherwise the coefficients go back to
// prevCoeffs with status 0. hwork and work1 must be set up for MarquardtDirection.
bool MarquardtSearch(double f0, NONLININFO* info, double (*trial)(NONLININFO*, void*),
                     void* context);

// Packed symmetric matrix times vector: out <- A x.
void PackedTimes(const double* packed, const double* x, double* out, long n);

}  // namespace zota
