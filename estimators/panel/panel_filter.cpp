// Kalman filtering of panel effects with the exact diffuse initialisation of Durbin and
// Koopman (Time Series Analysis by State Space Methods, 2nd ed., section 5.2): while an
// effect is diffuse its first observation is spent on it, and what remains of each series
// is the GLS-transformed (or, fully diffuse, within-transformed) data.
#include "estimators/panel/panel_filter.h"

#include <cmath>
#include <cstring>

#include "estimators/work_arrays.h"

namespace zota {

namespace {

bool Supported(int32_t effects) {
  return effects == kEffectsIndividual || effects == kEffectsTime || effects == kEffectsBoth;
}

// Packed element (r, c) of the both-effects covariance.
inline double& Cov(double* p, long r, long c) { return p[PackedIndex(r, c)]; }

}  // namespace

LOGICAL PanelKFSetup(long k, PANELINFO* info, int32_t effects, double* output, PGLSDIRECTION direction) {
  info->direction = direction;
  info->k = k;
  info->effects = effects;
  switch (effects) {
    case kEffectsIndividual: info->stateSize = info->covSize = info->N; break;
    case kEffectsTime: info->stateSize = info->covSize = info->T; break;
    case kEffectsBoth:
      info->stateSize = info->N + info->T;
      info->covSize = PackedSize(info->stateSize);
      break;
    default: return FALSE;  // the block form has no transformation: refused
  }
  const long a = info->stateSize;
  info->states = TempDoubles(k * a);
  info->finiteCov = TempDoubles(info->covSize);
  info->diffuseCov = TempDoubles(info->covSize);
  info->gain = TempDoubles(a);
  info->gainWork = TempDoubles(a);
  info->extracted = TempDoubles(k);
  info->transformed = TempDoubles(k);
  info->output = output;
  info->crossProducts = output ? nullptr : TempDoubles(PackedSize(k));
  return TRUE;
}

void PanelKalmanReset(PANELINFO* info, double errorVariance, double individualVariance,
                      double timeVariance) {
  const long a = info->stateSize;
  std::memset(info->states, 0, sizeof(double) * size_t(info->k * a > 0 ? info->k * a : 1));
  std::memset(info->finiteCov, 0, sizeof(double) * size_t(info->covSize > 0 ? info->covSize : 1));
  std::memset(info->diffuseCov, 0, sizeof(double) * size_t(info->covSize > 0 ? info->covSize : 1));
  info->errorVariance = errorVariance;
  const bool iGiven = !IsMissing(individualVariance), tGiven = !IsMissing(timeVariance);
  info->diffuse = !iGiven || !tGiven;
  for (long r = 0; r < a; ++r) {
    const bool individual = info->effects != kEffectsTime && r < info->N;
    const double v = individual ? individualVariance : timeVariance;
    const long at = info->effects == kEffectsBoth ? r * (r + 3) / 2 : r;
    if (individual ? iGiven : tGiven) info->finiteCov[at] = v;
    else info->diffuseCov[at] = 1;
  }
}

namespace {

// The entry's position in the state: i (individual), v (the one state of effects 1 and 2)
// and w (the period state of effects 3).
struct StatePosition {
  long i, v, w;
  bool both;
};

double ZPZ(const double* p, const StatePosition& s) {
  return s.both ? p[PackedIndex(s.i, s.i)] + p[PackedIndex(s.w, s.w)] + 2 * p[PackedIndex(s.i, s.w)] : p[s.v];
}

// Gain m = P Z' and P <- P - m m'/F on the covariance of the step (P-infinity in a diffuse
// step, P* otherwise); a diffuse step also corrects P* with its own gain taken first.
void CovarianceStep(PANELINFO* info, const StatePosition& s, bool diffuseStep, double f,
                    double fStar, double fInf) {
  double* p = diffuseStep ? info->diffuseCov : info->finiteCov;
  double* m = info->gain;
  double* mStar = info->gainWork;
  if (!s.both) {
    m[0] = p[s.v];
    mStar[0] = info->finiteCov[s.v];
    p[s.v] -= m[0] * m[0] / f;
    if (diffuseStep) info->finiteCov[s.v] += fStar / (fInf * fInf) * m[0] * m[0] - 2 * m[0] * mStar[0] / fInf;
    return;
  }
  const long a = info->stateSize;
  for (long r = 0; r < a; ++r) {
    m[r] = Cov(p, r, s.i) + Cov(p, r, s.w);
    if (diffuseStep) mStar[r] = Cov(info->finiteCov, r, s.i) + Cov(info->finiteCov, r, s.w);
  }
  for (long r = 0; r < a; ++r)
    for (long c = 0; c <= r; ++c) Cov(p, r, c) -= m[r] * m[c] / f;
  if (!diffuseStep) return;
  for (long r = 0; r < a; ++r)
    for (long c = 0; c <= r; ++c)
      Cov(info->finiteCov, r, c) += fStar / (fInf * fInf) * m[r] * m[c] - (m[r] * mStar[c] + mStar[r] * m[c]) / fInf;
}

// Innovations of every series, scaled by sqrt(F), and the state updates a += m u / F.
void TransformSeries(PANELINFO* info, const StatePosition& s, double f) {
  const long a = info->stateSize;
  const double root = std::sqrt(f);
  for (long k = 0; k < info->k; ++k) {
    double* state = info->states + k * a;
    const double u = info->extracted[k] - (s.both ? state[s.i] + state[s.w] : state[s.v]);
    info->transformed[k] = u / root;
    if (s.both) {
      for (long r = 0; r < a; ++r) state[r] += info->gain[r] * u / f;
    } else {
      state[s.v] += info->gain[0] * u / f;
    }
  }
}

}  // namespace

LOGICAL PanelKalmanFilter(PANELINFO* info, const RANGEINFO& range) {
  if (!Supported(info->effects)) return FALSE;
  const long k = info->k;
  if (info->crossProducts) std::memset(info->crossProducts, 0, sizeof(double) * size_t(k > 0 ? PackedSize(k) : 1));
  info->diffuseSteps = 0;
  info->logDet = 0;
  const bool backward = info->direction == kGlsBackward;
  for (int64_t step = 0; step < range.Count(); ++step) {
    const int64_t e = backward ? range.end - step : range.start + step;
    if (!range.InSample(e)) continue;
    const long i = info->individualOf(long(e), info);
    const long t = info->periodOf ? info->periodOf(long(e), info) : -1;
    // An entry without its individual or period has no state to update.
    if ((info->effects != kEffectsTime && (i < 0 || i >= info->N)) ||
        (info->effects != kEffectsIndividual && (t < 0 || t >= info->T)))
      continue;
    // An entry the extraction leaves out is left out of the pass, covariances included: it
    // has no values of its own to transform.
    if (info->extraction) {
      if (!ExtractEntry(*info->extraction, long(e), info->extracted)) continue;
    } else {
      info->extracted[0] = info->singleSeries[e];
    }
    const StatePosition s{i, info->effects == kEffectsTime ? t : i, info->N + t, info->effects == kEffectsBoth};
    const double fStar = ZPZ(info->finiteCov, s) + info->errorVariance;
    const double fInf = ZPZ(info->diffuseCov, s);
    const bool diffuseStep = info->diffuse && std::fabs(fInf) > 1e-12;
    const double f = diffuseStep ? fInf : fStar;
    info->logDet += std::log(f);
    CovarianceStep(info, s, diffuseStep, f, fStar, fInf);
    TransformSeries(info, s, f);
    if (info->outputSeries)
      for (long r = 0; r < k; ++r) info->outputSeries[r][e] = diffuseStep ? 0 : info->transformed[r];
    if (diffuseStep) {
      info->diffuseSteps += 1;
      if (info->output) info->output[e] = 0;
      continue;
    }
    if (info->crossProducts)
      for (long r = 0; r < k; ++r)
        for (long c = 0; c <= r; ++c)
          info->crossProducts[r * (r + 1) / 2 + c] += info->transformed[r] * info->transformed[c];
    if (info->output) info->output[e] = info->transformed[0];
  }
  return TRUE;
}

}  // namespace zota
