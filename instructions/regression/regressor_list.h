// Coded regressor lists, as a regressor card reads them: series numbers, lag fields
// "{ lags }" and ranges "a TO b", expanded into (series, lag) tables.
#pragma once

#include <cstdint>

#include "language/workspace/regressor_lists.h"
#include "reports/regression_info.h"

namespace zota {
class EQUATION;
}

namespace zota {

// The list most recently read from a regressor card, in the reading instruction's
// temporary storage, and its number of elements.
extern int64_t* RegressorList;
extern int64_t RegressorListLength;

// Reads the next card as a regressor list of at most fields values (0: the whole card)
// into RegressorList and returns the expanded table (temporary) and its length.
VARLAG* RegressorCardTable(long fields, int64_t* length);

// A least-squares instruction's variables: the last regression's regressors (last), the
// equation's, or the card's (of `fields` fields), into r's Table, NReg and Dependent; the
// dependent variable given comes first, else the regression's or the equation's. Error
// 1401 without a saved least-squares regression for last, 403 without a dependent.
void SetupRegressionVariables(REGRESSIONINFO& r, SERIES* dependent, EQUATION* equation, bool last,
                              long fields, const char* instruction);

}  // namespace zota
