// One-click summaries the data windows open in report windows of their own, without running
// an instruction: a line per series for several series, and the full univariate statistics
// of one series.
#pragma once

#include "base/dateinfo.h"
#include "base/rangeinfo.h"
#include "base/types.h"

namespace zota {

class EReport;

// Hands series index (0 to n - 1) to QuickStats: its name (NUL-terminated, 48 bytes), its
// values indexed by entry, and their entry count (below 1 skips the series). range arrives
// with no mask, weights or entry map and receives the entries to use (a mask may be set);
// dates arrives undated and may receive the series' calendar. context is QuickStats' own.
using DataPuller = LOGICAL (*)(long index, char* name, double** data, long* entryCount,
                               RANGEINFO& range, DATEINFO& dates, long context);

// "Descriptive Statistics" for series 0 to n - 1 (at most 32767), in a new front report
// window; series without a usable value get no line. Null for n = 0.
EReport* QuickStats(long n, DataPuller puller, long context);

// "Statistics: NAME" over entries firstEntry to lastEntry of values, in a new front report
// window.
EReport* BasicStats(const char* seriesName, double* values, long firstEntry, long lastEntry);

}  // namespace zota
