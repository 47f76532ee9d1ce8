// EIGEN: eigenvalues and eigenvectors of a square matrix.
#pragma once

namespace zota {

void EigenInstruction();

}  // namespace zota
