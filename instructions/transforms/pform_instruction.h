// PFORM: a series in panel layout (individual after individual, each a block of the same
// number of periods) built from other layouts.
#pragma once

namespace zota {

void PFormInstruction();

}  // namespace zota
