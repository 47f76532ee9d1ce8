// What the statistics instructions share: the range of one series with its sample, weight
// and entry-map options, the dates row of their reports, and output series that number
// their values from entry 1.
#pragma once

#include <cstdint>

#include "language/workspace/range.h"

namespace zota {

class SERIES;
class SPREADREPORT;

// The range over which one series is described: ends not given come from the series, the
// SMPL formula makes the mask, the WEI formula the weights (a missing or negative weight
// leaves the sample), the SHU series the entry map (each mapped entry one the sample keeps);
// validated, and the series made readable over it. Any of the options may be null.
RANGE DescribedRange(SERIES* series, long firstParam, int64_t* smplFormula, int64_t* weightFormula,
                     SERIES* shuffle);
// The row "<frequency> Data From <first> To <last>" spanning the report, when the
// workspace calendar is dated (or a panel or intraday one). TRUE when a row was written.
bool ReportDatesRow(SPREADREPORT* report, long row, const RANGEINFO& range);
// Makes an output series hold entries 1..count for writing, its defined range starting at 1
// and reaching at least count; its values addressed by entry. Null for null.
double* OutputFromOne(SERIES* series, int64_t count);

}  // namespace zota
