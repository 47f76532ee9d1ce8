// The calendar record itself: the workspace calendar, the kinds of scheme, entry
// splitting for panel and intraday calendars, and the range check that every calendar
// read from a file passes before it is used.
#include "base/calendar_internal.h"

namespace zota {


bool DATEINFO::IsUndatedLike() const {
  return dateClass == kCalendarUndated || dateClass == kCalendarIrregular ||
         (dateClass == kCalendarMapped && !HasMap());
}

bool DATEINFO::IsDayBased() const {
  return dateClass == kCalendarPerWeek || dateClass == kCalendarDaysPer || HasMap();
}

// Floor division keeps entries at or below 0 (lags before the data) in the right
// individual or date: entry 0 of an intraday calendar is the last sub-entry of date 0.
int32_t DATEINFO::SplitEntry(long entry, long* part) const {
  long core = entry;
  long other = 1;
  if (block > 0 && panelForm == kPanelIndividuals) {
    core = long(FloorMod(entry - 1, block)) + 1;
    other = long(FloorDiv(entry - 1, block)) + 1;
  } else if (block > 0 && panelForm == kPanelIntraday) {
    core = long(FloorDiv(entry - 1, block)) + 1;
    other = long(FloorMod(entry - 1, block)) + 1;
  }
  if (part) *part = other;
  return int32_t(core);
}

static bool MapIsValid(const double* map, int64_t count) {
  for (int64_t k = 1; k <= count; ++k) {
    const double v = map[k];
    if (!std::isfinite(v) || v < -2147483647.0 || v > 2147483647.0) return false;
    if (k > 1 && v < map[k - 1]) return false;
  }
  return true;
}

bool DATEINFO::IsValid() const {
  if (dateClass > kCalendarMapped) return false;
  if (panelForm != kPanelNone && block < 1) return false;
  if (digits < 0 || digits > 10) return false;
  switch (dateClass) {
    case kCalendarPerYear:
    case kCalendarDaysPer:
    case kCalendarYearsPer:
      if (periods < 1) return false;
      break;
    case kCalendarPerWeek:
      if (periods < 1 || periods > 7) return false;
      break;
    default:
      break;
  }
  if (mapCount < 0) return false;
  if (HasMap() && !MapIsValid(map, mapCount)) return false;
  return true;
}

}  // namespace zota
