// SET, CSET and GSET: a series filled entry by entry from a formula over a range of
// entries, with a first-entry formula, a per-entry sample, a start-up formula, a scratch
// copy for formulas that must see the old values, and the panel-boundary switch.
#pragma once

#include <cstdint>

namespace zota {

// How SET chooses between its two roads. A plain formula runs over stretches of in-sample
// entries at once (the formula kernel); everything else entry by entry. Tests turn the
// column road off, or lower its floor, to compare the two bit for bit.
struct SetRoadSettings {
  bool column = true;
  int64_t fewestEntries = 16;  // shorter ranges keep the entry road: the kernel costs a set-up
  int64_t columnRuns = 0;      // SET runs that went by column
};
extern SetRoadSettings setRoad;

void SetInstruction();
void CSetInstruction();
void GSetInstruction();

}  // namespace zota
