// Tab stops.
#include "gui/views/tab_stops.h"

namespace zota {

void ETabStops::AddStop(char fill, short chars, JSTATE justification) {
  TABSTOP stop;
  stop.fill = fill;
  stop.chars = chars;
  stop.justification = justification;
  stops_.push_back(stop);
}

// Each stop starts where the one before it ends: widths of 30 and 50 give positions 0 and 30 and a
// returned total of 80.
double ETabStops::Resolve() {
  double sum = 0;
  for (TABSTOP& stop : stops_) {
    stop.position = sum;
    stop.width = TabFieldWidth(stop.fill, stop.chars);
    sum += stop.width;
  }
  return sum;
}

JSTATE ETabStops::NextTabField(ERECT* rect, short index) const {
  // A negative index gets the same answer as one past the end, before the cast to size_t could
  // make it huge.
  if (index < 0 || size_t(index) >= stops_.size()) return kJustPastStops;
  const TABSTOP& stop = stops_[size_t(index)];
  if (rect != nullptr) {
    rect->left = stop.position;
    rect->right = stop.position + stop.width;
  }
  return stop.justification;
}

}  // namespace zota
