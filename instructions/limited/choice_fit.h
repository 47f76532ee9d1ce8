// The Newton fit the discrete-choice handlers (PRB, LGT, DDV) share: start values, the
// optimiser record set up for Newton iterations and the check for a separated fit.
#pragma once

#include <cstdint>

#include "numerics/optimisers/optimiser_record.h"

namespace zota {

class MATRIX;

// Starting values: b[0..n) cleared, then the first values of the INI vector (601 when it
// has no data).
void ChoiceStartValues(double* b, long n, MATRIX* ini);

// The optimiser record for Newton iterations over n parameters, from the program's
// defaults and the instruction's ITE, TRA, CVC and SUB; its arrays are temporary.
void ChoiceNewtonSetup(NONLININFO* nl, long n, int64_t iterations, bool trace, bool cvcGiven,
                       double cvc, int64_t subiterations);

// A separated fit (SEPARATIONCHECK) is not converged, whatever the convergence test said:
// the status becomes 0 and warning 1945 names the outcome fitted exactly.
struct SEPARATIONCHECK;
void ChoiceCheckSeparation(NONLININFO* nl, const SEPARATIONCHECK& check);

}  // namespace zota
