// Distribution values of an index for projections of index models.
#include "estimators/limited_dependent/index_distributions.h"

#include <cmath>

namespace zota {

namespace {

double Finite(double x) { return std::isfinite(x) ? x : missing; }

void Logistic(double z, ZSTATS* s) {
  const double F = 1 / (1 + std::exp(-z));
  s->density = F * (1 - F);
  s->cdf = F;
  s->mills = 1 - F;
  s->dmills = -F * (1 - F);
  s->weight = 1;
}

// A = e^z, B = e^-A. 1 - B by expm1 keeps the small-A end exact; the limits of the ratios
// are used where A underflows or overflows.
void Extreme(double z, ZSTATS* s) {
  const double A = std::exp(z);
  if (A == 0) {
    *s = ZSTATS{0, 0, 1, 0, 1};
    return;
  }
  if (!std::isfinite(A)) {
    *s = ZSTATS{0, 1, 0, 0, missing};
    return;
  }
  const double B = std::exp(-A);
  const double oneMinusB = -std::expm1(-A);
  const double lambda = A * B / oneMinusB;
  s->density = A * B;
  s->cdf = oneMinusB;
  s->mills = lambda;
  s->dmills = (1 - A) * lambda - lambda * lambda;
  s->weight = Finite(A / oneMinusB);
}

}  // namespace

void IndexDistributionStats(int distribution, double z, ZSTATS* s) {
  if (IsMissing(z)) {
    *s = ZSTATS{missing, missing, missing, missing, missing};
    return;
  }
  if (distribution == kIndexLogistic)
    Logistic(z, s);
  else if (distribution == kIndexExtreme)
    Extreme(z, s);
  else
    ProbitStats(z, s);
}

}  // namespace zota
