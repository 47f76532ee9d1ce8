// Panel stacking and the clamped date text of the panel dialog.
#include "datafiles/panel_form.h"

#include <algorithm>

namespace zota {

PANELFRAME PanelFrameOf(const std::vector<ENTRYSPAN>& spans) {
  PANELFRAME frame;
  for (size_t k = 0; k < spans.size(); ++k) {
    const ENTRYSPAN& s = spans[k];
    if (k == 0) {
      // The first span seeds both ranges, since the default 1..0 would pull the minimum down to 1.
      // Spans 3..10 and 5..12 give full 3..12 and balanced 5..10; with no spans both stay empty.
      frame.full = frame.balanced = s;
      continue;
    }
    frame.full.first = std::min(frame.full.first, s.first);
    frame.full.last = std::max(frame.full.last, s.last);
    frame.balanced.first = std::max(frame.balanced.first, s.first);
    frame.balanced.last = std::min(frame.balanced.last, s.last);
  }
  return frame;
}

std::vector<double> StackPanel(const std::vector<const double*>& values,
                               const std::vector<ENTRYSPAN>& spans, ENTRYSPAN range) {
  const int64_t periods = range.last - range.first + 1;
  if (periods < 1) return {};
  // Everything starts as missing, so only the entries a series covers need writing. spans and
  // values must run in parallel.
  std::vector<double> panel(size_t(periods) * spans.size(), missing);
  for (size_t k = 0; k < spans.size(); ++k) {
    const ENTRYSPAN& s = spans[k];
    // Only the overlap is copied. For range 1..4 and a second series (k = 1) over 3..6, entries 3
    // and 4 go to cells 6 and 7, from values[1][0] and values[1][1].
    const int64_t from = std::max(range.first, s.first), to = std::min(range.last, s.last);
    for (int64_t e = from; e <= to; ++e) {
      panel[k * size_t(periods) + size_t(e - range.first)] = values[k][e - s.first];
    }
  }
  return panel;
}

DATEINFO PanelCalendar(const DATEINFO& common, ENTRYSPAN range) {
  DATEINFO dates = common;
  dates.ResetDateInfo(int32_t(range.first));
  dates.panelForm = kPanelIndividuals;
  dates.block = int32_t(range.last - range.first + 1);
  return dates;
}

std::string DateFieldText(const DATEINFO& calendar, long entry, int lowest, int highest,
                          LOGICAL dated) {
  // The lower bound is tested first and wins if the two bounds cross.
  if (lowest != kNoEntryBound && entry < lowest) {
    entry = lowest;
  } else if (highest != kNoEntryBound && highest < entry) {
    entry = highest;
  }
  char buffer[kDateTextSize + 1] = {};
  const std::string text = calendar.dateField(entry, buffer, dated);
  return text.substr(0, 80);
}

}  // namespace zota
