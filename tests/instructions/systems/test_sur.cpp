// SUR run as programs on the investment of two firms (sur_reference.R writes the numbers and
// the data beside it): the two-step estimate against systemfit, the pass count, shared
// coefficients, CREATE and SET, the trace, and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "language/workspace/matrix.h"
#include "reports/regression_info.h"
#include "system_test_support.h"
#include "tests/test_paths.h"

namespace zota::test {
namespace {

const char* const kEquations =
    "EQUATION EGE IGE\n# CONSTANT VGE KGE\nEQUATION EWE IWE\n# CONSTANT VWE KWE\n";

class SurTest : public SystemProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    if (IsSkipped()) return;
    LoadReferences(zota::TestSourceDir() + "/tests/instructions/systems/sur_reference.txt");
    // The data as series named by the header, entries 1..20.
    LoadSeries(zota::TestSourceDir() + "/tests/instructions/systems/data/grunfeld2.csv", 20, kEquations);
  }
  int64_t Integer(const char* name) {
    void* v = Global(name);
    return v != nullptr ? *static_cast<int64_t*>(v) : -1;
  }
  void ExpectNear(const std::vector<double>& v, const std::string& name, double tolerance) {
    ASSERT_FALSE(v.empty()) << name;
    for (size_t i = 0; i < v.size(); ++i) {
      const double ref = refs_.at(name + std::to_string(i + 1));
      EXPECT_NEAR(v[i], ref, tolerance * std::fabs(ref)) << name << i + 1;
    }
  }
};

// The default run is two-step feasible GLS: systemfit's SUR with the divisor T.
TEST_F(SurTest, TwoFirmsMatchSystemfit) {
  const std::string listing = Run("SUR(CVO=SG,COE=B,RES=RV) 2\n# EGE RGE CGE\n# EWE\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  EXPECT_NE(listing.find("Linear Systems - Zezorotion by Seemingly Unrelated Regressions"),
            std::string::npos)
      << listing;
  const size_t taken = listing.find("Iterations Taken");
  ASSERT_NE(taken, std::string::npos) << listing;
  EXPECT_EQ(std::stol(listing.substr(taken + 16, 40)), 2);
  EXPECT_NE(listing.find("Dependent Variable IGE"), std::string::npos);
  EXPECT_NE(listing.find("Dependent Variable IWE"), std::string::npos);
  EXPECT_NE(listing.find("Covariance\\Correlation Matrix of Residuals"), std::string::npos);
  ExpectNear(Vector("%BETA"), "sur_b", 1e-9);
  ExpectNear(Vector("%STDERRS"), "sur_se", 1e-8);
  ExpectNear(Packed("SG"), "sur_sigma", 1e-9);
  ExpectNear(Packed("%SIGMA"), "sur_sigma", 1e-9);
  EXPECT_NEAR(Number("%LOGL"), refs_.at("sur_logl1"), 1e-8);
  EXPECT_EQ(Integer("%NOBS"), 20);
  EXPECT_EQ(Integer("%NREG"), 6);
  EXPECT_EQ(Integer("%NFREE"), 9);
  EXPECT_EQ(Integer("%NVAR"), 2);
  // COE holds one column per equation; the card's coefficient series and RES's residuals.
  const std::vector<double> b = Vector("B");
  ASSERT_EQ(b.size(), 6u);
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(b[size_t(i)], refs_.at("sur_b" + std::to_string(i + 1)), 1e-9 * 30);
  ASSERT_NE(Data("CGE"), nullptr);
  EXPECT_NEAR(Data("CGE")[2], refs_.at("sur_b2"), 1e-12);
  // RES replaces the card's residual series; its residuals reproduce Sigma(1,1).
  EXPECT_EQ(Data("RGE"), nullptr);
  Run("SET R1 = RV(1)\nSET R2 = RV(2)\n");
  double s11 = 0;
  for (int t = 1; t <= 20; ++t) s11 += Data("R1")[t] * Data("R1")[t];
  EXPECT_NEAR(s11 / 20, refs_.at("sur_sigma1"), 1e-8 * refs_.at("sur_sigma1"));

  // ROB: the sandwich of the scores X_t' W u_t; the report says so.
  const std::string robust = Run("SUR(ROB,NOSIGMA) 2\n# EGE\n# EWE\n");
  EXPECT_NE(robust.find("Misspecification Adjusted"), std::string::npos) << robust;
  ExpectNear(Vector("%BETA"), "sur_b", 1e-9);
  ExpectNear(Vector("%STDERRS"), "sur_rob_se", 1e-8);

  // Residuals sent to the equation's own dependent series arrive after the passes, which
  // still read the data.
  Run("SET KEEP = IGE\nSUR(NOPRINT,NOSIGMA) 2\n# EGE IGE\n# EWE\n");
  ASSERT_EQ(ErrorCode, 0);
  ExpectNear(Vector("%BETA"), "sur_b", 1e-9);
  const double u1 = Data("KEEP")[1] - refs_.at("sur_b1") - refs_.at("sur_b2") * Data("VGE")[1] -
                    refs_.at("sur_b3") * Data("KGE")[1];
  EXPECT_NEAR(Data("IGE")[1], u1, 1e-7);
}

