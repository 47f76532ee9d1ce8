// MAXIMIZE run as programs: the normal likelihood of R's women$weight (closed form), a
// hand-written probit and Poisson against glm (maximize_reference.py computes every number
// of maximize_reference.txt from the committed data), the methods, constraints, sample
// trimming, the saved series, and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "../csv_series_support.h"
#include "../program_test_support.h"
#include "tests/test_paths.h"

namespace zota::test {
namespace {

class MaximizeTest : public SeriesProgramTest {
 protected:
  void Load(const char* file) {
    CsvColumns csv = ReadCsvColumns(zota::TestSourceDir() + "/tests/instructions/nonlinear/data/" + std::string(file), true);
    ASSERT_FALSE(csv.cols.empty());
    MakeSeries(csv);
  }
  void Women() {
    MakeSeries({"W"}, {{115, 117, 120, 123, 126, 129, 132, 135, 139, 142, 146, 150, 154, 159, 164}});
    // Central differences: forward ones leave a bias of h/2 times the curvature in the
    // gradient, which moves the maximum by about 1e-4 here.
    Run("NLPAR(DERIVES=SECOND)\nNONLIN MU S2\nFRML L = -0.5*LOG(2*%PI*S2)-0.5*(W-MU)^2/S2\n");
    ASSERT_EQ(ErrorCode, 0);
  }
  double Ref(const std::string& name) { return refs_.at(name); }
  std::map<std::string, double> refs_ =
      ReadReferenceValues(zota::TestSourceDir() + "/tests/instructions/nonlinear/maximize_reference.txt");
};

constexpr char kStart[] = "COMPUTE MU=100.0, S2=100.0\n";

TEST_F(MaximizeTest, NormalLikelihoodByBhhhAndBfgs) {
  Women();
  for (const char* method : {"BHHH", "BFGS"}) {
    SCOPED_TRACE(method);
    const std::string out = Run((std::string(kStart) + "MAXIMIZE(METHOD=" + method + ",CVCRIT=1e-9) L\n").c_str());
    ASSERT_EQ(ErrorCode, 0) << out;
    EXPECT_NE(out.find(std::string("MAXIMIZE - Zezorotion by ") + method), std::string::npos) << out;
    EXPECT_NE(out.find("Function Value            -61.877968"), std::string::npos) << out;
    EXPECT_EQ(Integer("%CONVERGED"), 1);
    EXPECT_NEAR(Number("MU"), Ref("women_mean"), 1e-5);
    EXPECT_NEAR(Number("S2"), Ref("women_variance"), 1e-4);
    // The function value keeps the likelihood's sign.
    EXPECT_NEAR(Number("%FUNCVAL"), Ref("women_logl"), 1e-9);
    EXPECT_EQ(Number("%LOGL"), Number("%FUNCVAL"));
    EXPECT_EQ(Vector("%STDERRS").size(), 2u);
    EXPECT_GT(Vector("%STDERRS")[0], 0);
  }
  // At the defaults (forward differences) the value still agrees to many digits.
  Run((std::string("NLPAR(DERIVES=FIRST)\n") + kStart + "MAXIMIZE(NOPRINT) L\n").c_str());
  EXPECT_NEAR(Number("%FUNCVAL"), Ref("women_logl"), 1e-7);
  EXPECT_NEAR(Number("MU"), Ref("women_mean"), 1e-3);
}

TEST_F(MaximizeTest, EvaluateWeightsAndOneIteration) {
  Women();
  // EVA: no report, the value at the start.
  std::string out = Run((std::string(kStart) + "MAXIMIZE(METHOD=EVA) L\n").c_str());
  EXPECT_EQ(out.find("MAXIMIZE"), out.rfind("MAXIMIZE(")) << out;
  double start = 0;
  for (double w : {115, 117, 120, 123, 126, 129, 132, 135, 139, 142, 146, 150, 154, 159, 164})
    start += -0.5 * std::log(2 * M_PI * 100) - 0.5 * (w - 100) * (w - 100) / 100;
  EXPECT_NEAR(Number("%FUNCVAL"), start, 1e-9);
  EXPECT_EQ(Number("MU"), 100.0);
  // Weights never enter the value; a negative or missing one drops the entry.
  Run((std::string(kStart) + "MAXIMIZE(METHOD=EVA,WEIGHT=2.0+T) L\n").c_str());
  EXPECT_NEAR(Number("%FUNCVAL"), start, 1e-9);
  Run((std::string(kStart) + "MAXIMIZE(METHOD=EVA,WEIGHT=%IF(T==1,-1.0,1.0)) L\n").c_str());
  EXPECT_NEAR(Number("%FUNCVAL"), start - (-0.5 * std::log(2 * M_PI * 100) - 0.5 * 15 * 15 / 100.0), 1e-9);
  EXPECT_EQ(Integer("%NOBS"), 14);
  // One BFGS step is not convergence, and says so without the report.
  out = Run((std::string(kStart) + "MAXIMIZE(ITERS=1,NOPRINT) L\nDISPLAY %CONVERGED\n").c_str());
  EXPECT_NE(out.find("NO CONVERGENCE IN 1 ITERATIONS"), std::string::npos) << out;
  EXPECT_EQ(Integer("%CONVERGED"), 0);
  EXPECT_EQ(Integer("%ITERS"), 1);
  EXPECT_NE(Number("MU"), 100.0);
  // No iteration: no inverse Hessian was formed, so no standard errors.
  out = Run((std::string(kStart) + "MAXIMIZE(ITERS=0) L\n").c_str());
  EXPECT_EQ(Integer("%CONVERGED"), 0);
  EXPECT_EQ(out.find("Std Error"), std::string::npos) << out;
  EXPECT_TRUE(Vector("%XX").empty()) << out;
}

TEST_F(MaximizeTest, ProbitAndPoissonAgainstGlm) {
  Load("spector.csv");
  std::string setup = Run("NLPAR(DERIVES=SECOND)\nNONLIN B0 B1 B2 B3\nCOMPUTE B0=0.0,B1=0.0,B2=0.0,B3=0.0\n"
      "FRML PR = %IF(GRADE,LOG(%CDF(B0+B1*GPA+B2*TUCE+B3*PSI)),LOG(%CDF(-B0-B1*GPA-B2*TUCE-B3*PSI)))\n");
  ASSERT_EQ(ErrorCode, 0) << setup;
  std::string out = Run("MAXIMIZE(CVCRIT=1e-10,ITERS=500) PR\n");
  ASSERT_EQ(ErrorCode, 0) << out;
  EXPECT_EQ(Integer("%CONVERGED"), 1) << out;
  const char* names[] = {"B0", "B1", "B2", "B3"};
  for (int i = 0; i < 4; ++i)
    EXPECT_NEAR(Number(names[i]), Ref("probit_b" + std::to_string(i)), 1e-6 * (1 + std::fabs(Ref("probit_b" + std::to_string(i))))) << names[i];
  EXPECT_NEAR(Number("%LOGL"), Ref("probit_logl"), 1e-8);

  Load("warpbreaks.csv");
  Run("NLPAR(DERIVES=SECOND)\nNONLIN C0 CW CM CH\nCOMPUTE C0=3.0,CW=0.0,CM=0.0,CH=0.0\n"
      "FRML POISSON = BREAKS*(C0+CW*WOOLB+CM*TENSIONM+CH*TENSIONH)-EXP(C0+CW*WOOLB+CM*TENSIONM+CH*TENSIONH)-%LNGAMMA(BREAKS+1)\n");
  out = Run("MAXIMIZE(METHOD=BHHH,CVCRIT=1e-10,ITERS=500) POISSON 1 54 TERMS\n");
  ASSERT_EQ(ErrorCode, 0) << out;
  EXPECT_NEAR(Number("CW"), Ref("poisson_b1"), 1e-7);
  EXPECT_NEAR(Number("%FUNCVAL"), Ref("poisson_logl"), 1e-7);
  std::vector<double> se = Vector("%STDERRS");
  ASSERT_EQ(se.size(), 4u);
  for (int i = 0; i < 4; ++i)
    EXPECT_NEAR(se[i], Ref("poisson_bhhh_se" + std::to_string(i)), 1e-6 * Ref("poisson_bhhh_se" + std::to_string(i))) << i;
  // The terms at the estimates go to the series.
  const double* terms = Data("TERMS");
  ASSERT_NE(terms, nullptr);
  const double m = Number("C0");
  EXPECT_NEAR(terms[1], 26 * m - std::exp(m) - std::lgamma(27.0), 1e-9);
  // The robust sandwich around the inverse Hessian at the estimates: the analytic sandwich.
  out = Run("COMPUTE C0=3.0,CW=0.0,CM=0.0,CH=0.0\nMAXIMIZE(ROBUST,CVCRIT=1e-10,ITERS=500) POISSON\n");
  ASSERT_EQ(ErrorCode, 0) << out;
  se = Vector("%STDERRS");
  for (int i = 0; i < 4; ++i)
    EXPECT_NEAR(se[i], Ref("poisson_robust_se" + std::to_string(i)), 1e-5 * Ref("poisson_robust_se" + std::to_string(i))) << i;
}

TEST_F(MaximizeTest, MethodsConstraintsAndSample) {
  Women();
  // Derivative-free methods report the estimates without standard errors.
  for (const char* method : {"SIMPLEX", "GENETIC", "ANNEALING", "GA", "CG"}) {
    SCOPED_TRACE(method);
    const std::string out = Run((std::string(kStart) + "SEED 7\nMAXIMIZE(METHOD=" + method + ",ITERS=200,CVCRIT=1e-8) L\n").c_str());
    ASSERT_EQ(ErrorCode, 0) << out;
    EXPECT_NEAR(Number("MU"), Ref("women_mean"), 2) << out;
    const std::vector<double> se = Vector("%STDERRS");
    EXPECT_TRUE(se.empty() || IsMissing(se[0]) || se[0] == 0) << out;
  }
  // A preliminary simplex, then BFGS from its point.
  std::string out = Run((std::string(kStart) + "MAXIMIZE(PMETHOD=SIMPLEX,PITERS=5,CVCRIT=1e-9) L\n").c_str());
  EXPECT_NE(out.find("Zezorotion by BFGS"), std::string::npos) << out;
  EXPECT_NEAR(Number("MU"), Ref("women_mean"), 1e-5);
  // An upper bound on the variance holds it; BHHH becomes BFGS with inequalities.
  out = Run("NONLIN MU S2 S2<=150.0\nCOMPUTE MU=100.0, S2=100.0\nMAXIMIZE(METHOD=BHHH,CVCRIT=1e-9) L\n");
  ASSERT_EQ(ErrorCode, 0) << out;
  EXPECT_NE(out.find("Zezorotion by BFGS with inequalities"), std::string::npos) << out;
  EXPECT_NEAR(Number("S2"), 150, 1e-6);
  EXPECT_NEAR(Number("MU"), Ref("women_mean"), 1e-4);
  // Entries whose term cannot be computed at the start leave the sample.
  Run("NONLIN MU S2\nCOMPUTE MU=100.0, S2=100.0\n"
      "FRML LL = %IF(T<=3,%NA,-0.5*LOG(2*%PI*S2)-0.5*(W-MU)^2/S2)\nMAXIMIZE(NOPRINT) LL\n");
  ASSERT_EQ(ErrorCode, 0);
  EXPECT_EQ(Integer("%NOBS"), 12);
  // LIK and DER receive the terms and the per-entry derivatives at the estimates.
  Run((std::string(kStart) + "DECLARE VECTOR[SERIES] D\nMAXIMIZE(LIK=LK,DER=D,NOPRINT,CVCRIT=1e-9) L\n").c_str());
  ASSERT_EQ(ErrorCode, 0);
  const double mu = Number("MU"), s2 = Number("S2");
  ASSERT_NE(Data("LK"), nullptr);
  EXPECT_NEAR(Data("LK")[2], -0.5 * std::log(2 * M_PI * s2) - 0.5 * (117 - mu) * (117 - mu) / s2, 1e-9);
  EXPECT_NEAR(Number("%FUNCVAL"), Ref("women_logl"), 1e-9);
}

TEST_F(MaximizeTest, RefusalsAreNumbered) {
  Women();
  struct Case {
    std::string program;
    int error;
  } cases[] = {
      {"MAXIMIZE\n", 403},
      {"DECLARE FRML G\nMAXIMIZE G\n", 903},
      {"MAXIMIZE(ONLYIF=0.0) L\n", 510},
      {"FRML BAD = %NA\nMAXIMIZE BAD\n", 510},
      {"DECLARE SYMMETRIC H\nMAXIMIZE(HESSIAN=H) L\n", 601},
      {"DECLARE SYMMETRIC H3\nCOMPUTE H3=%IDENTITY(3)\nMAXIMIZE(HESSIAN=H3) L\n", 605},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorOf((std::string(kStart) + c.program).c_str()), c.error) << c.program;
    // The entry switch the fit sets is given back on every exit, an error included.
    EXPECT_EQ(int(SeriesTFunction), 0) << c.program;
  }
  // Without any series there is no end to the range.
  Reinitialize(TRUE);
  EXPECT_EQ(ErrorOf("NONLIN A\nCOMPUTE A=1.0\nFRML F = -A^2\nMAXIMIZE F\n"), 513);
  EXPECT_EQ(int(SeriesTFunction), 0);
  Women();
  // A given first inverse Hessian is used.
  Run((std::string(kStart) + "DECLARE SYMMETRIC H2\nCOMPUTE H2=%IDENTITY(2)\nMAXIMIZE(HESSIAN=H2,CVCRIT=1e-9) L\n").c_str());
  EXPECT_EQ(ErrorCode, 0);
  EXPECT_NEAR(Number("MU"), Ref("women_mean"), 1e-4);
}

}  // namespace
}  // namespace zota::test
