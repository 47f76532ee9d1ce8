// The optimiser front end through the least-squares estimator: a table of problems run by
// every method and with a preliminary stage, each ending in the status it should, and a
// point that cannot be computed left at the last valid coefficients.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/memory.h"
#include "estimators/nonlinear/nonlinear_least_squares.h"

namespace zota {
namespace {

// Residuals of a problem over entries 1..m.
using ResidualRule = double (*)(const double* b, int64_t t);

struct Problem {
  const char* name;
  int64_t n, m;
  ResidualRule rule;
  double start[2];
  double solution[2];
};

// Rosenbrock as residuals: 10 (b1 - b0^2), 1 - b0.
double Rosenbrock(const double* b, int64_t t) { return t == 1 ? 10 * (b[1] - b[0] * b[0]) : 1 - b[0]; }
// An exponential decay through exact data, y = 3 exp(-0.5 x), x = 0..5.
double Decay(const double* b, int64_t t) {
  const double x = double(t - 1);
  return 3 * std::exp(-0.5 * x) - b[0] * std::exp(-b[1] * x);
}
// sqrt(b0) - 2, b1 - 1: its derivative cannot be computed at b0 = 0.
double SquareRoot(const double* b, int64_t t) {
  if (t == 1) return b[0] < 0 ? missing : std::sqrt(b[0]) - 2;
  return b[1] - 1;
}

// A saturation curve b0 x / (b1 + x) fitted to a straight line y = x / 2 + (-1)^x / 10: the
// sum of squares falls towards b0, b1 -> infinity with b0 / b1 -> 1/2 and has no minimum.
double Saturation(const double* b, int64_t t) {
  const double x = double(t);
  return x / 2 + (t % 2 == 0 ? 0.1 : -0.1) - b[0] * x / (b[1] + x);
}
// b0 b1 x through y = 6 x: only the product is determined, from the start on.
double Product(const double* b, int64_t t) { return 6 * double(t) - b[0] * b[1] * double(t); }

LOGICAL Evaluate(const double* b, double* resid, void* user) {
  const Problem& p = *static_cast<const Problem*>(user);
  for (int64_t t = 1; t <= p.m; ++t) resid[t] = p.rule(b, t);
  return TRUE;
}

struct Outcome {
  int32_t status;
  double b[2];
  double rss;
  int32_t method;
};

Outcome Fit(const Problem& p, std::initializer_list<OptimiserStage> stages, double cvcrit = 1e-10) {
  TempScope scope;
  Outcome o{};
  double b[2] = {p.start[0], p.start[1]};
  NLLSPROBLEM problem;
  problem.n = p.n;
  problem.b = b;
  problem.range.start = 1;
  problem.range.end = p.m;
  problem.residuals = Evaluate;
  problem.user = const_cast<Problem*>(&p);
  NLLSSETTINGS settings;
  settings.optimiser.cvcrit = cvcrit;
  settings.stageCount = 0;
  for (const OptimiserStage& s : stages) settings.stages[settings.stageCount++] = s;
  NONLININFO info;
  NLLSRESULT result;
  NLLSFit(problem, settings, info, result);
  o.status = info.status;
  o.b[0] = b[0];
  o.b[1] = b[1];
  o.rss = result.rss;
  o.method = info.method;
  return o;
}

const Problem kRosenbrock{"Rosenbrock", 2, 2, Rosenbrock, {-1.2, 1.0}, {1.0, 1.0}};
const Problem kDecay{"decay", 2, 6, Decay, {1.0, 1.0}, {3.0, 0.5}};

TEST(OptimiserFrontEnd, EveryMethodReachesTheSolution) {
  struct Case {
    const Problem* problem;
    std::initializer_list<OptimiserStage> stages;
    double tolerance;
    int32_t method;
  } cases[] = {
      {&kRosenbrock, {{kStageGaussNewton, 100}}, 1e-8, kMethodGaussNewton},
      {&kDecay, {{kStageGaussNewton, 100}}, 1e-8, kMethodGaussNewton},
      {&kDecay, {{kStageSimplex, 2000}}, 1e-4, kMethodSimplex},
      {&kRosenbrock, {{kStageSimplex, 2000}}, 1e-4, kMethodSimplex},
      // A preliminary simplex stage hands its point to Gauss-Newton.
      {&kRosenbrock, {{kStageSimplex, 5}, {kStageGaussNewton, 100}}, 1e-8, kMethodGaussNewton},
      // A preliminary stage with no iterations is not run.
      {&kDecay, {{kStageGenetic, 0}, {kStageGaussNewton, 100}}, 1e-8, kMethodGaussNewton},
      {&kDecay, {{kStageGenetic, 200}, {kStageGaussNewton, 100}}, 1e-8, kMethodGaussNewton},
      {&kDecay, {{kStageAnnealing, 20}, {kStageGaussNewton, 100}}, 1e-8, kMethodGaussNewton},
      {&kDecay, {{kStageGeneticAnnealing, 50}, {kStageGaussNewton, 100}}, 1e-8, kMethodGaussNewton},
  };
  for (const Case& c : cases) {
    const Outcome o = Fit(*c.problem, c.stages);
    SCOPED_TRACE(std::string(c.problem->name) + " " + OptimiserMethodName(o.method));
    EXPECT_EQ(o.status, kStatusConverged);
    EXPECT_EQ(o.method, c.method);
    EXPECT_NEAR(o.b[0], c.problem->solution[0], c.tolerance);
    EXPECT_NEAR(o.b[1], c.problem->solution[1], c.tolerance);
    EXPECT_NEAR(o.rss, 0, 1e-6);
  }
}

TEST(OptimiserFrontEnd, StatusesSayWhatHappened) {
  // The limit comes first.
  Outcome o = Fit(kRosenbrock, {{kStageGaussNewton, 1}});
  EXPECT_EQ(o.status, kStatusNoConvergence);
  EXPECT_STREQ(OptimiserStatusText(o.status), "no convergence within the limit");
  // Evaluate only: the start is the answer.
  o = Fit(kDecay, {{kStageEvaluate, 100}});
  EXPECT_EQ(o.method, kMethodEvaluateOnly);
  EXPECT_EQ(o.b[0], 1.0);
  EXPECT_NEAR(o.rss, 0, 100);
  // A derivative that cannot be computed stops the fit where it stands.
  const Problem atZero{"sqrt at 0", 2, 2, SquareRoot, {0.0, 0.0}, {4.0, 1.0}};
  o = Fit(atZero, {{kStageGaussNewton, 100}});
  EXPECT_EQ(o.status, kStatusNotComputable);
  EXPECT_STREQ(OptimiserStatusText(o.status), "cannot be computed");
  EXPECT_EQ(o.b[0], 0.0);
  EXPECT_EQ(o.b[1], 0.0);
  // From (100, 0) the step search keeps to computable points and converges.
  const Problem far{"sqrt from 100", 2, 2, SquareRoot, {100.0, 0.0}, {4.0, 1.0}};
  o = Fit(far, {{kStageGaussNewton, 100}});
  EXPECT_EQ(o.status, kStatusConverged);
  EXPECT_NEAR(o.b[0], 4.0, 1e-8);
  EXPECT_NEAR(o.b[1], 1.0, 1e-8);
  EXPECT_STREQ(OptimiserStatusText(kStatusConverged), "converged");
  EXPECT_STREQ(OptimiserStatusText(kStatusStalled), "stalled");
}

// A fit drifting towards a limit at infinity reaches points where its steps are tiny and the
// cross products lose rank: that is never convergence. A model whose parameters were never
// all determined still converges on its determined combination.
TEST(OptimiserFrontEnd, RidgeTowardsInfinityIsNotConvergence) {
  const Problem ridge{"ridge", 2, 8, Saturation, {1.0, 1.0}, {0, 0}};
  for (int iters : {100, 1000, 5000}) {
    const Outcome o = Fit(ridge, {{kStageGaussNewton, iters}});
    SCOPED_TRACE(iters);
    EXPECT_NE(o.status, kStatusConverged) << o.b[0] << " " << o.b[1];
  }
  const Problem product{"product", 2, 5, Product, {1.0, 2.0}, {0, 0}};
  const Outcome o = Fit(product, {{kStageGaussNewton, 100}});
  EXPECT_EQ(o.status, kStatusConverged);
  EXPECT_NEAR(o.b[0] * o.b[1], 6.0, 1e-8);
}

}  // namespace
}  // namespace zota
