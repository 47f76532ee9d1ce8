// Applying a lag filter to a series over a range, plainly or with the weights adjusted
// where terms are unavailable near the ends of the data or at missing values.
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "base/memory.h"
#include "numerics/timeseries/filter.h"
#include "numerics/linalg/lu.h"
#include "numerics/statistics/moments.h"

namespace zota {

namespace {

// Entries per individual of a panel calendar, else 0.
int64_t PanelBlock(const DATEINFO* calendar) {
  return calendar && calendar->panelForm == kPanelIndividuals && calendar->block > 0
             ? calendar->block
             : 0;
}

// Whether entry t - lag stays inside t's individual (entries count from 1).
inline bool SameIndividual(int64_t block, int64_t t, int64_t lag) {
  if (block == 0) return true;
  const int64_t pos = (t - 1) % block - lag;
  return pos >= 0 && pos < block;
}

}  // namespace

void FilterSeries(double* x, double* y, RANGEINFO& range, FILTERRECORD* f, DATEINFO* calendar) {
  const int64_t block = PanelBlock(calendar);
  for (int64_t t = range.start; t <= range.end; ++t) {
    if (!RangeKeeps(range, t)) {
      y[t] = missing;
      continue;
    }
    double sum = 0;
    for (int64_t j = 0; j < f->count; ++j) {
      const int64_t lag = f->lags[j];
      // The caller's range keeps every term inside the storage; entries are never negative.
      assert(t - lag >= 0);
      if (!SameIndividual(block, t, lag) || IsMissing(x[t - lag])) {
        sum = missing;
        break;
      }
      sum += f->weights[j] * x[t - lag];
    }
    y[t] = sum;
  }
}

namespace {

// Method 2: each unavailable term's weight goes in equal parts to the available terms
// nearest to it in lag.
void ShareWithNearest(const FILTERRECORD* f, const bool* present, FILTERADJWORK* w) {
  for (int64_t j = 0; j < f->count; ++j) {
    if (present[j]) continue;
    int64_t best = -1, ties = 0;
    for (int64_t a = 0; a < w->count; ++a) {
      const int64_t d = std::llabs(w->lags[a] - f->lags[j]);
      if (best < 0 || d < best) best = d, ties = 0;
      if (d == best) ++ties;
    }
    const double share = f->weights[j] / static_cast<double>(ties);
    for (int64_t a = 0; a < w->count; ++a)
      if (std::llabs(w->lags[a] - f->lags[j]) == best) w->weights[a] += share;
  }
}

// Method 4: weights a of the available lags l minimising a quadratic loss, from the
// bordered system a_i + k l_i (sum_j l_j a_j) + lambda = w_i, sum_j a_j = 1.
void LeastSquaresWeights(FILTERADJWORK* w) {
  const int64_t n = w->count, order = n + 1;
  const double c = w->parameter;
  const double k = 4 / (std::numbers::pi * c * c);
  double* a = w->matrix;
  double* rhs = a + order * order;
  double* work = rhs + order;
  for (int64_t j = 0; j < order; ++j)
    for (int64_t i = 0; i < order; ++i) {
      double v;
      if (i < n && j < n)
        v = (i == j ? 1 : 0) + k * static_cast<double>(w->lags[i] * w->lags[j]);
      else
        v = (i == n && j == n) ? 0 : 1;
      a[i + j * order] = v;
    }
  for (int64_t i = 0; i < n; ++i) rhs[i] = w->weights[i];
  rhs[n] = 1;
  short parity;
  ludecomp(a, order, w->pivot, w->scale, &parity);
  lusolver(a, rhs, order, w->pivot, work, FALSE);
  for (int64_t i = 0; i < n; ++i) w->weights[i] = rhs[i];
}

// The work record's arrays, sized for the whole filter, at the caller's level.
void PrepareWork(const FILTERRECORD* f, FILTERADJWORK* work) {
  const int64_t n = f->count, order = n + 1;
  work->maxLag = f->maxLag, work->minLag = f->minLag;
  work->lags = static_cast<int64_t*>(EMemoryManager::AllocTemp(order, sizeof(int64_t)));
  work->weights = static_cast<double*>(EMemoryManager::AllocTemp(order, sizeof(double)));
  // The system of method 4 with its right-hand side and the solver's work vector.
  work->matrix =
      static_cast<double*>(EMemoryManager::AllocTemp(order * order + 2 * order, sizeof(double)));
  work->scale = static_cast<double*>(EMemoryManager::AllocTemp(order, sizeof(double)));
  work->pivot = static_cast<long*>(EMemoryManager::AllocTemp(order, sizeof(long)));
}

}  // namespace

void FilterSeriesAdjusted(double* x, double* y, RANGEINFO& range, FILTERRECORD* f,
                          DATEINFO* calendar, FILTERADJWORK* work) {
  const int64_t block = PanelBlock(calendar), n = f->count;
  PrepareWork(f, work);
  bool* present = static_cast<bool*>(EMemoryManager::AllocTemp(n + 1, sizeof(bool)));
  double total = 0;
  for (int64_t j = 0; j < n; ++j) total += f->weights[j];

  for (int64_t t = range.start; t <= range.end; ++t) {
    if (!RangeKeeps(range, t)) {
      y[t] = missing;
      continue;
    }
    work->count = 0;
    double sum = 0, availableWeight = 0;
    for (int64_t j = 0; j < n; ++j) {
      const int64_t e = t - f->lags[j];
      present[j] = e >= range.start && e <= range.end && SameIndividual(block, t, f->lags[j]) &&
                   !IsMissing(x[e]);
      if (!present[j]) continue;
      work->lags[work->count] = f->lags[j];
      work->weights[work->count++] = f->weights[j];
      sum += f->weights[j] * x[e];
      availableWeight += f->weights[j];
    }
    if (work->count == n) {
      y[t] = sum;
      continue;
    }
    if (work->count == 0) {
      y[t] = missing;
      continue;
    }
    switch (work->method) {
      case 2:
        ShareWithNearest(f, present, work);
        break;
      case 3:
        // Available weights that sum to 0 cannot be scaled to the total: undefined.
        if (availableWeight == 0) {
          y[t] = missing;
          continue;
        }
        for (int64_t a = 0; a < work->count; ++a) work->weights[a] *= total / availableWeight;
        break;
      case 4:
        LeastSquaresWeights(work);
        break;
      default:
        break;  // 1 and any other value: the available weights as they are
    }
    double adjusted = 0;
    for (int64_t a = 0; a < work->count; ++a) adjusted += work->weights[a] * x[t - work->lags[a]];
    y[t] = adjusted;
  }
}

}  // namespace zota
