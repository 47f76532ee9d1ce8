// What the discrete-choice handlers (PRB, LGT, DDV) share: the optimiser record set up for
// Newton iterations, the robust covariance from stored scores and the series they write.
#pragma once

#include <cstdint>

#include "language/workspace/range.h"
#include "numerics/optimisers/optimiser_record.h"
#include "reports/regression_info.h"

namespace zota {

class MATRIX;
class SERIES;

// Starting values: b[0..n) cleared, then the first values of the INI vector (601 when it
// has no data).
void ChoiceStartValues(double* b, long n, MATRIX* ini);

// The optimiser record for Newton iterations over n parameters, from the program's
// defaults and the instruction's ITE, TRA, CVC and SUB; its arrays are temporary.
void ChoiceNewtonSetup(NONLININFO* nl, long n, int64_t iterations, bool trace, bool cvcGiven,
                       double cvc, int64_t subiterations);

// The sandwich covariance over the first n coefficients: bread is the packed inverse
// matrix (replaced by the result), the scores are the extractor's rows times the
// entry's stored derivative (at the entry's data index).
struct ChoiceRobust {
  bool given = false;
  bool lagGiven = false, dampGiven = false;
  double lags = 0, damp = 0;
  int window = 0;
  const double* userWeights = nullptr;
  long userCount = 0;
  double* clusters = nullptr;
};
void ChoiceReadRobust(ChoiceRobust* c, RANGE* range, int robSlot, int lagSlot, int lwiSlot,
                      int lwfSlot, int damSlot, int cluSlot);
void ChoiceRobustCovariance(REGRESSIONINFO* r, const ChoiceRobust& c, double* packed, long n,
                            double* derivatives, const RANGE& range);

// A separated fit (SEPARATIONCHECK) is not converged, whatever the convergence test said:
// the status becomes 0 and warning 1945 names the outcome fitted exactly.
struct SEPARATIONCHECK;
void ChoiceCheckSeparation(NONLININFO* nl, const SEPARATIONCHECK& check);

// Makes a series' storage cover the range (before any data pointer is taken, so that no
// later write moves a series being read); null stays null.
void ChoiceReserve(SERIES* s, const RANGEINFO& range);
// Widens the defined range for writing and returns the data.
double* ChoiceWrite(SERIES* s, const RANGEINFO& range);
// Parameter 5's form: the coefficients at entries 1..n.
void ChoiceReserveCoefficients(SERIES* s, long n);
void ChoiceWriteCoefficients(SERIES* s, const double* b, long n);

// The chi-squared upper tail of x with d degrees of freedom; missing unless both are
// valid, d > 0 and x >= 0.
double ChoiceChiSquaredSignif(double x, double d);

}  // namespace zota
