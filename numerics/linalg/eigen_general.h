// Eigenvalues and eigenvectors of a general (real or complex) square matrix in complex
// arithmetic: unitary reduction to upper Hessenberg form, then the complex QR method with
// shifts and back-transformation of the eigenvectors. Matrices are column-major with
// real and imaginary parts in separate arrays.
#pragma once

#include "base/types.h"

namespace zota {

// Reduces (hr, hi) to upper Hessenberg form; ortr, orti (n each) receive what comqr2 needs
// to rebuild the transformation. Nothing is done for n < 3.
void Corth(long n, double* hr, double* hi, double* ortr, double* orti);

// Eigenvalues (wr, wi) and unit-length eigenvectors (columns of zr, zi) of the matrix left
// by Corth; hr, hi, ortr and orti are destroyed. Returns 0, or the 1-based index of the
// eigenvalue whose iteration did not converge (vectors then not formed). Unsorted.
long comqr2(long n, double* ortr, double* orti, double* hr, double* hi, double* wr, double* wi,
            double* zr, double* zi);

}  // namespace zota
