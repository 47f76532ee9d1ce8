// The maps that carry a point of a graph's current viewport (the unit square, origin at the
// bottom left) to a device's unit page, the stack of saved viewports, and the value map of
// one axis.
#pragma once

#include <vector>

#include "base/types.h"

namespace zota {

// x' = a x + b y + c, y' = d x + e y + f.
struct AFFINE {
  double a = 1, b = 0, c = 0, d = 0, e = 1, f = 0;
};

// p after q: the map x -> p(q(x)).
AFFINE Compose(const AFFINE& p, const AFFINE& q);

struct VPOINT {
  double x = 0, y = 0;
};
struct APOINT {
  double x = 0, y = 0;
};

inline VPOINT Apply(const AFFINE& m, VPOINT v) {
  return {m.a * v.x + m.b * v.y + m.c, m.d * v.x + m.e * v.y + m.f};
}

// A rectangle of virtual coordinates; y grows upward, so top > bottom.
struct VRECT {
  double top = 1, left = 0, bottom = 0, right = 1;
};

// The mapping state shared by a player and the renderer that drives it.
class MAPINFO {
 public:
  AFFINE composed;      // viewport coordinates to the device's unit page
  AFFINE view;          // page map, turned a quarter in portrait view mode
  AFFINE page;          // base map, flipped when the device's y runs downward
  AFFINE viewport;      // the current viewport within the graph's unit page
  AFFINE base;          // the graph's page on the device's page, set by the device
  double xRatio = 1, yRatio = 1;
  LOGICAL changed = FALSE;
  std::vector<AFFINE> viewportStack;
  int deviceWidth = 720, pageWidth = 720, deviceHeight = 540, pageHeight = 540;
  LOGICAL flip = FALSE;
  LOGICAL viewMode = FALSE;

  virtual ~MAPINFO() = default;
  virtual void InitializeFonts() {}

  void InitializeMappings();
  void FixViewMode(LOGICAL portrait);
  void ViewportFromRect(const VRECT& r);
  // Makes the viewport map the old one after the given map.
  void ViewportCompose(const AFFINE& m);
  void Recompose();
};

struct GRAPHMAP;
using GraphMapFunction = double (*)(double, const GRAPHMAP*);

// The value map of one axis.
struct GRAPHMAP {
  double low = 0, high = 1;          // ends of the axis, virtual coordinates
  double minValue = 0, maxValue = 1;
  double origin = 0;                 // lowest value, or its logarithm
  double scale = 1;
  GraphMapFunction function = nullptr;  // null: linear; logMap: logarithmic

  // The linear map of [lo, hi] onto [lowEnd, highEnd].
  static GRAPHMAP Linear(double lowEnd, double highEnd, double lo, double hi);
  // The position of v, clamped to the ends.
  double Position(double v) const;
};

double logMap(double x, const GRAPHMAP* map);

}  // namespace zota
