// SUR(INSTRUMENTS) run as programs on Klein's model I (sysgmm_reference.R writes the numbers
// beside the data): three-stage least squares against systemfit, dependent moments (plain,
// centred and masked) against their moment equations, the weighting each option reports, SWO, and
// the refusals.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "language/workspace/matrix.h"
#include "system_test_support.h"
#include "tests/test_paths.h"

namespace zota::test {
namespace {

const char* const kKlein =
    "INSTRUMENTS CONSTANT GOVEXP TAXES GOVWAGE TREND CAPITALLAG CORPPROFLAG GNPLAG\n"
    "EQUATION ECONS CONSUMP\n# CONSTANT CORPPROF CORPPROFLAG WAGES\n"
    "EQUATION EINV INVEST\n# CONSTANT CORPPROF CORPPROFLAG CAPITALLAG\n"
    "EQUATION EWAGE PRIVWAGE\n# CONSTANT GNP GNPLAG TREND\n";
const char* const kThree = " 3 2 22\n# ECONS\n# EINV\n# EWAGE\n";
const char* const kTwo = " 2 2 22\n# ECONS\n# EINV\n";
const char* const kFive = "INSTRUMENTS CONSTANT GOVEXP TAXES GOVWAGE TREND\n";

class SurInstrumentsTest : public SystemProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    if (IsSkipped()) return;
    LoadReferences(zota::TestSourceDir() + "/tests/instructions/systems/sysgmm_reference.txt");
    // Klein's data as series named by the header (upper case), 1920 at entry 1.
    LoadSeries(zota::TestSourceDir() + "/tests/instructions/systems/data/klein.csv", 22, kKlein);
  }
  void ExpectNear(const std::vector<double>& v, const std::string& name, double tolerance) {
    ASSERT_FALSE(v.empty()) << name;
    for (size_t i = 0; i < v.size(); ++i) {
      const double ref = refs_.at(name + std::to_string(i + 1));
      // The normal equations lose a few digits on the small coefficients of this design.
      EXPECT_NEAR(v[i], ref, tolerance * (std::fabs(ref) + 0.1)) << name << i + 1;
    }
  }
};

TEST_F(SurInstrumentsTest, KleinByThreeStageLeastSquaresMatchesSystemfit) {
  const std::string listing = Run((std::string("SUR(INS,CVO=SG,SWO=W)") + kThree).c_str());
  ASSERT_EQ(ErrorCode, 0) << listing;
  EXPECT_NE(listing.find("GMM-Factored Weight Matrix (3SLS)"), std::string::npos) << listing;
  EXPECT_NE(listing.find("Iterations Taken"), std::string::npos);
  EXPECT_NE(listing.find("J-Specification(12)"), std::string::npos) << listing;
  ExpectNear(Vector("%BETA"), "tsls_b", 1e-7);
  ExpectNear(Vector("%STDERRS"), "tsls_se", 1e-7);
  ExpectNear(Packed("SG"), "tsls_sigma", 1e-7);
  EXPECT_NEAR(Number("%JSTAT"), refs_.at("tsls_j1"), 1e-7 * refs_.at("tsls_j1"));
  EXPECT_EQ(Integer("%NDFJ"), 12);
  EXPECT_TRUE(IsMissing(Number("%LOGL")));
  // SWO: the 24 x 24 Kronecker product Sigma^-1 (x) (Z'Z)^-1, packed.
  EXPECT_EQ(Packed("W").size(), 24u * 25u / 2u);
}

// ROB: the sandwich with the moment covariance of the final residuals, not the weights.
TEST_F(SurInstrumentsTest, RobustThreeStageLeastSquares) {
  const std::string listing = Run((std::string("SUR(INS,ROB,NOSIGMA)") + kThree).c_str());
  ASSERT_EQ(ErrorCode, 0) << listing;
  ExpectNear(Vector("%BETA"), "tsls_b", 1e-7);
  ExpectNear(Vector("%STDERRS"), "rob_se", 1e-6);
}

