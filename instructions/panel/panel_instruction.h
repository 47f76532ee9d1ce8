// PANEL: transformations of a series of panel data and the panel bookkeeping series.
#pragma once

namespace zota {

void PanelInstruction();

}  // namespace zota
