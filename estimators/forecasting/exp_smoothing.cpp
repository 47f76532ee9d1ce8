// Exponential smoothing's start values and recursions (see exp_smoothing.h).
#include "estimators/forecasting/exp_smoothing.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zota {

namespace {

// Fits start values for a smoothing model, runs its recursions to get one-step errors, and extends
// the last state into forecasts. SetKinds comes first, then Initialize, then Resids, and Forecast
// after that. They share the level, trend and seasonal arrays: Resids writes from start + 1 onward
// and leaves the start values alone, so a search can call it again and again through ExpSmoothFunc
// from the same beginning.
constexpr int kStartPasses = 50;
constexpr double kErrorLimit = 1e100;

}  // namespace

void EXPSMOOTHINFO::SetKinds(int32_t trendKindIn, int32_t seasonalKindIn) {
  trendKind = trendKindIn;
  seasonalKind = seasonalKindIn;
  // None and linear share code 0, since an absent component runs through the additive formulas as
  // a zero term.
  modelCode = (trendKind == kSmoothMultiplicative ? 2 : 0) + (seasonalKind == kSmoothMultiplicative ? 1 : 0);
}

void EXPSMOOTHINFO::Initialize() {
  const bool multiplicative = seasonalKind == kSmoothMultiplicative;
  const bool exponential = trendKind == kSmoothMultiplicative;
  const int64_t start = range.start;
  double* factors = seasonal + start - span;
  bool full = fullStart != 0;
  double A = 0, B = 0;
  for (;;) {
    // With START only the first few observations: enough for the factors and the trend.
    const int64_t wanted = full ? std::numeric_limits<int64_t>::max()
                                : (HasSeasonal() ? span - 1 : 0) + (HasTrend() ? 2 : 1);
    // Each pass fits the trend to data with the current factors removed, then takes new factors
    // from that trend. The short form repeats this to let the two settle.
    const int passes = full ? 1 : kStartPasses;
    std::fill(factors, factors + span, multiplicative ? 1.0 : 0.0);
    bool restart = false;
    for (int pass = 0; pass < passes && !restart; ++pass) {
      double n = 0, sj = 0, sv = 0, sjj = 0, sjv = 0;
      int64_t taken = 0;
      for (int64_t t = start; t <= range.end && taken < wanted; ++t) {
        if (!range.InSample(t) || IsMissing(data[t])) continue;
        const double j = double(t - start), f = factors[(t - start) % span];
        double v = multiplicative ? data[t] / f : data[t] - f;
        if (exponential) v = std::log(v);
        n += 1, sj += j, sv += v, sjj += j * j, sjv += j * v, ++taken;
      }
      const double denominator = n * sjj - sj * sj;
      // A single observation makes the denominator 0; the slope is then 0 and A is that
      // observation's value.
      B = HasTrend() && denominator != 0 ? (n * sjv - sj * sv) / denominator : 0;
      A = n > 0 ? (sv - B * sj) / n : 0;
      if (!HasSeasonal()) break;
      std::fill(factors, factors + span, 0.0);
      std::fill(counts, counts + span, 0.0);
      taken = 0;
      for (int64_t t = start; t <= range.end && taken < wanted; ++t) {
        if (!range.InSample(t) || IsMissing(data[t])) continue;
        const int64_t j = t - start;
        double m = A + B * double(j);
        if (exponential) m = std::exp(m);
        // A fitted trend at or below zero has no ratio: the first few observations may fit
        // better, as the START form does.
        if (multiplicative && m <= 0 && full) {
          restart = true;
          break;
        }
        // Logs make a multiplicative factor a geometric mean. Centring then makes the factors
        // multiply to 1, or sum to 0 when additive: raw ratios 4 and 1 become 2 and 0.5.
        factors[j % span] += multiplicative ? std::log(data[t] / m) : data[t] - m;
        counts[j % span] += 1;
        ++taken;
      }
      if (restart) break;
      double mean = 0;
      for (int64_t k = 0; k < span; ++k) {
        factors[k] = counts[k] != 0 ? factors[k] / counts[k] : 0;
        mean += factors[k] / double(span);
      }
      for (int64_t k = 0; k < span; ++k)
        factors[k] = multiplicative ? std::exp(factors[k] - mean) : factors[k] - mean;
    }
    if (!restart) break;
    // The short form never sets restart, so there is at most one second round.
    full = false;
  }
  startTrend = !HasTrend() ? 0 : exponential ? std::exp(B) : B;
  startLevel = exponential ? std::exp(A) : A;
  if (seasonalKind == kSmoothLinear) startLevel -= factors[0];
  if (multiplicative) startLevel /= factors[0];
  trend[start] = startTrend;
  seasonal[start] = factors[0];
  level[start] = startLevel;
}

