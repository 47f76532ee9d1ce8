// SEED: seeds the shared random stream from a given integer, or from the clock when the
// integer is absent or 0, so that a program can repeat its draws.
#pragma once

namespace zota {

void SeedInstruction();

}  // namespace zota
