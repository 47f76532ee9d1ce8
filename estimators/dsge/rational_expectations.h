// The stable solution of a linear rational-expectations system in the SIM form
//   G0 y(t) = G1 y(t-1) + C + PSI e(t) + PI eta(t)
// by the generalised Schur decomposition of the pencil (G1, G0) (Sims, "Solving linear
// rational expectations models", 2002): the state-space form
//   y(t) = A y(t-1) + Z + F e(t) + sum over s >= 1 of E1 E2^(s-1) E3 E(t) e(t+s).
// No interpreter state: plain column-major arrays in, a status and the result out.
#pragma once

#include <cstdint>
#include <vector>

#include "estimators/dsge/linear_system.h"

namespace zota {

enum ReStatus : int {
  kReSolved = 0,
  kReUndetermined = 1,        // the expectational errors are not determined by the model
  kReDecompositionFailed = 2  // the library's decomposition failed; info says how
};

struct ReSolution {
  int64_t n = 0;
  int64_t unstable = 0;   // roots outside the cut-off (nu)
  int64_t rank = 0;       // independent expectational errors the unstable block sees
  int info = 0;           // the decomposition's status when it failed
  std::vector<double> a;      // N x N
  std::vector<double> f;      // N x eps
  std::vector<double> z;      // N
  std::vector<double> roots;  // N moduli, missing for an infinite root, in the
                              // decomposition's own order
  std::vector<double> alphaModulus, beta;  // N each, the same order
  std::vector<double> e1, e2, e3;          // N x nu, nu x nu, nu x eps (when asked for)

  // More unstable roots than independent expectational errors: no stable solution in
  // general, and the results are those of the unstable block's least-squares fit.
  bool Deficient() const { return unstable > rank; }
};

// Solves the system; a root of modulus below cut + 1e-7 counts as stable. With no
// expectational errors and a cut-off that is not a finite number every root is stable.
// expectedShocks asks for E1, E2 and E3.
int SolveRationalExpectations(const DsgeSystem& system, double cut, bool expectedShocks,
                              ReSolution& out);

}  // namespace zota
