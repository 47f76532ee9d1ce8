// Exponential smoothing of one series: a level, an optional additive or multiplicative
// (exponential) trend and an optional additive or multiplicative seasonal, with the
// constants in error-correction form. The start values come from a regression on a time
// trend with seasonal means; the recursions give one-step errors whose sum of squares the
// constants are chosen to minimise.
#pragma once

#include <cstdint>

#include "base/rangeinfo.h"
#include "base/types.h"

namespace zota {

// Trend and seasonal kinds, as ESMOOTH's choices number them.
enum ExpSmoothKind : int32_t {
  kSmoothNone = 1,
  kSmoothLinear = 2,          // additive trend or seasonal
  kSmoothMultiplicative = 3,  // exponential trend or multiplicative seasonal
  kSmoothSelect = 4,
};

// A plain record; the caller owns every array. Arrays are addressed by entry and cover
// start - span .. end + steps (the seasonal one from start - span, the others from start).
struct EXPSMOOTHINFO {
  RANGEINFO range;
  double a = 0, g = 0, d = 0;  // level, trend and seasonal constants (error-correction form)
  const double* data = nullptr;
  double* trend = nullptr;
  double* level = nullptr;
  double* seasonal = nullptr;  // its first span entries, before start, are the start factors
  double* resids = nullptr;
  double* fitted = nullptr;
  double* counts = nullptr;    // span counts
  double startLevel = 0;
  double startTrend = 0;
  int32_t trendKind = kSmoothNone;
  int32_t seasonalKind = kSmoothNone;
  int32_t modelCode = 0;       // 2 for an exponential trend + 1 for a multiplicative seasonal
  int16_t constrain = 0;
  int16_t fullStart = 1;       // start values from every observation, else from the first few
  int64_t span = 1;

  bool HasTrend() const { return trendKind != kSmoothNone; }
  bool HasSeasonal() const { return seasonalKind != kSmoothNone; }
  // Sets the kinds and the model code.
  void SetKinds(int32_t trendKind, int32_t seasonalKind);
  // The start factors, level and trend; then the arrays' values at the start entry.
  void Initialize();
  // The one-step errors and fitted values over the range from the constants in b (a, then
  // g with a trend, then d with a seasonal), or from the stored ones when b is null.
  // FALSE when a constant is outside the admissible set (with constrain), an error passes
  // 1e100 or is not a number, or a multiplicative model meets a non-positive level.
  LOGICAL Resids(const double* b);
  // Sum of squared errors over the entries in the sample.
  double SumOfSquares() const;
  // The forecasts of end + 1 .. end + steps into out (addressed by entry).
  void Forecast(double* out, int64_t steps);
  // The number of constants a search adjusts.
  long ConstantCount() const { return 1 + (HasTrend() ? 1 : 0) + (HasSeasonal() ? 1 : 0); }
};

// The simplex's objective: the sum of squares at b, NA where the recursions fail.
double ExpSmoothFunc(double* b, void* record);

// Schwarz's criterion n ln(SSR/n) + k ln n for k smoothing components.
double ExpSmoothSBC(double ssr, int64_t n, int64_t components);

}  // namespace zota
