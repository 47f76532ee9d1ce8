// NLSYSTEM run as programs (nlsystem_reference.R writes the numbers beside them): minimum
// distance on the investment of two firms against iterated SUR, a shared slope, a nonlinear
// cross-equation restriction and a Jacobian term; system GMM on Klein's model I against
// iterated and one-step 3SLS and closed forms with input weights; then the sample, the
// passes, non-convergence and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "system_test_support.h"
#include "tests/test_paths.h"

namespace zota::test {
namespace {

const char* const kGrunfeldFormulas =
    "NONLIN A1 B1 C1 A2 B2 C2\n"
    "FRML F1 IGE = A1+B1*VGE+C1*KGE\n"
    "FRML F2 IWE = A2+B2*VWE+C2*KWE\n";

const char* const kKleinFormulas =
    "NONLIN C0 C1 C2 C3 I0 I1 I2 I3 W0 W1 W2 W3\n"
    "FRML FC CONSUMP = C0+C1*CORPPROF+C2*CORPPROFLAG+C3*WAGES\n"
    "FRML FI INVEST = I0+I1*CORPPROF+I2*CORPPROFLAG+I3*CAPITALLAG\n"
    "FRML FW PRIVWAGE = W0+W1*GNP+W2*GNPLAG+W3*TREND\n";

const char* const kKleinStart = "COMPUTE C0=C1=C2=C3=I0=I1=I2=I3=W0=W1=W2=W3=0.0\n";

class NLSystemTest : public SystemProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    if (IsSkipped()) return;
    LoadReferences(zota::TestSourceDir() + "/tests/instructions/systems/nlsystem_reference.txt");
  }
  void LoadGrunfeld() {
    LoadSeries(zota::TestSourceDir() + "/tests/instructions/systems/data/grunfeld2.csv", 20, kGrunfeldFormulas);
  }
  void LoadKlein() {
    LoadSeries(zota::TestSourceDir() + "/tests/instructions/systems/data/klein.csv", 22, kKleinFormulas);
    Run("INSTRUMENTS CONSTANT GOVEXP TAXES GOVWAGE TREND CAPITALLAG CORPPROFLAG GNPLAG\n");
  }
  void ExpectNear(const std::vector<double>& v, const std::string& name, double tolerance,
                  size_t count = 0) {
    ASSERT_FALSE(v.empty()) << name;
    const size_t n = count != 0 ? count : v.size();
    ASSERT_GE(v.size(), n) << name;
    for (size_t i = 0; i < n; ++i) {
      const double ref = refs_.at(name + std::to_string(i + 1));
      EXPECT_NEAR(v[i], ref, tolerance * std::max(std::fabs(ref), 1e-3)) << name << i + 1;
    }
  }
  double Ref(const std::string& name) { return refs_.at(name); }
  int64_t Integer(const char* name) {
    void* v = Global(name);
    return v != nullptr ? *static_cast<int64_t*>(v) : -1;
  }
  std::string RunText(const std::string& program) { return Run(program.c_str()); }
};

