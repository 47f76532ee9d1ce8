// Normal equations, residuals and residual covariance of a linear system (see sur_system.h).
#include "estimators/systems/sur_system.h"

#include <cstring>

#include "estimators/least_squares/regression_residuals.h"
#include "estimators/work_arrays.h"
#include "numerics/optimisers/cross_products.h"

namespace zota {

// Works slot by slot: each pair of slots adds its variables' cross product, weighted by the pair
// of equations, to the element of their two coefficients. If coefficient 2 sits in one slot of
// each of two equations, h[5] collects four terms, with weights w00, w01, w10 and w11.
void SURINFO::MDHessian(double* h, double* g) const {
  const long K = nCoefficients, E = nEquations;
  std::memset(h, 0, sizeof(double) * size_t(PackedSize(K)));
  std::memset(g, 0, sizeof(double) * size_t(K > 0 ? K : 0));
  const double* C = variableCross;
  long first_i = 0;
  for (long i = 0; i < E; ++i) {
    const SUREQINFO& ei = equations[i];
    for (long s = first_i; s < first_i + ei.nRegressors; ++s) {
      const long u = slotVariable[s], o = slotCoefficient[s];
      long first_j = 0;
      for (long j = 0; j < E; ++j) {
        const SUREQINFO& ej = equations[j];
        // i may be smaller than j here, so PackedIndex has to accept its arguments in either
        // order.
        const double w = sigmaWeight[PackedIndex(i, j)];
        for (long t = first_j; t < first_j + ej.nRegressors; ++t) {
          const long p = slotCoefficient[t];
          // Only the lower triangle is kept; a coefficient shared by slots of two equations
          // meets itself once in each order, as the full product's diagonal needs.
          if (o >= p) h[o * (o + 1) / 2 + p] += w * C[PackedIndex(u, slotVariable[t])];
        }
        // Added once per equation j, outside the loop over j's slots, because each equation has a
        // single dependent variable.
        g[o] += w * C[PackedIndex(u, ej.dependentVariable)];
        first_j += ej.nRegressors;
      }
    }
    first_i += ei.nRegressors;
  }
}

void SURINFO::Residuals(const double* b, double* row, const RANGEINFO& range) {
  // One extraction serves all the equations; count and data are pointed at each equation's
  // regressors in turn.
  EXTRACTFUNC x = LinearExtractorOver(range);
  long slot = 0;
  for (long e = 0; e < nEquations; ++e) {
    SUREQINFO& q = equations[e];
    // A shared coefficient is copied into every equation that uses it.
    for (long k = 0; k < q.nRegressors; ++k) q.coefficients[k] = b[slotCoefficient[slot + k]];
    slot += q.nRegressors;
    x.count = q.nRegressors;
    x.data = q.regressorData;
    RegressionComputeResiduals(q.residuals, q.dependentData, x, q.coefficients, q.nRegressors, row,
                               range);
  }
}

// Fills sigmaHat only. sigmaWeight, which MDHessian reads, must be inverted from it separately.
long SURINFO::ResidualCovariance(const RANGEINFO& range) {
  nObservations = ComputeXX(sigmaHat, nullptr, residualExtract, nEquations, uValues, range,
                            kCMomAverage);
  return nObservations;
}

}  // namespace zota
