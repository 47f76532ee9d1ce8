// Brent's line minimisation and its coefficient-space adapter.
#include "numerics/optimisers/line_minimum.h"

#include <cmath>

#include "base/messages.h"

namespace zota {

namespace {

// Minimises a function of one step length inside a bracket, by parabolic steps where they are
// trustworthy and golden sections elsewhere. The adapter turns a step length into a coefficient
// vector and evaluates the record's objective there, so the search itself knows nothing of
// coefficients. Values that are not valid rank as worst, which lets the search back away from
// them.
constexpr double kGoldenFraction = 0.3819660112501051;  // (3 - sqrt 5) / 2

double WithSign(double magnitude, double sign) {
  return sign >= 0 ? std::fabs(magnitude) : -std::fabs(magnitude);
}

// Comparisons in which a value that is not valid ranks above every valid one.
bool Below(double a, double b) { return IsValidNumber(a) && (!IsValidNumber(b) || a < b); }
// Ties count, so an equal trial becomes the new best point; an invalid trial is never accepted.
bool NotAbove(double a, double b) { return IsValidNumber(a) && (!IsValidNumber(b) || a <= b); }

}  // namespace

double LinMin(double a, double b, double tol, double* xmin, double (*f)(double, void*),
              void* context, NONLININFO* debugTrace) {
  double lo = a < b ? a : b, hi = a < b ? b : a;
  const double flo = f(lo, context), fhi = f(hi, context);
  double x, fx, w, fw;
  if (Below(flo, fhi))
    x = lo, fx = flo, w = hi, fw = fhi;
  else
    x = hi, fx = fhi, w = lo, fw = flo;
  double v = w, fv = fw;
  double d = 0, e = 0;
  for (;;) {
    if (activeDebug && debugTrace)
      debugTrace->Printf("Linmin bracket between %lf at %le and %lf at %le\n", fx, x, fw, w);
    const double xm = 0.5 * (lo + hi);
    // Equivalent to both ends lying within 2 * tol of x: with tol 1e-4 and x at the end 0, the
    // other end must be at most 2e-4.
    if (std::fabs(x - xm) <= 2 * tol - 0.5 * (hi - lo)) {
      // A minimum exactly at the zero step is refined until it is surely not a tiny positive
      // step: a gradient method that reports a zero step stops moving.
      if (tol > 1e-10 && lo == 0 && x == 0) {
        tol /= 10;
        continue;
      }
      *xmin = x;
      return fx;
    }
    bool golden = true;
    if (std::fabs(e) > tol) {
      const double r = (x - w) * (fx - fv);
      double q = (x - v) * (fx - fw);
      double p = (x - v) * q - (x - w) * r;
      q = 2 * (q - r);
      if (q > 0) p = -p;
      q = std::fabs(q);
      const double older = e;
      e = d;
      // The parabola's step must be under half the step before last and land strictly inside the
      // bracket. For (t - 0.3)^2 on [0, 1], the first golden step reaches about 0.382 and the
      // parabola then lands on 0.3.
      if (std::fabs(p) < std::fabs(0.5 * q * older) && p > q * (lo - x) && p < q * (hi - x)) {
        d = p / q;
        const double u = x + d;
        if (u - lo < 2 * tol || hi - u < 2 * tol) d = WithSign(tol, xm - x);
        golden = false;
      }
    }
    if (golden) {
      // Steps into the longer side of the bracket.
      e = x < xm ? hi - x : lo - x;
      d = kGoldenFraction * e;
    }
    // Moves at least tol, as closer points would tell little apart.
    const double u = std::fabs(d) >= tol ? x + d : x + WithSign(tol, d);
    const double fu = f(u, context);
    if (NotAbove(fu, fx)) {
      if (u >= x)
        lo = x;
      else
        hi = x;
      v = w, fv = fw;
      w = x, fw = fx;
      x = u, fx = fu;
    } else {
      if (u < x)
        lo = u;
      else
        hi = u;
      if (NotAbove(fu, fw)) {
        v = w, fv = fw;
        w = u, fw = fu;
      } else if (NotAbove(fu, fv) || v == w) {
        // While v and w coincide there is no distinct third point, so any trial replaces v.
        v = u, fv = fu;
      }
    }
  }
}

double LMCallback(double t, void* context) {
  auto* line = static_cast<LINECONTEXT*>(context);
  // Overwrites the point on every call, so the caller must rebuild it from the step LinMin
  // returns.
  for (long i = 0; i < line->n; ++i) line->point[i] = line->base[i] - t * line->direction[i];
  const double value = line->objective(line->point, line->user);
  ++*line->calls;
  return IsValidNumber(value) ? value : missing;
}

LINECONTEXT RecordLine(NONLININFO* info, void* user) {
  // Holds pointers into the record, not copies: prevCoeffs and direction must stay unchanged
  // during the search.
  return LINECONTEXT{info->objective, info->prevCoeffs, info->coeffs, info->direction,
                     user,            long(info->n),    &info->functionCalls};
}

}  // namespace zota
