// STATISTICS: moments, tests and fractiles of one series over a sample.
#pragma once

namespace zota {

void StatisticsInstruction();

}  // namespace zota
