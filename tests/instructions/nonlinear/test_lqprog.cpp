// LQPROG run as programs: a linear programme against scipy's linprog and a quadratic one
// against R's quadprog (the numbers of tests/numerics/optimisers' reference scripts), the
// printed lines, the results after a failure, and the refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../program_test_support.h"

namespace zota::test {
namespace {

class LqprogTest : public ProgramTest {};

constexpr char kTextbook[] =
    "DECLARE VECTOR C(2) B(3) X\nDECLARE RECT A(3,2)\n"
    "COMPUTE C=||-3.0,-5.0||, B=||4.0,12.0,18.0||\nCOMPUTE A=||1.0,0.0|0.0,2.0|3.0,2.0||\n";

TEST_F(LqprogTest, LinearProgrammeAsParametersOrOptions) {
  for (const char* call : {"LQPROG X C A B\n", "LQPROG(A=A,B=B,C=C) X\n"}) {
    const std::string out = Run((std::string(kTextbook) + call).c_str());
    ASSERT_EQ(ErrorCode, 0) << out;
    EXPECT_NE(out.find("In LPROG, minimum =   -36.00000000\nSolution x =\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Lagrange Multipliers\n"), std::string::npos);
    const std::vector<double> x = Vector("X"), lagrange = Vector("%LAGRANGE");
    ASSERT_EQ(x.size(), 2u);
    EXPECT_NEAR(x[0], 2, 1e-12);
    EXPECT_NEAR(x[1], 6, 1e-12);
    EXPECT_NEAR(Number("%FUNCVAL"), -36, 1e-12);
    ASSERT_EQ(lagrange.size(), 3u);
    EXPECT_NEAR(lagrange[0], 0, 1e-12);
    EXPECT_NEAR(lagrange[1], -1.5, 1e-12);
    EXPECT_NEAR(lagrange[2], -1, 1e-12);
    EXPECT_EQ(Integer("%CONVERGED"), 1);
  }
  // NOPRINT prints nothing and sets the same results.
  const std::string out = Run((std::string(kTextbook) + "COMPUTE X=%ZEROS(2,1)\nLQPROG(NOPRINT) X C A B\n").c_str());
  EXPECT_EQ(out.find("LPROG"), std::string::npos) << out;
  EXPECT_NEAR(Vector("X")[1], 6, 1e-12);
  // FEA finds a point only: no value, no multipliers.
  const std::string fea = Run((std::string(kTextbook) + "LQPROG(FEA) X C A B\n").c_str());
  EXPECT_NE(fea.find("Initial feasible solution x=\n"), std::string::npos) << fea;
  EXPECT_TRUE(IsMissing(Number("%FUNCVAL")));
  EXPECT_TRUE(IsMissing(Vector("%LAGRANGE")[0]));
}

TEST_F(LqprogTest, QuadraticProgramme) {
  const char* setup =
      "DECLARE VECTOR C(2) B(3) X\nDECLARE RECT A(3,2)\nDECLARE SYMMETRIC Q\n"
      "COMPUTE C=||-2.0,-5.0||, B=||2.0,6.0,2.0||, Q=2.0*%IDENTITY(2)\n"
      "COMPUTE A=||-1.0,2.0|1.0,2.0|1.0,-2.0||\n";
  std::string out = Run((std::string(setup) + "LQPROG X C A B Q\n").c_str());
  ASSERT_EQ(ErrorCode, 0) << out;
  EXPECT_NE(out.find("QPROG converges at "), std::string::npos) << out;
  EXPECT_NE(out.find("minimum =    -6.45000000\n"), std::string::npos) << out;
  const std::vector<double> x = Vector("X"), lagrange = Vector("%LAGRANGE");
  EXPECT_NEAR(x[0], 1.4, 1e-8);
  EXPECT_NEAR(x[1], 1.7, 1e-8);
  EXPECT_NEAR(Number("%FUNCVAL"), -6.45, 1e-8);
  EXPECT_NEAR(lagrange[0], 0.8, 1e-6);
  EXPECT_EQ(lagrange[1], 0);
  // FEA with a quadratic matrix runs the linear solver's first phase only.
  out = Run((std::string(setup) + "LQPROG(FEA) X C A B Q\n").c_str());
  EXPECT_NE(out.find("Initial feasible solution x=\n"), std::string::npos) << out;
  // Q and C alone: no constraints but the signs, and a 0 x 1 %LAGRANGE.
  out = Run("DECLARE VECTOR C2(2)\nDECLARE SYMMETRIC Q2\nCOMPUTE C2=||-2.0,4.0||, Q2=2.0*%IDENTITY(2)\n"
            "LQPROG(Q=Q2,C=C2,NOPRINT) X\n");
  ASSERT_EQ(ErrorCode, 0) << out;
  EXPECT_NEAR(Vector("X")[0], 1, 1e-8);
  EXPECT_NEAR(Vector("X")[1], 0, 1e-8);
  EXPECT_TRUE(Vector("%LAGRANGE").empty());
}

// Results a solver did not reach are not reported as a solution.
TEST_F(LqprogTest, FailuresAreWarningsWithNoStaleResults) {
  struct Case {
    const char* program;
    const char* warning;
  } cases[] = {
      // An equality row with a negative right-hand side: scipy's linprog gives (0, 1), 1.
      {"DECLARE VECTOR C(2) B(1)\nDECLARE RECT A(1,2)\nCOMPUTE C=||1.0,1.0||, B=||-1.0||, A=||1.0,-1.0||\n"
       "LQPROG(EQU=1) X C A B\n",
       nullptr},
      {"DECLARE VECTOR C(2) B(1)\nDECLARE RECT A(1,2)\nCOMPUTE C=||1.0,1.0||, B=||-1.0||, A=||1.0,1.0||\n"
       "LQPROG(EQU=1) X C A B\n",
       "1601"},
      {"DECLARE VECTOR C(2) B(1)\nDECLARE RECT A(1,2)\nCOMPUTE C=||-1.0,0.0||, B=||1.0||, A=||0.0,1.0||\n"
       "LQPROG X C A B\n",
       "1602"},
      // One pivot is not enough for the textbook programme.
      {"DECLARE VECTOR C(2) B(3)\nDECLARE RECT A(3,2)\nCOMPUTE C=||-3.0,-5.0||, B=||4.0,12.0,18.0||\n"
       "COMPUTE A=||1.0,0.0|0.0,2.0|3.0,2.0||\nLQPROG(ITERS=1) X C A B\n",
       "1604"},
      // A saddle of a non-convex programme is not a minimum (scipy's SLSQP: (4, 0), -16).
      {"DECLARE VECTOR C(2) B(1)\nDECLARE RECT A(1,2)\nDECLARE SYMMETRIC Q\n"
       "COMPUTE C=||0.0,0.0||, B=||4.0||, A=||1.0,1.0||, Q=||-2.0|0.0,1.0||\nLQPROG X C A B Q\n",
       "1603"},
  };
  for (const Case& c : cases) {
    const std::string out = Run(c.program);
    if (c.warning == nullptr) {
      ASSERT_EQ(ErrorCode, 0) << out;
      EXPECT_EQ(Integer("%CONVERGED"), 1) << out;
      EXPECT_NEAR(Vector("X")[0], 0, 1e-12);
      EXPECT_NEAR(Vector("X")[1], 1, 1e-12);
      EXPECT_NEAR(Number("%FUNCVAL"), 1, 1e-12);
      continue;
    }
    EXPECT_NE(out.find(c.warning), std::string::npos) << out;
    EXPECT_EQ(Integer("%CONVERGED"), 0) << c.program;
    EXPECT_TRUE(IsMissing(Number("%FUNCVAL"))) << c.program;
    EXPECT_TRUE(IsMissing(Vector("%LAGRANGE")[0])) << c.program;
  }
}

TEST_F(LqprogTest, RefusalsAreNumbered) {
  const std::string data = kTextbook;
  struct Case {
    std::string program;
    int error;
  } cases[] = {
      {"DECLARE VECTOR C(2)\nLQPROG(C=C) X\n", 210},
      {"DECLARE RECT A0\nLQPROG X C A0\n", 601},
      {data + "DECLARE SYMMETRIC Q3\nCOMPUTE Q3=%IDENTITY(3)\nLQPROG X C A B Q3\n", 603},
      {data + "DECLARE VECTOR C3(3)\nCOMPUTE C3=||1.0,2.0,3.0||\nLQPROG X C3 A B\n", 605},
      {data + "LQPROG(EQU=3) X C A B\n", 1501},
      {data + "COMPUTE B(2)=-1.0\nLQPROG X C A B\n", 1606},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.program.c_str()), c.error) << c.program;
  // The same negative value in an equality row is accepted; a row vector C is too.
  EXPECT_NE(ErrorOf((data + "COMPUTE B(1)=-1.0\nLQPROG(EQU=1,NOPRINT) X C A B\n").c_str()), 1606);
  EXPECT_EQ(ErrorOf((data + "DECLARE RECT CR(1,2)\nCOMPUTE CR=||-3.0,-5.0||\nLQPROG(C=CR,NOPRINT) X * A B\n").c_str()), 0);
  EXPECT_NEAR(Number("%FUNCVAL"), -36, 1e-12);
}

}  // namespace
}  // namespace zota::test
