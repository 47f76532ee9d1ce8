// Active-set quadratic programming.
#include "numerics/optimisers/quadratic_program.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>

#include "base/cformat.h"
#include "base/fmt.h"
#include "base/memory.h"
#include "numerics/linalg/eigen_sym.h"

namespace zota {

namespace {

struct Output {
  const OptimiserSink* sink;

  void Printf(const char* format, ...) const {
    va_list args;
    va_start(args, format);
    SinkPrintV(sink != nullptr && sink->text != nullptr ? sink : &ListingSink, format, args);
    va_end(args);
  }

  void Vector(const double* v, long n) const {
    CFORMAT format;
    BestRep(v, nullptr, TRUE, n, 12, format);
    for (long i = 0; i < n; ++i)
      Printf("%Y%s", format.c_str(), v[i], (i + 1) % 5 == 0 ? "\n" : " ");
    Printf("\n\n");
  }
};

// Constraints as rows G_r x <= g_r (equalities first), each row dense over the n variables.
struct Problem {
  long n, neq, nnonneg, rows;
  double* Qs;  // n x n by columns
  double* G;   // rows x n, row after row
  double* g;
  unsigned char* active;

  const double* Row(long r) const { return G + r * n; }
  double RowTimes(long r, const double* v) const {
    double s = 0;
    for (long j = 0; j < n; ++j) s += G[r * n + j] * v[j];
    return s;
  }
  void QsTimes(const double* v, double* out) const {
    for (long i = 0; i < n; ++i) out[i] = 0;
    for (long j = 0; j < n; ++j) {
      const double vj = v[j];
      if (vj == 0) continue;
      const double* col = Qs + j * n;
      for (long i = 0; i < n; ++i) out[i] += col[i] * vj;
    }
  }
  double Objective(const double* c, const double* x, double* work) const {
    QsTimes(x, work);
    double f = 0;
    for (long i = 0; i < n; ++i) f += c[i] * x[i] + 0.5 * x[i] * work[i];
    return f;
  }
  // Sign-restricted variables whose sign row is active sit exactly at 0.
  void Clamp(double* x) const {
    for (long k = 0; k < nnonneg; ++k)
      if (active[neq + k]) x[k] = 0;
  }
};

// Products with the saddle-point matrix [Qs W'; W 0] over the working set `work`.
void KKTTimes(const Problem& pb, const long* work, long nw, const double* v, double* out) {
  const long n = pb.n;
  pb.QsTimes(v, out);
  for (long k = 0; k < nw; ++k) {
    const double* row = pb.Row(work[k]);
    const double lambda = v[n + k];
    double s = 0;
    for (long j = 0; j < n; ++j) {
      out[j] += row[j] * lambda;
      s += row[j] * v[j];
    }
    out[n + k] = s;
  }
}

// The matrix M (n x n by columns, symmetric) has a clearly negative eigenvalue, relative
// to the largest element of Qs.
bool HasNegativeEigenvalue(const Problem& pb, const double* M) {
  const long n = pb.n;
  if (n == 0) return false;
  TempScope scope;
  auto* packed = static_cast<double*>(EMemoryManager::AllocTemp(uint64_t(n) * (n + 1) / 2, 8));
  auto* z = static_cast<double*>(EMemoryManager::AllocTemp(uint64_t(n) * n, 8));
  auto* d = static_cast<double*>(EMemoryManager::AllocTemp(uint64_t(n), 8));
  auto* e = static_cast<double*>(EMemoryManager::AllocTemp(uint64_t(n), 8));
  double largest = 0;
  for (long i = 0; i < n; ++i)
    for (long j = 0; j <= i; ++j) {
      packed[i * (i + 1) / 2 + j] = M[j * n + i];
      largest = std::max(largest, std::fabs(pb.Qs[j * n + i]));
    }
  HouseholderReduction(packed, n, z, d, e);
  if (TridiagonalQLEigen(n, z, d, e) != 0) return false;
  return d[n - 1] < -1e-10 * std::max(1.0, largest);
}

bool NotConvex(const Problem& pb) { return HasNegativeEigenvalue(pb, pb.Qs); }

// Second-order test at a point that satisfies the first-order conditions of a non-convex
// problem: Qs must not curve downwards along any direction that keeps the equalities and
// the rows whose multipliers are strictly positive (a row with a zero multiplier may be
// left). rows are working-set positions k with multipliers z[n + k].
bool DescentDirectionLeft(const Problem& pb, const long* work, long nw, const double* z, double tol) {
  const long n = pb.n;
  TempScope scope;
  // An orthonormal basis U of the kept rows (modified Gram-Schmidt), then P Qs P with
  // P = I - U'U.
  auto* U = static_cast<double*>(EMemoryManager::AllocTemp(uint64_t(nw) * n + 1, 8));
  long k = 0;
  for (long w = 0; w < nw; ++w) {
    if (work[w] >= pb.neq && !(z[n + w] > tol)) continue;
    double* u = U + k * n;
    std::copy(pb.Row(work[w]), pb.Row(work[w]) + n, u);
    for (long l = 0; l < k; ++l) {
      double dot = 0;
      for (long j = 0; j < n; ++j) dot += U[l * n + j] * u[j];
      for (long j = 0; j < n; ++j) u[j] -= dot * U[l * n + j];
    }
    double norm = 0;
    for (long j = 0; j < n; ++j) norm += u[j] * u[j];
    norm = std::sqrt(norm);
    if (norm < 1e-10) continue;
    for (long j = 0; j < n; ++j) u[j] /= norm;
    ++k;
  }
  auto* P = static_cast<double*>(EMemoryManager::AllocTemp(uint64_t(n) * n, 8));
  for (long j = 0; j < n; ++j)
    for (long i = 0; i < n; ++i) {
      double v = i == j ? 1.0 : 0.0;
      for (long l = 0; l < k; ++l) v -= U[l * n + i] * U[l * n + j];
      P[j * n + i] = v;
    }
  auto* QP = static_cast<double*>(EMemoryManager::AllocTemp(uint64_t(n) * n, 8));
  auto* M = static_cast<double*>(EMemoryManager::AllocTemp(uint64_t(n) * n, 8));
  for (long j = 0; j < n; ++j) pb.QsTimes(P + j * n, QP + j * n);
  for (long j = 0; j < n; ++j)
    for (long i = 0; i < n; ++i) {
      double v = 0;
      for (long l = 0; l < n; ++l) v += P[l * n + i] * QP[j * n + l];
      M[j * n + i] = v;
    }
  return HasNegativeEigenvalue(pb, M);
}

enum class SolveResult { kSolved, kUnsolved };

// Preconditioned conjugate gradients on K z = -(gr, 0) from z = 0.
SolveResult SolveKKT(const Problem& pb, const long* work, long nw, const double* gr, double* z,
                     long iterLimit, double tol, const Output& out) {
  const long n = pb.n, d = n + nw;
  auto alloc = [d] { return static_cast<double*>(EMemoryManager::AllocTemp(uint64_t(d), 8)); };
  double *r = alloc(), *s = alloc(), *dir = alloc(), *q = alloc(), *minv = alloc();
  for (long i = 0; i < d; ++i) {
    double mi = 1;
    if (i < n) {
      mi = std::fabs(pb.Qs[i * n + i]);
      if (mi < 1e-12) mi = 1;
    }
    minv[i] = 1 / mi;
    z[i] = 0;
    r[i] = i < n ? gr[i] : 0;
    s[i] = minv[i] * r[i];
    dir[i] = -s[i];
  }
  const double eps = double(d) * (0.01 * tol) * (0.01 * tol);
  const long cgLimit = std::max<long>(iterLimit, 10 * d);
  double rho = 0;
  for (long i = 0; i < d; ++i) rho += r[i] * s[i];
  if (rho <= eps) return SolveResult::kSolved;
  for (long step = 0; step <= cgLimit; ++step) {
    KKTTimes(pb, work, nw, dir, q);
    double dq = 0;
    for (long i = 0; i < d; ++i) dq += dir[i] * q[i];
    double alpha = rho / dq;
    if (!(std::fabs(alpha) < 1e8)) alpha = 0;
    double rhoNew = 0;
    for (long i = 0; i < d; ++i) {
      z[i] += alpha * dir[i];
      r[i] += alpha * q[i];
      s[i] = minv[i] * r[i];
      rhoNew += r[i] * s[i];
    }
    if (rhoNew <= eps) return SolveResult::kSolved;
    const double beta = alpha == 0 ? 0 : rhoNew / rho;
    for (long i = 0; i < d; ++i) dir[i] = beta * dir[i] - s[i];
    rho = rhoNew;
  }
  out.Printf("## Warning : The conjugate gradient method did not converge in %d iterations\n",
             cgLimit);
  return 100 * eps > rho ? SolveResult::kSolved : SolveResult::kUnsolved;
}

double* TempReals(uint64_t k) {
  return static_cast<double*>(EMemoryManager::AllocTemp(k ? k : 1, sizeof(double)));
}

// The problem in the solver's form: Qs the symmetric part of Q, and one row of G x <= g a
// constraint, the equalities first, then x >= 0 (as -x <= 0), then A's inequalities (a
// ">=" row negated). No row starts active.
Problem MakeProblem(const double* Q, const double* A, const double* b, long n, long m, long neq,
                    long nge, long nnonneg) {
  Problem pb{n, neq, nnonneg, m + nnonneg, nullptr, nullptr, nullptr, nullptr};
  pb.Qs = TempReals(uint64_t(n) * n);
  for (long j = 0; j < n; ++j)
    for (long i = 0; i < n; ++i) pb.Qs[j * n + i] = 0.5 * (Q[j * n + i] + Q[i * n + j]);
  pb.G = TempReals(uint64_t(pb.rows) * n);
  pb.g = TempReals(uint64_t(pb.rows));
  pb.active = static_cast<unsigned char*>(EMemoryManager::AllocTemp(uint64_t(pb.rows) + 1, 1));
  std::fill(pb.G, pb.G + uint64_t(pb.rows) * n, 0.0);
  for (long r = 0; r < pb.rows; ++r) {
    double* row = pb.G + r * n;
    if (r < neq) {
      for (long j = 0; j < n; ++j) row[j] = A[j * m + r];
      pb.g[r] = b[r];
    } else if (r < neq + nnonneg) {
      row[r - neq] = -1;
      pb.g[r] = 0;
    } else {
      const long i = r - nnonneg;
      const double sign = i >= m - nge ? -1.0 : 1.0;
      for (long j = 0; j < n; ++j) row[j] = sign * A[j * m + i];
      pb.g[r] = sign * b[i];
    }
    pb.active[r] = 0;
  }
  return pb;
}

// What one active-set step decided.
struct StepOutcome {
  bool converged = false;
  long dropRow = -1;  // the constraint to release, or -1
};

// One step of the primal active-set method (Nocedal and Wright, Numerical Optimization,
// algorithm 16.3) from xc along the solved direction p = z[0..n): as far as the first
// blocking constraint, which becomes active; at a stationary point the constraint with the
// most negative multiplier is released, and none left means the point is optimal.
StepOutcome ActiveSetStep(Problem& pb, const double* c, double* xc, double* p, const long* work,
                          long nw, const double* z, double tol, double& f) {
  const long n = pb.n, neq = pb.neq;
  long lminRow = -1;
  double lmin = 0;
  for (long k2 = neq; k2 < nw; ++k2)
    if (lminRow < 0 || z[n + k2] < lmin) lmin = z[n + k2], lminRow = work[k2];
  if (lminRow < 0) lmin = 0;
  double norm = 0;
  for (long i = 0; i < n; ++i) norm += p[i] * p[i];
  norm = std::sqrt(norm);
  StepOutcome outcome;
  if (norm / double(n) > tol) {
    double alpha = 1;
    long blocking = -1;
    for (long r = neq; r < pb.rows; ++r) {
      if (pb.active[r]) continue;
      const double gp = pb.RowTimes(r, p);
      if (!(gp > tol)) continue;
      const double ar = (pb.g[r] - pb.RowTimes(r, xc)) / gp;
      if (ar < alpha) alpha = ar, blocking = r;
    }
    for (long i = 0; i < n; ++i) xc[i] += alpha * p[i];
    pb.Clamp(xc);
    const double fnew = pb.Objective(c, xc, p);
    if (!(fnew > f && fnew - f < tol)) f = fnew;
    if (alpha < 1 && blocking >= 0)
      pb.active[blocking] = 1;
    else if (lmin < 0)
      outcome.dropRow = lminRow;
    else
      outcome.converged = true;
  } else if (lmin >= 0) {
    outcome.converged = true;
  } else {
    outcome.dropRow = lminRow;
  }
  return outcome;
}

// The solution into x, its value, and the multipliers of A's rows (the bounds' are not
// reported) from the last solve's z.
void StoreSolution(const Problem& pb, const double* c, double* xc, double* x, double* p,
                   const long* work, long nw, const double* z, long m, double* fval,
                   double* lagrange) {
  const long n = pb.n;
  pb.Clamp(xc);
  std::copy(xc, xc + n, x);
  *fval = pb.Objective(c, x, p);
  if (!lagrange) return;
  std::fill(lagrange, lagrange + m, 0.0);
  for (long k2 = 0; k2 < nw; ++k2) {
    const long r = work[k2];
    if (r < pb.neq)
      lagrange[r] = z[n + k2];
    else if (r >= pb.neq + pb.nnonneg)
      lagrange[r - pb.nnonneg] = z[n + k2];
  }
}

}  // namespace

void qprog(double* x, const double* Q, const double* c, const double* A, const double* b, long n,
           long m, long neq, long nge, long nnonneg, int16_t* status, long* iterations,
           LOGICAL trace, double tol, double* fval, double* lagrange, const OptimiserSink* sink) {
  *status = 0;
  const Output out{sink};
  const long limit = *iterations;
  Problem pb = MakeProblem(Q, A, b, n, m, neq, nge, nnonneg);
  const bool notConvex = NotConvex(pb);
  if (notConvex)
    out.Printf("## Warning : The quadratic matrix is not positive semi-definite; the solution "
               "may be a local one\n");

  double unused = 0;
  lprog(x, c, A, b, n, m, neq, nge, nnonneg, status, limit, 1, tol, &unused, nullptr);
  if (*status != 0) return;
  if (trace) {
    out.Printf("Initial feasible solution x = \n");
    out.Vector(x, n);
  }
  double* xc = TempReals(uint64_t(n));
  double* gr = TempReals(uint64_t(n));
  double* p = TempReals(uint64_t(n));
  long* work = static_cast<long*>(EMemoryManager::AllocTemp(uint64_t(pb.rows) + 1, sizeof(long)));
  std::copy(x, x + n, xc);
  for (long r = neq; r < pb.rows; ++r) pb.active[r] = std::fabs(pb.RowTimes(r, xc) - pb.g[r]) <= tol;
  double f = pb.Objective(c, xc, gr);
  for (long k = 1;; ++k) {
    OptimiserYield();
    if (trace) {
      out.Printf("Number of iterations = %d\n", k);
      out.Printf("Objective function = %14.8lf\n", f);
      out.Printf("x = \n");
      out.Vector(xc, n);
    }
    pb.QsTimes(xc, gr);
    for (long i = 0; i < n; ++i) gr[i] += c[i];
    long nw = 0;
    for (long r = 0; r < pb.rows; ++r)
      if (r < neq || pb.active[r]) work[nw++] = r;
    {
      // The saddle-point arrays live for this solve only.
      TempScope scope;
      double* z = TempReals(uint64_t(n + nw));
      if (SolveKKT(pb, work, nw, gr, z, limit, tol, out) == SolveResult::kUnsolved) {
        *status = msg::kSolutionFailed;
        return;
      }
      std::copy(z, z + n, p);
      const StepOutcome step = ActiveSetStep(pb, c, xc, p, work, nw, z, tol, f);
      // A stationary point of a non-convex problem may be a saddle: not a solution.
      if (step.converged && notConvex && DescentDirectionLeft(pb, work, nw, z, tol)) {
        *status = msg::kSolutionFailed;
        pb.Clamp(xc);
        std::copy(xc, xc + n, x);
        return;
      }
      if (step.converged) {
        *iterations = k;
        StoreSolution(pb, c, xc, x, p, work, nw, z, m, fval, lagrange);
        return;
      }
      if (step.dropRow >= 0) pb.active[step.dropRow] = 0;
    }
    if (k > limit) {
      *status = msg::kIterationLimitExceeded;
      return;
    }
  }
}

}  // namespace zota
