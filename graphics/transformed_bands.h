// The ladder-of-powers graph's bands: a series and four transformations of it (square root,
// logarithm, reciprocal square root, reciprocal), each rescaled onto the series' own range
// and stacked half a range above the one before, with the height of each band's label.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/dateinfo.h"

namespace zota {

class GraphRecorder;

// Initialises the vertical axis with no scale and no labels (the bands' values mean nothing
// to the reader): the recorder's vertical axis set-up with no position, inside ticks and
// empty texts.
void NoVAxisLabeling(GraphRecorder& recorder);

constexpr int kTransformBands = 5;
// The bands' labels, in band order.
extern const char* const translabels[kTransformBands];

struct TRANSFORMEDBANDS {
  // Band i, entry t: the rescaled value, or missing where the transformation is undefined
  // or the value is missing.
  std::array<std::vector<double>, kTransformBands> bands;
  double low = 0, high = 0;  // m and M of the series' valid values
  double half = 0;           // h = (M - m) / 2
  int16_t firstLevel = 0;    // k: where the first valid value lies, in sixths of the range
  // The vertical range the graph maps onto 0 to 1: m to M + 4h.
  double MapLow() const { return low; }
  double MapHigh() const { return high + 4 * half; }
  // Band i's label height in the graph area, (3i + k) / 18.
  double LabelHeight(int band) const { return (3.0 * band + firstLevel) / 18.0; }
};

// The bands of values[0..n-1]. A series whose valid values are all equal, or a band whose
// values are, is taken over a unit range, so nothing divides by zero: the bands then sit
// at m + i h.
TRANSFORMEDBANDS TransformBands(const double* values, int64_t n);

// Records the graph of the bands over entries 1..n of the calendar on a started recorder: no
// vertical scale, a dated horizontal axis, each band's label at the left level with its
// first value, the five bands as one line graph in the line style. The bands are drawn
// from where they lie, so they must outlive the recording's finish.
void RecordTransformedGraph(GraphRecorder& recorder, const TRANSFORMEDBANDS& bands,
                            const DATEINFO& calendar, long n, int lineStyle);

}  // namespace zota
