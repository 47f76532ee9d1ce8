// Rectangles and points of pages and views, in points, y growing downwards.
#pragma once

namespace zota {

// A rectangle by its edges; as a platform rectangle x = left, y = top, width = right - left,
// height = bottom - top.
struct ERECT {
  double top = 0, left = 0, bottom = 0, right = 0;
};

struct EPOINT {
  double x = 0;
  double y = 0;
};

}  // namespace zota
