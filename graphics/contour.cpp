// Contours: each grid cell is split into four triangles, each made of the cell's centre
// (valued at the mean of the corners) and two neighbouring corners. Within a triangle the
// function is taken as linear, so a level crosses it in at most one straight piece, whose
// shape follows from the signs of the three vertices relative to the level.
#include "graphics/contour.h"

#include <algorithm>

#include "base/types.h"
#include "graphics/recorder.h"

namespace zota {

namespace {

// The published case table of the method, by the sign classes (-1, 0, +1, offset by one)
// of corner m, the centre and corner m + 1:
//   0 no line; 1, 2, 3 through two vertices (1-2, 2-3, 3-1);
//   4, 5, 6 from a vertex (1, 2, 3) to the opposite side;
//   7, 8, 9 between two sides (1-2 and 2-3, 2-3 and 3-1, 3-1 and 1-2).
constexpr int kCaseTable[3][3][3] = {
    {{0, 0, 8}, {0, 2, 5}, {7, 6, 9}},
    {{0, 3, 4}, {1, 3, 1}, {4, 3, 0}},
    {{9, 6, 7}, {5, 2, 0}, {8, 0, 0}},
};

int SignClass(double d) { return d > 0 ? 1 : (d < 0 ? -1 : 0); }

}  // namespace

void ForEachContourSegment(const double* x, const double* y, long nx, long ny, const double* f,
                           const double* levels, long levelCount,
                           const std::function<void(const ContourSegment&)>& segment) {
  if (nx < 2 || ny < 2 || levelCount < 1) return;
  const double lowest = levels[0], highest = levels[levelCount - 1];
  // Index 0 is the centre, 1 to 4 the corners in the order (i, j), (i+1, j), (i+1, j+1),
  // (i, j+1).
  double value[5], d[5], xs[5], ys[5];
  int sign[5];
  for (long j = ny - 2; j >= 0; --j) {
    for (long i = 0; i <= nx - 2; ++i) {
      value[1] = f[i + j * nx];
      value[2] = f[i + 1 + j * nx];
      value[3] = f[i + 1 + (j + 1) * nx];
      value[4] = f[i + (j + 1) * nx];
      if (IsMissing(value[1]) || IsMissing(value[2]) || IsMissing(value[3]) ||
          IsMissing(value[4])) {
        continue;
      }
      const double cellMin = std::min({value[1], value[2], value[3], value[4]});
      const double cellMax = std::max({value[1], value[2], value[3], value[4]});
      if (cellMax < lowest || cellMin > highest) continue;
      xs[1] = x[i], ys[1] = y[j];
      xs[2] = x[i + 1], ys[2] = y[j];
      xs[3] = x[i + 1], ys[3] = y[j + 1];
      xs[4] = x[i], ys[4] = y[j + 1];
      xs[0] = 0.5 * (x[i] + x[i + 1]);
      ys[0] = 0.5 * (y[j] + y[j + 1]);
      for (long k = 0; k < levelCount; ++k) {
        const double h = levels[k];
        if (h < cellMin || h > cellMax) continue;
        for (int m = 1; m <= 4; ++m) {
          d[m] = value[m] - h;
          sign[m] = SignClass(d[m]);
        }
        d[0] = 0.25 * (d[1] + d[2] + d[3] + d[4]);
        sign[0] = SignClass(d[0]);
        for (int m = 1; m <= 4; ++m) {
          // The triangle's vertices: corner m, the centre, corner m + 1.
          const int v1 = m, v2 = 0, v3 = m == 4 ? 1 : m + 1;
          const int c = kCaseTable[sign[v1] + 1][sign[v2] + 1][sign[v3] + 1];
          if (c == 0) continue;
          // Where the level crosses the side from vertex a to vertex b.
          auto crossX = [&](int a, int b) { return (d[b] * xs[a] - d[a] * xs[b]) / (d[b] - d[a]); };
          auto crossY = [&](int a, int b) { return (d[b] * ys[a] - d[a] * ys[b]) / (d[b] - d[a]); };
          ContourSegment s{0, 0, 0, 0, h};
          switch (c) {
            case 1: s = {xs[v1], ys[v1], xs[v2], ys[v2], h}; break;
            case 2: s = {xs[v2], ys[v2], xs[v3], ys[v3], h}; break;
            case 3: s = {xs[v3], ys[v3], xs[v1], ys[v1], h}; break;
            case 4: s = {xs[v1], ys[v1], crossX(v2, v3), crossY(v2, v3), h}; break;
            case 5: s = {xs[v2], ys[v2], crossX(v3, v1), crossY(v3, v1), h}; break;
            case 6: s = {xs[v3], ys[v3], crossX(v1, v2), crossY(v1, v2), h}; break;
            case 7: s = {crossX(v1, v2), crossY(v1, v2), crossX(v2, v3), crossY(v2, v3), h}; break;
            case 8: s = {crossX(v2, v3), crossY(v2, v3), crossX(v3, v1), crossY(v3, v1), h}; break;
            case 9: s = {crossX(v3, v1), crossY(v3, v1), crossX(v1, v2), crossY(v1, v2), h}; break;
            default: break;
          }
          segment(s);
        }
      }
    }
  }
}

void GraphRecorder::Contours(const double* x, const double* y, long nx, long ny, const double* f,
                             const double* levels, long levelCount, const GRAPHMAP& horizontal,
                             const GRAPHMAP& vertical) {
  ForEachContourSegment(x, y, nx, ny, f, levels, levelCount, [&](const ContourSegment& s) {
    MoveTo(horizontal.Position(s.x1), vertical.Position(s.y1));
    LineTo(horizontal.Position(s.x2), vertical.Position(s.y2));
    LineDone();
  });
}

}  // namespace zota
