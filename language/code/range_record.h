// The range record every instruction fills, and the reserved entry values it holds. Its type
// sits below the workspace so that the workspace sample can live with the interpreter's other
// state (interpreter_state.h); its methods are the workspace's (workspace/range.cpp).
#pragma once

#include <cstdint>

#include "base/rangeinfo.h"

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

// The workspace sample as at program start: nothing given, no list, every end open.
inline RANGE WorkspaceSampleDefaults() {
  RANGE range(kEntryNotGiven, kEntryNotGiven);
  range.open = range.startDefaulted = range.endDefaulted = 1;
  return range;
}

}  // namespace zota
