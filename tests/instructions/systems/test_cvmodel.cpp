// CVMODEL run as programs on a 3 x 3 covariance of 150 observations (cvmodel_reference.R
// writes the numbers beside them): the recursive A form with one restriction, the exactly
// identified form, V = diag(theta), the marginal posterior, the B form with D = I, the
// factor in every form, the methods, and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "system_test_support.h"
#include "tests/test_paths.h"

namespace zota::test {
namespace {

const char* const kSetup =
    "DECLARE SYMMETRIC S\nCOMPUTE S=||4.0|1.2,2.5|0.8,0.9,3.0||\n"
    "NONLIN A21 A32\nDECLARE FRML[RECTANGULAR] AF\n"
    "FRML AF = ||1.0,0.0,0.0|A21,1.0,0.0|0.0,A32,1.0||\nCOMPUTE A21=A32=0.0\n";

class CVModelTest : public SystemProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    if (IsSkipped()) return;
    LoadReferences(zota::TestSourceDir() + "/tests/instructions/systems/cvmodel_reference.txt");
    Run(kSetup);
  }
  double Ref(const std::string& name) { return refs_.at(name); }
  int64_t Integer(const char* name) {
    void* v = Global(name);
    return v != nullptr ? *static_cast<int64_t*>(v) : -1;
  }
  // F F' of a 3 x 3 factor stored by columns, packed by rows.
  std::vector<double> Outer(const char* name) {
    std::vector<double> f = Vector(name);
    std::vector<double> out;
    if (f.size() != 9) return out;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j <= i; ++j) {
        double s = 0;
        for (int k = 0; k < 3; ++k) s += f[size_t(k * 3 + i)] * f[size_t(k * 3 + j)];
        out.push_back(s);
      }
    return out;
  }
  void ExpectPacked(const std::vector<double>& v, const std::vector<double>& ref, double tolerance) {
    ASSERT_EQ(v.size(), ref.size());
    for (size_t i = 0; i < v.size(); ++i) EXPECT_NEAR(v[i], ref[i], tolerance) << i;
  }
};

