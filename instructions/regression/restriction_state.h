// What EXCLUDE, TEST, RESTRICT, MRESTRICT and SUMMARIZE share: the checks on the saved
// regression, the options they all read first, the coefficients a regressor card names,
// and the printing of a test with its result variables.
#pragma once

#include <cstdint>

#include "estimators/least_squares/restrictions.h"
#include "reports/regression_info.h"

namespace zota {

// The first four options of every test: PRI, TIT, SCA and FOR, in slots 0 to 3.
struct TESTOPTIONS {
  bool print = true;
  bool printGiven = false;  // PRI written on the line
  const char* title = nullptr;
  bool fForm = true;
};
TESTOPTIONS ReadTestOptions();

// Error 1401 unless a regression is saved with the kind bit, then 1422 with the
// instruction's name unless it can be restricted.
void RequireSavedRegression(int32_t kind, const char* instruction);

// Reads the regressor card (at most fields entries, 0: all) and returns the positions of
// its regressors in the saved regression (temporary), their table through table and their
// number through m. A regressor the regression lacks is error 1404 with its label.
long* RestrictionGetVariables(long fields, long* m, VARLAG** table);

// Zeroed temporary room for m restrictions on k coefficients (m x k, by rows); a size that
// cannot be had is refused before anything is read.
double* RestrictionRows(int64_t m, long k);

// Positions 0..k-1 (temporary).
long* AllPositions(long k);

// The data of a regressor at its lag, read by entry over the range, its storage first made
// to cover it; null for the constant, which reads as 1.
double* RegressorData(SERIES* series, int64_t lag, const RANGEINFO& range);

// A number in C's %<width>.<precision>g form, as the test lines show it: the house
// formatter gives a %g with a width the fixed form.
const char* GNumber(char (&text)[40], double x, int width, int precision);

// Prints the test of a Wald statistic and sets %CDSTAT, %SIGNIF and %NDFTEST: warning 1213
// when the rank falls short of m, nothing when it is 0, warning 1407 when the fit has no
// residual variance to scale by.
void RestrictionDoTest(const TESTOPTIONS& options, const char* title, const WALDTEST& test,
                       long m);

// RESTRICT and MRESTRICT after their restrictions are read: tests Rb = r (R m x k by rows)
// and, as the options ask, fills COE and COV with the restricted coefficients and basis,
// replaces the saved ones (REP, CRE), and shows the short restricted report under an
// explicit PRI; with CRE fits the restricted regression again, its residuals and
// coefficients going to the series parameters slot and slot + 1. Both instructions share
// the option table from slot 4 on.
void RestrictionGeneral(const TESTOPTIONS& options, const double* R, const double* r, long m,
                        long slot);

}  // namespace zota
