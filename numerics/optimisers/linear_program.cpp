// Two-phase revised simplex.
#include "numerics/optimisers/linear_program.h"

#include <algorithm>
#include <cmath>

#include "base/memory.h"
#include "numerics/linalg/lu.h"

namespace zota {

namespace {

// The working problem: variables 0..n-1 structural, n..N-1 slack or surplus (one per
// inequality row), N..N+m-1 artificial (unit columns).
struct Simplex {
  const double* A;
  const double* b;
  const double* sign;  // -1 for a row negated so that its right-hand side is not negative
  int64_t n, m, neq, nge, nnonneg, N;
  double tol;
  // Basis, by columns, with its costs and variables.
  double* B;
  double* cB;
  int64_t* basic;
  // Nonbasic positions: columns, costs, variables, downward flags.
  int64_t count;
  double* cols;
  double* cost;
  int64_t* var;
  unsigned char* down;
  // Factorisation and solves.
  double* lu;
  long* perm;
  double* scale;
  double* work;
  double* xB;
  double* y;
  double* t;
  double* d;

  double* Col(int64_t l) { return cols + l * m; }

  // Column of variable v of the working problem into out.
  void VariableColumn(int64_t v, double* out) const {
    std::fill(out, out + m, 0.0);
    if (v < n) {
      std::copy(A + v * m, A + v * m + m, out);
    } else if (v < N) {
      const int64_t row = neq + (v - n);
      out[row] = (row >= m - nge ? -1.0 : 1.0) * sign[row];
    } else {
      out[v - N] = 1.0;
    }
  }

  bool Factor() {
    if (m == 0) return true;
    std::copy(B, B + m * m, lu);
    short parity;
    return ludecomp(lu, long(m), perm, scale, &parity) != 0;
  }

  void Solve(double* v, bool transpose) {
    if (m > 0) lusolver(lu, v, long(m), perm, work, transpose ? TRUE : FALSE);
  }

  void BasicValuesAndMultipliers() {
    std::copy(b, b + m, xB);
    Solve(xB, false);
    std::copy(cB, cB + m, y);
    Solve(y, true);
  }

  void Pivot(int64_t p, int64_t q) {
    double* bp = B + p * m;
    double* nq = Col(q);
    std::swap_ranges(bp, bp + m, nq);
    std::swap(cB[p], cost[q]);
    std::swap(basic[p], var[q]);
  }

