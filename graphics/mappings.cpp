// Composition of the viewport and page maps, and the axis value maps.
#include "graphics/mappings.h"

#include <algorithm>
#include <cmath>

namespace zota {

AFFINE Compose(const AFFINE& p, const AFFINE& q) {
  return {p.a * q.a + p.b * q.d, p.a * q.b + p.b * q.e, p.a * q.c + p.b * q.f + p.c,
          p.d * q.a + p.e * q.d, p.d * q.b + p.e * q.e, p.d * q.c + p.e * q.f + p.f};
}

void MAPINFO::Recompose() {
  composed = Compose(view, viewport);
  changed = TRUE;
}

void MAPINFO::InitializeMappings() {
  viewport = AFFINE{};
  page = base;
  if (flip) page = {base.a, base.b, base.c, -base.d, -base.e, 1 - base.f};
  view = page;
  Recompose();
  xRatio = pageWidth != 0 ? double(deviceWidth) / pageWidth : 1;
  yRatio = pageHeight != 0 ? double(deviceHeight) / pageHeight : 1;
  InitializeFonts();
  viewportStack.clear();
  viewportStack.reserve(100);
}

void MAPINFO::FixViewMode(LOGICAL portrait) {
  // The quarter turn (x, y) -> (1 - y, x) of the unit page.
  static constexpr AFFINE kTurn{0, -1, 1, 1, 0, 0};
  view = portrait ? Compose(page, kTurn) : page;
  viewMode = portrait;
  Recompose();
}

void MAPINFO::ViewportFromRect(const VRECT& r) {
  ViewportCompose({r.right - r.left, 0, r.left, 0, r.top - r.bottom, r.bottom});
}

void MAPINFO::ViewportCompose(const AFFINE& m) {
  viewport = Compose(viewport, m);
  Recompose();
}

GRAPHMAP GRAPHMAP::Linear(double lowEnd, double highEnd, double lo, double hi) {
  GRAPHMAP map;
  map.low = lowEnd;
  map.high = highEnd;
  map.minValue = lo;
  map.maxValue = hi;
  map.origin = lo;
  map.scale = hi != lo ? (highEnd - lowEnd) / (hi - lo) : 0;
  return map;
}

double GRAPHMAP::Position(double v) const {
  const double at = function != nullptr ? low + function(v, this) : low + (v - origin) * scale;
  // A NaN (log of a negative) compares false both ways and lands on the low end.
  if (!(at >= low)) return low;
  return std::min(at, high);
}

double logMap(double x, const GRAPHMAP* map) { return (std::log(x) - map->origin) * map->scale; }

}  // namespace zota
