// TABLE: a report of observation count, mean, standard error, minimum and maximum of a
// list of series.
#pragma once

namespace zota {

void TableInstruction();

}  // namespace zota
