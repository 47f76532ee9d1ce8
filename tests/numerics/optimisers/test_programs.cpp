// Linear and quadratic programming against scipy's linprog (programs_reference.py) and R's
// quadprog on Nocedal and Wright's example 16.4 (quadratic_program_reference.R).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/memory.h"
#include "numerics/optimisers/linear_program.h"
#include "numerics/optimisers/quadratic_program.h"

using namespace zota;

namespace {

struct LP {
  std::vector<double> c, A, b;  // A by columns
  long n, m, neq = 0, nge = 0;
  long nnonneg = -1;            // -1: n
  long maxit = 100;
  int16_t feasibleOnly = 0;
};

struct LPResult {
  int16_t status = -1;
  std::vector<double> x, lagrange;
  double fval = -999;
};

LPResult SolveLP(const LP& p) {
  TempScope scope;
  LPResult r;
  r.x.assign(size_t(p.n), -7);
  r.lagrange.assign(size_t(p.m), -7);
  lprog(r.x.data(), p.c.data(), p.A.data(), p.b.data(), p.n, p.m, p.neq, p.nge,
        p.nnonneg < 0 ? p.n : p.nnonneg, &r.status, p.maxit, p.feasibleOnly, 1e-8, &r.fval,
        r.lagrange.data());
  return r;
}

TEST(LinearProgram, TextbookProblem) {
  // min -3x1 - 5x2: x1 <= 4, 2x2 <= 12, 3x1 + 2x2 <= 18.
  const LP p{{-3, -5}, {1, 0, 3, 0, 2, 2}, {4, 12, 18}, 2, 3};
  const LPResult r = SolveLP(p);
  ASSERT_EQ(r.status, 0);
  EXPECT_NEAR(r.x[0], 2, 1e-12);
  EXPECT_NEAR(r.x[1], 6, 1e-12);
  EXPECT_NEAR(r.fval, -36, 1e-12);
  EXPECT_NEAR(r.lagrange[0], 0, 1e-12);
  EXPECT_NEAR(r.lagrange[1], -1.5, 1e-12);
  EXPECT_NEAR(r.lagrange[2], -1, 1e-12);
}

TEST(LinearProgram, EqualitiesWithAFreeVariableAndFeasibleOnly) {
  // x1 + x2 = 3, x1 - x2 = 1 with x2 free: the unique point (2, 1); min x1 + 2x2 = 4.
  LP p{{1, 2}, {1, 1, 1, -1}, {3, 1}, 2, 2, 2, 0, 1};
  LPResult r = SolveLP(p);
  ASSERT_EQ(r.status, 0);
  EXPECT_NEAR(r.x[0], 2, 1e-12);
  EXPECT_NEAR(r.x[1], 1, 1e-12);
  EXPECT_NEAR(r.fval, 4, 1e-12);
  EXPECT_NEAR(r.lagrange[0], 1.5, 1e-12);
  EXPECT_NEAR(r.lagrange[1], -0.5, 1e-12);
  p.feasibleOnly = 1;
  r = SolveLP(p);
  EXPECT_EQ(r.status, 0);
  EXPECT_NEAR(r.x[0], 2, 1e-12);
  EXPECT_EQ(r.fval, -999);  // only phase 2 writes the value
}

TEST(LinearProgram, Failures) {
  struct Case {
    const char* what;
    LP p;
    int16_t status;
    bool xIsNA;
  };
  const Case cases[] = {
      {"infeasible", {{1, 1}, {1, 1, 1, 1}, {1, 3}, 2, 2, 0, 1}, msg::kNoFeasibleSolution, false},
      {"unbounded", {{-1, 0}, {1, -1}, {1}, 2, 1}, msg::kSolutionUnbounded, false},
      {"limit of one pivot", {{1, 1}, {1, 1}, {2}, 2, 1, 1, 0, -1, 1}, msg::kIterationLimitReached,
       true},
      {"limit below one", {{1}, {1}, {1}, 1, 1, 0, 0, -1, 0}, msg::kIterationLimitReached, true},
      {"no rows, negative cost", {{-1, 0}, {}, {}, 2, 0}, msg::kSolutionUnbounded, false},
      {"identical equality rows", {{1, 1}, {1, 1, 1, 1}, {1, 1}, 2, 2, 2}, msg::kNoFeasibleSolution,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const LPResult r = SolveLP(c.p);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.fval, -999);
    if (c.p.m > 0) {
      EXPECT_EQ(r.lagrange[0], -7);  // multipliers untouched
    }
    if (c.xIsNA) {
      EXPECT_TRUE(IsMissing(r.x[0]));
    }
  }
  const LPResult empty = SolveLP({{1, 0}, {}, {}, 2, 0});
  EXPECT_EQ(empty.status, 0);
  EXPECT_EQ(empty.x, std::vector<double>({0, 0}));
  EXPECT_EQ(empty.fval, 0);
}

TEST(LinearProgram, MoreVariablesThanSixteenBitsHold) {
  // n + 2m - neq = 33002: the chosen variable lies beyond 32767.
  const long n = 33000;
  LP p{std::vector<double>(size_t(n), 0.0), std::vector<double>(size_t(n), 1.0), {1}, n, 1};
  p.c[size_t(n - 1)] = -1;
  const LPResult r = SolveLP(p);
  ASSERT_EQ(r.status, 0);
  EXPECT_NEAR(r.x[size_t(n - 1)], 1, 1e-12);
  EXPECT_NEAR(r.fval, -1, 1e-12);
}

void Capture(const char* text, void* data) { *static_cast<std::string*>(data) += text; }

struct QPResult {
  int16_t status = -1;
  std::vector<double> x, lagrange;
  double fval = -999;
  long iterations = 0;
  std::string text;
};

QPResult SolveQP(const std::vector<double>& Q, const std::vector<double>& c, const LP& p,
                 long limit, LOGICAL trace = 0) {
  TempScope scope;
  QPResult r;
  r.x.assign(size_t(p.n), -7);
  r.lagrange.assign(size_t(p.m), -7);
  r.iterations = limit;
  OptimiserSink sink;
  sink.text = Capture;
  sink.data = &r.text;
  const int level = EMemoryManager::CurrentLevel();
  qprog(r.x.data(), Q.data(), c.data(), p.A.data(), p.b.data(), p.n, p.m, p.neq, p.nge,
        p.nnonneg < 0 ? p.n : p.nnonneg, &r.status, &r.iterations, trace, 1e-8, &r.fval,
        r.lagrange.data(), &sink);
  // Every level the solver pushed is popped again.
  EXPECT_EQ(EMemoryManager::CurrentLevel(), level);
  return r;
}

TEST(QuadraticProgram, ActiveSetExample) {
  // Q = 2I, c = (-2, -5); -x1 + 2x2 <= 2, x1 + 2x2 <= 6, x1 - 2x2 <= 2; x >= 0.
  const LP p{{}, {-1, 1, 1, 2, 2, -2}, {2, 6, 2}, 2, 3};
  const QPResult r = SolveQP({2, 0, 0, 2}, {-2, -5}, p, 20, 1);
  ASSERT_EQ(r.status, 0);
  EXPECT_NEAR(r.x[0], 1.4, 1e-8);
  EXPECT_NEAR(r.x[1], 1.7, 1e-8);
  EXPECT_NEAR(r.fval, -6.45, 1e-8);
  EXPECT_NEAR(r.lagrange[0], 0.8, 1e-6);
  EXPECT_EQ(r.lagrange[1], 0);
  EXPECT_EQ(r.lagrange[2], 0);
  EXPECT_NE(r.text.find("Initial feasible solution x = \n"), std::string::npos);
  EXPECT_NE(r.text.find("Number of iterations = 1\n"), std::string::npos);
  EXPECT_EQ(r.text.find("Warning"), std::string::npos);
}

TEST(QuadraticProgram, EqualityOnlyConvergesInOneIteration) {
  // min x1^2 + x2^2 subject to x1 + x2 = 2, both free: (1, 1).
  const LP p{{}, {1, 1}, {2}, 2, 1, 1, 0, 0};
  const QPResult r = SolveQP({2, 0, 0, 2}, {0, 0}, p, 20);
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.iterations, 1);
  EXPECT_NEAR(r.x[0], 1, 1e-8);
  EXPECT_NEAR(r.x[1], 1, 1e-8);
  EXPECT_NEAR(r.lagrange[0], -2, 1e-6);
}

