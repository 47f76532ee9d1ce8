// EXTREMUM: the smallest and largest value of a series and where they occur.
#pragma once

namespace zota {

void ExtremumInstruction();

}  // namespace zota
