// AR(1) errors. One walk over the range, shared by the fit and the criterion, keeps the
// chain of used entries: it restarts at each individual of a panel and bridges a gap left
// by the sample of j entries with rho^j and the matching variance factor.
#include "estimators/least_squares/ar1_errors.h"

#include <cmath>

#include "base/types.h"
#include "estimators/least_squares/regression_residuals.h"
#include "estimators/work_arrays.h"
#include "numerics/linalg/symalg.h"
#include "numerics/optimisers/line_minimum.h"

namespace zota {

namespace {

constexpr double kOnePlusLogTwoPi = 2.8378770664093453;
constexpr double kGridTop = 0.9999;
constexpr double kCoarseStep = 0.199960002;
constexpr double kFineStep = 0.0499900005;
constexpr int kCoarsePoints = 11;
constexpr int kFinePoints = 41;

// Calls visit(t, previous, j, rho_t) for every used entry, previous being -1 at the start
// of a chain and j the distance back to it.
template <typename Visit>
void Walk(const AR1INFO& info, double rho, Visit&& visit) {
  const RANGEINFO& range = *info.range;
  long previous = -1;
  long individual = -1;
  for (long t = long(range.start); t <= long(range.end); ++t) {
    // Entries count from 1: with 10 periods, entries 1 to 10 give 0 and entry 11 gives 1. The test
    // precedes the sample check, so the chain is cut even when an individual's first entry is left
    // out.
    if (info.panelMode != 0 && info.periods > 0) {
      const long who = (t - 1) / info.periods;
      if (who != individual) {
        individual = who;
        previous = -1;
      }
    }
    if (!range.InSample(t)) continue;
    // In panel mode 1 a non-zero rho is only a switch that selects the stored values. Zero
    // overrides them, which AR1IndividualRho needs because it fits before it fills rhoByEntry.
    const double rhoT = (info.panelMode == 1 && rho != 0) ? info.rhoByEntry[t] : rho;
    visit(t, previous, previous < 0 ? 0 : t - previous, rhoT);
    previous = t;
  }
}

// Values of the k regressors at t into out (the constant as 1).
void Regressors(const AR1INFO& info, long t, double* out) {
  for (long i = 0; i < info.k; ++i)
    out[i] = info.x->extractFunc(t, i, info.x->data, info.x->extractData);
}

// Adds one transformed row to the sums: to the packed X'X and X'y without instruments, otherwise
// to X'Z and Z'y, from which AR1Regression forms the normal equations after the walk.
void Accumulate(AR1INFO* info, long K, bool withY, double ystar) {
  const double* r = info->row;
  if (info->m == 0) {
    for (long a = 0; a < K; ++a) {
      double* p = info->xx + a * (a + 1) / 2;
      for (long c = 0; c <= a; ++c) p[c] += r[a] * r[c];
      if (withY) info->xy[a] += r[a] * ystar;
    }
    return;
  }
  for (long i = 0; i < info->m; ++i) {
    for (long a = 0; a < K; ++a) info->xz[a * info->m + i] += r[a] * info->zRow[i];
    if (withY) info->zy[i] += info->zRow[i] * ystar;
  }
}

void Instruments(const AR1INFO& info, long t) {
  for (long i = 0; i < info.m; ++i)
    info.zRow[i] = info.z->extractFunc(t, i, info.z->data, info.z->extractData);
}

}  // namespace

// An augmented fit reads u, so a call with withY must have filled it beforehand.
void AR1Regression(double rho, AR1INFO* info, bool augmented, bool withY) {
  const long k = info->k;
  const long K = augmented ? k + 1 : k;
  const long m = info->m;
  for (long i = 0; i < PackedSize(K); ++i) info->xx[i] = 0;
  for (long i = 0; i < K; ++i) info->xy[i] = 0;
  for (long i = 0; i < K * m; ++i) info->xz[i] = 0;
  for (long i = 0; i < m; ++i) info->zy[i] = 0;
  const double* y = info->y;
  const double* u = info->u;

  Walk(*info, rho, [&](long t, long previous, long j, double r) {
    double ystar = 0;
    if (previous < 0) {
      // The skipped entry still becomes previous in Walk, so it serves as the lag of the next used
      // one.
      if (!info->firstObservation) return;
      const double s = std::sqrt(1 - r * r);
      Regressors(*info, t, info->row);
      for (long i = 0; i < k; ++i) info->row[i] *= s;
      ystar = s * y[t];
      // Minus the derivative of s * u[t] with respect to r: at r = 0.6, s is 0.8 and the column is
      // 0.75 * u[t]. This needs |r| < 1.
      if (augmented) info->row[k] = r / s * u[t];
    } else {
      const double wgt = j == 1 ? r : std::pow(r, double(j));
      // Over a gap the error variance grows by (1 - r^(2j)) / (1 - r^2), and d scales it back.
      // With r = 0.5 and j = 2, wgt is 0.25 and d is sqrt(0.75 / 0.9375), about 0.894.
      const double d = j == 1 ? 1 : std::sqrt((1 - r * r) / (1 - std::pow(r, 2.0 * double(j))));
      Regressors(*info, t, info->row);
      Regressors(*info, previous, info->prev);
      for (long i = 0; i < k; ++i) info->row[i] = d * (info->row[i] - wgt * info->prev[i]);
      ystar = d * (y[t] - wgt * y[previous]);
      if (augmented) info->row[k] = d * u[previous];
    }
    if (m > 0) Instruments(*info, t);
    Accumulate(info, K, withY, ystar);
  });

  if (m == 0) {
    symalg(info->xx, K, SYMALG_INVERSE, nullptr, nullptr);
    if (withY) PackedTimes(info->xx, info->xy, info->b, K);
  } else {
    // A = (X'Z) W (Z'X); b = A^-1 (X'Z) W (Z'y).
    for (long i = 0; i < m; ++i)
      for (long a = 0; a < K; ++a) {
        // W Z'X is stored by rows of K values, so its stride depends on augmented and the loops
        // below must use the same K.
        double s = 0;
        for (long j = 0; j < m; ++j) s += info->w[PackedIndex(i, j)] * info->xz[a * m + j];
        info->wzx[i * K + a] = s;
      }
    for (long a = 0; a < K; ++a)
      for (long c = 0; c <= a; ++c) {
        double s = 0;
        for (long i = 0; i < m; ++i) s += info->xz[a * m + i] * info->wzx[i * K + c];
        info->xx[a * (a + 1) / 2 + c] = s;
      }
    symalg(info->xx, K, SYMALG_INVERSE, nullptr, nullptr);
    if (withY) {
      for (long a = 0; a < K; ++a) {
        // W is symmetric, so the transpose of wzx times Z'y equals (X'Z) W (Z'y).
        double s = 0;
        for (long i = 0; i < m; ++i) s += info->wzx[i * K + a] * info->zy[i];
        info->xy[a] = s;
      }
      PackedTimes(info->xx, info->xy, info->b, K);
    }
  }
  if (withY) {
    // Every entry of the range, so the next augmented fit finds the lagged residual.
    for (long t = long(info->range->start); t <= long(info->range->end); ++t) {
      // Residuals use the untransformed y and regressors, so row is overwritten here as scratch.
      Regressors(*info, t, info->row);
      double v = y[t];
      bool bad = IsMissing(v);
      for (long i = 0; i < k && !bad; ++i) {
        bad = IsMissing(info->row[i]);
        v -= info->b[i] * info->row[i];
      }
      info->u[t] = bad ? missing : v;
    }
  }
}

// Refits at rho first, so the criterion depends on rho alone, and b and u change with each call.
double AR1Objective(double rho, void* context) {
  auto* info = static_cast<AR1INFO*>(context);
  AR1Regression(rho, info, false, true);
  const RANGEINFO& range = *info->range;
  for (long t = long(range.start); t <= long(range.end); ++t) info->e[t] = missing;
  for (long i = 0; i < info->m; ++i) info->zy[i] = 0;  // Z'e from here on
  double N = 0, S = 0, J = 0;
  const double* u = info->u;
  Walk(*info, rho, [&](long t, long previous, long j, double r) {
    if (previous < 0) {
      if (!info->firstObservation) return;
      info->e[t] = std::sqrt(1 - r * r) * u[t];
      S += info->e[t] * info->e[t];
      // J sums the log variances relative to that of the innovation; only the likelihood uses it.
      J -= std::log(1 - r * r);
      N += 1;
      return;
    }
    double L = 1;
    if (j != 1) {
      L = (1 - r * r) / (1 - std::pow(r, 2.0 * double(j)));
      J -= std::log(L);
    }
    const double e = u[t] - (j == 1 ? r : std::pow(r, double(j))) * u[previous];
    // The stored residual is unscaled across a gap; L enters only through S or, as its root,
    // through Z'e.
    info->e[t] = e;
    if (info->m == 0) {
      S += L * e * e;
    } else {
      Instruments(*info, t);
      const double s = std::sqrt(L) * e;
      for (long i = 0; i < info->m; ++i) info->zy[i] += s * info->zRow[i];
    }
    N += 1;
  });
  if (info->m > 0) return PackedQuadratic(info->w, info->zy, info->zy, info->m);
  // S / N stands in for the innovation variance, which leaves a function of rho to minimise.
  if (info->likelihood) return 0.5 * (N * kOnePlusLogTwoPi + N * std::log(S / N) + J);
  return S;
}

double AR1Search(AR1INFO* info) {
  double values[kFinePoints];
  int direction = 0;  // -1 falling, 1 rising
  int turns = 0;
  int best = 0;
  for (int i = 0; i < kCoarsePoints; ++i) {
    values[i] = AR1Objective(kGridTop - i * kCoarseStep, info);
    if (i > 0) {
      // The first move counts as a turn, so a single valley gives two: one fall, one rise. Values
      // 5, 3, 4, 2 give three and trigger the finer grid. Equal neighbours change nothing.
      if (values[i] < values[i - 1] && direction != -1) {
        direction = -1;
        ++turns;
      } else if (values[i] > values[i - 1] && direction != 1) {
        direction = 1;
        ++turns;
      }
    }
    if (values[i] < values[best]) best = i;
  }
  double step = kCoarseStep;
  int last = kCoarsePoints - 1;
  if (turns >= 3) {
    // More than one valley: look again on a finer grid.
    step = kFineStep;
    last = kFinePoints - 1;
    best = 0;
    for (int i = 0; i < kFinePoints; ++i) {
      values[i] = AR1Objective(kGridTop - i * kFineStep, info);
      if (values[i] < values[best]) best = i;
    }
  }
  const double point = kGridTop - best * step;
  // The bracket spans both neighbouring cells: a coarse best of 3 gives point 0.40002 and the
  // interval 0.20006 to 0.59998. At either end it is cut at the grid's edge, since a further step
  // would pass 1 or -1.
  double a = point - step, b = point + step;
  if (best == 0) {
    a = kGridTop - step;
    b = kGridTop;
  } else if (best == last) {
    a = point;
  }
  double rho = point;
  // The b, u and e left in info belong to the last trial rho; there is no refit here at the
  // returned value.
  LinMin(a, b, info->tolerance, &rho, AR1Objective, info);
  return rho;
}

AR1ITERATION AR1Iterate(AR1INFO* info, long limit) {
  AR1ITERATION result;
  // So large a tolerance skips the iteration: rho stays 0, no fit is run and u is untouched.
  if (info->tolerance >= 1000) {
    result.converged = true;
    return result;
  }
  const RANGEINFO& range = *info->range;
  double rho = 0;
  for (long iter = 1; iter <= limit; ++iter) {
    result.iterations = iter;
    AR1Regression(rho, info, false, true);
    const double* u = info->u;
    double n = 0, s01 = 0, sl = 0, sc = 0;
    for (long t = long(range.start) + 1; t <= long(range.end); ++t) {
      // Only adjacent used entries form a pair; gaps are not bridged here as they are in Walk.
      if (!range.InSample(t) || !range.InSample(t - 1)) continue;
      n += 1;
      s01 += u[t] * u[t - 1];
      sl += u[t - 1] * u[t - 1];
      sc += u[t] * u[t];
    }
    double next = 0;
    if (info->method == kAr1CochraneOrcutt) {
      next = s01 / sl;
    } else {
      const double u1 = u[range.start];
      const double D = n * (sl - u1 * u1);
      const double a = (1 - n) * s01 / D;
      const double b = (-D - sl - sc) / D;
      const double c = (n + 1) * s01 / D;
      // The new rho solves r^3 + a r^2 + b r + c = 0. Shifting r by a / 3 removes the square term,
      // and the cosine formula picks the middle of three real roots. With s01 = 0, a, c and q
      // vanish, theta is pi / 2 and next is 0.
      const double p = b - a * a / 3;
      const double q = 2 * (a / 3) * (a / 3) * (a / 3) - a * b / 3 + c;
      const double mm = std::sqrt(-p / 3);
      const double theta = std::acos(1.5 * q / (p * mm));
      next = -2 * mm * std::cos((theta + M_PI) / 3) - a / 3;
    }
    if (!std::isfinite(next)) {
      // A degenerate sum (no pairs, a zero denominator) would never settle.
      result.notFinite = true;
      result.badValue = next;
      result.rho = rho;
      return result;
    }
    const bool done = std::fabs(next - rho) <= info->tolerance;
    rho = next;
    if (done) {
      result.converged = true;
      break;
    }
  }
  // The last fit used the rho before this update, so b and u lag it by one step; a caller needing
  // them at result.rho must fit again.
  result.rho = rho;
  return result;
}

void AR1IndividualRho(AR1INFO* info, double* smallest, double* largest, long* individuals) {
  AR1Regression(0, info, false, true);
  const RANGEINFO& range = *info->range;
  const double* u = info->u;
  *smallest = 5e10;
  *largest = -5e10;
  *individuals = 0;
  long t = long(range.start);
  while (t <= long(range.end)) {
    // Without periods the whole range is one individual. In the loop below, last / periods is the
    // individual of entry last + 1.
    const long who = info->periods > 0 ? (t - 1) / info->periods : 0;
    long last = t;
    while (last + 1 <= long(range.end) &&
           (info->periods > 0 ? (last) / info->periods : 0) == who)
      ++last;
    double num = 0, den = 0;
    bool any = false;
    for (long s = t; s <= last; ++s) {
      if (!range.InSample(s)) continue;
      any = true;
      // Requiring s > t keeps the previous individual's last residual out of the sums.
      if (s > t && range.InSample(s - 1)) {
        num += u[s] * u[s - 1];
        den += u[s - 1] * u[s - 1];
      }
    }
    // An individual without a usable pair gets rho 0 and is left out of the extremes, but still
    // counts if it has a used entry. If no denominator is usable, the extremes keep their starting
    // values of 5e10 and -5e10.
    const double rho = den != 0 ? num / den : 0;
    if (den != 0) {
      if (rho < *smallest) *smallest = rho;
      if (rho > *largest) *largest = rho;
    }
    if (any) ++*individuals;
    for (long s = t; s <= last; ++s) info->rhoByEntry[s] = rho;
    t = last + 1;
  }
}

}  // namespace zota
