// Nelder-Mead simplex search.
#include "numerics/optimisers/nelder_mead.h"

#include <algorithm>
#include <cmath>

#include "base/memory.h"

namespace zota {

namespace {

struct Ranking {
  long lo, hi, nh;
};

// A value that is not valid ranks above every valid one.
Ranking Order(const double* y, long n) {
  Ranking r{0, 0, 0};
  for (long i = 1; i <= n; ++i) {
    const double v = y[i];
    if (!IsValidNumber(v) || (IsValidNumber(y[r.hi]) && v > y[r.hi])) {
      r.nh = r.hi;
      r.hi = i;
    } else if (IsValidNumber(y[r.nh]) && v > y[r.nh]) {
      r.nh = i;
    } else if (!IsValidNumber(y[r.lo]) || v < y[r.lo]) {
      r.lo = i;
    } else if (r.nh == r.hi) {
      r.nh = i;
    }
  }
  if (r.lo == r.hi) {
    r.lo = 1, r.hi = 0;
    if (n == 1) r.nh = r.hi;
  }
  return r;
}

// The trial beats the current worst: an invalid worst yields to anything.
bool Replaces(double trial, double worst) {
  return !IsValidNumber(worst) || (IsValidNumber(trial) && trial < worst);
}

// Vertex k of a start simplex moves coordinate k - 1 by a tenth, or to 0.01 from 0.
double StartStep(double x) { return x == 0 ? 0.01 : 0.9 * x; }

struct Search {
  NONLININFO* info;
  ObjectiveFn f;
  void* user;
  long n;
  double* p;    // vertices
  double* pt;   // trial point
  double* sum;  // coordinate sums
  double* y;    // values

  double* Vertex(long k) const { return p + k * n; }

  // True when f, to rounding, ignores some coordinate of vertex `at`: moving it a tenth of
  // its size (at least 0.01) either way leaves f unchanged.
  bool Flat(long at) {
    const double* v = Vertex(at);
    const double limit = 1e-13 * std::fabs(y[at]);
    for (long j = 0; j < n; ++j) {
      std::copy(v, v + n, pt);
      const double step = std::max(0.1 * std::fabs(v[j]), 0.01);
      bool moved = false;
      for (double sign : {1.0, -1.0}) {
        pt[j] = v[j] + sign * step;
        const double value = f(pt, user);
        ++info->functionCalls;
        if (!IsValidNumber(value) || std::fabs(value - y[at]) > limit) moved = true;
      }
      if (!moved) return true;
    }
    return false;
  }

  // A fresh start simplex around vertex `from`, built as the first one was, with its values.
  void Rebuild(long from) {
    if (from != 0) std::copy(Vertex(from), Vertex(from) + n, Vertex(0));
    y[0] = y[from];
    for (long k = 1; k <= n; ++k) {
      double* v = Vertex(k);
      std::copy(Vertex(0), Vertex(0) + n, v);
      v[k - 1] = StartStep(v[k - 1]);
      y[k] = f(v, user);
      ++info->functionCalls;
    }
    Sums();
  }

  void Sums() {
    std::fill(sum, sum + n, 0.0);
    for (long k = 0; k <= n; ++k)
      for (long j = 0; j < n; ++j) sum[j] += Vertex(k)[j];
  }

