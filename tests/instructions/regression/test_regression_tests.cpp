// EXCLUDE, TEST, RESTRICT, MRESTRICT and CDF run in programs against a saved least-squares
// fit of y on a constant, x1 and x2 (tests/estimators/least_squares/restrictions_reference.R
// made the numbers with car::linearHypothesis).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "language/workspace/series.h"
#include "reports/regression_info.h"
#include "reports/regression_results.h"
#include "../program_test_support.h"

namespace zota::test {
namespace {

// Checks the regression test instructions by running small programs and searching the printed text
// for known numbers. SetUp names three series X1, X2 and Y and saves a ready-made fit through
// SaveFit, so most tests need no data and no estimation. The instructions read that saved fit,
// which is state shared by the programs run within one test: a program that replaces it changes
// what later ones see. Tests call SaveFit again to change the variance or the kind of covariance,
// and REGRESSIONINFO::ForgetSaved drops the fit at the end.
class RegressionTestsTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // A skip in the base SetUp does not stop this function by itself, so without the return the
    // programs below would still run.
    if (IsSkipped()) return;
    Run("ALLOCATE 3 10\nEQV 1 2 3\nX1 X2 Y\n");
    SaveFit(0.253910981596576, 1);
  }
  void TearDown() override {
    REGRESSIONINFO::ForgetSaved();
    ProgramTest::TearDown();
  }
  // The fit with the given s2 and statistic type (2: the basis is the HC0 covariance).
  void SaveFit(double s2, int32_t statisticType) {
    // The position in this table is the coefficient number used on the cards: 1 is the constant, 2
    // is X1 and 3 is X2. "# 2 3" therefore means x1 and x2.
    table_[0] = {SERIES::GetHandle(0), 0};
    table_[1] = {SERIES::GetHandle(1), 0};
    table_[2] = {SERIES::GetHandle(2), 0};
    std::strcpy(labels_[0], "Constant");
    std::strcpy(labels_[1], "X1");
    std::strcpy(labels_[2], "X2");
    const double b[3] = {0.606630432154002, 0.624219365916181, 0.612748180213296};
    // Lower triangle packed by rows: (1,1), (2,1), (2,2), (3,1), (3,2), (3,3). The third number
    // belongs to X1: 0.0389888 times s2 0.253911 is 0.0099, a standard error of 0.0995, and
    // 0.624219 over that is the 6.27374 expected below.
    const double xxi[6] = {0.533013107300911, -0.0244462044448744, 0.0389887789896254,
                           -0.0575258155788251, -0.036607337186525, 0.0498778747793281};
    const double hc0[6] = {0.143589589011415,    -0.0207219920982024, 0.00975122373794654,
                           0.00153297495707592, -0.00735454940160384, 0.00783745679555703};
    std::memcpy(beta_, b, sizeof b);
    // Both arrays hold six doubles, so one size serves either choice. The first still has to be
    // multiplied by s2, while the second is already a covariance.
    std::memcpy(basis_, statisticType == 1 ? xxi : hc0, sizeof xxi);
    REGRESSIONINFO r;
    r.KindFlags = kRegHasRange | kRegHasArrays | kRegLinearForm | kRegLeastSquares |
                  kRegResidualsRecomputable | kRegRestrictable;
    r.Labels = labels_;
    r.Table = table_;
    r.Coefficients = beta_;
    r.CrossProducts = basis_;
    r.NReg = 3;
    r.NObs = 10;
    // 10 observations less 3 coefficients, the second degrees of freedom in F(2,7) and the degrees
    // of freedom in t(7).
    r.NDF = 7;
    r.SEESQ = s2;
    r.StatisticType = statisticType;
    r.HaveCovariance = 1;
    r.LeastSquares = 1;
    r.Dependent = SERIES::GetHandle(3);
    r.Range.start = 1;
    r.Range.end = 10;
    RegressionFinishUp(&r, FALSE, kRegVarSave | kRegVarBeta);
  }
  // The record built in SaveFit points into these arrays. As members they stay valid after it
  // returns, and a second call overwrites them.
  VARLAG table_[3];
  REGLABEL labels_[3];
  double beta_[3];
  double basis_[6];
};

