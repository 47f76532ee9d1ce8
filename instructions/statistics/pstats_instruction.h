// PSTATS: the variation of a panel series split into individual, period and within parts.
#pragma once

namespace zota {

void PStatsInstruction();

}  // namespace zota
