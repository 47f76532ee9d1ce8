// The step every BLAS and LAPACK wrapper takes before it calls the library: the library is
// told the thread count this call takes (blas.h says how it is chosen).
#pragma once

#include "numerics/linalg/blas_library.h"

namespace zota::blas {

// Opens the library when it is not yet open (a numbered error when it is missing), sets its
// thread count for a call of this many multiply-adds and returns its functions.
const Functions& PrepareCall(double work);

}  // namespace zota::blas