TEST_F(SurInstrumentsTest, DependentMomentsAndAMaskMatchTheirMomentEquations) {
  std::string listing = Run((std::string(kFive) + "SUR(INS,ZUD)" + kTwo).c_str());
  ASSERT_EQ(ErrorCode, 0) << listing;
  EXPECT_NE(listing.find("GMM-Continuously Updated Weight Matrix"), std::string::npos) << listing;
  ExpectNear(Vector("%BETA"), "zud_b", 1e-6);
  ExpectNear(Vector("%STDERRS"), "zud_se", 1e-6);
  EXPECT_NEAR(Number("%JSTAT"), refs_.at("zud_j1"), 1e-6);
  EXPECT_EQ(Integer("%NDFJ"), 2);
  // A given residual covariance starts the count at 1: that one pass is weighted by it, so
  // the identity gives two-stage least squares.
  listing = Run((std::string(kFive) + "DECLARE SYMM I2(2,2)\nEWISE I2(I,J) = 1.0*(I==J)\n"
                                      "SUR(INS,ZUD,CV=I2,NOSIGMA)" + kTwo).c_str());
  ASSERT_EQ(ErrorCode, 0) << listing;
  ExpectNear(Vector("%BETA"), "iv_b", 1e-7);
  // Centred: the moment covariance about the mean of the moment contributions.
  listing = Run((std::string(kFive) + "SUR(INS,CEN,NOSIGMA)" + kTwo).c_str());
  ASSERT_EQ(ErrorCode, 0) << listing;
  EXPECT_NE(listing.find("GMM-Continuously Updated Weight Matrix"), std::string::npos) << listing;
  ExpectNear(Vector("%BETA"), "cen_b", 1e-6);
  EXPECT_NEAR(Number("%JSTAT"), refs_.at("cen_j1"), 1e-6);
  // A zero for the trend in the consumption equation: M 9, J with one degree of freedom.
  listing = Run((std::string(kFive) + "DECLARE RECT MK(5,2)\nEWISE MK(I,J) = 1.0\n"
                                      "COMPUTE MK(5,1) = 0.0\nSUR(INS,MAS=MK,SWO=W)" + kTwo).c_str());
  ASSERT_EQ(ErrorCode, 0) << listing;
  ExpectNear(Vector("%BETA"), "mask_b", 1e-6);
  EXPECT_NEAR(Number("%JSTAT"), refs_.at("mask_j1"), 1e-6);
  EXPECT_EQ(Integer("%NDFJ"), 1);
  EXPECT_EQ(Packed("W").size(), 9u * 10u / 2u);
}

// Two lags of dependence: the long-run covariance of the stacked moments with the Newey-West
// window. The flat window LAG gives alone leaves that covariance indefinite on these data, and
// the refusal says so rather than weighting by it.
TEST_F(SurInstrumentsTest, DependentMomentsWithLagsMatchTheLongRunCovariance) {
  std::string listing = Run((std::string(kFive) + "SUR(INS,ZUD,LAG=2,LWI=NEW)" + kTwo).c_str());
  ASSERT_EQ(ErrorCode, 0) << listing;
  ExpectNear(Vector("%BETA"), "nw_b", 1e-6);
  ExpectNear(Vector("%STDERRS"), "nw_se", 1e-6);
  EXPECT_NEAR(Number("%JSTAT"), refs_.at("nw_j1"), 1e-6);
  EXPECT_EQ(Integer("%NDFJ"), 2);
  listing = Run((std::string(kFive) + "SUR(INS,ZUD,LAG=2,NOSIGMA)" + kTwo).c_str());
  EXPECT_EQ(ErrorCode, 1413) << listing;
  EXPECT_NE(listing.find("generalized inverse"), std::string::npos) << listing;
}

TEST_F(SurInstrumentsTest, EachWeightingReportsItsDescription) {
  struct Case {
    const char* options;
    const char* description;
  } cases[] = {
      {"INS,LAG=4", "GMM-No ZU Dependence"},
      {"INS,CLU=CL", "GMM-Grouped Weight Matrix"},
      {"INS,UPD=ONC", "GMM-Single Weight Matrix"},
      {"INS,SW=W10", "GMM-Input Weight Matrix"},
  };
  for (const Case& c : cases) {
    const std::string listing =
        Run((std::string(kFive) + "SET CL = T\nDECLARE SYMM W10(10,10)\nEWISE W10(I,J) = 1.0*(I==J)\nSUR(" +
             c.options + ",NOSIGMA)" + kTwo).c_str());
    ASSERT_EQ(ErrorCode, 0) << c.options << listing;
    EXPECT_NE(listing.find(c.description), std::string::npos) << c.options << listing;
  }
}

