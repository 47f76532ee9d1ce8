// Linear regression with first-order autoregressive errors: the fit at a given rho on the
// quasi-differenced data (least squares or instrumental variables), the criteria minimised
// over rho, the grid-and-line search, the Cochrane-Orcutt and Beach-MacKinnon iterations and
// the per-individual rho of a panel.
#pragma once

#include "base/rangeinfo.h"
#include "numerics/optimisers/extraction.h"

namespace zota {

enum : int {
  kAr1CochraneOrcutt = 1,
  kAr1HildrethLu = 2,
  kAr1BeachMacKinnon = 3,
  kAr1LikelihoodSearch = 4,
  kAr1PraisWinsten = 5,
  kAr1GivenRho = 6,
};

// The work record of one estimation. The caller supplies every array; nothing here
// allocates, so the criterion can be evaluated as often as a search needs.
struct AR1INFO {
  const RANGEINFO* range = nullptr;  // start, end and mask
  const EXTRACTFUNC* x = nullptr;    // the k regressors (no sample function)
  long k = 0;
  const double* y = nullptr;         // entry-addressed
  double* u = nullptr;               // residuals y - x'b of the latest fit, by entry
  double* e = nullptr;               // filtered residuals, by entry
  double* rhoByEntry = nullptr;      // panel mode 1: each entry's rho
  int panelMode = 0;                 // 0 none, 1 a rho per individual, 2 common rho on a panel
  long periods = 0;                  // entries per individual on a panel
  int method = kAr1HildrethLu;
  bool likelihood = false;
  bool firstObservation = false;
  double tolerance = 1e-5;
  // Packed (k+1)(k+2)/2: the cross-product, inverted in place; its first k(k+1)/2 entries
  // are the k-column block.
  double* xx = nullptr;
  double* b = nullptr;    // k+1
  double* xy = nullptr;   // k+1
  double* row = nullptr;  // k+1
  double* prev = nullptr; // k+1
  // Instrumental variables (m instruments), or m = 0.
  long m = 0;
  const EXTRACTFUNC* z = nullptr;
  const double* w = nullptr;  // packed m, the weight matrix
  double* zRow = nullptr;     // m
  double* xz = nullptr;       // (k+1) x m, row a holds x_a's m cross-products
  double* zy = nullptr;       // m
  double* wzx = nullptr;      // m x (k+1)
};

// The fit at rho: the inverse of the quasi-differenced cross-product (with the lagged
// residual as a further column when augmented) and, with withY, b and the residuals u.
void AR1Regression(double rho, AR1INFO* info, bool augmented, bool withY);
// The criterion at rho: the sum of squares, minus the concentrated log likelihood, or the
// instrumental-variables quadratic form; fills e. Its data pointer is the AR1INFO.
double AR1Objective(double rho, void* info);
// The grid over (-1, 1) followed by a line search in the best cell.
double AR1Search(AR1INFO* info);

// How an iteration on rho ended.
struct AR1ITERATION {
  double rho = 0;
  long iterations = 0;
  bool converged = false;
  bool notFinite = false;  // rho became NaN or infinite; rho holds the last finite value
  double badValue = 0;
};
// Cochrane-Orcutt or Beach-MacKinnon from rho = 0, at most limit iterations.
AR1ITERATION AR1Iterate(AR1INFO* info, long limit);

// Panel mode 1: each individual's rho from the least-squares residuals, into rhoByEntry;
// smallest and largest over the individuals with a usable denominator, and their count.
void AR1IndividualRho(AR1INFO* info, double* smallest, double* largest, long* individuals);

}  // namespace zota
