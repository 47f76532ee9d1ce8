// The step every BLAS and LAPACK wrapper takes before it calls the library: the library is
// told the thread count this call takes (blas.h says how it is chosen).
#pragma once

namespace zota::blas {

// Sets the library's thread count for a call of this many multiply-adds.
void PrepareCall(double work);

}  // namespace zota::blas