// Linear formulas by minimum distance are iterated SUR: coefficients, standard errors, S and
// the log likelihood of systemfit with the divisor T.
TEST_F(NLSystemTest, MinimumDistanceIsIteratedSur) {
  LoadGrunfeld();
  const std::string listing = Run(
      "COMPUTE A1=B1=C1=A2=B2=C2=0.0\n"
      "NLSYSTEM(CVC=1e-7,CVO=SG,SIG,RESIDS=RV) / F1 F2\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  EXPECT_NE(listing.find("Non-Linear System Zezorotion - Zezorotion by Gauss-Newton"), std::string::npos)
      << listing;
  EXPECT_NE(listing.find("Dependent Variable IGE"), std::string::npos);
  EXPECT_NE(listing.find("Dependent Variable IWE"), std::string::npos);
  EXPECT_NE(listing.find("Covariance\\Correlation Matrix of Residuals"), std::string::npos);
  // The per-equation rows deduct nothing for the system's coefficients.
  EXPECT_NE(listing.find("Degrees of Freedom                            14"), std::string::npos) << listing;
  ExpectNear(Vector("%BETA"), "isur_b", 1e-5);
  ExpectNear(Vector("%STDERRS"), "isur_se", 1e-5);
  ExpectNear(Packed("SG"), "isur_sigma", 1e-5);
  ExpectNear(Packed("%SIGMA"), "isur_sigma", 1e-5);
  EXPECT_NEAR(Number("%LOGL"), Ref("isur_logl1"), 1e-7 * std::fabs(Ref("isur_logl1")));
  EXPECT_EQ(Integer("%CONVERGED"), 1);
  EXPECT_EQ(Integer("%NFREE"), 9);
  EXPECT_EQ(Integer("%NVAR"), 2);
  EXPECT_EQ(Integer("%NOBS"), 20);
  // ROB: the sandwich of the scores D_t' S^-1 u_t at the iterated estimate.
  const std::string robust = Run("NLSYSTEM(ROB,CVC=1e-7,NOPRINT) / F1 F2\n");
  ASSERT_EQ(ErrorCode, 0) << robust;
  ExpectNear(Vector("%STDERRS"), "isur_rob_se", 1e-5);
  Run("NLSYSTEM(CVC=1e-7,NOPRINT,RESIDS=RV) / F1 F2\n");
  // RESIDS: IGE less the fit, element by element.
  Run("SET R1 = RV(1)\n");
  ASSERT_NE(Data("R1"), nullptr);
  const std::vector<double> b = Vector("%BETA");
  EXPECT_NEAR(Data("R1")[3], Data("IGE")[3] - b[0] - b[1] * Data("VGE")[3] - b[2] * Data("KGE")[3], 1e-9);
}

// Parameters shared across equations: a common slope is systemfit's restricted SUR; a
// nonlinear restriction is the minimum of log det S(b); with JAC the likelihood carries the
// Jacobian's log and the saved residuals are the plain ones.
TEST_F(NLSystemTest, CrossEquationRestrictionsAndJacobian) {
  LoadGrunfeld();
  struct Case {
    const char* program;
    const char* prefix;
    double tolerance;
    bool standardErrors;
  } cases[] = {
      {"NONLIN A1 B1 C1 A2 C2\nFRML F2 IWE = A2+B1*VWE+C2*KWE\nCOMPUTE A1=B1=C1=A2=C2=0.0\n"
       "NLSYSTEM(CVC=1e-7) / F1 F2\n",
       "rsur", 1e-5, true},
      {"NONLIN G0 G1 G2 W0 K\nFRML G1F IGE = G0+G1*VGE+G2*KGE\nFRML G2F IWE = W0+K*(G1*VWE+G2*KWE)\n"
       "COMPUTE G0=G1=G2=W0=0.0,K=1.0\nNLSYSTEM(CVC=1e-7) / G1F G2F\n",
       "nlr", 1e-4, false},
      // A binding inequality: the fit with the slope held at its bound.
      {"NONLIN A1 B1 C1 A2 B2 C2 B2<=0.05\nFRML F2 IWE = A2+B2*VWE+C2*KWE\nCOMPUTE A1=B1=C1=A2=B2=C2=0.0\n"
       "NLSYSTEM(CVC=1e-7) / F1 F2\n",
       "bound", 1e-5, false},
      {"NONLIN P1 P2 P3 P4 P5 P6\nFRML J1 = LOG(IGE)-(P1+P2*VGE/1000+P3*KGE/1000)\n"
       "FRML J2 = IWE/10-(P4+P5*VWE/100+P6*KWE/100)\nCOMPUTE P1=P2=P3=P4=P5=P6=0.1\n"
       "NLSYSTEM(CVC=1e-7,JAC=1.0/(10*IGE),RESIDS=RJ) / J1 J2\n",
       "jac", 1e-4, false},
  };
  for (const Case& c : cases) {
    const std::string listing = Run(c.program);
    ASSERT_EQ(ErrorCode, 0) << listing;
    EXPECT_EQ(Integer("%CONVERGED"), 1) << c.prefix;
    ExpectNear(Vector("%BETA"), std::string(c.prefix) + "_b", c.tolerance);
    if (c.standardErrors) ExpectNear(Vector("%STDERRS"), std::string(c.prefix) + "_se", c.tolerance);
    const double logl = Ref(std::string(c.prefix) + "_logl1");
    EXPECT_NEAR(Number("%LOGL"), logl, 1e-7 * std::fabs(logl)) << c.prefix;
  }
  // The saved residuals are the formula's own, not the scaled ones the fit minimised.
  Run("SET R1 = RJ(1)\n");
  const std::vector<double> b = Vector("%BETA");
  ASSERT_NE(Data("R1"), nullptr);
  EXPECT_NEAR(Data("R1")[5], std::log(Data("IGE")[5]) - (b[0] + b[1] * Data("VGE")[5] / 1000 + b[2] * Data("KGE")[5] / 1000),
              1e-10);
}

// The whole system as one vector formula: the same fit, residuals labelled by number, and
// DER's derivative series (d u1 / d B1 = -VGE, zero across equations).
TEST_F(NLSystemTest, VectorFormulaAndDerivatives) {
  LoadGrunfeld();
  const std::string listing = Run(
      "DECLARE FRML[VECTOR] FV\nFRML FV = ||IGE-(A1+B1*VGE+C1*KGE),IWE-(A2+B2*VWE+C2*KWE)||\n"
      "COMPUTE A1=B1=C1=A2=B2=C2=0.0\nNLSYSTEM(FRM=FV,CVC=1e-7,SIG,DER=DV) 1 20\n"
      "SET D12 = DV(1,2)\nSET D22 = DV(2,2)\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  EXPECT_NE(listing.find("Residual(1)"), std::string::npos) << listing;
  EXPECT_NE(listing.find("Residual(2)"), std::string::npos);
  ExpectNear(Vector("%BETA"), "isur_b", 1e-5);
  EXPECT_NEAR(Number("%LOGL"), Ref("isur_logl1"), 1e-7 * std::fabs(Ref("isur_logl1")));
  ASSERT_NE(Data("D12"), nullptr);
  for (int t : {1, 9, 20}) {
    EXPECT_NEAR(Data("D12")[t], -Data("VGE")[t], 1e-6 * Data("VGE")[t]) << t;
    EXPECT_NEAR(Data("D22")[t], 0.0, 1e-9) << t;
  }
}

// Klein's model I with the instruments: the default factored weight iterates to 3SLS, J
// included; a given S (CV) fixes the weight and gives 2SLS; a single weight from 2SLS
// residuals is one-step 3SLS; SWO receives S^-1 (x) (Z'Z)^-1.
TEST_F(NLSystemTest, FactoredGMMIsThreeStageLeastSquares) {
  LoadKlein();
  std::string listing = RunText(std::string(kKleinStart) + "NLSYSTEM(INSTRUMENTS,CVC=1e-7,SWO=SW) / FC FI FW\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  EXPECT_NE(listing.find("GMM-Factored Weight Matrix - Zezorotion by Gauss-Newton"), std::string::npos) << listing;
  EXPECT_NE(listing.find("J-Specification(12)"), std::string::npos) << listing;
  EXPECT_EQ(listing.find("Log Likelihood"), std::string::npos);
  ExpectNear(Vector("%BETA"), "i3sls_b", 1e-5);
  ExpectNear(Vector("%STDERRS"), "i3sls_se", 1e-5);
  EXPECT_NEAR(Number("%JSTAT"), Ref("i3sls_j1"), 1e-6 * Ref("i3sls_j1"));
  EXPECT_NEAR(Number("%UZWZU"), Ref("i3sls_j1"), 1e-6 * Ref("i3sls_j1"));
  EXPECT_TRUE(IsMissing(Number("%LOGL")));
  EXPECT_EQ(Integer("%NOBS"), 21);
  EXPECT_EQ(Packed("SW").size(), size_t(24 * 25 / 2));

  // ROB: the sandwich with the White moment covariance; JRO's two robust J forms.
  listing = RunText(std::string(kKleinStart) + "NLSYSTEM(INSTRUMENTS,ROB,CVC=1e-7) / FC FI FW\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  EXPECT_NE(listing.find("Misspecification Adjusted"), std::string::npos) << listing;
  ExpectNear(Vector("%STDERRS"), "i3sls_rob_se", 1e-5);
  Run("NLSYSTEM(INSTRUMENTS,ROB,JROBUST=STAT,NOPRINT) / FC FI FW\n");
  const double robustJ = Number("%JSTAT");
  EXPECT_TRUE(robustJ > 0 && robustJ < 1e6) << robustJ;
  EXPECT_NE(robustJ, Ref("i3sls_j1"));
  Run("NLSYSTEM(INSTRUMENTS,ROB,JROBUST=DIST,NOPRINT) / FC FI FW\n");
  EXPECT_NEAR(Number("%JSTAT"), Ref("i3sls_j1"), 1e-5 * Ref("i3sls_j1"));
  EXPECT_TRUE(Number("%JSIGNIF") > 0 && Number("%JSIGNIF") < 1) << Number("%JSIGNIF");

  RunText(std::string(kKleinStart) +
      "DECLARE SYMMETRIC ID3\nCOMPUTE ID3=%IDENTITY(3)\nNLSYSTEM(INSTRUMENTS,CV=ID3,NOPRINT) / FC FI FW\n");
  ASSERT_EQ(ErrorCode, 0);
  ExpectNear(Vector("%BETA"), "k2sls_b", 1e-6);
  EXPECT_EQ(Integer("%NFREE"), 12);
  // UPD=NON without a weight: the base weight I (x) (Z'Z)^-1 throughout, 2SLS again.
  listing = Run("NLSYSTEM(INSTRUMENTS,UPD=NON) / FC FI FW\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  EXPECT_NE(listing.find("GMM-Input Weight Matrix"), std::string::npos) << listing;
  ExpectNear(Vector("%BETA"), "k2sls_b", 1e-6);
  listing = Run("NLSYSTEM(INSTRUMENTS,UPD=ONC) / FC FI FW\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  EXPECT_NE(listing.find("GMM-Single Weight Matrix"), std::string::npos);
  ExpectNear(Vector("%BETA"), "k3sls_b", 1e-6);
}

// Input weights: a masked moment leaves m and J's degrees of freedom one lower; ZUMEAN moves
// the moments; CENTER names itself in the title; an ISW of rank 20 gives J 20 - 12 degrees.
TEST_F(NLSystemTest, InputWeightsMaskAndMeans) {
  LoadKlein();
  std::string listing = RunText(std::string(kKleinStart) +
                            "DECLARE SYMMETRIC ID23 ID24 ISW\nDECLARE RECTANGULAR MASK\nDECLARE VECTOR ZM(24)\n"
                            "COMPUTE ID23=%IDENTITY(23), ID24=%IDENTITY(24), ZM=%FILL(24,1,0.01)\n"
                            "COMPUTE MASK=%FILL(8,3,1.0)\nCOMPUTE MASK(8,1)=0.0\n"
                            "NLSYSTEM(INSTRUMENTS,MASK=MASK,SW=ID23,CVC=1e-8) / FC FI FW\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  EXPECT_NE(listing.find("GMM-Input Weight Matrix"), std::string::npos) << listing;
  EXPECT_NE(listing.find("J-Specification(11)"), std::string::npos) << listing;
  ExpectNear(Vector("%BETA"), "mask_b", 2e-5);
  EXPECT_NEAR(Number("%JSTAT"), Ref("mask_j1"), 1e-6 * Ref("mask_j1"));

  listing = Run("NLSYSTEM(INSTRUMENTS,ZUMEAN=ZM,SW=ID24,CENTER,CVC=1e-8) / FC FI FW\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  EXPECT_NE(listing.find("GMM-Input Weight Matrix with Centering - Zezorotion"), std::string::npos) << listing;
  ExpectNear(Vector("%BETA"), "zum_b", 2e-5);
  EXPECT_NEAR(Number("%JSTAT"), Ref("zum_j1"), 1e-6 * Ref("zum_j1"));

  listing = Run("COMPUTE ISW=ID24\nCOMPUTE ISW(21,21)=ISW(22,22)=ISW(23,23)=ISW(24,24)=0.0\n"
                "NLSYSTEM(INSTRUMENTS,ISW=ISW) / FC FI FW\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  EXPECT_NE(listing.find("J-Specification(8)"), std::string::npos) << listing;

  // A ZUMEAN of the wrong length.
  EXPECT_EQ(ErrorOf("DECLARE VECTOR Z3(3)\nNLSYSTEM(INSTRUMENTS,ZUMEAN=Z3,SW=ID24) / FC FI FW\n"),
            msg::kWrongDimensions);
}

// Passes: ITERS=0 makes the one pass p = 0 (two-stage least squares from zero), which is no
// iteration of those ITERS counts; a single
// weight with ITERS=0 makes none and claims no criterion; m > T without the factored form is
// refused; a run out of iterations says so under NOPRINT and leaves %CONVERGED 0.
TEST_F(NLSystemTest, PassesAndConvergence) {
  LoadKlein();
  std::string listing = RunText(std::string(kKleinStart) + "NLSYSTEM(INSTRUMENTS,ITERS=0,NOPRINT) / FC FI FW\nDISPLAY %CONVERGED\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  EXPECT_NE(listing.find("NO CONVERGENCE IN 0 ITERATIONS"), std::string::npos) << "[" << listing << "]";
  EXPECT_EQ(Integer("%CONVERGED"), 0);
  EXPECT_EQ(Integer("%ITERS"), 0);
  ExpectNear(Vector("%BETA"), "k2sls_b", 1e-6);
  listing = Run("NLSYSTEM(INSTRUMENTS,ITERS=0,UPD=ONC) / FC FI FW\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  EXPECT_TRUE(IsMissing(Number("%UZWZU")));
  EXPECT_EQ(Integer("%CONVERGED"), 0);
  EXPECT_EQ(listing.find("Std Error   "), std::string::npos) << listing;
  EXPECT_EQ(ErrorOf("NLSYSTEM(INSTRUMENTS,ZUD) / FC FI FW\n"), msg::kMomentConditionCount);
}

// The sample: an entry missing in one equation leaves every equation; SMPL does the same.
TEST_F(NLSystemTest, OneSampleForAllEquations) {
  LoadGrunfeld();
  Run("SET IWE 7 7 = %NA\nCOMPUTE A1=B1=C1=A2=B2=C2=0.0\nNLSYSTEM(NOPRINT,RESIDS=RV) / F1 F2\n"
      "SET R1 = RV(1)\n");
  ASSERT_EQ(ErrorCode, 0);
  EXPECT_EQ(Integer("%NOBS"), 19);
  EXPECT_TRUE(IsMissing(Data("R1")[7]));
  const std::vector<double> dropped = Vector("%BETA");
  Run("SET IWE 7 7 = 1.0\nCOMPUTE A1=B1=C1=A2=B2=C2=0.0\nNLSYSTEM(NOPRINT,SMPL=T.NE.7) / F1 F2\n");
  ASSERT_EQ(ErrorCode, 0);
  EXPECT_EQ(Integer("%NOBS"), 19);
  const std::vector<double> smpl = Vector("%BETA");
  for (size_t i = 0; i < smpl.size(); ++i) EXPECT_NEAR(smpl[i], dropped[i], 1e-6 * std::fabs(dropped[i]) + 1e-9);
}

// A given S is used as it is: %NFREE counts the coefficients only; two identical equations
// make S singular; the refusals of the set-up.
TEST_F(NLSystemTest, GivenCovarianceAndRefusals) {
  LoadGrunfeld();
  Run("DECLARE SYMMETRIC SG\nCOMPUTE SG=%IDENTITY(2)\nCOMPUTE A1=B1=C1=A2=B2=C2=0.0\n"
      "NLSYSTEM(NOPRINT,CV=SG) / F1 F2\n");
  ASSERT_EQ(ErrorCode, 0);
  EXPECT_EQ(Integer("%NFREE"), 6);
  struct Case {
    const char* program;
    int64_t code;
  } cases[] = {
      {"NLSYSTEM / \n", msg::kMissingItem},
      {"NLSYSTEM(INSTRUMENTS) / F1 F2\n", msg::kNoInstruments},
      {"EQUATION EQ IGE\n# CONSTANT VGE\nGROUP MOD EQ\nNLSYSTEM(MODEL=MOD) /\n", msg::kOnlyFormulas},
      {"DECLARE FRML NOCODE\nNLSYSTEM / F1 NOCODE\n", msg::kFormulaNotDefined},
      {"DECLARE SYMMETRIC S3\nCOMPUTE S3=%IDENTITY(3)\nNLSYSTEM(CV=S3) / F1 F2\n", msg::kWrongDimensions},
      {"NLSYSTEM(REJECT=1.0) / F1 F2\n", msg::kNoUsableEntries},
      {"COMPUTE A1=B1=C1=A2=B2=C2=0.0\nNLSYSTEM / F1 F1\n", msg::kSingularResidualCovariance},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.program), c.code) << c.program;
  // A model of formulas is a formula list.
  Run("GROUP FM F1 F2\nCOMPUTE A1=B1=C1=A2=B2=C2=0.0\nNLSYSTEM(MODEL=FM,CVC=1e-7,NOPRINT) /\n");
  ASSERT_EQ(ErrorCode, 0);
  ExpectNear(Vector("%BETA"), "isur_b", 1e-5);
}

}  // namespace
}  // namespace zota::test