  // Tries S fs + P(hi) fh and keeps it in place of the worst when it is better.
  double Try(long hi, double fs, double fh) {
    double* worst = Vertex(hi);
    for (long j = 0; j < n; ++j) pt[j] = sum[j] * fs + worst[j] * fh;
    const double value = f(pt, user);
    ++info->functionCalls;
    if (Replaces(value, y[hi])) {
      y[hi] = value;
      for (long j = 0; j < n; ++j) {
        sum[j] += pt[j] - worst[j];
        worst[j] = pt[j];
      }
    }
    return value;
  }
};

// The trace of an improved best vertex.
void TraceTrial(NONLININFO* info, int64_t done, double sign, double reference, double found,
                const double* best, long n) {
  info->Printf("\nSimplex Optimization, Trial %ld. Function Calls: %ld\n", long(done),
               long(info->functionCalls));
  info->Printf("Old Function = %lf%32tNew Function = %lf\n", sign * reference + 0.0,
               sign * found + 0.0);
  info->Print("New Coefficients:\n");
  for (long j = 0; j < n; ++j)
    info->Printf("%14.6lg%s", best[j], (j + 1) % 5 == 0 ? "\n" : " ");
  info->Print("\n");
}

// One move of the simplex: reflect the worst vertex through the others, expand when that
// beats the best, contract when it does not beat the next worst, and shrink every vertex
// towards the best when even the contraction fails.
void SimplexMove(Search& s, const Ranking& r) {
  const long n = s.n;
  const double* best = s.Vertex(r.lo);
  double trial = s.Try(r.hi, 2.0 / double(n), -(1 + 2.0 / double(n)));
  if (!IsValidNumber(s.y[r.lo]) || (IsValidNumber(trial) && trial < s.y[r.lo])) {
    s.Try(r.hi, -1.0 / double(n), 2 + 1.0 / double(n));
    return;
  }
  if (IsValidNumber(trial) && !(IsValidNumber(s.y[r.nh]) && !(trial < s.y[r.nh]))) return;
  const double remembered = s.y[r.hi];
  trial = s.Try(r.hi, 0.5 / double(n), 0.5 - 0.5 / double(n));
  if (!IsValidNumber(trial) || (IsValidNumber(remembered) && remembered < trial)) {
    for (long k = 0; k <= n; ++k) {
      if (k == r.lo) continue;
      double* v = s.Vertex(k);
      for (long j = 0; j < n; ++j) {
        const double moved = 0.5 * (v[j] + best[j]);
        s.sum[j] += moved - v[j];
        v[j] = moved;
      }
      s.y[k] = s.f(v, s.user);
      ++s.info->functionCalls;
    }
  }
}

}  // namespace

void SXINFO::Setup(long n, double* start, LOGICAL permanent) {
  dim = n;
  const uint64_t total = uint64_t(n + 3) * uint64_t(n + 1);
  vertices = static_cast<double*>(permanent ? EMemoryManager::AllocPerm(total, sizeof(double))
                                            : EMemoryManager::AllocTemp(total, sizeof(double)));
  work = vertices + (n + 1) * n;
  for (long k = 0; k <= n; ++k) {
    double* v = vertices + k * n;
    std::copy(start, start + n, v);
    if (k > 0) v[k - 1] = StartStep(v[k - 1]);
  }
}

double* SXINFO::Minimize(NONLININFO* info, ObjectiveFn f, LOGICAL (*)(double*, void*), void* user) {
  if (dim == 0) return vertices;
  const long n = dim;
  Search s{info, f, user, n, vertices, work, work + n, work + 2 * n};
  info->functionCalls = 0;
  const int64_t limit = std::max<int64_t>(2 * n * info->iterLimit, 30);
  const double sign = info->negated ? -1.0 : 1.0;
  int64_t done = 0, restarts = 0;
  double reference = 0;
  long lo = 0;
  // Convergence is accepted only after a rebuilt simplex confirms it.
  bool checked = false;
  double claimed = 0;
  int64_t rebuiltAt = 0;
  do {
    OptimiserYield();
    const int64_t steps = (restarts < 2 ? info->jiggle / 2 : info->jiggle) + 1;
    for (long k = 0; k <= n; ++k) {
      s.y[k] = f(s.Vertex(k), user);
      ++info->functionCalls;
    }
    s.Sums();
    if (done == 0 && restarts == 0) reference = s.y[0];
    for (int64_t step = 0; step < steps; ++step) {
      const Ranking r = Order(s.y, n);
      lo = r.lo;
      const double* best = s.Vertex(r.lo);
      const double* worst = s.Vertex(r.hi);
      // The caller's coefficients hold a copy of the best vertex, never a pointer into the
      // simplex, which the caller may release before reading them.
      for (long j = 0; j < n; ++j) {
        info->coeffs[j] = best[j];
        info->change[j] = worst[j] - best[j];
      }
      if (!IsValidNumber(reference) || (IsValidNumber(s.y[r.lo]) && s.y[r.lo] < reference)) {
        if (info->trace) TraceTrial(info, done, sign, reference, s.y[r.lo], best, n);
        reference = s.y[r.lo];
      }
      info->subiterCount = 0;
      info->iterations = done + 1;
      // Vertices close together whose values still differ sit on a steep slope: a badly
      // scaled coefficient met its criterion before f was small.
      if (done > rebuiltAt && info->Converged(s.y[r.lo], s.y[r.hi]) &&
          s.y[r.hi] - s.y[r.lo] <= info->cvcrit * (1 + std::fabs(s.y[r.lo]))) {
        // A collapsed simplex only says the vertices lie close together: on a flat valley or
        // a badly scaled problem that happens far from a minimum. Accept it only once a fresh
        // simplex built around the best vertex fails to lower f by more than the tolerance.
        const double found = s.y[r.lo];
        if (checked && claimed - found <= info->cvcrit * (1 + std::fabs(claimed))) {
          // Where f ignores a coordinate altogether the minimum lies beyond reach (a valley
          // that keeps falling towards infinity): the run ends unconverged.
          if (!s.Flat(r.lo)) info->status = 1;
          return s.Vertex(r.lo);
        }
        checked = true;
        claimed = found;
        s.Rebuild(r.lo);
        rebuiltAt = ++done;
        continue;
      }
      SimplexMove(s, r);
      ++done;
    }
    // Restart: mirror every vertex but the best through it.
    const double* best = s.Vertex(lo);
    for (long k = 0; k <= n; ++k) {
      if (k == lo) continue;
      double* v = s.Vertex(k);
      for (long j = 0; j < n; ++j) v[j] = 2 * best[j] - v[j];
    }
    ++restarts;
  } while (done < limit);
  for (long j = 0; j < n; ++j) info->coeffs[j] = s.Vertex(lo)[j];
  return s.Vertex(lo);
}

}  // namespace zota
