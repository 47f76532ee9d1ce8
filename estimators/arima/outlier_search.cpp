// Forward addition and backward deletion of outlier terms in a RegARIMA model. The search
// follows Chen and Liu (1993, J. Amer. Stat. Assoc. 88, 284-297).
#include "estimators/arima/outlier_search.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "estimators/work_arrays.h"
#include "numerics/distributions/normal.h"
#include "numerics/linalg/lu.h"
#include "numerics/optimisers/variable_metric.h"
#include "numerics/statistics/rank.h"
#include "numerics/timeseries/filter.h"

namespace zota {

namespace {

constexpr double kLn4Pi = 2.5310242469692907;
constexpr double kMedianToSigma = 0.6745;
const char* const OutlierLabels[] = {"", "", "AO", "LS", "TC"};

double Gap(double n) { return (std::log(std::log(n)) + kLn4Pi) / (2 * std::sqrt(2 * std::log(n))); }

struct SearchWork {
  int64_t first = 0;     // start of the differencing range
  double* aux = nullptr;  // undifferenced pattern, by entry from first
  double* diffed = nullptr;
  double* z = nullptr;
  double* absolute = nullptr;
  double delta = 0.7;
};

void BuildPattern(const SearchWork& w, const BJINFO& bj, int kind, int64_t t0) {
  for (int64_t t = w.first; t <= bj.range.end; ++t) {
    double v = 0;
    if (kind == kTermAO) v = t == t0 ? 1.0 : 0.0;
    else if (kind == kTermLS) v = t < t0 ? -1.0 : 0.0;
    else v = t < t0 ? 0.0 : std::pow(w.delta, double(t - t0));
    w.aux[t] = v;
  }
}

// The pattern as it enters the model: differenced like the data, unless the model carries
// the differencing itself.
void DifferencePattern(const SearchWork& w, BJINFO& bj, const DATEINFO* calendar, double* out) {
  RANGEINFO over{bj.range.start, bj.range.end};
  if (bj.diffInModel) {
    for (int64_t t = over.start; t <= over.end; ++t) out[t] = w.aux[t];
  } else {
    FilterSeries(w.aux, out, over, &bj.diffFilter, const_cast<DATEINFO*>(calendar));
  }
}

// The LM t statistic (unscaled) of a pattern given every regression term in the model.
double OutlierLMStat(SearchWork& w, BJINFO& bj, const double* resid, const DATEINFO* calendar) {
  DifferencePattern(w, bj, calendar, w.diffed);
  const RANGEINFO& over = bj.range;
  if (!bj.FilterStandardised(w.diffed, w.z, over)) return 0;
  const long K = bj.nRegTerms;
  double* v = bj.regWork;  // X~'z
  std::fill(v, v + K, 0.0);
  double zz = 0, zu = 0;
  for (int64_t t = over.start; t <= over.end; ++t) {
    if (!over.InSample(t)) continue;
    const double z = w.z[t];
    for (long k = 0; k < K; ++k) v[k] += bj.xFiltered[k][t] * z;
    zz += z * z;
    zu += z * resid[t];
  }
  double s = 0;
  for (long i = 0; i < K; ++i)
    for (long j = 0; j < K; ++j) s += v[i] * bj.regXXInv[PackedIndex(i, j)] * v[j];
  const double dz = zz - s;
  if (std::fabs(dz) <= precision * std::fabs(zz) || dz <= 0) return 0;
  return zu / std::sqrt(dz);
}

double RobustSigma(SearchWork& w, const BJINFO& bj, const double* resid) {
  RANGEINFO over = bj.range;
  for (int64_t t = over.start; t <= over.end; ++t) w.absolute[t] = std::fabs(resid[t]);
  return QuickFractile(w.absolute, nullptr, over, 0.5) / kMedianToSigma;
}

void Reestimate(BJINFO& bj, BJFIT& fit, const BJOUTLIERSEARCH& o) {
  bj.finalPass = false;
  // The next variable-metric run starts from the inverse Hessian it has.
  fit.nl.firstHessianUpdate = VMHessianAlreadyDone;
  BJRunMethod(bj, fit, o.method, o.limit, o.temperature);
}

struct Candidate {
  int kind = 0;
  int64_t t0 = 0;
  double t = 0;
};

// One forward pass: the candidate with the largest |t| over every entry and tested kind.
Candidate ForwardPass(SearchWork& w, BJINFO& bj, BJFIT& fit, const BJOUTLIERSEARCH& o, int pass) {
  NONLININFO& nl = fit.nl;
  const bool ao = o.mode == 2 || o.mode == 5 || o.mode == 6;
  const bool ls = o.mode == 3 || o.mode == 5 || o.mode == 6;
  const bool tc = o.mode == 4 || o.mode == 6;
  bj.finalPass = true;
  bj.RegARIMAResids(fit.nl.coeffs, fit.resid, bj.range);
  const double sigma = RobustSigma(w, bj, fit.resid);
  if (o.print || o.trace) nl.Printf("\nForward Addition pass %d\n", pass);
  if (o.trace) {
    nl.Printf("\nOutlier LM Statistics\nPeriod");
    long column = 14;
    if (ao) nl.Printf("%*tAO", int(column)), column += 10;
    if (ls) nl.Printf("%*tLS", int(column)), column += 10;
    if (tc) nl.Printf("%*tTC", int(column));
    nl.Printf("\n");
  }
  Candidate best;
  const int64_t last = bj.range.end;
  for (int64_t t0 = w.first; t0 <= last; ++t0) {
    double stats[5] = {0, 0, 0, 0, 0};
    const bool kinds[5] = {false, false, ao, ls && t0 != w.first && !(ao && (t0 == w.first + 1 || t0 == last)),
                           tc && !(ao && t0 == last)};
    for (int kind = kTermAO; kind <= kTermTC; ++kind) {
      if (!kinds[kind]) continue;
      BuildPattern(w, bj, kind, t0);
      stats[kind] = sigma > 0 ? OutlierLMStat(w, bj, fit.resid, o.calendar) / sigma : 0.0;
      if (std::fabs(stats[kind]) > std::fabs(best.t)) best = {kind, t0, stats[kind]};
    }
    if (o.trace) {
      char date[kDateTextSize + 2];
      nl.Printf("%s", o.calendar->dateField(long(t0), date, TRUE));
      long column = 10;
      const bool tested[5] = {false, false, ao, ls, tc};
      for (int kind = kTermAO; kind <= kTermTC; ++kind) {
        if (!tested[kind]) continue;
        nl.Printf("%*t%9.3lf%s", int(column), stats[kind], std::fabs(stats[kind]) > o.critical ? "*" : "");
        column += 10;
      }
      nl.Printf("\n");
    }
  }
  if (o.trace) nl.Printf("\n");
  if ((o.print || o.trace) && best.kind != 0) {
    char label[40];
    BJOutlierLabel(BJREGTERM{best.kind, best.t0}, o.calendar, label);
    nl.Printf("Largest t-statistic is %s=%9.3lf %s%7.3lf in abs value\n", label, best.t,
              std::fabs(best.t) > o.critical ? ">" : "<", o.critical);
  }
  return best;
}

void AddTerm(SearchWork& w, BJINFO& bj, const Candidate& c) {
  const long k = bj.nRegTerms;
  BuildPattern(w, bj, c.kind, c.t0);
  double* data = TempDoubles(long(bj.range.end - bj.range.start + 1)) - bj.range.start;
  RANGEINFO over{bj.range.start, bj.range.end};
  if (bj.diffInModel) {
    for (int64_t t = over.start; t <= over.end; ++t) data[t] = w.aux[t];
  } else {
    FilterSeries(w.aux, data, over, &bj.diffFilter, nullptr);
  }
  bj.regData[k] = data;
  bj.termList[k] = BJREGTERM{c.kind, c.t0};
  ++bj.nRegTerms;
}

void DeleteTerm(BJINFO& bj, long k) {
  double* kept = bj.xFiltered[k];
  for (long j = k; j + 1 < bj.nRegTerms; ++j) {
    bj.regData[j] = bj.regData[j + 1];
    bj.termList[j] = bj.termList[j + 1];
    bj.xFiltered[j] = bj.xFiltered[j + 1];
  }
  --bj.nRegTerms;
  bj.xFiltered[bj.nRegTerms] = kept;
}

}  // namespace

double BJOutlierCritical(long n) {
  if (n <= 1) return invnormal(0.975);
  // cv(n) = x0 + x1 g(n) + x2 a(n) through the values at 2, 100 and 200 observations.
  double A[9] = {1, 1, 1, Gap(2), Gap(100), Gap(200), std::sqrt(2 * std::log(2.0)),
                 std::sqrt(2 * std::log(100.0)), std::sqrt(2 * std::log(200.0))};
  double b[3] = {invnormal(0.9873397172404481), 3.810087572005488, 3.9564582926503977};
  double x[3] = {0, 0, 0};
  GaussSolver(A, b, x, 3);
  const double nn = double(n);
  return x[0] + x[1] * Gap(nn) + x[2] * std::sqrt(2 * std::log(nn));
}

double BJTemporaryDecay(const DATEINFO* calendar) {
  const int periods = calendar != nullptr && calendar->periods > 0 ? calendar->periods : 12;
  return std::pow(0.7, 12.0 / double(periods));
}

void BJOutlierLabel(const BJREGTERM& term, const DATEINFO* calendar, char* label, size_t size) {
  char date[kDateTextSize + 2];
  const char* text = calendar != nullptr ? calendar->dateField(long(term.termPeriod), date, TRUE) : "";
  std::snprintf(label, size, "%s(%s)", OutlierLabels[term.termKind], text);
}

void BJOutlierSearch(BJINFO& bj, BJFIT& fit, const BJOUTLIERSEARCH& o) {
  NONLININFO& nl = fit.nl;
  SearchWork w;
  w.first = bj.range.start - bj.diffFilter.maxLag;
  w.aux = TempDoubles(long(bj.range.end - w.first + 1)) - w.first;
  const long n = long(bj.range.end - bj.range.start + 1);
  w.diffed = TempDoubles(n) - bj.range.start;
  w.z = TempDoubles(n) - bj.range.start;
  w.absolute = TempDoubles(n) - bj.range.start;
  w.delta = BJTemporaryDecay(o.calendar);
  int pass = 1;
  for (;;) {
    const Candidate best = ForwardPass(w, bj, fit, o, pass);
    if (!(std::fabs(best.t) > o.critical) || best.kind == 0) break;
    if (bj.nRegTerms >= bj.termCapacity) {
      if (o.print || o.trace) nl.Printf("Outlier room full (%ld terms): no more are added\n", long(kOutlierRoom));
      break;
    }
    AddTerm(w, bj, best);
    Reestimate(bj, fit, o);
    ++pass;
  }
  for (int back = 1;; ++back) {
    if (bj.nRegTerms == bj.nRegCoeffs) return;
    double ss = 0;
    for (int64_t t = bj.range.start; t <= bj.range.end; ++t)
      if (bj.range.InSample(t)) ss += fit.resid[t] * fit.resid[t];
    const long total = bj.r == 0 ? long(bj.range.Count()) : bj.dlm.nTotal;
    const double sigma2 = ss / double(std::max(total, 1L));
    long chosen = -1;
    double tmin = 0;
    for (long k = bj.nRegCoeffs; k < bj.nRegTerms; ++k) {
      const double t = bj.beta[k] / (std::sqrt(bj.regXXInv[PackedIndex(k, k)]) * std::sqrt(sigma2));
      if (chosen < 0 || std::fabs(t) < std::fabs(tmin)) chosen = k, tmin = t;
    }
    const bool keep = std::fabs(tmin) > o.critical;
    if (o.print || o.trace) {
      nl.Printf("\nBackwards Deletion Pass %d\n", back);
      if (keep) {
        nl.Printf("No outliers to drop. Smallest t-statistic %9.3lf >%7.3lf in abs value\n", tmin, o.critical);
      } else {
        char label[40];
        BJOutlierLabel(bj.termList[chosen], o.calendar, label);
        nl.Printf("Deleting %s with t-statistic %9.3lf\n", label, tmin);
      }
    }
    if (keep) return;
    DeleteTerm(bj, chosen);
    Reestimate(bj, fit, o);
  }
}

}  // namespace zota
