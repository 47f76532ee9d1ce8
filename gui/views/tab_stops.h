// A list of tab stops: fields laid out left to right, each as wide as its fill character
// repeated for its length, as the printer and the table windows measure them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/rect.h"
#include "datafiles/cell_format.h"

namespace zota {

struct TABSTOP {
  double position = 0;  // points from the left edge
  double width = 0;     // points
  int16_t chars = 0;    // length in characters
  JSTATE justification = kJustLeft;
  char fill = ' ';
};

class ETabStops {
 public:
  ETabStops() = default;
  virtual ~ETabStops() = default;

  void ClearStops() { stops_.clear(); }
  // Appends a stop; its position and width stay 0 until the next Resolve.
  void AddStop(char fill, short chars, JSTATE justification);
  // Lays the stops out from 0, each TabFieldWidth wide; returns the total width.
  double Resolve();
  // The stop's field as the rectangle's left and right, and its justification; past the
  // last stop kJustPastStops, the rectangle unchanged.
  JSTATE NextTabField(ERECT* rect, short index) const;
  // The width of a field of chars of fill, as the owner measures it.
  virtual double TabFieldWidth(char fill, short chars) const { return 0.0; }

  size_t StopCount() const { return stops_.size(); }
  const TABSTOP& Stop(size_t index) const { return stops_[index]; }

 protected:
  std::vector<TABSTOP> stops_;
};

}  // namespace zota
