// What the system benchmarks share around the linear system loop: its work arrays, and the
// identity sigma each timed estimate starts from so that every run does the same passes.
#pragma once

#include <cstring>

#include "estimators/systems/linear_system_loop.h"
#include "estimators/work_arrays.h"

namespace zota {

struct SystemEstimate {
  double *h, *rhs, *b, *work, *row;
  // From the temporary pool of the caller's scope: K coefficients, at most rowLength an equation.
  SystemEstimate(long K, long rowLength)
      : h(TempDoubles(PackedSize(K))),
        rhs(TempDoubles(K)),
        b(TempDoubles(K)),
        work(TempDoubles(3 * K)),
        row(TempDoubles(rowLength)) {}
  LINSYSRESULT Run(SURINFO& sys, const LINSYSSETTINGS& settings, const RANGEINFO& range) {
    std::memset(sys.sigmaHat, 0, sizeof(double) * size_t(PackedSize(sys.nEquations)));
    for (long e = 0; e < sys.nEquations; ++e) sys.sigmaHat[PackedIndex(e, e)] = 1;
    return LinearSystemEstimate(&sys, settings, range, h, rhs, b, work, row);
  }
};

}  // namespace zota
