// KFSET, TVARYING and KALMAN run as programs: sequential updates of the VAR(2) of the
// macro growth rates reproduce least squares over the longer sample (R's numbers in
// var_mixed_reference.txt, and ZEZOROTE's own over the other samples); removal, look-ahead,
// zero drift, a missing observation, a start from given values and the refusals; the
// residual kinds and the likelihood sums against the recursive residuals by hand, the
// report and the residuals over the range.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/messages.h"
#include "system_test_support.h"
#include "tests/test_paths.h"

namespace zota::test {
namespace {

constexpr char kVar[] = "SYSTEM\nVARIABLES DG DC DI\nLAGS 1 TO 2\nDETERM CONSTANT\nEND(SYSTEM)\n";

class VarKalmanTest : public SystemProgramTest {
 protected:
  void SetUp() override {
    SystemProgramTest::SetUp();
    LoadReferences(zota::TestSourceDir() + "/tests/instructions/systems/var_mixed_reference.txt");
    LoadSeries(zota::TestSourceDir() + "/tests/instructions/timeseries/data/macro_growth.csv", 202, "");
  }
  void ExpectSame(const char* a, const char* b, double tolerance) {
    const std::vector<double> x = Vector(a), y = Vector(b);
    ASSERT_EQ(x.size(), y.size()) << a << " " << b;
    ASSERT_FALSE(x.empty());
    for (size_t k = 0; k < x.size(); ++k) EXPECT_NEAR(x[k], y[k], tolerance * (1 + std::fabs(y[k]))) << a << k;
  }
};

TEST_F(VarKalmanTest, UpdatesAreLeastSquaresOverTheLongerSample) {
  std::string listing = Run((std::string(kVar) + "ZEZOROTE(NOPRINT) 3 200\nKALMAN\nKALMAN(COE=C)\n").c_str());
  ASSERT_EQ(ErrorCode, 0) << listing;
  const std::vector<double> c = Vector("C");
  ASSERT_EQ(c.size(), 21u);
  for (size_t k = 0; k < c.size(); ++k)
    EXPECT_NEAR(c[k], refs_.at("ols" + std::to_string(k + 1)), 1e-8 * (1 + std::fabs(c[k]))) << k;
  // Removing the first entry: least squares over 4..202.
  listing = Run((std::string(kVar) + "ZEZOROTE(NOPRINT,COE=D0) 4 202\nZEZOROTE(NOPRINT) 3 202\nKALMAN(DROP=3,COE=D1)\n").c_str());
  ASSERT_EQ(ErrorCode, 0) << listing;
  ExpectSame("D1", "D0", 1e-8);
  // A look-ahead changes nothing: twice gives the same, and the next plain step is as before.
  listing = Run((std::string(kVar) +
                 "ZEZOROTE(NOPRINT) 3 200\nKALMAN(TEM,CHANGE=G1)\nKALMAN(TEM,CHANGE=G2)\nKALMAN\nKALMAN(COE=T1)\n").c_str());
  ASSERT_EQ(ErrorCode, 0) << listing;
  ExpectSame("G1", "G2", 1e-14);
  ExpectSame("T1", "C", 1e-10);
}

TEST_F(VarKalmanTest, DriftMissingDataAndStart) {
  // Zero drift matrices change nothing; one per equation, named.
  std::string listing = Run(
      "SYSTEM\nVARIABLES DG DC DI\nLAGS 1 TO 2\nDETERM CONSTANT\nTVARYING(NAM=\"TV\")\nKFSET(NAM=\"P\")\nEND(SYSTEM)\n"
      "COMPUTE TV1 = %ZEROS(7,7), TV2 = %ZEROS(7,7), TV3 = %ZEROS(7,7)\n"
      "ZEZOROTE(NOPRINT) 3 200\nKALMAN\nKALMAN(COE=Z)\nCOMPUTE P22 = P2(2,2)\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  const std::vector<double> z = Vector("Z");
  ASSERT_EQ(z.size(), 21u);
  for (size_t k = 0; k < z.size(); ++k) EXPECT_NEAR(z[k], refs_.at("ols" + std::to_string(k + 1)), 1e-8 * (1 + std::fabs(z[k])));
  EXPECT_GT(Number("P22"), 0.0);
  // A missing dependent value: the coefficients stay.
  listing = Run((std::string(kVar) + "SET DC 201 201 = %NA\nZEZOROTE(NOPRINT,COE=M0) 3 200\nKALMAN(COE=M1)\n").c_str());
  ASSERT_EQ(ErrorCode, 0) << listing;
  const std::vector<double> m0 = Vector("M0"), m1 = Vector("M1");
  ASSERT_EQ(m1.size(), 21u);
  for (size_t k = 7; k < 14; ++k) EXPECT_EQ(m1[k], m0[k]) << k;
  EXPECT_NE(m1[0], m0[0]);
  // START from given coefficients and covariances: one update from a diffuse start with a
  // zero prior mean moves the coefficients towards the entry.
  listing = Run(
      "EQUATION E1 DG\n# DG{1} CONSTANT\nASSOCIATE E1\n# 0.0 0.0\n"
      "SYSTEM E1\nKFSET(NAM=\"Q\")\nEND(SYSTEM)\nCOMPUTE Q1 = 1.0E+6*%IDENTITY(2)\n"
      "KALMAN(START=10)\nKALMAN\nCOMPUTE B = %EQNCOEFFS(E1)\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  const std::vector<double> b = Vector("B");
  ASSERT_EQ(b.size(), 2u);
  // Two observations and two coefficients: the fit is (almost) exact at entries 10 and 11.
  const double* dg = Data("DG");
  EXPECT_NEAR(b[0] * dg[9] + b[1], dg[10], 1e-4);
  EXPECT_NEAR(b[0] * dg[10] + b[1], dg[11], 1e-4);
}

TEST_F(VarKalmanTest, ResidualKindsAgainstRecursiveResidualsByHand) {
  // Per entry: the prediction error, the recursive residual (over sqrt f) and the residual
  // with the updated coefficients; KFSET's LIK sums log f and e^2/f.
  const std::string listing = Run(
      "SYSTEM\nVARIABLES DG DC DI\nLAGS 1 TO 2\nDETERM CONSTANT\nKFSET(LIK=LK)\nEND(SYSTEM)\n"
      "ZEZOROTE(NOPRINT) 3 200\nKALMAN(RTY=ONE,RES=O)\nKALMAN(RTY=REC,RES=R)\n"
      "ZEZOROTE(NOPRINT) 3 200\nKALMAN(RTY=REC,RES=R)\nKALMAN(RTY=CUR,RES=C)\n"
      "COMPUTE O1 = O(1)(201), O3 = O(3)(201), R1 = R(1)(201), R2 = R(2)(202), R3 = R(3)(202)\n"
      "COMPUTE C2 = C(2)(202), L11 = LK(1,1), L22 = LK(2,2), L23 = LK(2,3)\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  const struct {
    const char* name;
    double expected;
  } cases[] = {
      {"O1", refs_.at("one201_1")},
      {"O3", refs_.at("one201_3")},
      {"R1", refs_.at("rec201_1")},
      {"R2", refs_.at("rec202_2")},
      {"R3", refs_.at("rec202_3")},
      {"C2", refs_.at("cur202_2")},
      // The second ZEZOROTE zeroes nothing: the sums run over four updates, two per entry.
      {"L11", 2 * (refs_.at("logf201") + refs_.at("logf202"))},
      {"L22", 2 * (refs_.at("e2f201_2") + refs_.at("e2f202_2"))},
      {"L23", 2 * (refs_.at("e2f201_3") + refs_.at("e2f202_3"))},
  };
  for (const auto& c : cases) EXPECT_NEAR(Number(c.name), c.expected, 1e-8 * (1 + std::fabs(c.expected))) << c.name;
}

TEST_F(VarKalmanTest, ReportAndResidualsOverTheRange) {
  // The residuals of the updated coefficients over the range are least squares' over it;
  // asked for by series alone, without the report.
  const std::string listing = Run((std::string(kVar) +
                                   "ZEZOROTE(NOPRINT,RES=V) 3 202\nZEZOROTE(NOPRINT) 3 201\nKALMAN(RES=U)\n"
                                   "COMPUTE D1 = U(1)(3)-V(1)(3), D2 = U(2)(150)-V(2)(150), D3 = U(3)(202)-V(3)(202)\n"
                                   "ZEZOROTE(NOPRINT) 3 201\nKALMAN(PRINT,FTESTS)\n")
                                      .c_str());
  ASSERT_EQ(ErrorCode, 0) << listing;
  EXPECT_NE(listing.find("Kalman Filter"), std::string::npos) << listing;
  EXPECT_NE(listing.find("F-Tests, Dependent Variable DI"), std::string::npos) << listing;
  for (const char* d : {"D1", "D2", "D3"}) EXPECT_NEAR(Number(d), 0.0, 1e-9) << d;
  // Variance series on a card: at least one per equation.
  EXPECT_EQ(ErrorOf("SYSTEM\nVARIABLES DG DC DI\nLAGS 1\nKFSET(NOCONSTANT)\n# DG DC\n"), msg::kWrongValueCount);
  EXPECT_EQ(ErrorOf("SET VS = 2.0\nSYSTEM\nVARIABLES DG DC DI\nLAGS 1\nDETERM CONSTANT\nKFSET(NOCONSTANT)\n# VS VS VS\n"
                    "END(SYSTEM)\nZEZOROTE(NOPRINT) 3 200\nKALMAN\n"),
            0);
}

TEST_F(VarKalmanTest, Refusals) {
  struct Case {
    std::string program;
    int64_t error;
  };
  const Case cases[] = {
      {std::string(kVar) + "KALMAN\n", msg::kKalmanNeedsEstimate},
      {std::string(kVar) + "ZEZOROTE(NOPRINT) 3 200\nKALMAN(DROP=3,ADD=201)\n", msg::kDropWithAdd},
      {std::string(kVar) + "ZEZOROTE(NOPRINT) 3 200\nKALMAN(DROP=250)\n", msg::kDropOutsideRange},
      {"SYSTEM\nVARIABLES DG DC DI\nLAGS 1 TO 2\nKFSET(NAM=\"P\")\nTVARYING(NAM=\"TV\")\nEND(SYSTEM)\n", 0},
      {"SYSTEM\nVARIABLES DG DC DI\nLAGS 1 TO 2\nDECLARE SYMM A B\nKFSET A B\nEND(SYSTEM)\n", msg::kEntryCountMismatch},
      {"KALMAN\n", msg::kSystemIncomplete},
      {"DECLARE RECT LK\nSYSTEM\nVARIABLES DG DC DI\nLAGS 1\nKFSET(LIK=LK)\nEND(SYSTEM)\nZEZOROTE(NOPRINT) 3 200\n"
       "DIMENSION LK(3,3)\nKALMAN\n",
       msg::kWrongDimensions},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.program.c_str()), c.error) << c.program;
}

}  // namespace
}  // namespace zota::test
