// SEED: seeds the shared random stream. The seeding rule itself lives with the generator,
// which the start-up seeding uses too, so both seed in exactly the same way.
#include "instructions/data/seed_instruction.h"

#include "language/frontend/handler_args.h"
#include "numerics/random/stream.h"

namespace zota {

// A seed of 0, like a missing one, asks for the clock: RandomSeed treats 0 that way.
void SeedInstruction() { RandomSeed(ParamInteger(1, 0)); }

}  // namespace zota
