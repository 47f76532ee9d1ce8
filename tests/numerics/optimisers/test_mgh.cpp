// The gradient and simplex optimisers on the More-Garbow-Hillstrom problems from their
// standard starts: a converged run must sit at the known minimum (values checked against
// scipy.optimize and R's optim); a run that cannot get there must not claim convergence.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/numerics/optimisers/optimiser_runs.h"

using namespace zota;
using namespace zota::mgh;

namespace {

// Accepts either the problem's own minimum or the global one. The tolerance is absolute for small
// minima and relative for large ones: 1e-8 at fs = 0, 1e-6 at fs = 99. A NaN f fails both
// comparisons and so returns false.
bool AtMinimum(const Problem& p, double f) {
  const double accepted[2] = {p.fstar, p.fglobal};
  for (double fs : accepted)
    if (std::fabs(f - fs) <= 1e-8 * (1 + fs)) return true;
  return false;
}

const Method kLocalMethods[] = {Method::kBFGS, Method::kCG, Method::kSimplex,
                                Method::kGaussNewton, Method::kMarquardt};

auto Settings = [](NONLININFO& info) {
  info.iterLimit = 2000;
  info.cvcrit = 1e-8;
};

// Status 1 is a claim that is checked against the known minimum. Other statuses pass here, but the
// final value has to be finite in every case.
TEST(MGHProblems, ConvergedRunsSitAtTheMinimum) {
  for (const Problem& p : Problems())
    for (Method m : kLocalMethods) {
      SCOPED_TRACE(std::string(p.name) + " " + MethodName(m));
      const Outcome o = Solve(p, m, Settings);
      EXPECT_TRUE(std::isfinite(o.f));
      if (o.status == 1) {
        EXPECT_TRUE(AtMinimum(p, o.f)) << "f = " << o.f;
      }
    }
}

// The problems every method of the kind is expected to solve (as R's optim does).
TEST(MGHProblems, KnownSolutions) {
  struct Case {
    const char* problem;
    Method method;
  };
  const Case cases[] = {
      {"Rosenbrock", Method::kBFGS},        {"Rosenbrock", Method::kGaussNewton},
      {"Rosenbrock", Method::kMarquardt},   {"Rosenbrock", Method::kSimplex},
      {"FreudensteinRoth", Method::kBFGS},  {"FreudensteinRoth", Method::kGaussNewton},
      {"Beale", Method::kBFGS},             {"Beale", Method::kGaussNewton},
      {"HelicalValley", Method::kBFGS},     {"HelicalValley", Method::kGaussNewton},
      {"Bard", Method::kBFGS},              {"Bard", Method::kGaussNewton},
      {"Box3D", Method::kGaussNewton},      {"Wood", Method::kBFGS},
      {"Wood", Method::kGaussNewton},       {"BrownBadlyScaled", Method::kGaussNewton},
      {"PowellBadlyScaled", Method::kGaussNewton}, {"BrownBadlyScaled", Method::kSimplex},
  };
  for (const Case& c : cases) {
    // p still points at the element after the search loop, so Problems() has to hand out a
    // container that outlives it. A name in the table that matches no problem leaves p null, and
    // the assertion ends the test before the dereference.
    const Problem* p = nullptr;
    for (const Problem& q : Problems())
      if (std::string(q.name) == c.problem) p = &q;
    ASSERT_NE(p, nullptr);
    SCOPED_TRACE(std::string(c.problem) + " " + MethodName(c.method));
    const Outcome o = Solve(*p, c.method, Settings);
    EXPECT_EQ(o.status, 1);
    EXPECT_TRUE(AtMinimum(*p, o.f)) << "f = " << o.f;
    // The tolerance is much looser than the one on f, because near a smooth minimum an error in x
    // enters f only squared. An xstar of 1e6 allows 100, and an empty xstar checks nothing.
    for (size_t j = 0; j < p->xstar.size(); ++j)
      EXPECT_NEAR(o.x[j], p->xstar[j], 1e-4 * (1 + std::fabs(p->xstar[j])));
  }
}

TEST(MGHProblems, TooSmallLimitsSayNoConvergence) {
  // Picked by position, so reordering the list changes the problem tested here.
  const Problem& rosenbrock = Problems()[0];
  for (Method m : {Method::kBFGS, Method::kCG, Method::kSimplex, Method::kGaussNewton,
                   Method::kMarquardt, Method::kGenetic, Method::kAnnealing}) {
    SCOPED_TRACE(MethodName(m));
    const Outcome o = Solve(rosenbrock, m, [](NONLININFO& info) { info.iterLimit = 1; });
    EXPECT_NE(o.status, 1);
  }
}

}  // namespace
