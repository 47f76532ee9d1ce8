// Contour lines of a function given on a rectangular grid, by subdividing each cell into
// four triangles around its centre and drawing the level's line through each triangle.
#pragma once

#include <functional>

namespace zota {

// One piece of a contour line, in the grid's own x and y values.
struct ContourSegment {
  double x1, y1, x2, y2;
  double level;
};

// Calls segment for every piece of every level's line over the grid x (nx values) by y (ny
// values), f(x_i, y_j) being f[i + j nx], levels ascending. Cells are visited from the top
// row of cells down, left to right; a cell with a missing corner gives nothing.
void ForEachContourSegment(const double* x, const double* y, long nx, long ny, const double* f,
                           const double* levels, long levelCount,
                           const std::function<void(const ContourSegment&)>& segment);

}  // namespace zota
