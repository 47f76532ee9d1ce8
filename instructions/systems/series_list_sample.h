// The sample of an instruction over lists of series: the given range narrowed to where every
// series has data, the SMPL, spread and weight formulas and the entry remap applied, and
// the series' data pointers. Shared by the instructions that compare residual lists.
#pragma once

#include "language/workspace/range.h"

namespace zota {

class SERIES;

struct LISTSAMPLESLOTS {
  int smpl, spread, weights, shuffle;
};

// Fixes range (holding the parameters' start and end) for the n series.
void SeriesListSample(RANGE* range, SERIES* const* series, long n, const LISTSAMPLESLOTS& slots);
// Entry-addressed data of the n series in a temporary array; the Constant is null.
double** SeriesListData(SERIES* const* series, long n);

}  // namespace zota
