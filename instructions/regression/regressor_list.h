// Coded regressor lists, as a regressor card reads them: series numbers, lag fields
// "{ lags }" and ranges "a TO b", expanded into (series, lag) tables.
#pragma once

#include <cstdint>

#include "reports/regression_info.h"

namespace zota {

// The list most recently read from a regressor card, in the reading instruction's
// temporary storage, and its number of elements.
extern int64_t* RegressorList;
extern int64_t RegressorListLength;

// Checks the list and returns the number of table entries it expands to (errors 128, 129,
// 508, and those of series numbers that are not valid).
int64_t RegressionCountExpanded(const int64_t* list, int64_t count);
// Writes the expansion into table, which has room for the counted number of entries.
void RegressionExpandTable(VARLAG* table, const int64_t* list, int64_t count);
// Reads the next card as a regressor list of at most fields values (0: the whole card)
// into RegressorList and returns the expanded table (temporary) and its length.
VARLAG* RegressorCardTable(long fields, int64_t* length);

}  // namespace zota
