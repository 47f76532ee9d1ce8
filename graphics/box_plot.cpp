// Box plots: the box spans the quartiles with a line at the median, caps mark the extremes,
// whiskers run from the quartiles to the farthest values inside the fences (1.5 times the
// interquartile range beyond the box) and values beyond the fences are symbols.
#include "graphics/box_plot.h"

#include <cmath>

#include "graphics/recorder.h"

namespace zota {

double BoxQuartile(const double* const* sorted, long n, double q) {
  // The nudges keep a position such as 0.25 (n - 1) that rounding leaves a hair below a
  // whole number on that order statistic.
  const double p = q * double(n - 1) + 1e-10;
  const long k = long(std::floor(p));
  const double f = p - double(k) - 1e-10;
  if (f > 1e-11 && k < n - 1) return (1 - f) * *sorted[k] + f * *sorted[k + 1];
  return *sorted[k];
}

void GraphRecorder::BoxPlot(const double* const* sorted, long n, const VRECT& rect,
                            const GRAPHMAP& map) {
  // With no values there are no quartiles and no extremes to draw.
  if (n <= 0) return;
  auto at = [&](long k) { return *sorted[k]; };
  const double x0 = rect.left, x1 = rect.right, middle = 0.5 * (x0 + x1);
  SetSymbolDot(0);
  const double median = BoxQuartile(sorted, n, 0.5);
  const double upper = BoxQuartile(sorted, n, 0.75);
  const double lower = BoxQuartile(sorted, n, 0.25);
  const double yMedian = map.Position(median), yUpper = map.Position(upper),
               yLower = map.Position(lower);
  SetHeaviness(1);
  MoveTo(x0, yUpper);
  LineTo(x1, yUpper);
  LineTo(x1, yLower);
  LineTo(x0, yLower);
  LineTo(x0, yUpper);
  LineDone();
  MoveTo(x0, yMedian);
  LineTo(x1, yMedian);
  LineDone();
  const double capLeft = (5 * x0 + 3 * x1) / 8, capRight = (3 * x0 + 5 * x1) / 8;
  for (double v : {at(n - 1), at(0)}) {
    MoveTo(capLeft, map.Position(v));
    LineTo(capRight, map.Position(v));
    LineDone();
  }
  if (n < 2) return;
  const double spread = upper - lower;
  const double lowFence = lower - 1.5 * spread, highFence = upper + 1.5 * spread;
  for (long k = 1; k <= n - 1; ++k) {
    const double v = at(k);
    if (v < lowFence) {
      DrawSymbol(middle, map.Position(v));
      continue;
    }
    if (v < lower) {
      MoveTo(middle, map.Position(v));
      LineTo(middle, yLower);
      LineDone();
    }
    break;
  }
  if (n <= 2) return;
  for (long k = n - 2; k >= 1; --k) {
    const double v = at(k);
    if (v > highFence) {
      DrawSymbol(middle, map.Position(v));
      continue;
    }
    if (v > upper) {
      MoveTo(middle, map.Position(v));
      LineTo(middle, yUpper);
      LineDone();
    }
    break;
  }
}

}  // namespace zota
