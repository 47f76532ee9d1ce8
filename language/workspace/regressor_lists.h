// Coded regressor lists: series numbers, lag fields "{ lags }" and ranges "a TO b", as a
// regressor card or a regressor-list function holds them, counted and expanded into
// (series, lag) tables.
#pragma once

#include <cstdint>

#include "reports/regression_info.h"

namespace zota {

// Codes inside a list.
constexpr int64_t kListTo = -32766;
constexpr int64_t kListOpen = -32763;
constexpr int64_t kListClose = -32764;

// Checks the list and returns the number of table entries it expands to (errors 128, 129,
// 508, and those of series numbers that are not valid).
int64_t RegressionCountExpanded(const int64_t* list, int64_t count);
// Writes the expansion into table, which has room for the counted number of entries.
void RegressionExpandTable(VARLAG* table, const int64_t* list, int64_t count);
// Whether the list is well formed and names series that exist, without raising anything.
bool RegressionListValid(const int64_t* list, int64_t count);

}  // namespace zota
