// Building centred moving-average filters: products of flat averages (the centred 2 x 12
// average of classical seasonal adjustment among them) and Henderson's trend filters
// (Henderson, "Note on graduation by adjusted average", Trans. Actuarial Society of America
// 17, 1916; the closed form of Kenny and Durbin, JRSS A 145, 1982).
#include <cstdint>

#include "base/memory.h"
#include "numerics/timeseries/filter.h"

namespace zota {

namespace {

// The terms of one flat factor: w equal weights, or w + 1 with halved ends when centred.
int FlatFactor(int w, bool centre, double* out) {
  if (!centre) {
    for (int i = 0; i < w; ++i) out[i] = 1;
    return w;
  }
  for (int i = 0; i <= w; ++i) out[i] = (i == 0 || i == w) ? 0.5 : 1;
  return w + 1;
}

// Lags -(count - 1)/2 .. (count - 1)/2 in temporary storage.
void CentredLags(FILTERRECORD* f, int64_t count) {
  f->count = count;
  f->lags = static_cast<int64_t*>(EMemoryManager::AllocTemp(count, sizeof(int64_t)));
  f->weights = static_cast<double*>(EMemoryManager::AllocTemp(count, sizeof(double)));
  const int64_t half = (count - 1) / 2;
  for (int64_t j = 0; j < count; ++j) f->lags[j] = j - half;
  f->maxLag = count > 0 ? f->lags[count - 1] : 0;
  f->minLag = count > 0 ? f->lags[0] : 0;
}

}  // namespace

void FilterSetFlat(short w1, short w2, FILTERRECORD* f) {
  // A width below 1 has no terms; treated as 1, the identity factor, rather than leaving
  // an empty convolution.
  const int a = w1 < 1 ? 1 : w1, b = w2 < 2 ? 1 : w2;
  const bool bothEven = a % 2 == 0 && b % 2 == 0;
  double* fa = static_cast<double*>(EMemoryManager::AllocTemp(2 * (a + b + 2), sizeof(double)));
  double* fb = fa + a + 1;
  const int na = FlatFactor(a, !bothEven && a % 2 == 0, fa);
  const int nb = FlatFactor(b, !bothEven && b % 2 == 0, fb);
  CentredLags(f, na + nb - 1);
  double sum = 0;
  for (int64_t k = 0; k < f->count; ++k) f->weights[k] = 0;
  for (int i = 0; i < na; ++i)
    for (int j = 0; j < nb; ++j) f->weights[i + j] += fa[i] * fb[j];
  for (int64_t k = 0; k < f->count; ++k) sum += f->weights[k];
  for (int64_t k = 0; k < f->count; ++k) f->weights[k] /= sum;
}

void FilterSetHenderson(short n, FILTERRECORD* f) {
  CentredLags(f, n < 1 ? 0 : n);
  const double m = (n + 3) / 2;  // integer division
  const double m2 = m * m;
  const double den = 8 * m * (m2 - 1) * (4 * m2 - 1) * (4 * m2 - 9) * (4 * m2 - 25);
  for (int64_t k = 0; k < f->count; ++k) {
    const double j = static_cast<double>(f->lags[k]), j2 = j * j;
    f->weights[k] = 315 * ((m - 1) * (m - 1) - j2) * (m2 - j2) * ((m + 1) * (m + 1) - j2) *
                    (3 * m2 - 16 - 11 * j2) / den;
  }
}

}  // namespace zota
