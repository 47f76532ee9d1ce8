// GBOX: box-and-whisker plots side by side, one per series or per series and group.
#pragma once

namespace zota {

void GBoxInstruction();

}  // namespace zota
