// Stacking series into one panel series: N individuals of T periods each, stored individual
// after individual, over an entry range of a common calendar. Plain data in, plain data out,
// so the data-file editor's dialog and its tests share one routine.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/dateinfo.h"
#include "base/types.h"

namespace zota {

struct ENTRYSPAN {
  int64_t first = 1;
  int64_t last = 0;  // last < first: empty
  bool Empty() const { return last < first; }
};

// The full range (earliest first to latest last entry) and the balanced one (latest first to
// earliest last, empty when the series do not all overlap).
struct PANELFRAME {
  ENTRYSPAN full, balanced;
};
PANELFRAME PanelFrameOf(const std::vector<ENTRYSPAN>& spans);

// Block k holds series k over entries first..last of the common calendar; series k's values
// are values[k][e - spans[k].first] for e in its span. Entries a series does not cover stay
// missing. T = last - first + 1 must be at least 1.
std::vector<double> StackPanel(const std::vector<const double*>& values,
                               const std::vector<ENTRYSPAN>& spans, ENTRYSPAN range);

// The panel's calendar: the common one restarted at the range's first entry, marked as
// panel data with T periods per individual.
DATEINFO PanelCalendar(const DATEINFO& common, ENTRYSPAN range);

// The text a dialog shows for an entry clamped to lowest..highest (kNoBound: none), as the
// calendar writes dates (dated: with the calendar's form); at most 80 characters.
constexpr int kNoEntryBound = -32766;
std::string DateFieldText(const DATEINFO& calendar, long entry, int lowest, int highest,
                          LOGICAL dated);

}  // namespace zota
