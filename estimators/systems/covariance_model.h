// Structural models of a covariance matrix fitted to a sample covariance S of T
// observations by Gaussian likelihood: the V form (the covariance is V(theta)) and the A/B
// form A u = B v with v of diagonal covariance D, whose diagonaliser G = B^-1 A takes u to v.
// D is the identity, concentrated out, or integrated out under a prior (a posterior mode).
#pragma once

#include <cstdint>

#include "base/types.h"

namespace zota {

enum CVModelForm : int {
  kCVConcentrated = 1,
  kCVIdentity = 2,     // also the V form
  kCVMarginalized = 3,
};

// A plain record; Setup lays out its work arrays in the temporary pool. Square matrices are
// column-major, symmetric ones packed lower triangles by rows.
struct CVMODELINFO {
  long n = 0;
  const double* sigma = nullptr;  // S, packed
  double observations = 1;        // T
  double dfc = 0;                 // the marginalized form's degrees-of-freedom correction
  double priorDF = 0;
  int form = kCVConcentrated;
  double* d = nullptr;            // (G S G')_ii of the last A/B evaluation
  double* g = nullptr;            // the diagonaliser of the last evaluation
  double* inverse = nullptr;      // work: B^-1, G^-1
  double* product = nullptr;      // work: n x n
  double* packed = nullptr;       // work: a packed V
  long* order = nullptr;          // work of the inversions
  double* pivots = nullptr;

  void Setup(long order, const double* packedSigma);
  // G = B^-1 A, B^-1 or A (either may be null, not both) into g. FALSE when B is singular.
  bool Diagonaliser(const double* a, const double* b);
  // Minus the log likelihood (log posterior when marginalized) of the A/B form at g; NA
  // when G is singular or a d_i is not positive.
  double ABObjective();
  // Minus the log likelihood of the V form at a packed V; NA when V is not positive
  // definite.
  double VObjective(const double* v);
  // The log likelihood of an unrestricted covariance: NA when S is singular.
  double UnrestrictedLogL() const;
  // A factor F of the fitted covariance, F F' = G^-1 D G^-1' (D = I for the identity form),
  // column-major n x n, and D into dve (may be null). FALSE when G is singular.
  bool FactorAB(double* factor, double* dve);
  // The lower triangular factor of a packed V, column-major with zeros above the diagonal.
  static bool FactorV(const double* v, long n, double* factor);
};

// The upper tail of a chi-squared of df degrees of freedom at x; NA for x missing,
// infinite or negative.
double ChiSquaredUpperTail(double x, double df);

}  // namespace zota