// The sign of t depends on the instruction. TEST shows b - r: (0.62422 - 1) / 0.0995 = -3.7768.
// RESTRICT and MRESTRICT show r - Rb: (1 - 1.23697) / 0.06304 = -3.75892. F is the square of
// either, so it hides a change of sign.
TEST_F(RegressionTestsTest, TestLinesMatchTheReference) {
  const struct {
    const char* program;
    const char* expected;
  } cases[] = {
      {"exclude\n# x1 x2\n",
       "\nNull Hypothesis : The Following Coefficients Are Zero\nX1 X2\n"
       "F(2,7)=       202.19 with Significance Level 0.00000064\n\n"},
      // q times the F, not the statistic on the unscaled (X'X)^-1.
      {"exclude(form=chi)\n# x1 x2\n",
       "Chi-Squared(2)=       404.388 or F(2,*)=       202.19 with Significance Level 0.00000000\n"},
      {"test\n# 2\n# 1.0\n",
       "t(7)=    -3.7768 or F(1,7)=    14.2642 with Significance Level 0.00692116\n"},
      {"restrict 1\n# 2 3\n# 1.0 1.0 1.0\n",
       "t(7)=   -3.75892 or F(1,7)=    14.1295 with Significance Level 0.00708486\n"},
      {"restrict(form=chi) 1\n# 2 3\n# 1.0 1.0 1.0\n",
       "Chi-Squared(1)=       14.1295 with Significance Level 0.00017065\n"},
      {"declare rect rr(1,3)\ncompute rr = ||0.0,1.0,1.0||\ncompute vv = ||1.0||\n"
       "mrestrict 1 rr vv\n",
       "t(7)=   -3.75892 or F(1,7)=    14.1295 with Significance Level 0.00708486\n"},
      // A number given twice keeps its later weight: x1 = b1 exactly.
      {"restrict 1\n# 2 2\n# 5.0 1.0 0.624219365916181\n",
       "t(7)=          0 or F(1,7)=          0 with Significance Level 1.00000000\n"},
      // Without r, MRESTRICT tests Rb = 0.
      {"declare rect rz(1,3)\ncompute rz = ||0.0,1.0,0.0||\nmrestrict 1 rz\n",
       "t(7)=   -6.27374 or F(1,7)=    39.3598 with Significance Level 0.00041453\n"},
      {"test(all,zeros,title=\"Everything\")\n",
       "\nEverything\n\nNull Hypothesis : The Following Coefficients Are Zero\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    const std::string out = Run(c.program);
    EXPECT_NE(out.find(c.expected), std::string::npos) << out;
    // "##" introduces errors and warnings alike, so these programs must finish without either.
    EXPECT_EQ(out.find("##"), std::string::npos) << out;
  }
  // The variables of a test: F on (1, 7).
  const std::string out = Run("restrict 1\n# 2 3\n# 1.0 1.0 1.0\ndisplay %cdstat %signif %ndftest\n");
  // After a single restriction %cdstat holds the F, 14.12951, and not the signed t of -3.75892
  // that is printed beside it. %ndftest holds the numerator degrees of freedom.
  EXPECT_NE(out.find("14.12951 0.00708 1"), std::string::npos) << out;
}

TEST_F(RegressionTestsTest, RobustCovarianceGivesChiSquared) {
  // s2 is the same as in SetUp, but it must not enter the statistic here. The quadratic form in
  // the HC0 matrix alone gives 552.537, and half of that is the 276.27 shown as F.
  SaveFit(0.253910981596576, 2);
  const std::string out = Run("exclude\n# x1 x2\n");
  EXPECT_NE(out.find("Chi-Squared(2)=       552.537 or F(2,*)=       276.27 with"), std::string::npos)
      << out;
}

TEST_F(RegressionTestsTest, DependentAndEmptyTests) {
  // The same restriction twice uses one degree of freedom, with warning 1213.
  std::string out = Run("restrict 2\n# 2 3\n# 1.0 1.0 1.0\n# 2 3\n# 1.0 1.0 1.0\n");
  EXPECT_NE(out.find("## Unassigned 1213"), std::string::npos) << out;
  // 1213 is only a warning: the test goes on with the one independent restriction and gives the
  // same F as when it is stated once.
  EXPECT_NE(out.find("F(1,7)=        14.13 with"), std::string::npos) << out;
  // Every hypothesised value missing: nothing is tested and the variables stay.
  Run("compute %cdstat = 99.0\n");
  out = Run("compute hv = ||%na,%na,%na||\ntest(all,vec=hv)\ndisplay %cdstat\n");
  EXPECT_EQ(out.find("Significance"), std::string::npos) << out;
  // 99 serves as a marker, since a test that did run would have overwritten %cdstat.
  EXPECT_NE(out.find("99.00000"), std::string::npos) << out;
  // No residual variance: warning 1407 and no statistic.
  SaveFit(0.0, 1);
  out = Run("exclude\n# x1\n");
  EXPECT_NE(out.find("## Unassigned 1407"), std::string::npos) << out;
  EXPECT_EQ(out.find("Significance"), std::string::npos) << out;
}

TEST_F(RegressionTestsTest, RestrictedEstimatesReachTheOptionsAndTheSavedFit) {
  std::string out = Run("restrict(coe=bb,cov=vv,noprint) 1\n# 2 3\n# 1.0 1.0 1.0\n"
                        "display bb\ndisplay vv(1,1) vv(3,2)\ndisplay %beta(2)\n");
  // The restricted weights add to one: 0.58816 + 0.41184.
  EXPECT_NE(out.find("1.84767 0.58816 0.41184"), std::string::npos) << out;
  // COV returns the restricted matrix without the factor s2. For (3,2) that is -0.03661 - 0.00238
  // * 0.01327 / 0.01565 = -0.03863.
  EXPECT_NE(out.find("0.10371 -0.03863"), std::string::npos) << out;
  EXPECT_NE(out.find("-0.03863\n0.62422\n"), std::string::npos) << out;  // not replaced
  // An explicit PRI shows the restricted coefficients; REP replaces the saved ones.
  out = Run("restrict(print,replace) 1\n# 2 3\n# 1.0 1.0 1.0\ndisplay %beta(2) %xx(3,3)\n");
  EXPECT_NE(out.find("Restricted Regression"), std::string::npos) << out;
  EXPECT_NE(out.find("0.58816 0.03863"), std::string::npos) << out;
  // Imposed, the restriction now holds exactly.
  out = Run("restrict 1\n# 2 3\n# 1.0 1.0 1.0\n");
  // In the replaced matrix X1 and X2 have equal variances and the opposite covariance, so b1 + b2
  // has variance 0.03863 + 0.03863 - 2 * 0.03863 = 0 and there is nothing left to divide by.
  EXPECT_EQ(out.find("Significance"), std::string::npos) << out;
  EXPECT_NE(out.find("## Unassigned 1213"), std::string::npos) << out;
}

// The fit of y - x2 on x1 - x2 (R lm, restrictions_reference.R data) is the restricted one.
TEST_F(RegressionTestsTest, CreateFitsTheRestrictedRegression) {
  // CREATE computes residuals and a new sum of squares, so unlike the tests above it needs real
  // values in the series.
  Run("compute v2 = ||3.1,1.2,4.5,2.2,5.9,4.1,7.7,6.0,9.8,7.4||\n"
      "compute vy = ||2.3,3.1,5.2,4.8,7.9,6.5,9.8,9.1,12.5,11.0||\n"
      "set x1 = t\nset x2 = v2(t)\nset y = vy(t)\n");
  std::string out = Run("restrict(create,noprint,frm=ff) 1 rr cc\n# 2 3\n# 1.0 1.0 1.0\n"
                        "display %rss %ndf %seesq %nobs\ndisplay %stderrs\n"
                        "display rr(1) rr(10) cc(1) cc(3)\n");
  // The restriction gives back one degree of freedom, 10 - 3 + 1 = 8, and %seesq is 5.36501 / 8.
  EXPECT_NE(out.find("5.36501 8 0.67063 10\n"), std::string::npos) << out;
  // X1 and X2 share a standard error because b2 = 1 - b1. Here s2 is the new one: the square root
  // of 0.67063 * 0.03863 is 0.16095.
  EXPECT_NE(out.find("0.26373 0.16095 0.16095\n"), std::string::npos) << out;
  EXPECT_NE(out.find("-1.41252 0.22310 1.84767 0.41184\n"), std::string::npos) << out;
  // It is now the last regression: testing the restriction again finds nothing to test.
  out = Run("restrict 1\n# 2 3\n# 1.0 1.0 1.0\n");
  EXPECT_NE(out.find("## Unassigned 1213"), std::string::npos) << out;
}

// A card for RESTRICT needs the weights and then the value, so two coefficients take three
// numbers. The huge count still fits a 64-bit integer, so it is refused for its size and not as an
// unreadable number.
TEST_F(RegressionTestsTest, BadInputIsRefusedBeforeAnyTest) {
  const struct {
    const char* program;
    const char* message;
  } cases[] = {
      {"exclude\n# x1{1}\n", "## Unassigned 1404"},
      {"test\n# 4\n# 1.0\n", "## Unassigned 1411"},
      {"test\n# 2 3\n# 1.0\n", "## Unassigned 703"},  // a short card
      {"restrict 1\n# 2 3\n# 1.0 1.0\n", "## Unassigned 703"},
      {"restrict 0\n", "## Unassigned 1502"},
      {"restrict 9000000000000000000\n", "## Unassigned 1504"},
      {"restrict\n", "## Unassigned 403"},
      {"mrestrict 1\n", "## Unassigned 403"},
      {"declare rect rr(2,3)\nmrestrict 0 rr\n", "## Unassigned 1502"},
      {"declare rect rr(2,3)\nmrestrict 1 rr\n", "## Unassigned 605"},
      {"compute vv = ||1.0,2.0||\ntest(all,vec=vv)\n", "## Unassigned 605"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    const std::string out = Run(c.program);
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
    EXPECT_EQ(out.find("Significance"), std::string::npos) << out;
  }
  // With no saved fit, all three instructions must stop with 1401, even where their other input is
  // well formed.
  REGRESSIONINFO::ForgetSaved();
  for (const char* program :
       {"exclude(all)\n", "test(all,zeros)\n", "declare rect rr(1,3)\nmrestrict 1 rr\n"}) {
    const std::string out = Run(program);
    EXPECT_NE(out.find("## Unassigned 1401"), std::string::npos) << program << out;
  }
}

// The delta method by hand (tests/estimators/least_squares/restrictions_reference.R data):
// b1/b2 has standard error 0.334382619888977, t 3.04657246012754, level 0.018673156976849;
// b1 + b2 has variance 0.00397420945234324.
TEST_F(RegressionTestsTest, SummarizeByTheDeltaMethod) {
  std::string out = Run("summarize %beta(2)/%beta(3)\ndisplay %sumlc %varlc %cdstat %signif\n");
  EXPECT_NE(out.find("Summary of Function of Coefficients\n\nValue"), std::string::npos) << out;
  // Here %cdstat is the t statistic, not its square as after RESTRICT: 1.01872 / 0.33438 =
  // 3.04657. %varlc is the squared standard error.
  EXPECT_NE(out.find("1.01872 0.11181 3.04657 0.01867"), std::string::npos) << out;
  // Numerical derivatives agree, and the saved coefficients are as they were.
  out = Run("summarize(num,noprint,der=dd) %beta(2)/%beta(3)\n"
            "display %sumlc %varlc %cdstat\ndisplay dd\ndisplay %beta\n");
  EXPECT_NE(out.find("1.01872 0.11181 3.04657\n"), std::string::npos) << out;
  // The derivatives of b1/b2 are 1/b2 = 1.63199 and -b1/b2^2 = -1.66254, with 0 for the constant.
  EXPECT_NE(out.find("0.00000 1.63199 -1.66254\n"), std::string::npos) << out;
  EXPECT_NE(out.find("0.60663 0.62422 0.61275\n"), std::string::npos) << out;
  // An error inside the function leaves them as they were too.
  out = Run("compute ww = ||1.0||\nsummarize(num) %beta(2)/%beta(3)+%dot(ww,||1.0,2.0||)\n");
  EXPECT_NE(out.find("##"), std::string::npos) << out;
  out = Run("display %beta\n");
  EXPECT_NE(out.find("0.60663 0.62422 0.61275\n"), std::string::npos) << out;

  out = Run("summarize\n# x1 x2 x1\ndisplay %sumlc %varlc\n");
  // X1 is given twice but counted once: the sum is 0.62422 + 0.61275 = 1.23697, not 1.86119.
  EXPECT_NE(out.find("Summary of Linear Combination of Coefficients\nX1 X2\n"),
            std::string::npos) << out;
  EXPECT_NE(out.find("Value           1.23696755          t-Statistic           19.62153\n"
                     "Standard Error  0.06304133          Signif Level         0.0000002\n"),
            std::string::npos) << out;
  EXPECT_NE(out.find("1.23697 0.00397\n"), std::string::npos) << out;
  out = Run("compute ww = ||0.0,1.0,1.0||\nsummarize(vec=ww,val=2.0,noprint)\ndisplay %sumlc %cdstat\n");
  // VAL takes the place of the computed sum, while the standard error still comes from the
  // weights: 2 / 0.06304 = 31.725.
  EXPECT_NE(out.find("2.00000 31.72522\n"), std::string::npos) << out;
  // Nothing that depends on the coefficients: no standard error, t 0, level 1.
  out = Run("summarize(noprint) 3.0\ndisplay %varlc %cdstat %signif\n");
  EXPECT_NE(out.find("0.00000 0.00000 1.00000\n"), std::string::npos) << out;
  // A function without a value has no t statistic either.
  out = Run("summarize(noprint) %beta(2)*%na\ndisplay %sumlc %cdstat %signif\n");
  EXPECT_NE(out.find("NA NA NA\n"), std::string::npos) << out;
  EXPECT_NE(Run("summarize\n# x1{2}\n").find("## Unassigned 1404"), std::string::npos);
}

TEST_F(RegressionTestsTest, CdfLevels) {
  const std::string out =
      Run("cdf normal 1.96\ncdf(title=\"Tests\") ttest 2.228139 10\ncdf chisqr 3.841459 1\n"
          "cdf ftests 4.102821 2 10\ncdf norm %na\ncdf chi -1.0 2\ncdf ttest 1.0 0\n"
          "display %cdstat %signif %ndftest\ncdf ttest %na 5\n");
  // A missing statistic is treated as 0, which gives level 1. A negative chi-squared or zero
  // degrees of freedom keeps the statistic but gives a level of NA. The line "1.00000 NA 0" comes
  // from the t test with zero degrees of freedom, the last one before DISPLAY.
  for (const char* line :
       {"Normal Statistic =        1.96 with Significance Level 0.04999579\n",
        "\nTests\nt(10)=    2.22814 with Significance Level 0.04999999\n",
        "Chi-Squared(1)=       3.84146 with Significance Level 0.04999999\n",
        "F(2,10)=       4.1028 with Significance Level 0.05000000\n",
        "Normal Statistic =           0 with Significance Level 1.00000000\n",
        "Chi-Squared(2)=            -1 with Significance Level    NA\n",
        "t(0)=          1 with Significance Level    NA\n", "1.00000 NA 0\n",
        "t(5)=          0 with Significance Level 1.00000000\n"}) {
    EXPECT_NE(out.find(line), std::string::npos) << line << out;
  }
  for (const char* bad : {"cdf foo 1.0\n", "cdf ftest 1.0 2\n", "cdf ttest\n"}) {
    const std::string message = Run(bad);
    EXPECT_NE(message.find("##"), std::string::npos) << bad << message;
  }
  // An unknown distribution and a missing argument have different codes: FTEST needs two degrees
  // of freedom after the statistic.
  EXPECT_NE(Run("cdf foo 1.0\n").find("## Unassigned 404"), std::string::npos);
  EXPECT_NE(Run("cdf ftest 1.0 2\n").find("## Unassigned 403"), std::string::npos);
}

}  // namespace
}  // namespace zota::test