LOGICAL EXPSMOOTHINFO::Resids(const double* b) {
  if (b != nullptr) {
    long i = 0;
    a = b[i++];
    if (HasTrend()) g = b[i++];
    if (HasSeasonal()) d = b[i++];
  }
  // An absent component's constant plays no part, whatever the options held.
  const double ga = HasTrend() ? g : 0, da = HasSeasonal() ? d : 0;
  // Written as a negated test so that a NaN constant is refused too. With a = 0.3, g may reach 0.3
  // and d 0.7.
  if (constrain != 0 && !(a >= 0 && a <= 1 && ga >= 0 && ga <= a && da >= 0 && da <= 1 - a)) return FALSE;
  const int64_t s = range.start;
  resids[s] = 0;
  fitted[s] = data[s];
  for (int64_t t = s; t < range.end; ++t) {
    const double S = level[t], T = trend[t], I = seasonal[t + 1 - span];
    double f = 0;
    switch (modelCode) {
      case 0: f = S + T + I; break;
      case 1: f = (S + T) * I; break;
      case 2: f = S * T + I; break;
      default: f = S * T * I; break;
    }
    const bool observed = range.InSample(t + 1) && !IsMissing(data[t + 1]);
    // A missing or excluded entry gives a zero error, so the state moves on by its own forecast.
    const double e = observed ? data[t + 1] - f : 0;
    resids[t + 1] = e;
    fitted[t + 1] = f;
    // The comparison also refuses a NaN, which start values from logs of bad data can give.
    if (!(std::fabs(e) <= kErrorLimit) || (modelCode != 0 && S <= 0)) return FALSE;
    double S1 = 0;
    switch (modelCode) {
      case 0:
        trend[t + 1] = T + ga * e;
        S1 = S + T + a * e;
        seasonal[t + 1] = I + da * e;
        break;
      case 1:
        trend[t + 1] = T + ga * e / I;
        S1 = S + T + a * e / I;
        // The seasonal update divides by the new level, so S1 has to be computed first.
        seasonal[t + 1] = I + da * e / S1;
        break;
      case 2:
        trend[t + 1] = T + ga * e / S;
        S1 = S * T + a * e;
        seasonal[t + 1] = I + da * e;
        break;
      default:
        trend[t + 1] = T + ga * e / (S * I);
        S1 = S * T + a * e / I;
        seasonal[t + 1] = I + da * e / S1;
        break;
    }
    level[t + 1] = S1;
  }
  return TRUE;
}

double EXPSMOOTHINFO::SumOfSquares() const {
  double sum = 0;
  for (int64_t t = range.start; t <= range.end; ++t)
    if (range.InSample(t)) sum += resids[t] * resids[t];
  return sum;
}

// Continues from the state the last Resids call left at range.end, so that call must have used the
// constants wanted here.
void EXPSMOOTHINFO::Forecast(double* out, int64_t steps) {
  const bool exponential = trendKind == kSmoothMultiplicative;
  const bool multiplicative = seasonalKind == kSmoothMultiplicative;
  for (int64_t t = range.end + 1; t <= range.end + steps; ++t) {
    trend[t] = trend[t - 1];
    // Copying the factors forward lets forecasts run past one span: with span 4, end + 5 reads end
    // + 1, itself a copy of end - 3.
    seasonal[t] = seasonal[t - span];
    level[t] = exponential ? level[t - 1] * trend[t - 1] : level[t - 1] + trend[t - 1];
    out[t] = multiplicative ? level[t] * seasonal[t - span] : level[t] + seasonal[t - span];
  }
}

// Each evaluation also overwrites the record's constants and arrays, so afterwards they reflect
// the last point tried, not necessarily the best.
double ExpSmoothFunc(double* b, void* record) {
  auto* info = static_cast<EXPSMOOTHINFO*>(record);
  return info->Resids(b) ? info->SumOfSquares() : missing;
}

// For ssr = 200, n = 100 and two components: 100 ln 2 + 2 ln 100, about 78.5.
double ExpSmoothSBC(double ssr, int64_t n, int64_t components) {
  return double(n) * std::log(ssr / double(n)) + double(components) * std::log(double(n));
}

}  // namespace zota
