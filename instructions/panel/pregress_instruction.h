// PREGRESS: a linear equation on panel data by fixed or random effects, first differences,
// cross-individual SUR, between or pooled least squares.
#pragma once

namespace zota {

void PRegressInstruction();

}  // namespace zota
