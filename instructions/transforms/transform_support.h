// What the transformation instructions share: the range rules of instructions that make a
// series and of those that read one, storage preparation, scratch arrays and the reserved
// variables they report through.
#pragma once

#include <cstdint>

#include "language/workspace/range.h"

namespace zota {

class SERIES;
struct PANELINFO;

// The range of an instruction that makes a series, from the start and end parameters in
// slots first and first + 1: a start not given is the workspace sample's or 1; an end not
// given is the workspace sample's, else the default length, else error 513; the default
// length is fixed from it when unset. No mask.
RANGE MakingRange(long first);
// The same rules for ends that were given otherwise (kEntryNotGiven when not).
RANGE MakingRange(int64_t start, int64_t end);
// The range of an instruction that reads a series: ends not given come from the series'
// data at lag 0 (or the workspace sample), the mask from the sample formula or the
// workspace sample; errors 510, 511, 513 as every range.
RANGE ReadingRange(SERIES* source, long first, int64_t* sampleFormula);
// Extends the series for writing over start..end and widens its defined range; its values
// addressed by entry, or null when it is not given or has no storage.
double* PrepareWriting(SERIES* series, int64_t start, int64_t end);
// Extends the series over the range for reading; its values addressed by entry.
double* PrepareReading(SERIES* series, const RANGEINFO& range);
// count doubles of temporary storage at the instruction's level (error on failure).
double* ScratchValues(int64_t count);
// A panel series' values over the range in a copy of their own, with info's per-group means,
// counts and fingerprints allocated and computed from them (the panel's groups set).
double* PanelValuesWithMeans(SERIES* series, PANELINFO* info, const RANGE& range);
// Sets a reserved INTEGER or REAL variable. A name the program lacks gives the alert
// "Program Error - %s not Defined", written to the listing in a batch run, and the
// instruction goes on.
void SetReserved(const char* name, double value);

}  // namespace zota
