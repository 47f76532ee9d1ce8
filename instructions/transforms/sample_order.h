// SAMPLE and ORDER: a series seen as a set of observations, thinned or sorted.
#pragma once

namespace zota {

void SampleInstruction();
void OrderInstruction();

}  // namespace zota
