// NNLEARN and NNTEST: training a one-hidden-layer network on series and running it.
#pragma once

namespace zota {

void NNLearnInstruction();
void NNTestInstruction();

}  // namespace zota
