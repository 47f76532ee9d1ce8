// SMPL, which sets the workspace sample (a default range and an optional mask of entries to
// skip), and DEFAULT, which changes the default values of another instruction's options.
#pragma once

namespace zota {

void SmplInstruction();
void DefaultsInstruction();

}  // namespace zota