// The pass counter: the default two passes; ITE=0 one least-squares pass and no row; a
// given covariance starts the counter at 1; a run that converges leaves at that pass.
TEST_F(SurTest, PassesAndIterationsTaken) {
  std::string listing = Run("SUR(ITE=0) 2\n# EGE\n# EWE\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  EXPECT_EQ(listing.find("Iterations Taken"), std::string::npos) << listing;
  ExpectNear(Vector("%BETA"), "ols_b", 1e-9);
  // Their covariance is scaled by the residual covariance the pass estimated, not by the
  // identity it was weighted with (that gave standard errors 28 times too small).
  ExpectNear(Vector("%STDERRS"), "ols_se", 1e-8);
  ExpectNear(Vector("%STDERRS"), "ols_systemfit_se", 1e-8);
  Run("COMPUTE C41 = %XX(4,1)\n");  // a cross-equation covariance: s_12 A_1^-1 X_1'X_2 A_2^-1
  EXPECT_NEAR(Number("C41"), refs_.at("ols_cov41_1"), 1e-8 * refs_.at("ols_cov41_1"));

  listing = Run("SUR(NOPRINT,NOSIGMA,ITE=1) 2\n# EGE\n# EWE\n");
  EXPECT_EQ(listing, "");
  // A first pass weighted by the least-squares covariance is the two-step estimate.
  Run("SUR(NOPRINT,NOSIGMA,ITE=0,CVO=S0) 2\n# EGE\n# EWE\n"
      "SUR(NOPRINT,NOSIGMA,ITE=1,CV=S0) 2\n# EGE\n# EWE\n");
  ASSERT_EQ(ErrorCode, 0);
  ExpectNear(Vector("%BETA"), "sur_b", 1e-9);
  EXPECT_EQ(Integer("%NFREE"), 6);
  // With a given covariance ITE=0 still makes the one pass it weights.
  Run("SUR(NOPRINT,NOSIGMA,ITE=0,CV=S0) 2\n# EGE\n# EWE\n");
  ASSERT_EQ(ErrorCode, 0);
  ExpectNear(Vector("%BETA"), "sur_b", 1e-9);

  // Iterated to convergence: stops before the limit, at a pass of 3 or more.
  listing = Run("SUR(ITE=100,CVC=1e-8) 2\n# EGE\n# EWE\n");
  ASSERT_EQ(ErrorCode, 0);
  const size_t at = listing.find("Iterations Taken");
  ASSERT_NE(at, std::string::npos);
  const long taken = std::stol(listing.substr(at + 16, 40));
  EXPECT_GE(taken, 3);
  EXPECT_LT(taken, 101);
  EXPECT_EQ(listing.find("did not converge"), std::string::npos) << listing;
  // Passes that run out before the criterion is met say so.
  listing = Run("SUR(ITE=3,CVC=1e-15,NOSIGMA) 2\n# EGE\n# EWE\n");
  EXPECT_TRUE(listing.find("did not converge in 4 passes") != std::string::npos ||
              ErrorCode == msg::kSystemNotConverged)
      << listing;
  EXPECT_NE(listing.find("Iterations Taken                               4"), std::string::npos);
  // The pass counter is 16 bits wide where it is kept: a larger ITE is capped, not wrapped.
  listing = Run("SUR(ITE=40000,CVC=0,NOSIGMA) 2\n# EGE\n# EWE\n");
  EXPECT_NE(listing.find("Iterations Taken                           32768"), std::string::npos) << listing;
}

// NOPRINT hides the regression report, not the residual covariance report.
TEST_F(SurTest, NoPrintKeepsTheResidualCovarianceReport) {
  const std::string listing = Run("SUR(NOPRINT,VCV) 2\n# EGE\n# EWE\n");
  EXPECT_EQ(listing.find("Seemingly Unrelated"), std::string::npos) << listing;
  EXPECT_NE(listing.find("Covariance\\Correlation Matrix of Residuals"), std::string::npos);
  EXPECT_NE(listing.find("Covariance\\Correlation Matrix of Coefficients"), std::string::npos);
}

// Shared positions: parameter 4 alone shares the first positions of the shortest equation;
// a list, or EQU, names them. The saved coefficients are in coefficient order.
TEST_F(SurTest, SharedCoefficients) {
  Run("EQUATION SGE IGE\n# VGE KGE CONSTANT\nEQUATION SWE IWE\n# VWE KWE CONSTANT\n");
  for (const char* program :
       {"SUR(NOPRINT,NOSIGMA) 2 * * SHARED 1 TO 2\n# SGE\n# SWE\n",
        "DECLARE VECTOR[INTEGER] P(2)\nCOMPUTE P(1)=1,P(2)=2\nSUR(NOPRINT,NOSIGMA,EQU=P) 2\n# SGE\n# SWE\n"}) {
    SCOPED_TRACE(program);
    Run(program);
    ASSERT_EQ(ErrorCode, 0);
    const std::vector<double> b = Vector("%BETA");
    ASSERT_EQ(b.size(), 4u);
    // R's order: GE constant, value, capital, WE constant; ours: value, capital, then the
    // two constants.
    EXPECT_NEAR(b[0], refs_.at("shared_b2"), 1e-9 * std::fabs(refs_.at("shared_b2")));
    EXPECT_NEAR(b[1], refs_.at("shared_b3"), 1e-9 * std::fabs(refs_.at("shared_b3")));
    EXPECT_NEAR(b[2], refs_.at("shared_b1"), 1e-9 * std::fabs(refs_.at("shared_b1")));
    EXPECT_NEAR(b[3], refs_.at("shared_b4"), 1e-9 * std::fabs(refs_.at("shared_b4")));
    EXPECT_EQ(Integer("%NREG"), 4);
    EXPECT_EQ(Integer("%NREGSYSTEM"), 4);
    EXPECT_EQ(Vector("%STDERRS").size(), 4u);
    // The saved regression's labels follow the coefficients, not the slots.
    const REGRESSIONINFO& s = REGRESSIONINFO::Saved();
    ASSERT_EQ(s.NReg, 4);
    EXPECT_STREQ(s.Labels[0], "VWE");
    EXPECT_STREQ(s.Labels[1], "KWE");
    EXPECT_STREQ(s.Labels[2], "Constant");
  }
  // Three and five regressors: positions 1 to 3 shared, K = 3 + 2.
  Run("SET X1 = T\nSET X2 = T*T\nEQUATION E3 IGE\n# CONSTANT VGE KGE\n"
      "EQUATION E5 IWE\n# CONSTANT VWE KWE X1 X2\nSUR(NOPRINT,NOSIGMA) 2 * * SHARED\n# E3\n# E5\n");
  ASSERT_EQ(ErrorCode, 0);
  EXPECT_EQ(Integer("%NREGSYSTEM"), 5);
  EXPECT_EQ(Vector("%BETA").size(), 5u);
  // A position no equation reaches leaves a coefficient without data: singular system.
  EXPECT_EQ(ErrorOf("SUR(NOPRINT,NOSIGMA) 2 * * SHARED 1 9\n# SGE\n# SWE\n"), msg::kSingularSystemMatrix);
}

// CREATE reproduces the estimate's report at its coefficients; SET saves zeros and no
// arrays, so CREATE after it refuses.
TEST_F(SurTest, CreateAndSet) {
  const std::string first = Run("SUR 2\n# EGE\n# EWE\n");
  ASSERT_EQ(ErrorCode, 0);
  const double logl = Number("%LOGL");
  const std::string again = Run("SUR(CREATE) 2\n# EGE\n# EWE\n");
  ASSERT_EQ(ErrorCode, 0) << again;
  EXPECT_NEAR(Number("%LOGL"), logl, 1e-9 * std::fabs(logl));
  ExpectNear(Vector("%BETA"), "sur_b", 1e-9);
  ExpectNear(Vector("%STDERRS"), "sur_se", 1e-8);
  // The same report but for the pass count, which CREATE does not have.
  auto body = [](const std::string& s) {
    std::string out;
    std::stringstream in(s);
    for (std::string line; std::getline(in, line);)
      if (line.find("Iterations Taken") == std::string::npos) out += line + "\n";
    return out;
  };
  EXPECT_EQ(body(again), body(first));
  // With instruments CREATE weighs nothing: an input weighting, and no likelihood.
  const std::string gmm = Run("INSTRUMENTS CONSTANT VGE VWE\nSUR(CREATE,INS,NOSIGMA) 2\n# EGE\n# EWE\n");
  ASSERT_EQ(ErrorCode, 0) << gmm;
  EXPECT_NE(gmm.find("Zezorotion by GMM-Input Weight Matrix"), std::string::npos) << gmm;
  EXPECT_TRUE(IsMissing(Number("%LOGL")));
  ExpectNear(Vector("%BETA"), "sur_b", 1e-9);

  Run("SUR(SET) 2\n# EGE\n# EWE\n");
  ASSERT_EQ(ErrorCode, 0);
  const std::vector<double> zeros = Vector("%BETA");
  ASSERT_EQ(zeros.size(), 6u);
  for (double z : zeros) EXPECT_EQ(z, 0);
  EXPECT_EQ(Integer("%NOBS"), 20);
  EXPECT_EQ(ErrorOf("SUR(CREATE) 2\n# EGE\n# EWE\n"), msg::kNoRegression);
  // A saved regression of another size.
  Run("LINREG(NOPRINT) IGE\n# CONSTANT VGE\n");
  EXPECT_EQ(ErrorOf("SUR(CREATE) 2\n# EGE\n# EWE\n"), msg::kRegressorCountDiffers);
}

// An entry map that reverses the sample reads the same observations: the same estimate.
TEST_F(SurTest, ShuffledSampleIsTheSameSample) {
  Run("DECLARE SERIES[INTEGER] REV\nGSET REV = 21-T\nSUR(SHU=REV,NOPRINT,NOSIGMA) 2\n# EGE\n# EWE\n");
  ASSERT_EQ(ErrorCode, 0);
  ExpectNear(Vector("%BETA"), "sur_b", 1e-9);
  ExpectNear(Vector("%STDERRS"), "sur_se", 1e-8);
  // A map that points outside the data is refused.
  EXPECT_EQ(ErrorOf("DECLARE SERIES[INTEGER] BAD\nGSET BAD = T+5\nSUR(SHU=BAD,NOPRINT,NOSIGMA) 2\n# EGE\n# EWE\n"), msg::kInvalidValue);
}

// The trace prints each pass's coefficients five to a line.
TEST_F(SurTest, TracePrintsFiveToALine) {
  Run("SET X1 = T\nSET X2 = T*T\nSET X3 = SQRT(T)\n"
      "EQUATION T1 IGE\n# CONSTANT VGE KGE X1 X2 X3\nEQUATION T2 IWE\n# CONSTANT VWE KWE X1 X2 X3\n");
  const std::string listing = Run("SUR(NOPRINT,NOSIGMA,TRA,ITE=0) 2\n# T1\n# T2\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  const size_t at = listing.find("New Coefficients:\n");
  ASSERT_NE(at, std::string::npos) << listing;
  EXPECT_NE(listing.find("Linear Systems Zezorotion, Iteration 0"), std::string::npos);
  std::stringstream in(listing.substr(at + 18));
  std::vector<int> counts;
  for (std::string line; std::getline(in, line) && !line.empty();) {
    std::stringstream words(line);
    int n = 0;
    for (std::string w; words >> w;) ++n;
    counts.push_back(n);
  }
  EXPECT_EQ(counts, (std::vector<int>{5, 5, 2}));
}

// Refusals, each with its own message and nothing saved.
TEST_F(SurTest, Refusals) {
  const struct {
    const char* program;
    int64_t message;
  } cases[] = {
      {"SUR\n# EGE\n# EWE\n", msg::kMissingItem},
      {"SUR -1\n", msg::kInvalidValue},
      {"SUR(ITE=-2) 2\n# EGE\n# EWE\n", msg::kInvalidValue},
      {"SUR 2\n# EGE\n#\n", msg::kSupplementaryFieldMissing},
      {"DECLARE SYMMETRIC C(3,3)\nCOMPUTE C=%IDENTITY(3)\nSUR(CV=C) 2\n# EGE\n# EWE\n", msg::kWrongDimensions},
      {"DECLARE SYMMETRIC D\nSUR(CV=D) 2\n# EGE\n# EWE\n", msg::kArrayNotDimensioned},
      {"DECLARE VECTOR[INTEGER] Q\nSUR(EQU=Q) 2\n# EGE\n# EWE\n", msg::kArrayNotDimensioned},
      {"INSTRUMENTS\nSUR(INS) 2\n# EGE\n# EWE\n", msg::kNoInstruments},
      // Identical residuals: the residual covariance of the second pass is singular.
      {"SUR 2\n# EGE\n# EGE\n", msg::kSingularResidualCovariance},
      {"CMOMENT\n# CONSTANT VGE\nSUR(CMO) 2\n# EGE\n# EWE\n", msg::kNotInCrossMoment},
      {"FRML F IGE = VGE\nGROUP MF F\nSUR(MODEL=MF)\n", msg::kNeedsLinearEquations},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    Run("LINREG(NOPRINT) IGE\n# CONSTANT\n");
    EXPECT_EQ(ErrorOf(c.program), c.message);
    EXPECT_EQ(REGRESSIONINFO::Saved().NReg, 1);
  }
}

// A model in place of cards sets the model's covariance; CMO takes the kept cross products.
TEST_F(SurTest, ModelAndCrossMoments) {
  Run("GROUP M EGE EWE\nSUR(MODEL=M,NOPRINT,NOSIGMA) 7\n");
  ASSERT_EQ(ErrorCode, 0);
  ExpectNear(Vector("%BETA"), "sur_b", 1e-9);
  Run("COMPUTE S=%MODELGETVCV(M)\n");
  ExpectNear(Packed("S"), "sur_sigma", 1e-9);

  // Before any CMOMENT there is nothing to take.
  EXPECT_EQ(ErrorOf("SUR(CMO,NOPRINT,NOSIGMA) 2\n# EGE\n# EWE\n"), msg::kCrossMomentUnusable);
  Run("CMOMENT\n# IGE VGE KGE IWE VWE KWE CONSTANT\nSUR(CMO,NOPRINT,NOSIGMA) 2\n# EGE\n# EWE\n");
  ASSERT_EQ(ErrorCode, 0);
  ExpectNear(Vector("%BETA"), "sur_b", 1e-9);
  // A kept matrix that is not plain cross products cannot serve.
  Run("CMOMENT(COR)\n# IGE VGE KGE IWE VWE KWE CONSTANT\n");
  EXPECT_EQ(ErrorOf("SUR(CMO,NOPRINT,NOSIGMA) 2\n# EGE\n# EWE\n"), msg::kCrossMomentUnusable);
}

}  // namespace
}  // namespace zota::test