// A given zero mean of the moments keeps the dependent weighting; the robust J forms; CREATE
// evaluates the saved coefficients under an input weighting with no J.
TEST_F(SurInstrumentsTest, ZeroMeanRobustJAndCreate) {
  std::string listing = Run((std::string(kFive) + "DECLARE VECT Z0(10)\nEWISE Z0(I) = 0.0\n"
                                                  "SUR(INS,ZUM=Z0,JRO=DIS,NOSIGMA)" + kTwo).c_str());
  ASSERT_EQ(ErrorCode, 0) << listing;
  EXPECT_NE(listing.find("GMM-Continuously Updated Weight Matrix"), std::string::npos) << listing;
  ExpectNear(Vector("%BETA"), "zud_b", 1e-6);
  EXPECT_NEAR(Number("%JSTAT"), refs_.at("zud_j1"), 1e-6);
  const double signif = Number("%JSIGNIF");
  EXPECT_TRUE(signif > 0 && signif <= 1) << signif;
  Run((std::string(kFive) + "SUR(INS,ZUD,JRO=STA,NOPRINT,NOSIGMA)" + kTwo).c_str());
  ASSERT_EQ(ErrorCode, 0);
  const double robust = Number("%JSTAT");
  EXPECT_TRUE(std::isfinite(robust) && robust > 0) << robust;
  EXPECT_EQ(Integer("%NDFJ"), 2);
  const std::vector<double> beta = Vector("%BETA");
  listing = Run((std::string(kFive) + "SUR(INS,CRE,NOSIGMA)" + kTwo).c_str());
  ASSERT_EQ(ErrorCode, 0) << listing;
  EXPECT_NE(listing.find("GMM-Input Weight Matrix"), std::string::npos) << listing;
  EXPECT_EQ(listing.find("J-Specification"), std::string::npos) << listing;
  EXPECT_EQ(Vector("%BETA"), beta);
}

// Reading the entries in reverse order reads the instruments in the same order as the
// variables: the estimate does not change.
TEST_F(SurInstrumentsTest, ShuffledEntriesGiveTheSameEstimate) {
  Run((std::string("SUR(INS,NOPRINT,NOSIGMA)") + kThree).c_str());
  ASSERT_EQ(ErrorCode, 0);
  const std::vector<double> beta = Vector("%BETA");
  Run((std::string("DECLARE SERIES[INTEGER] REV\nGSET REV = 24-T\nSUR(INS,NOPRINT,NOSIGMA,SHU=REV)") + kThree).c_str());
  ASSERT_EQ(ErrorCode, 0);
  const std::vector<double> shuffled = Vector("%BETA");
  ASSERT_EQ(shuffled.size(), beta.size());
  for (size_t i = 0; i < beta.size(); ++i) EXPECT_NEAR(shuffled[i], beta[i], 1e-7 * (std::fabs(beta[i]) + 1)) << i;  // summed in another order
}

TEST_F(SurInstrumentsTest, Refusals) {
  struct Case {
    std::string program;
    int64_t error;
  } cases[] = {
      // 24 moments with dependent residuals for 21 observations.
      {std::string("SUR(INS,ZUD)") + kThree, 1421},
      {std::string(kFive) + "DECLARE SYMM SW\nSUR(INS,SW=SW)" + kTwo, 601},
      {std::string(kFive) + "DECLARE SYMM SW(3,3)\nSUR(INS,SW=SW)" + kTwo, 605},
      {std::string(kFive) + "DECLARE RECT MK(2,5)\nEWISE MK(I,J) = 1.0\nSUR(INS,MAS=MK)" + kTwo, 605},
      {std::string(kFive) + "DECLARE VECT ZM(3)\nSUR(INS,ZUM=ZM)" + kTwo, 605},
      // The list emptied.
      {"INSTRUMENTS(DROP) CONSTANT GOVEXP TAXES GOVWAGE TREND\nSUR(INS)" + std::string(kTwo), 1408},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.program), c.error) << c.program;
}

}  // namespace
}  // namespace zota::test
