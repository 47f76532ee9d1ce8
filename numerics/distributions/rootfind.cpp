// The callback form of the safeguarded Newton solver, as other subsystems call it.
#include "numerics/distributions/rootfind.h"

namespace zota {

double rootfind(ROOTFUNCTION f, double x1, double x2, double target, void* context) {
  return SafeguardedNewton(
      [&](double x, double* value, double* derivative) { f(x, value, derivative, context); },
      x1, x2, target);
}

}  // namespace zota
