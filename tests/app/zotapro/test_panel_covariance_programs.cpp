// Panel fits' covariances and tests run through "zotapro RUN" at the options a user leaves
// alone, on the desktop's grunfeld.csv (its first 10 firms are plm's Grunfeld panel): the
// robust and clustered forms of random effects, fixed effects and between, the GLS
// covariance and its Hausman test, the within and first-difference fits' F and fit statistics
// and the PSTATS total row. The numbers
// come from reference/panel_covariance_reference.R (plm, sandwich); gretl's agree where
// reference/panel_covariance_reference.inp computes the same form (its output beside it in
// panel_covariance_reference.gretl.txt). Each check is a flag the program computes.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "batch_run_support.h"
#include "program_checks.h"
#include "tests/test_paths.h"

namespace zota::testing {
namespace {

constexpr const char* kReferences = "panel_covariance_reference.txt";

// A reference value as program text, every digit kept.
std::string R(const std::string& name) { return ReferenceText(kReferences, name); }

// |x - reference| within a relative tolerance, as a condition of the language.
std::string Near(const std::string& x, const std::string& name, const char* relative) {
  return NearReference(kReferences, x, name, relative);
}

std::string Check(const std::string& tag, const std::string& condition) {
  return "COMPUTE OK=%IF(" + condition + ",1,0)\nDISPLAY \"" + tag + "\" OK\n";
}

// Every standard error of the last fit against name1..nameN.
std::string SameErrors(const std::string& tag, const std::string& name, int count) {
  std::string all = "%ROWS(%STDERRS)==" + std::to_string(count);
  for (int i = 1; i <= count; ++i)
    all += ".AND." + Near("%STDERRS(" + std::to_string(i) + ")", name + std::to_string(i), "1e-7");
  return Check(tag, all);
}

// The 11 firms of 20 years, the firm and year numbers, and the plm sample of an unbalanced
// panel: firm 3 without 1935-1937, firm 7 without 1950.
const std::string kGrunfeld =
    "ALLOCATE 220\nOPEN DATA '" + zota::TestSourceDir() + "/examples/data/grunfeld.csv'\n"
    "DATA(FORMAT=CSV,ORG=COLUMNS) 1 220 INVEST VALUE CAPITAL\n"
    "SET FIRM = %IDIV(T-1,20)+1\nSET YEAR = 1935+T-1-20*%IDIV(T-1,20)\n"
    "SET KEEP = 1-((FIRM==3.AND.YEAR<=1937).OR.(FIRM==7.AND.YEAR==1950))\n";

// The covariance forms of the panel fits against plm's (sandwich's HC0 for the between fit
// of the firm means). Random effects: the sandwich of least squares on the quasi-demeaned
// data, which is plm's arellano (clustered) and white1 (robust) form.
TEST(PanelCovariancePrograms, RobustAndClusteredFormsEqualPlm) {
  const struct {
    const char* tag;
    const char* options;
    const char* card;
    const char* ref;
    int count;
  } cases[] = {
      {"RECLUSTER", "BLOCK=20,METHOD=RANDOM,VCOMP=SA,CLUSTER=FIRM", "CONSTANT VALUE CAPITAL", "re_arellano_se", 3},
      {"REROBUST", "BLOCK=20,METHOD=RANDOM,VCOMP=SA,ROBUSTERRORS", "CONSTANT VALUE CAPITAL", "re_white1_se", 3},
      {"RE2ROBUST", "BLOCK=20,METHOD=RANDOM,VCOMP=SA,EFFECTS=BOTH,ROBUSTERRORS", "CONSTANT VALUE CAPITAL",
       "re2_white1_se", 3},
      {"RETCLUSTER", "BLOCK=20,METHOD=RANDOM,VCOMP=SA,EFFECTS=TIME,CLUSTER=YEAR", "CONSTANT VALUE CAPITAL",
       "ret_arellano_se", 3},
      {"REUCLUSTER", "GROUP=FIRM,BY=YEAR,SMPL=KEEP,METHOD=RANDOM,VCOMP=SA,CLUSTER=FIRM",
       "CONSTANT VALUE CAPITAL", "reu_arellano_se", 3},
      {"REUROBUST", "GROUP=FIRM,BY=YEAR,SMPL=KEEP,METHOD=RANDOM,VCOMP=SA,ROBUSTERRORS",
       "CONSTANT VALUE CAPITAL", "reu_white1_se", 3},
      // Both effects, unbalanced: no closed form; the filter's GLS transform.
      {"REU2CLUSTER", "GROUP=FIRM,BY=YEAR,SMPL=KEEP,METHOD=RANDOM,VCOMP=SA,EFFECTS=BOTH,CLUSTER=FIRM",
       "CONSTANT VALUE CAPITAL", "reu2_arellano_se", 3},
      {"FECLUSTER", "BLOCK=20,METHOD=FIXED,CLUSTER=FIRM", "VALUE CAPITAL", "fe_arellano_se", 2},
      {"FEROBUST", "BLOCK=20,METHOD=FIXED,ROBUSTERRORS", "VALUE CAPITAL", "fe_white1_se", 2},
      {"BEROBUST", "BLOCK=20,METHOD=BETWEEN,ROBUSTERRORS", "CONSTANT VALUE CAPITAL", "bet_hc0_se", 3},
      {"BETROBUST", "BLOCK=20,METHOD=BETWEEN,EFFECTS=TIME,ROBUSTERRORS", "CONSTANT VALUE CAPITAL",
       "bett_hc0_se", 3},
      // One row per firm: clustered by firm is the same HC0.
      {"BECLUSTER", "BLOCK=20,METHOD=BETWEEN,CLUSTER=FIRM", "CONSTANT VALUE CAPITAL", "bet_hc0_se", 3},
  };
  std::string program = kGrunfeld;
  std::vector<std::string> tags;
  for (const auto& c : cases) {
    program += std::string("PREGRESS(") + c.options + ") INVEST 1 200\n# " + c.card + "\n" +
               SameErrors(c.tag, c.ref, c.count);
    tags.push_back(std::string(c.tag) + " 1\n");
  }
  const BatchOutcome o = RunBatchProgram(program);
  EXPECT_EQ(o.status, 0) << o.listing << o.err;
  for (const std::string& tag : tags) EXPECT_NE(o.listing.find(tag), std::string::npos) << tag << o.listing;
  EXPECT_EQ(o.err.find("Sanitizer"), std::string::npos) << o.err;
}

// The GLS covariance takes sigma2(e) of the components as the error variance, where plm and
// gretl take the transformed residuals' SSR*/(N-K): the report says which, and the Hausman
// statistic is the matrix difference with that variance in both fits. The within fit's F
// counts both regressors whether or not CONSTANT is on the card, and the analysis of
// variance's total row shows its own mean square.
TEST(PanelCovariancePrograms, GLSCovarianceHausmanFAndTotals) {
  const std::string re = "PREGRESS(BLOCK=20,METHOD=RANDOM,VCOMP=SA) INVEST 1 200\n# CONSTANT VALUE CAPITAL\n";
  const std::string fe = "PREG(BLOCK=20,METHOD=FIXED,EFFECTS=INDIV) INVEST 1 200\n";
  const std::string fIs = Near("%FSTAT", "fe_f1", "1e-8");
  CheckBatchCase({"the GLS covariance, Hausman, F and the totals",
                  kGrunfeld + re + SameErrors("GLS", "re_known_se", 3) +
                      Check("HAUSMAN", Near("%CDSTAT", "hausman_known1", "1e-7")) +
                      fe + "# VALUE CAPITAL\n" + Check("FNOCONST", fIs) + fe + "# CONSTANT VALUE CAPITAL\n" +
                      Check("FCONST", fIs) + "PSTATS(BLOCK=20,TESTS) INVEST\n",
                  0,
                  {"Swamy-Arora\nCovariance scaled by S.D. (eta_it)^2\n", "GLS 1\n", "Hausman Test(2)", "HAUSMAN 1\n",
                   "Regression F(2,188)", "FNOCONST 1\n", "FCONST 1\n",
                   "TOTAL  9711984.9095698     219   44346.9630574\n"}});
  // A robust covariance does not depend on the error variance: no such line.
  const BatchOutcome o = RunBatchProgram(
      kGrunfeld + "PREGRESS(BLOCK=20,METHOD=RANDOM,VCOMP=SA,ROBUSTERRORS) INVEST 1 200\n# CONSTANT VALUE CAPITAL\n");
  EXPECT_EQ(o.listing.find("Covariance scaled"), std::string::npos) << o.listing;
}

// Differencing takes the constant out and leaves a fit through the origin: its F tests both
// slopes over the uncentred sums of squares, F(2,188) as plm's fd model without an intercept
// and gretl's least squares on the differences give, whether or not CONSTANT is on the card
// and on a block layout or a panel calendar alike. The other fit statistics against lm's on
// the differences (the R^2 over the centred total; TR^2 carries the uncentred one).
TEST(PanelCovariancePrograms, FirstDifferenceFAndFitStatistics) {
  const struct {
    const char* tag;
    const char* setup;
    const char* options;
    const char* card;
    int firstSlope;
  } cases[] = {
      {"FDBLOCK", "", "BLOCK=20,METHOD=FD", "VALUE CAPITAL", 1},
      {"FDBLOCKCONST", "", "BLOCK=20,METHOD=FD", "CONSTANT VALUE CAPITAL", 2},
      {"FDCALENDAR", "CALENDAR(PANELOBS=20)\n", "METHOD=FD", "CONSTANT VALUE CAPITAL", 2},
  };
  std::string program = kGrunfeld;
  std::vector<std::string> tags;
  for (const auto& c : cases) {
    const std::string a = std::to_string(c.firstSlope), b = std::to_string(c.firstSlope + 1);
    program += std::string(c.setup) + "PREGRESS(" + c.options + ") INVEST 1 200\n# " + c.card + "\n" +
               Check(c.tag, "%NOBS==190.AND.%NDF==188.AND." + Near("%FSTAT", "fd_f1", "1e-8") + ".AND." +
                                Near("%FSIGNIF", "fd_f4", "1e-6") + ".AND." + Near("%RSS", "fd_rss1", "1e-10") +
                                ".AND." + Near("%RSQUARED", "fd_centred_r21", "1e-10") + ".AND." +
                                Near("%TRSQUARED/%NOBS", "fd_uncentred_r21", "1e-10") + ".AND." +
                                Near("SQRT(%SEESQ)", "fd_see1", "1e-10") + ".AND." +
                                Near("%LOGL", "fd_logl1", "1e-10") + ".AND." +
                                Near("%STDERRS(" + a + ")", "fd_se1", "1e-7") + ".AND." +
                                Near("%STDERRS(" + b + ")", "fd_se2", "1e-7"));
    tags.push_back(std::string(c.tag) + " 1\n");
  }
  const BatchOutcome o = RunBatchProgram(program);
  EXPECT_EQ(o.status, 0) << o.listing << o.err;
  for (const std::string& tag : tags) EXPECT_NE(o.listing.find(tag), std::string::npos) << tag << o.listing;
  EXPECT_NE(o.listing.find("Regression F(2,188)                    70.578382\n"), std::string::npos) << o.listing;
  EXPECT_EQ(o.listing.find("Regression F(1,"), std::string::npos) << o.listing;
  EXPECT_EQ(o.err.find("Sanitizer"), std::string::npos) << o.err;
}

// Least squares without a constant: the F tests every coefficient over the uncentred sum of
// squares, as R does; with the constant it leaves the constant out. From R, on the first 200
// rows of the same file:
//   d <- read.csv("examples/data/grunfeld.csv")[1:200, ]
//   summary(lm(INVEST ~ VALUE + CAPITAL - 1, data = d))$fstatistic  # 597.659182103 on 2, 198
//   pf(597.659182103, 2, 198, lower.tail = FALSE)                     # 1.284896286e-84
//   summary(lm(INVEST ~ VALUE + CAPITAL, data = d))$fstatistic      # 426.575731305 on 2, 197
TEST(PanelCovariancePrograms, LeastSquaresFWithAndWithoutTheConstant) {
  const std::string program = kGrunfeld +
                              "LINREG INVEST 1 200\n# VALUE CAPITAL\n" +
                              Check("NOCONST", "%NDF==198.AND.ABS(%FSTAT/597.659182103-1)<1e-9.AND." +
                                                   std::string("ABS(%FSIGNIF/1.284896286e-84-1)<1e-6")) +
                              "LINREG INVEST 1 200\n# CONSTANT VALUE CAPITAL\n" +
                              Check("CONST", "%NDF==197.AND.ABS(%FSTAT/426.575731305-1)<1e-9");
  const BatchOutcome o = RunBatchProgram(program);
  EXPECT_EQ(o.status, 0) << o.listing << o.err;
  EXPECT_NE(o.listing.find("NOCONST 1\n"), std::string::npos) << o.listing;
  EXPECT_NE(o.listing.find("\nCONST 1\n"), std::string::npos) << o.listing;
  EXPECT_NE(o.listing.find("Regression F(2,198)                   597.659182\n"), std::string::npos) << o.listing;
}

}  // namespace
}  // namespace zota::testing
