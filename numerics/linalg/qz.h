// The generalised real Schur (QZ) decomposition of a pair of square matrices on the
// machine's LAPACK: A = Q S Z', B = Q T Z' with Q and Z orthogonal, S upper
// quasi-triangular and T upper triangular, the generalised eigenvalues as
// (alphaRe + i alphaIm) / beta, and on request a reordering that moves a chosen set of
// eigenvalues to the leading block. Every caller that needs the decomposition uses this
// one routine.
#pragma once

namespace zota {

// Which eigenvalues lead after reordering.
enum class QzOrder {
  kNone,     // as the iteration leaves them
  kInside,   // modulus below the cutoff: |alpha| < beta * cutoff
  kOutside,  // the others: modulus at or above the cutoff (and infinite ones)
  kReal,     // real eigenvalues (alphaIm = 0)
  kComplex,  // members of complex pairs
};

// Status values besides LAPACK's own INFO of the decomposition (1..n: the QZ iteration
// failed; n + 1 and above: another failure inside the library).
constexpr int kQzNotFinite = -1;      // A or B holds a missing or non-finite value
constexpr int kQzReorderFailed = -2;  // the reordering failed (the pair is too close to
                                      // one with the eigenvalues of both blocks in common)
constexpr int kQzTooLarge = -3;       // n does not fit the library's integers

struct QzOutput {
  double* q = nullptr;        // n x n, column-major; required
  double* z = nullptr;        // n x n; required
  double* s = nullptr;        // n x n; required
  double* t = nullptr;        // n x n; required
  double* alphaRe = nullptr;  // n each; required
  double* alphaIm = nullptr;
  double* beta = nullptr;
  long leading = 0;           // eigenvalues in the leading block after a reordering
};

// Decomposes the n x n pair (a, b), column-major and left unchanged; b null stands for the
// identity (the real Schur form of a). Returns 0 on success; on any other status the
// outputs hold nothing usable.
int QzDecompose(long n, const double* a, const double* b, QzOrder order, double cutoff,
                QzOutput& out);

// Whether the eigenvalue (alphaRe + i alphaIm) / beta is selected by the order.
bool QzSelected(QzOrder order, double cutoff, double alphaRe, double alphaIm, double beta);

}  // namespace zota
