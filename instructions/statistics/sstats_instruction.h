// SSTATS: formulas reduced over a range to sums, means, products, extremes or fractiles.
#pragma once

namespace zota {

void SStatInstruction();

}  // namespace zota
