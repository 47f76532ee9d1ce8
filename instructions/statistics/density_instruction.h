// DENSITY: kernel densities, histograms and counts of a series on a grid.
#pragma once

namespace zota {

void DensityInstruction();

}  // namespace zota
