// Coded regressor lists, as a regressor card reads them: series numbers, lag fields
// "{ lags }" and ranges "a TO b", expanded into (series, lag) tables; and the set-up every
// single-equation fit shares: its variables, its sample and entry map, its extractor and its
// long-run covariance settings.
#pragma once

#include <cstdint>
#include <vector>

#include "language/code/interpreter_state.h"
#include "language/workspace/range.h"
#include "language/workspace/regressor_lists.h"
#include "reports/regression_info.h"

namespace zota {
class EQUATION;
}

namespace zota {

// The list most recently read from a regressor card, RegressorList and RegressorListLength:
// language/code/interpreter_state.h.

// Reads the next card as a regressor list of at most fields values (0: the whole card)
// into RegressorList and returns the expanded table (temporary) and its length.
VARLAG* RegressorCardTable(long fields, int64_t* length);

// Where a moment instruction's options sit, for the variable list it reads.
struct VARIABLELISTSLOTS {
  int last;         // LAS: the last regression's regressors
  int instruments;  // INS: the instruments; negative where the instruction has no such option
  int model;        // MOD: every variable of the model's equations once
  int equation;     // EQU: the equation's regressors
  int entries;      // ENT: the card's fields
  int dependent;    // DEP: dependent variables too, for the first three sources
};
// The variables from the first source given: LAS, INS, MOD, EQU, else the card. 1401 without
// a saved regression for LAS, 1408 without instruments for INS.
std::vector<VARLAG> RegressionVariableList(const VARIABLELISTSLOTS& slots);
// The instruments (INSTRUMENTS refused without any), or the list of the regressor card.
std::vector<VARLAG> InstrumentsOrCard(bool instruments);

// Narrows the range (mask: refines the SMPL mask instead) to where every variable of the
// list has data.
void RefineRangeOver(RANGE& range, const std::vector<VARLAG>& list, bool mask);

// A least-squares instruction's variables: the last regression's regressors (last), the
// equation's, or the card's (of `fields` fields), into r's Table, NReg and Dependent; the
// dependent variable given comes first, else the regression's or the equation's. Error
// 1401 without a saved least-squares regression for last, 403 without a dependent.
// extra further coefficients follow the regressors in the record's arrays; what names the
// dependent variable in the 403 message.
void SetupRegressionVariables(REGRESSIONINFO& r, SERIES* dependent, EQUATION* equation, bool last,
                              long fields, const char* instruction, int64_t extra = 0,
                              const char* what = "dependent variable");

// The sample of a single-equation fit: the range narrowed to where the record's dependent
// variable and every regressor at its lag (and the `more` further pairs) have data, checked,
// then the SMPL mask of the formula (null: none) refined by the same variables. The caller
// adds its spread, weights and other sample series and checks the range again.
void SetupRegressionSample(RANGE& range, const REGRESSIONINFO& r, int64_t* smplFormula,
                           const VARLAG* more = nullptr, int64_t moreCount = 0);
// The same for a dependent variable and k (series, lag) pairs that no record holds yet.
void SetupRegressionSample(RANGE& range, SERIES* dependent, const VARLAG* table, long k,
                           int64_t* smplFormula, const VARLAG* more = nullptr,
                           int64_t moreCount = 0);

// A least-squares fit of `parameters` coefficients over the range: fewer entries in the sample
// than coefficients leave the estimates undetermined, so the fit is refused (1948) rather than
// reported with a generalised inverse, which stays for collinear regressors on enough data.
void RequireRegressionEntries(const RANGE& range, long parameters);
// The WEIGHT values over the range, entries where the formula is missing skipped; a negative
// weight is refused (1502): it would make a sum of squares negative.
double* RegressionWeights(RANGE& range, int slot);

// The entry map a SHUFFLE series gives over the range. Its values choose what is read and
// written, so each must be an entry of the range at which the record's dependent variable
// and every regressor at its lag have storage (1502 otherwise).
int64_t* RegressionShuffleMap(SERIES* s, const RANGE& range, const REGRESSIONINFO& r);
// The same where every mapped entry must be one the range's sample keeps.
int64_t* SampleShuffleMap(SERIES* s, const RANGE& range);
// The same where each of n (series, lag) pairs must have storage at the mapped entry.
int64_t* LaggedShuffleMap(SERIES* s, const RANGE& range, const VARLAG* table, long n);

// A real series' values for entry t at index t - lag; null for the constant, read as 1.
double* LaggedData(SERIES* s, int64_t lag);

// The record's data pointers, its dependent variable's data and its linear extractor, which
// skips the entries the range's mask leaves out and reads through its entry map.
void SetupRegressionExtractor(REGRESSIONINFO& r, const RANGEINFO& range);

// The user's lag weights that a VECTOR option gives (null when it is not given), their count
// into *count; 601 for an array without data.
const double* RegressionLagWeights(int slot, long* count);

// A symmetric L x L option's values (WMATRIX, IWMATRIX), packed; null when the option was not
// given; 601 for an array without data, 605 for other dimensions.
const double* SymmetricOption(int slot, long L);

// The long-run covariance settings of a least-squares fit from its LAG, LWINDOW, LWFORM and
// DAMP options and the cluster values (may be null); on a panel calendar no lag pair
// crosses individuals.
void SetupRegressionCovariance(MCOVINFO& c, int lagSlot, int windowSlot, int weightsSlot,
                               int dampSlot, double* clusters, const RANGEINFO& range);

// HC(2) residuals, u_t / sqrt(1 - h_t) with h_t = x_t'(X'X)^-1 x_t the leverage of entry t
// (missing where h_t reaches 1), in temporary storage; r.CrossProducts holds (X'X)^-1.
double* RegressionLeverageAdjusted(const REGRESSIONINFO& r, const double* residuals,
                                   const RANGEINFO& range);

}  // namespace zota
