// DIFFERENCE: ordinary, seasonal and fractional differencing of a series, with centring or
// standardising of the result.
#pragma once

namespace zota {

void DifferenceInstruction();

}  // namespace zota
