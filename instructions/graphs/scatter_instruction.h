// SCATTER: an x-y graph of pairs of series (one card each) or of the columns of two
// matrices, with an optional overlay group on a second vertical scale, bands, grid lines,
// straight lines and the curve of a function of x.
#pragma once

namespace zota {

void ScatterInstruction();

}  // namespace zota
