// ALLOCATE (number and length of series laid out in one block, the default series length,
// equation storage) and SCRATCH (a block of numbered scratch series, optionally shown as a
// matrix).
#pragma once

namespace zota {

void AllocateInstruction();
void ScratchInstruction();

}  // namespace zota