  bool Free(int64_t v) const { return v >= nnonneg && v < n; }
};

// Prices the nonbasic positions; returns the entering position or -1 at optimality.
int64_t Price(Simplex& s, bool phase1) {
  for (int64_t l = 0; l < s.count; ++l) {
    const double* a = s.Col(l);
    double dl = s.cost[l];
    for (int64_t i = 0; i < s.m; ++i) dl -= s.y[i] * a[i];
    s.down[l] = 0;
    if (phase1 && s.Free(s.var[l]) && dl > 0) {
      dl = -dl;
      s.down[l] = 1;
    }
    if (dl < 0) {
      // Steepest-edge-like normalisation by the length of the column in the basis.
      std::copy(a, a + s.m, s.t);
      s.Solve(s.t, false);
      double tt = 0;
      for (int64_t i = 0; i < s.m; ++i) tt += s.t[i] * s.t[i];
      dl /= std::sqrt(tt) + 1;
    }
    s.d[l] = dl;
  }
  if (s.count == 0) return -1;
  int64_t q;
  if (phase1) {
    q = 0;
    for (int64_t l = 1; l < s.count; ++l)
      if (s.d[l] < s.d[q] - s.tol || (std::fabs(s.d[l] - s.d[q]) < s.tol && s.var[l] < s.N)) q = l;
  } else {
    q = -1;
    double best = 0;
    for (int64_t l = 0; l < s.count; ++l)
      if (s.d[l] < best) best = s.d[l], q = l;
    if (q < 0) return -1;
  }
  return s.d[q] < -s.tol ? q : -1;
}

// The leaving position for entering q, or -1 when no row is eligible.
int64_t RatioTest(Simplex& s, int64_t q, bool phase1) {
  std::copy(s.Col(q), s.Col(q) + s.m, s.t);
  s.Solve(s.t, false);
  if (s.down[q])
    for (int64_t i = 0; i < s.m; ++i) s.t[i] = -s.t[i];
  int64_t p = -1;
  double best = 0;
  for (int64_t i = 0; i < s.m; ++i) {
    const double ti = s.t[i], xi = s.xB[i];
    double r;
    if (!phase1) {
      if (!(ti > 0)) continue;
      r = (std::fabs(xi) + s.tol) / ti;
    } else if (!s.Free(s.basic[i])) {
      if (!(ti >= s.tol)) continue;
      r = (std::fabs(xi) + s.tol) / ti;
    } else {
      if ((xi < 0 && ti > -s.tol) || (xi > 0 && ti < s.tol)) continue;
      r = (std::fabs(xi) + s.tol) / std::fabs(ti);
    }
    if (p < 0 || r < best) p = i, best = r;
  }
  return p;
}

void StructuralValues(const Simplex& s, double* x) {
  std::fill(x, x + s.n, 0.0);
  for (int64_t i = 0; i < s.m; ++i)
    if (s.basic[i] < s.n) x[s.basic[i]] = s.xB[i];
}

// The work arrays of the tableau and the artificial starting basis (B = I).
void StartTableau(Simplex& s) {
  const long m = s.m;
  const uint64_t mm = uint64_t(m), N = uint64_t(s.N);
  auto reals = [](uint64_t k) {
    return static_cast<double*>(EMemoryManager::AllocTemp(k ? k : 1, sizeof(double)));
  };
  s.B = reals(mm * mm);
  s.cB = reals(mm);
  s.basic = static_cast<int64_t*>(EMemoryManager::AllocTemp(mm ? mm : 1, sizeof(int64_t)));
  s.cols = reals(mm * N);
  s.cost = reals(N);
  s.var = static_cast<int64_t*>(EMemoryManager::AllocTemp(N ? N : 1, sizeof(int64_t)));
  s.down = static_cast<unsigned char*>(EMemoryManager::AllocTemp(N ? N : 1, 1));
  s.lu = reals(mm * mm);
  s.perm = static_cast<long*>(EMemoryManager::AllocTemp(mm ? mm : 1, sizeof(long)));
  s.scale = reals(mm);
  s.work = reals(mm);
  s.xB = reals(mm);
  s.y = reals(mm);
  s.t = reals(mm);
  s.d = reals(N);

  s.count = s.N;
  for (int64_t l = 0; l < s.N; ++l) {
    s.VariableColumn(l, s.Col(l));
    s.cost[l] = 0;
    s.var[l] = l;
    s.down[l] = 0;
  }
  std::fill(s.B, s.B + mm * mm, 0.0);
  for (int64_t i = 0; i < m; ++i) {
    s.B[i * m + i] = 1.0;
    s.basic[i] = s.N + i;
    s.cB[i] = 1.0;
  }
  std::fill(s.xB, s.xB + mm, 0.0);
  std::fill(s.y, s.y + mm, 0.0);
}

// Phase 1: minimise the sum of the artificial variables, then drive out the artificial
// variables left basic at zero level. 0, or the status that ends the programme.
int16_t PhaseOne(Simplex& s, long maxit) {
  const long n = s.n, m = s.m;
  const double tol = s.tol;
  int64_t pivots = 0;
  for (;;) {
    if (!s.Factor()) return msg::kNoFeasibleSolution;
    s.BasicValuesAndMultipliers();
    const int64_t q = Price(s, true);
    int64_t p = -1, enter = q;
    if (q < 0) {
      // Optimal: drive out artificial variables left basic at zero level.
      int64_t zeroArtificial = -1;
      for (int64_t i = 0; i < m && zeroArtificial < 0; ++i)
        if (s.basic[i] >= s.N && std::fabs(s.xB[i]) < tol) zeroArtificial = i;
      if (zeroArtificial < 0) break;
      p = zeroArtificial;
      enter = -1;
      for (int64_t l = 0; l < s.count && enter < 0; ++l)
        if (s.var[l] < n) enter = l;
      if (enter < 0) {
        // No structural variable to bring in: the best-priced candidate takes the place.
        if (s.count == 0) break;
        enter = 0;
        for (int64_t l = 1; l < s.count; ++l)
          if (s.d[l] < s.d[enter] - tol || (std::fabs(s.d[l] - s.d[enter]) < tol && s.var[l] < s.N))
            enter = l;
      }
    } else {
      p = RatioTest(s, q, true);
      if (p < 0) return msg::kSolutionUnbounded;
    }
    s.Pivot(p, enter);
    if (++pivots >= maxit) return msg::kIterationLimitReached;
  }
  return 0;
}

// Phase 2 starts from phase 1's basis with the true costs over the structural and slack
// variables; the artificial columns leave.
void PhaseTwoCosts(Simplex& s, const double* c) {
  const long n = s.n, m = s.m;
  int64_t kept = 0;
  for (int64_t l = 0; l < s.count; ++l) {
    if (s.var[l] >= s.N) continue;
    if (kept != l) {
      std::copy(s.Col(l), s.Col(l) + m, s.Col(kept));
      s.var[kept] = s.var[l];
    }
    s.cost[kept] = s.var[kept] < n ? c[s.var[kept]] : 0;
    ++kept;
  }
  s.count = kept;
  for (int64_t i = 0; i < m; ++i) s.cB[i] = s.basic[i] < n ? c[s.basic[i]] : 0;
  s.nnonneg = n;  // free variables count as nonnegative from here on
}

// Phase 2: 0 at the optimum, or the status that ends the programme.
int16_t PhaseTwo(Simplex& s, long maxit) {
  int64_t iterations = 0;
  for (;;) {
    if (!s.Factor()) return msg::kSolutionFailed;
    s.BasicValuesAndMultipliers();
    const int64_t q = Price(s, false);
    if (q < 0) break;
    ++iterations;
    const int64_t p = RatioTest(s, q, false);
    if (p < 0) return msg::kSolutionUnbounded;
    s.Pivot(p, q);
    if (iterations > maxit) return msg::kIterationLimitReached;
  }
  return 0;
}

}  // namespace

void lprog(double* x, const double* c, const double* A, const double* b, long n, long m,
           long neq, long nge, long nnonneg, int16_t* status, long maxit, int16_t feasibleOnly,
           double tol, double* fval, double* lagrange) {
  *status = 0;
  Simplex s{};
  // Phase 1 starts from the artificial basis, whose values are the right-hand sides: a row
  // with a negative one is negated first, or that start is not a feasible basis.
  auto* rowA = static_cast<double*>(EMemoryManager::AllocTemp(uint64_t(m) * uint64_t(n) + 1, sizeof(double)));
  auto* rowB = static_cast<double*>(EMemoryManager::AllocTemp(uint64_t(m) + 1, sizeof(double)));
  auto* sign = static_cast<double*>(EMemoryManager::AllocTemp(uint64_t(m) + 1, sizeof(double)));
  for (long i = 0; i < m; ++i) {
    sign[i] = b[i] < 0 ? -1.0 : 1.0;
    rowB[i] = sign[i] * b[i];
    for (long j = 0; j < n; ++j) rowA[j * m + i] = sign[i] * A[j * m + i];
  }
  A = rowA, b = rowB;
  s.sign = sign;
  s.A = A, s.b = b, s.n = n, s.m = m, s.neq = neq, s.nge = nge, s.nnonneg = nnonneg;
  s.N = int64_t(n) + m - neq;
  s.tol = tol;
  StartTableau(s);
  // Until phase 1 has a point, x says so.
  auto failPhase1 = [&](int16_t code) {
    *status = code;
    std::fill(x, x + n, missing);
  };
  if (maxit < 1) return failPhase1(msg::kIterationLimitReached);

  if (const int16_t failed = PhaseOne(s, maxit)) return failPhase1(failed);
  if (m == 0) {
    std::fill(x, x + n, 0.0);
  } else {
    std::fill(x, x + n, 0.0);
    for (int64_t i = 0; i < m; ++i) {
      if (s.basic[i] >= s.N && std::fabs(s.xB[i]) > tol) {
        *status = msg::kNoFeasibleSolution;
        return;
      }
      if (s.basic[i] < n) x[s.basic[i]] = s.xB[i];
    }
  }
  if (feasibleOnly == 1) return;

  PhaseTwoCosts(s, c);
  if (const int16_t failed = PhaseTwo(s, maxit)) {
    *status = failed;
    return;
  }
  StructuralValues(s, x);
  double sum = 0;
  for (long j = 0; j < n; ++j) sum += c[j] * x[j];
  *fval = sum;
  if (lagrange)
    for (long i = 0; i < m; ++i) lagrange[i] = sign[i] * s.y[i];
}

}  // namespace zota
