// MVSTATS: moving-window statistics of a series into output series.
#pragma once

namespace zota {

void MVStatsInstruction();

}  // namespace zota
