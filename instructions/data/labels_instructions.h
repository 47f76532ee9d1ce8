// LABELS and CLABELS, which set the labels of series from a supplementary card, and EQV and
// CEQV, which also make each new name a global variable bound to its series.
#pragma once

#include <cstdint>

#include "base/types.h"

namespace zota {

enum LEQVCHOICES : int16_t { kLabelsOnly = 0, kEquivalence = 1 };

// choice as above; type SERIES[REAL] (24) or SERIES[COMPLEX] (25).
void LabelsInstructions(LEQVCHOICES choice, ETYPECODE type);

}  // namespace zota
