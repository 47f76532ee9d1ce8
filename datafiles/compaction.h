// Moving a series from the calendar of its source onto the program's calendar: compaction
// to a less frequent calendar by one of the methods below, expansion to a more frequent
// one, or a plain shift between calendars of the same frequency.
#pragma once

#include <cstdint>
#include <vector>

#include "base/dateinfo.h"

namespace zota {

enum CompactionMethod : int {
  kCompactNone = 0,
  kCompactAverage = 1,
  kCompactGeometric = 2,
  kCompactSum = 3,
  kCompactMaximum = 4,
  kCompactMinimum = 5,
  kCompactFirst = 6,
  kCompactLast = 7,
  kCompactSelect = 8,
};

// Results of DatesExpandOrCompact.
enum : int { kSameFrequency = 0, kNeedsCompaction = 1, kNeedsExpansion = 9 };

// Observations per year of a calendar; 0 for calendars without a frequency.
double ObservationsPerYear(const DATEINFO& dates);
// 1 when from is more frequent, 9 when less, 0 equal, -1 when either has no frequency.
int DatesExpandOrCompact(const DATEINFO& from, const DATEINFO& to);

// The values of entries first, first + 1, ... of the target calendar.
struct MappedSeries {
  int64_t first = 1;
  std::vector<double> values;
};

// Maps count values (source entries 1..count) from one calendar to the other. A target
// period only partly covered by the source, or holding a missing value, is missing for
// methods 1 to 5; methods 6 to 8 take the one subperiod they name (missing when absent).
// Undated or unmappable calendars copy entry for entry from startEntry.
void MapSeries(const double* values, int64_t count, const DATEINFO& from, const DATEINFO& to,
               int method, long select, int64_t startEntry, MappedSeries& out);

}  // namespace zota