TEST(QuadraticProgram, FailuresAndWarnings) {
  const LP infeasible{{}, {1, 1, 1, 1}, {1, 3}, 2, 2, 0, 1};
  EXPECT_EQ(SolveQP({2, 0, 0, 2}, {0, 0}, infeasible, 20).status, msg::kNoFeasibleSolution);
  const LP box{{}, {1, 1}, {4}, 2, 1};
  const QPResult none = SolveQP({2, 0, 0, 2}, {-1, -1}, box, 0);
  EXPECT_EQ(none.status, msg::kIterationLimitReached);
  EXPECT_EQ(none.iterations, 0);
  // A concave objective on the box gets the warning, and the stationary corner (0, 0) is a
  // saddle there (x1 may grow), not a solution (scipy's SLSQP: (4, 0), -16).
  const QPResult concave = SolveQP({-2, 0, 0, 1}, {0, 0}, box, 20);
  EXPECT_NE(concave.text.find("not positive semi-definite"), std::string::npos);
  EXPECT_NE(concave.status, 0);
}

// Rows with a negative right-hand side are negated before the first phase, whose start is
// the artificial basis (scipy's linprog: (0, 1), f 1; x1 + x2 = -1 has no point).
TEST(LinearProgram, NegativeRightHandSides) {
  LPResult r = SolveLP(LP{{1, 1}, {1, -1}, {-1}, 2, 1, 1});
  ASSERT_EQ(r.status, 0);
  EXPECT_NEAR(r.x[0], 0, 1e-12);
  EXPECT_NEAR(r.x[1], 1, 1e-12);
  EXPECT_NEAR(r.fval, 1, 1e-12);
  EXPECT_NEAR(r.lagrange[0], -1, 1e-12);
  EXPECT_EQ(SolveLP(LP{{1, 1}, {1, 1}, {-1}, 2, 1, 1}).status, msg::kNoFeasibleSolution);
  // A >= row with a negative right-hand side: min x2 subject to x1 <= 2, x1 - x2 >= -1.
  r = SolveLP(LP{{0, 1}, {1, 1, 0, -1}, {2, -1}, 2, 2, 0, 1});
  ASSERT_EQ(r.status, 0);
  EXPECT_GE(r.x[0] - r.x[1], -1 - 1e-12);
  EXPECT_LE(r.x[0], 2 + 1e-12);
  EXPECT_NEAR(r.fval, 0, 1e-12);
  const LP qpRow{{}, {1, 1}, {-1}, 2, 1, 1};
  EXPECT_EQ(SolveQP({2, 0, 0, 2}, {0, 0}, qpRow, 20).status, msg::kNoFeasibleSolution);
}

}  // namespace
