#include <gtest/gtest.h>
#include <cstdio>
#include "tests/numerics/optimisers/optimiser_runs.h"
using namespace zota; using namespace zota::mgh;
TEST(ZZDebug, Print) {
  for (const Problem& p : Problems())
    for (Method m : {Method::kBFGS, Method::kCG, Method::kSimplex, Method::kGaussNewton, Method::kMarquardt}) {
      for (double cv : {1e-5, 1e-8}) {
      const Outcome o = Solve(p, m, [cv](NONLININFO& i){ i.iterLimit = 2000; i.cvcrit = cv; });
      printf("%-18s %-12s cv=%g st=%d f=%.10g calls=%ld grads=%ld it=%ld x0=%g x1=%g\n", p.name, MethodName(m), cv, o.status, o.f, (long)o.calls, (long)o.gradients, (long)o.iterations, o.x[0], o.x[1]);
      }
    }
}