// A recursive A with A(3,1) = 0: A21 = -S21/S11, A32 = -S32/S22, LR = 2 (unrestricted -
// restricted) with its chi-squared significance, and F F' the fitted covariance (S with
// the (3,1) element implied by the restriction).
TEST_F(CVModelTest, RecursiveFormAndItsTest) {
  const std::string listing = Run("CVMODEL(OBS=150,A=AF,FACTOR=F,DVE=DV) S\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  EXPECT_NE(listing.find("Covariance Model-Concentrated Likelihood - Zezorotion by BFGS"), std::string::npos)
      << listing;
  EXPECT_NE(listing.find("Chi-Squared(1)"), std::string::npos);
  EXPECT_NE(listing.find("Log Likelihood Unrestricted"), std::string::npos);
  const std::vector<double> b = Vector("%BETA");
  ASSERT_EQ(b.size(), 2u);
  EXPECT_NEAR(b[0], -1.2 / 4.0, 1e-6);
  EXPECT_NEAR(b[1], -0.9 / 2.5, 1e-6);
  const std::vector<double> se = Vector("%STDERRS");
  ASSERT_EQ(se.size(), 2u);
  EXPECT_NEAR(se[0], Ref("conc_se1"), 1e-5 * Ref("conc_se1"));
  EXPECT_NEAR(se[1], Ref("conc_se2"), 1e-5 * Ref("conc_se2"));
  EXPECT_NEAR(Number("%LOGL"), Ref("conc_logl1"), 1e-9 * std::fabs(Ref("conc_logl1")));
  EXPECT_NEAR(Number("%FUNCVAL"), Ref("conc_logl1"), 1e-9 * std::fabs(Ref("conc_logl1")));
  EXPECT_NEAR(Number("%CDSTAT"), Ref("conc_lr1"), 1e-6);
  EXPECT_NEAR(Number("%SIGNIF"), Ref("conc_signif1"), 1e-7);
  EXPECT_EQ(Integer("%NDFTEST"), 1);
  EXPECT_EQ(Integer("%NVAR"), 3);
  EXPECT_EQ(Integer("%CONVERGED"), 1);
  ExpectPacked(Outer("F"), {4.0, 1.2, 2.5, 1.2 * 0.36, 0.9, 3.0}, 1e-6);
  ExpectPacked(Vector("DV"), {Ref("conc_d1"), Ref("conc_d2"), Ref("conc_d3")}, 1e-6);
}

// Exactly identified: the two likelihoods agree, no test is shown and its variables are 0.
// V = diag(theta) gives the diagonal of S; its test counts the parameters only. D = I with
// a free lower triangular B is the Cholesky factor: F F' = S.
TEST_F(CVModelTest, IdentifiedDiagonalAndBForms) {
  std::string listing = Run("NONLIN A21 A31 A32\nFRML AF = ||1.0,0.0,0.0|A21,1.0,0.0|A31,A32,1.0||\n"
                            "COMPUTE A21=A31=A32=0.0\nCVMODEL(OBS=150,A=AF) S\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  EXPECT_EQ(listing.find("Chi-Squared"), std::string::npos) << listing;
  EXPECT_EQ(listing.find("Significance Level"), std::string::npos) << listing;
  EXPECT_NEAR(Number("%LOGL"), Ref("unres_logl1"), 1e-8 * std::fabs(Ref("unres_logl1")));
  EXPECT_EQ(Number("%CDSTAT"), 0);
  EXPECT_EQ(Number("%SIGNIF"), 0);
  EXPECT_EQ(Integer("%NDFTEST"), 0);

  listing = Run("NONLIN T1 T2 T3\nDECLARE FRML[SYMMETRIC] VF\nFRML VF = ||T1|0.0,T2|0.0,0.0,T3||\n"
                "COMPUTE T1=T2=T3=1.0\nCVMODEL(OBS=150,V=VF,FACTOR=F) S\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  EXPECT_NE(listing.find("Covariance Model-Likelihood"), std::string::npos) << listing;
  ExpectPacked(Vector("%BETA"), {4.0, 2.5, 3.0}, 1e-5);
  EXPECT_NEAR(Number("%LOGL"), Ref("vdiag_logl1"), 1e-9 * std::fabs(Ref("vdiag_logl1")));
  EXPECT_NEAR(Number("%CDSTAT"), Ref("vdiag_lr1"), 1e-6);
  EXPECT_EQ(Integer("%NDFTEST"), 3);
  // The factor of V itself (not of its inverse).
  ExpectPacked(Outer("F"), {4.0, 0.0, 2.5, 0.0, 0.0, 3.0}, 1e-5);

  listing = Run("NONLIN B11 B21 B22 B31 B32 B33\nDECLARE FRML[RECTANGULAR] BF\nFRML BF = ||B11,0.0,0.0|B21,B22,0.0|B31,B32,B33||\n"
                "COMPUTE B11=B22=B33=1.0,B21=B31=B32=0.0\nCVMODEL(OBS=150,B=BF,DMA=IDE,FACTOR=F,DVE=DV) S\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  EXPECT_NEAR(Number("%LOGL"), Ref("unres_logl1"), 1e-8 * std::fabs(Ref("unres_logl1")));
  ExpectPacked(Outer("F"), {4.0, 1.2, 2.5, 0.8, 0.9, 3.0}, 1e-5);
  ExpectPacked(Vector("DV"), {1.0, 1.0, 1.0}, 0);
}

// The marginal posterior names its rows; EVA shows nothing and sets the variables; CG runs
// conjugate gradients from the start; a run out of iterations says so under NOPRINT.
TEST_F(CVModelTest, PosteriorAndMethods) {
  std::string listing = Run("CVMODEL(OBS=150,A=AF,DMA=MAR,PDF=2.0) S\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  EXPECT_NE(listing.find("Covariance Model-Marginal Posterior"), std::string::npos) << listing;
  EXPECT_NE(listing.find("Log Posterior"), std::string::npos);
  EXPECT_NE(listing.find("Prior DF"), std::string::npos);
  EXPECT_EQ(listing.find("Log Likelihood"), std::string::npos);
  EXPECT_NEAR(Number("%LOGL"), Ref("marg_logl1"), 1e-9 * std::fabs(Ref("marg_logl1")));
  EXPECT_EQ(Integer("%NDFTEST"), 1);

  listing = Run("CVMODEL(OBS=150,A=AF,METHOD=EVA) S\n");
  ASSERT_EQ(ErrorCode, 0);
  EXPECT_EQ(listing, "");
  EXPECT_NEAR(Number("%LOGL"), Ref("conc_logl1"), 1e-6 * std::fabs(Ref("conc_logl1")));

  listing = Run("COMPUTE A21=A32=0.0\nCVMODEL(OBS=150,A=AF,METHOD=CG) S\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  EXPECT_NE(listing.find("Zezorotion by Conjugate Gradient"), std::string::npos) << listing;
  EXPECT_NEAR(Vector("%BETA")[0], -0.3, 1e-5);
  listing = Run("COMPUTE A21=A32=0.0\nCVMODEL(OBS=150,A=AF,PMETHOD=SIMPLEX,PITERS=5,METHOD=GENETIC,ITERS=60) S\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  EXPECT_NEAR(Vector("%BETA")[1], -0.36, 1e-3);

  listing = Run("COMPUTE A21=A32=0.0\nCVMODEL(OBS=150,A=AF,ITERS=2,NOPRINT) S\nDISPLAY %CONVERGED\n");
  EXPECT_NE(listing.find("NO CONVERGENCE IN 2 ITERATIONS"), std::string::npos) << listing;
  EXPECT_EQ(Integer("%CONVERGED"), 0);
  // Without OBS the saved regression's count: this instruction's own last fit.
  listing = Run("CVMODEL(A=AF) S\n");
  EXPECT_NE(listing.find("Observations                             150"), std::string::npos) << listing;
}

// An inequality that binds: BFGS with inequalities and the simplex both stop on the bound.
TEST_F(CVModelTest, ConstrainedParameters) {
  for (const char* method : {"BFGS", "SIMPLEX"}) {
    const std::string listing = Run((std::string("NONLIN A21 A32 A32>=-0.2\nCOMPUTE A21=A32=0.0\nCVMODEL(OBS=150,A=AF,METHOD=") +
                                     method + ") S\n").c_str());
    ASSERT_EQ(ErrorCode, 0) << listing;
    const std::vector<double> b = Vector("%BETA");
    ASSERT_EQ(b.size(), 2u);
    EXPECT_NEAR(b[0], -0.3, 1e-3) << method;
    EXPECT_NEAR(b[1], -0.2, 1e-5) << method;
  }
}

TEST_F(CVModelTest, Refusals) {
  // Without OBS and a saved regression, T is 1.
  const std::string listing = Run("CVMODEL(A=AF) S\n");
  EXPECT_NE(listing.find("Observations                               1\n"), std::string::npos) << listing;
  struct Case {
    const char* program;
    int64_t code;
  } cases[] = {
      {"CVMODEL(OBS=150) S\n", msg::kOneOfRequired},
      {"CVMODEL(OBS=150,A=AF)\n", msg::kMissingItem},
      {"DECLARE FRML[RECTANGULAR] A2\nFRML A2 = ||1.0,0.0|A21,1.0||\nCVMODEL(OBS=150,A=A2) S\n", msg::kWrongDimensions},
      {"DECLARE SYMMETRIC H\nCOMPUTE H=%IDENTITY(3)\nCVMODEL(OBS=150,A=AF,HES=H) S\n", msg::kWrongDimensions},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.program), c.code) << c.program;
}

}  // namespace
}  // namespace zota::test
