// DDD: a self-test of the cost-vector comparisons that the optimisers' multi-criteria
// searches use, on random vectors of the components 0 and +-1, printed pair by pair.
#include "base/fmt.h"
#include "instructions/program/compute_instruction.h"
#include "numerics/random/stream.h"

namespace zota {

namespace {

constexpr double kCostTolerance = 1e-10;
constexpr int kVectors = 30;
constexpr int kComponents = 3;

double Component(double x) { return IsMissing(x) ? 0.0 : x; }

void PrintVector(const char* format, const double* v) { fmtOutput(format, v[0], v[1], v[2]); }

}  // namespace

bool CostGreater(const double* a, const double* b, int n) {
  for (int i = 0; i < n; ++i) {
    const double x = Component(a[i]), y = Component(b[i]);
    if (y - kCostTolerance > x) return false;
    if (x > y + kCostTolerance) return true;
    if (x == kCostInfinite) return false;
  }
  return false;
}

bool CostLess(const double* a, const double* b, int n) {
  for (int i = 0; i < n; ++i) {
    const double x = Component(a[i]), y = Component(b[i]);
    if (y + kCostTolerance < x) return false;
    if (x < y - kCostTolerance) return true;
    if (x == kCostInfinite) return false;
  }
  return false;
}

bool CostEqual(const double* a, const double* b, int n) {
  for (int i = 0; i < n; ++i) {
    const double x = Component(a[i]), y = Component(b[i]);
    if (x != y) return false;
    if (x == kCostInfinite) return true;
  }
  return true;
}

// The draws come from the shared stream in a fixed order, so the printout is fixed by SEED.
void DddInstruction() {
  double v[kVectors][kComponents];
  RandomStream rng;
  for (auto& vector : v) {
    for (double& component : vector) {
      if (rng.Next() >= 0.75)
        component = 0;
      else
        component = rng.Next() < 0.5 ? 1 : -1;
    }
  }
  rng.Store();
  for (int k = 0; k + 1 < kVectors; ++k) {
    const double* a = v[k];
    const double* b = v[k + 1];
    fmtOutput("(%lf,%lf,%lf) vs (%lf,%lf,%lf)\n", a[0], a[1], a[2], b[0], b[1], b[2]);
    const bool greater = CostGreater(a, b, kComponents);
    const bool less = CostLess(a, b, kComponents);
    fmtOutput("> , %d\n", int(greater));
    fmtOutput("< , %d\n", int(less));
    fmtOutput("= , %d\n", int(CostEqual(a, b, kComponents)));
    PrintVector("max , (%lf,%lf,%lf)\n", greater ? a : b);
    PrintVector("min , (%lf,%lf,%lf)\n", less ? a : b);
  }
}

}  // namespace zota
