// VCV and RATIO run as programs: the divisor T with and without centring, the reserved
// results, and RATIO's statistic and its warnings.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../program_test_support.h"

namespace zota::test {
namespace {

// Each test runs short programs through the ProgramTest fixture and then reads the program's
// variables back by name. SetUp gives every test the same four-entry series, so expected moments
// can be worked out by hand from sums such as 1+4+9+16 = 30. Number and Integer turn a lookup into
// a value, with a sentinel when the name is not found.
class VcvRatioTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // A skip in the base SetUp returns only from that function, so this one must check for it
    // before running a program.
    if (IsSkipped()) return;
    // X = 1..4, Y = X^2: hand-checkable moments.
    Run("ALLOCATE 0 4\nSET X = T\nSET Y = T*T\nSET Z = 3-T\n");
  }
  // The cast is unchecked: the name must belong to a real variable, and integer ones go through
  // Integer.
  double Number(const char* name) {
    void* v = Global(name);
    return v != nullptr ? *static_cast<double*>(v) : -999;
  }
  int64_t Integer(const char* name) {
    void* v = Global(name);
    return v != nullptr ? *static_cast<int64_t*>(v) : -1;
  }
};

TEST_F(VcvRatioTest, VcvDividesByTWithAndWithoutCentring) {
  const struct {
    const char* options;
    double xx, xy, yy;
  } cases[] = {
      {"NOPRINT,MAT=M", 30.0 / 4, 100.0 / 4, 354.0 / 4},
      {"NOPRINT,CEN,MAT=M", 5.0 / 4, 25.0 / 4, 129.0 / 4},
  };
  // Centring takes T times the product of the means off each sum: for XY, 100 - 4*2.5*7.5 = 25.
  for (const auto& c : cases) {
    Run((std::string("DECLARE SYMMETRIC M\nVCV(") + c.options +
         ")\n# X Y\nCOMPUTE A=M(1,1),B=M(2,1),C=M(2,2),S=%SIGMA(1,2),D=%LOGDET\n")
            .c_str());
    EXPECT_EQ(ErrorCode, 0) << c.options;
    EXPECT_NEAR(Number("A"), c.xx, 1e-12) << c.options;
    EXPECT_NEAR(Number("B"), c.xy, 1e-12) << c.options;
    EXPECT_NEAR(Number("C"), c.yy, 1e-12) << c.options;
    EXPECT_NEAR(Number("S"), c.xy, 1e-12) << c.options;
    // The 2x2 determinant by hand: 7.5*88.5 - 25^2 = 38.75 uncentred, 1.25 centred.
    EXPECT_NEAR(Number("D"), std::log(c.xx * c.yy - c.xy * c.xy), 1e-12) << c.options;
    EXPECT_EQ(Integer("%NOBS"), 4);
    EXPECT_EQ(Integer("%NVAR"), 2);
  }
  // Entries 2 to 4 leave Y = 4, 9, 16, whose mean is 29/3.
  Run("VCV(NOPRINT,CEN) 2 4\n# X Y\nCOMPUTE A=%MEANV(2)\n");
  EXPECT_NEAR(Number("A"), 29.0 / 3, 1e-12);
  EXPECT_EQ(Integer("%NOBS"), 3);
}

TEST_F(VcvRatioTest, VcvReportShowsCovariancesAndCorrelations) {
  const std::string listing = Run("VCV(CEN)\n# X Z\n");
  EXPECT_NE(listing.find("Covariance\\Correlation Matrix"), std::string::npos) << listing;
  EXPECT_NE(listing.find("-1.0000"), std::string::npos) << listing;  // Z = 3 - X
  // A window title shows the report even without PRINT.
  Run("VCV(NOPRINT,WIN=\"Residuals\")\n# X Z\n");
  EXPECT_EQ(ErrorCode, 0);
}

TEST_F(VcvRatioTest, RatioStatisticAndWarnings) {
  std::string listing = Run("RATIO(DEG=2)\n# X Y\n# X Y\n");
  EXPECT_EQ(ErrorCode, 0);
  EXPECT_EQ(Number("%CDSTAT"), 0);
  EXPECT_EQ(Number("%SIGNIF"), 1);
  EXPECT_NE(listing.find("Chi-Squared(2)="), std::string::npos) << listing;

  // Different lists: (T - MCO) |log det A - log det B| against the chi-squared tail.
  Run("RATIO(DEG=1,MCO=1)\n# X\n# Y\n");
  // T - MCO is 4 - 1 = 3, so c = 3*log(11.8), about 7.40.
  const double c = 3 * std::fabs(std::log(30.0 / 4) - std::log(354.0 / 4));
  EXPECT_NEAR(Number("%CDSTAT"), c, 1e-12);
  // With one degree of freedom the chi-squared upper tail equals erfc(sqrt(c/2)).
  EXPECT_NEAR(Number("%SIGNIF"), std::erfc(std::sqrt(c / 2)), 1e-10);

  const struct {
    const char* program;
    int64_t message;
    bool statistic;  // the statistic is computed
  } cases[] = {
      {"RATIO\n# X Y\n# X Y\n", 210, true},
      {"RATIO(DEG=-1)\n# X Y\n# X Y\n", 1502, false},
      {"RATIO(DEG=1)\n# X X\n# X Y\n", 1406, false},
      {"RATIO(DEG=1,MCO=4)\n# X Y\n# X Y\n", 1501, false},
      {"RATIO(DEG=1)\n# X Y\n# X\n", 1211, false},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(ErrorOf(k.program), k.message) << k.program;
    if (k.message == 1211) continue;
    EXPECT_EQ(!IsMissing(Number("%CDSTAT")), k.statistic) << k.program;
    // The significance is missing in the 210 case too, although its statistic is computed.
    EXPECT_TRUE(IsMissing(Number("%SIGNIF"))) << k.program;
  }
}

}  // namespace
}  // namespace zota::test
