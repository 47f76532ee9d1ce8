// Axis scaling: the round-number labels of an axis and the range they widen it to. The
// range is widened outward to the first and last label before any map is built, and a
// vertical axis records how wide its end labels are so that playback can make room.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/types.h"
#include "graphics/recorder.h"

namespace zota {

namespace {
constexpr size_t kLabelBuffer = 40;

// The buffer is passed by reference as an array, so sizeof gives its full 40 bytes and a longer
// label is cut to 39 characters.
void FormatEnd(const CFORMAT& format, double value, char (&text)[kLabelBuffer]) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  std::snprintf(text, sizeof text, format.text, value);
#pragma GCC diagnostic pop
}
}  // namespace

// Explicit label values take precedence over buckets. Either way lo and hi come in as the data
// range and go out as the axis range.
void GraphRecorder::AdjustAxisLabelingTicks(TICKINFO& request, double* lo, double* hi,
                                            LOGICAL standardize) {
  const CFORMAT* format = request.hasFormat ? &request.format : nullptr;
  if (request.values != nullptr) {
    AdjustAxisLabeling(lo, hi, request.values, request.maxCount, request.scaleType,
                       request.position, request.tickStyle, standardize, format);
  } else {
    AdjustAxisLabeling(lo, hi, request.buckets, request.minCount, request.maxCount,
                       request.scaleType, request.position, request.tickStyle, standardize,
                       format);
  }
}

// Takes the same branch as AdjustAxisLabelingTicks, which has to run first: it leaves the chosen
// layout in the buckets passed on here.
void GraphRecorder::DoAxisLabelingTicks(TICKINFO& request) {
  const CFORMAT* format = request.hasFormat ? &request.format : nullptr;
  if (request.values != nullptr) {
    DoAxisLabeling(request.values, request.maxCount, request.position, request.scaleType,
                   request.tickStyle, request.zeroLine, request.map, format);
  } else {
    DoAxisLabeling(request.buckets, request.position, request.scaleType, request.tickStyle,
                   request.zeroLine, request.map, format);
  }
}

// Explicit values only ever widen the range: with 0 to 10 coming in, values 2 and 15 give 0 to 15.
void GraphRecorder::AdjustAxisLabeling(double* lo, double* hi, const double* values, long count,
                                       int scaleType, int position, int tickStyle,
                                       LOGICAL standardize, const CFORMAT* format) {
  CFORMAT chosen;
  MinimalRep::FromData(values, count, 10, chosen);
  if (format != nullptr) {
    CFORMAT user = *format;
    chosen.MergePrecision(user);
  }
  for (long i = 0; i < count; ++i) {
    const double v = values[i];
    // A missing value must not become an end of the axis.
    if (IsMissing(v)) continue;
    if (*lo > v) *lo = v;
    if (*hi < v) *hi = v;
  }
  if (scaleType != scale::kVertical) return;
  char low[kLabelBuffer], high[kLabelBuffer];
  FormatEnd(chosen, *lo, low);
  FormatEnd(chosen, *hi, high);
  VAxisInitialize(position, tickStyle, standardize, low, high);
}

// Replaces the range with the ends of the chosen layout and stores that layout in *buckets. If no
// count yields one, the ends are computed from the buckets as they came in.
void GraphRecorder::AdjustAxisLabeling(double* lo, double* hi, BUCKETINFO* buckets,
                                       long minCount, long maxCount, int scaleType,
                                       int position, int tickStyle, LOGICAL standardize,
                                       const CFORMAT* format) {
  double low = *lo, high = *hi;
  // An empty or inverted range still gets labels.
  if (!(low < high)) {
    low -= 1;
    high += 1;
  }
  LOGICAL wholeSteps = FALSE;
  // Tested after the widening above: equal ends at 1 have become 0 and 2, so that axis turns
  // linear.
  const bool logarithmic = buckets->logBase > 1 && low > 0;
  if (buckets->logBase > 1 && !logarithmic) buckets->logBase = 1;  // falls back to linear
  if (logarithmic) {
    // From here to the pow calls the range is in exponents: base 10 with 1 to 1000 is laid out as
    // 0 to 3.
    const double lnBase = std::log(buckets->logBase);
    low = std::log(low) / lnBase;
    high = std::log(high) / lnBase;
    wholeSteps = TRUE;
  }
  const short smallest = logarithmic ? short(1) : short(minCount);
  const short largest = short(maxCount);
  if (smallest <= largest) {
    BUCKETINFO best = *buckets;
    bool found = false;
    long bestCost = 0;
    // The n > 0 test also stops the loop if the short counter wraps past 32767.
    for (short n = smallest; n <= largest && n > 0; ++n) {
      BUCKETINFO trial = *buckets;
      const short score = trial.Fix(low, high, n, wholeSteps);
      if (score == BUCKETINFO::kNoLayout) continue;
      // The smallest count is charged the largest count, the others the share of
      // smallest x largest: more intervals win only when their layout is as plain.
      const long cost = n == smallest ? long(score) + largest : long(smallest) * largest / n + score;
      // With counts 4 to 10, four intervals cost score + 10, five score + 8 and ten score + 4. On
      // a tie the smaller count stays.
      if (!found || cost < bestCost) {
        best = trial;
        bestCost = cost;
        found = true;
      }
    }
    if (found) *buckets = best;
  }
  const double interval = buckets->stepsPer * buckets->step;
  // first counts steps, not intervals: step 0.5, stepsPer 2, first -3 and 4 buckets run from -1.5
  // to 2.5.
  double axisLow = double(buckets->first) * buckets->step;
  double axisHigh = axisLow + buckets->buckets * interval;
  // Rounding can leave a tiny residue where the top end is zero, and the label would show it. On a
  // logarithmic axis this is still the exponent, so the end becomes exactly 1.
  if (std::fabs(axisHigh) <= std::fabs(interval) * precision) axisHigh = 0;
  if (logarithmic) {
    axisLow = std::pow(buckets->logBase, axisLow);
    axisHigh = std::pow(buckets->logBase, axisHigh);
  }
  *lo = axisLow;
  *hi = axisHigh;

  const CFORMAT chosen = AxisLabelFormat(*buckets, format);
  if (scaleType != scale::kVertical) return;
  char lowText[kLabelBuffer], highText[kLabelBuffer];
  // The widened ends are formatted, not the data's, since these are the labels that need the room.
  FormatEnd(chosen, *lo, lowText);
  FormatEnd(chosen, *hi, highText);
  VAxisInitialize(position, tickStyle, standardize, lowText, highText);
}

}  // namespace zota
