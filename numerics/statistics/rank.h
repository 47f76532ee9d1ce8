// Ordering the values of a series over a sample: a full ranking by pointers into the data,
// and a single fractile by selection.
#pragma once

#include "base/rangeinfo.h"
#include "base/types.h"

namespace zota {

// A temporary array (current level) of end - start + 1 pointers into x: the in-sample
// entries' valid values sorted (ties by increasing address), then their missing values,
// then the masked-out entries in reverse entry order. inSample and valid get the counts.
double** DataRank(double* x, RANGEINFO& range, LOGICAL ascending, long* inSample, long* valid);

// The fraction-quantile (0 <= fraction <= 1) of the in-sample values, interpolating
// between order statistics. work holds end - start + 1 pointers, or null to take them from
// temporary storage. NA for an empty sample or a fraction outside [0, 1].
double QuickFractile(double* x, double** work, RANGEINFO& range, double fraction);

// The fraction-quantile of n values already sorted ascending (pointers, as DataRank gives
// them), interpolating between neighbours by the rule of QuickFractile; missing for no
// values. An exact position such as 0.25 (n - 1) takes its order statistic, never a hair
// below it.
double SortedFractile(double** sorted, long n, double fraction);

}  // namespace zota
