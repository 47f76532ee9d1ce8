// INQUIRE: the first and last usable entries of a series, the workspace sample or the last
// regression, a matrix's dimensions or the periods per year, into two integer variables,
// with an optional dummy series marking the usable entries.
#pragma once

namespace zota {

void InquireInstruction();

}  // namespace zota
