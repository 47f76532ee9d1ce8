// GCONTOUR: a contour graph of a function given on a rectangular grid.
#pragma once

namespace zota {

void GContourInstruction();

}  // namespace zota
