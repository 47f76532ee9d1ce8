// The record that describes a graphed group (GRAPHINFO) and the ranges of the values it is
// about to draw, skipping missing values, masked entries and entries outside each series.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/mappings.h"
#include "graphics/value_lists.h"

namespace zota {

// One graphed series: its values by entry number, and the entries where it has data.
struct SeriesEntry {
  const double* data = nullptr;  // the value of entry t is data[t - dataFirst]
  long dataFirst = 0;
  long first = 0, last = -1;

  bool Covers(long t) const { return data != nullptr && t >= first && t <= last; }
  double At(long t) const { return data[t - dataFirst]; }
};

struct GRAPHINFO {
  GENERALMODE mode{1};
  long count = 0;
  long first = 0, last = -1;
  // The sample mask by entry: entry t is graphed unless mask[t - maskFirst] is 0; entries
  // the mask does not reach are graphed.
  const int16_t* mask = nullptr;
  long maskFirst = 0, maskLast = -1;
  const int16_t* styles = nullptr;  // null: series i uses style i + 1
  std::vector<SeriesEntry> series;  // time series; the x series of scatter pairs
  GRAPHMAP vertical;
  int kind = 0;                     // 0 time series, 1 x-y pairs
  int lineStyle = scale::kLine;
  int barType = scale::kFat;
  int scatterStyle = 0;
  GRAPHMAP horizontal;
  std::vector<SeriesEntry> ySeries;

  bool Keeps(long t) const {
    return mask == nullptr || t < maskFirst || t > maskLast || mask[t - maskFirst] != 0;
  }
  int Style(long i) const { return styles != nullptr ? styles[i] : int(i + 1); }
  // The value of series s at t when it is to be drawn; false when it is not.
  bool Value(const std::vector<SeriesEntry>& group, long s, long t, double& v) const;
};

// The range of a group drawn against entries; FALSE (and 0, 0) when nothing was found.
LOGICAL GraphFindMaxMin(const GRAPHINFO& info, double* low, double* high);
// The x and y ranges of scatter pairs; TRUE only when both were found. widen adds half the
// spacing of the points on each side of the x range, where bar-style scatters reach.
LOGICAL GraphScatterMaxMin(const GRAPHINFO& info, double* xLow, double* xHigh, double* yLow,
                           double* yHigh, LOGICAL widen);
// A range for an axis: the found one, or -1 to 1 with warning 510 when the group has no
// valid value (the plot is then drawn empty).
void GraphRangeOrEmpty(LOGICAL found, double* low, double* high);

}  // namespace zota
