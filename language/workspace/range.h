// Instruction ranges: the start and end an instruction was given, completed from the series
// it uses (defaulted ends shrink to where they have values at their lags), masked by an SMPL
// formula or the workspace sample, and checked to hold entries. Also the workspace sample
// set by SMPL and the default series length.
#pragma once

#include <cstdint>

#include "base/rangeinfo.h"
#include "base/types.h"
#include "language/code/interpreter_state.h"

namespace zota {

class SERIES;

// Reserved entry values, shared by ranges and series numbers.
constexpr int64_t kEntryNotGiven = -32766;
constexpr int64_t kEntryEmpty = -32765;

// A RANGEINFO with what the instruction knows about where its ends came from. Lives on the
// instruction's stack; its masks are temporary storage of the instruction's level.
struct RANGE : RANGEINFO {
  int16_t open = 0;            // ends not given are to be filled by the first series seen
  int16_t startDefaulted = 0;  // the start came from a series' data, not the user
  int16_t endDefaulted = 0;
  // Only the workspace sample uses it: the SMPL list (permanent) standing in for a mask,
  // which would not outlive the instruction that set it.
  long* smplList = nullptr;

  RANGE() = default;
  RANGE(int64_t first, int64_t last) {
    start = first;
    end = last;
  }

  bool IsEmpty() const { return start == kEntryEmpty || end == kEntryEmpty; }
  void MakeEmpty() { start = end = kEntryEmpty; }

  // Completes defaulted ends from a series at a lag and trims them past missing values.
  void RefineFromSeriesLag(SERIES* series, long lag);
  // Masks out the entries of start..end where the series at the lag has no value.
  void SMPLRefineFromSeriesLag(SERIES* series, long lag);
  // Builds the mask from an SMPL formula (compiled expression code), or else from the
  // workspace sample's list.
  void SMPLSetFromFRML(int64_t* code);
  // Fills ends still missing from the workspace defaults and checks that entries remain.
  void Validate();
};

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
