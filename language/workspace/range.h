// Instruction ranges: the start and end an instruction was given, completed from the series
// it uses (defaulted ends shrink to where they have values at their lags), masked by an SMPL
// formula or the workspace sample, and checked to hold entries. Also the workspace sample
// set by SMPL and the default series length.
#pragma once

#include <cstdint>

#include "base/rangeinfo.h"
#include "base/types.h"
#include "language/code/interpreter_state.h"
#include "language/code/range_record.h"

namespace zota {

// The workspace sample (GlobalSMPL) and default length are with the rest of the
// interpreter's state in language/code/interpreter_state.h; the reset of the interpreter
// restores their defaults (SeriesWorkspaceReset).

// The workspace sample as at program start: nothing given, no list. A list it held is
// forgotten, not released: the interpreter's reset has just released all such storage.
void GlobalSMPLDefaults();
// Fixes the default length: StandardEnd becomes end, and the workspace sample 1..end
// without a list, not in force. What the first use of a series and ALLOCATE do.
void StandardEndSet(int64_t end);

// A sample mask over start..end in the calling thread's temporary pool, every flag 1,
// addressed by entry, installed in the range and returned. An empty range is error 511.
int16_t* SampleMaskCreate(RANGEINFO& range);

}  // namespace zota
