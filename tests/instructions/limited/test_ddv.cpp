// DDV run as programs: binary models against glm, ordered models against polr, the
// multinomial logit against multinom, the conditional logit against clogit and Poisson
// counts against glm (limited_reference.R), with the recoding and the refusals.
#include "choice_test_support.h"

namespace zota::test {
namespace {

// The binary models are PRB's and LGT's fits; a 0/3 outcome fits as 0/1.
TEST_F(ChoiceTest, DdvBinaryMatchesGlm) {
  for (const char* model : {"probit", "logit"}) {
    SCOPED_TRACE(model);
    const std::string m = model;
    const std::string program = std::string("SET G3 = 3*GRADE\nDDV(CVC=1e-9,DIS=") +
                                (m == "probit" ? "PRO" : "LOG") + ") G3 / RES\n# CONSTANT GPA TUCE PSI\n";
    const std::string listing = Run(program.c_str());
    ASSERT_EQ(ErrorCode, 0) << listing;
    EXPECT_NE(listing.find(m == "probit" ? "Binary Probit" : "Binary Logit"), std::string::npos);
    EXPECT_NE(listing.find("LR Test of Coefficients(3)"), std::string::npos) << listing;
    ExpectNear(Vector("%BETA"), m + "_b", 1e-8, "coefficients");
    ExpectNear(Vector("%STDERRS"), m + "_se", 1e-7, "standard errors");
    EXPECT_NEAR(Number("%LOGL"), refs_.at(m + "_logl1"), 1e-9);
    EXPECT_NEAR(Number("%RSQUARED"), refs_.at(m + "_r21"), 1e-8);
    EXPECT_EQ(Integer("%NDFTEST"), 3);
    // The residual is the coded outcome less its probability; entry 1's outcome is 0.
    const double p1 = refs_.at(m + "_p1");
    EXPECT_NEAR(Data("RES")[1], -(1 - p1), 1e-8);
  }
  Run("DDV(ROB,DIS=LOG,NOPRINT) GRADE\n# CONSTANT GPA TUCE PSI\n");
  ExpectNear(Vector("%STDERRS"), "logit_rob_se", 1e-5, "robust standard errors");
  // The extreme-value model is the complementary log-log link; weights are prior weights.
  Run("DDV(DIS=EXT,CVC=1e-9,NOPRINT) GRADE\n# CONSTANT GPA TUCE PSI\n");
  ASSERT_EQ(ErrorCode, 0);
  ExpectNear(Vector("%BETA"), "cloglog_b", 1e-6, "extreme value");
  EXPECT_NEAR(Number("%LOGL"), refs_.at("cloglog_logl1"), 1e-8);
  Run("SET WT = 1+TUCE/10\nDDV(DIS=LOG,WEI=WT,CVC=1e-9,NOPRINT) GRADE\n# CONSTANT GPA TUCE PSI\n");
  ASSERT_EQ(ErrorCode, 0);
  ExpectNear(Vector("%BETA"), "wlogit_b", 1e-7, "weighted");
}

TEST_F(ChoiceTest, DdvOrderedAndMultinomialMatchPolrAndMultinom) {
  Load("housing.csv");
  for (const char* tag : {"ologit", "oprobit", "ocloglog"}) {
    SCOPED_TRACE(tag);
    const std::string t = tag;
    const std::string dis = t == "ologit" ? "LOG" : t == "oprobit" ? "PRO" : "EXT";
    const std::string listing =
        Run(("DECLARE VECTOR CUTS\nDDV(TYP=ORD,DIS=" + dis + ",CVC=1e-9,CUT=CUTS) SAT\n"
             "# INFLM INFLH APART ATRIUM TERRACE CONTH\n").c_str());
    ASSERT_EQ(ErrorCode, 0) << listing;
    EXPECT_NE(listing.find("Cut(2)"), std::string::npos) << listing;
    EXPECT_EQ(Integer("%CONVERGED"), 1);
    ExpectNear(Vector("%BETASYS"), std::string(tag) + "_b", 1e-5, "coefficients and cuts");
    EXPECT_NEAR(Number("%LOGL"), refs_.at(std::string(tag) + "_logl1"), 1e-6);
    const std::vector<double> cuts = Vector("CUTS");
    ASSERT_EQ(cuts.size(), 2u);
    EXPECT_NEAR(cuts[1], refs_.at(std::string(tag) + "_b8"), 1e-5);
  }
  const std::string listing =
      Run("DECLARE RECTANGULAR COE\nDDV(TYP=MUL,CVC=1e-9,COE=COE) SAT\n"
          "# CONSTANT INFLM INFLH APART ATRIUM TERRACE CONTH\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  EXPECT_NE(listing.find("Multinomial Logit"), std::string::npos);
  EXPECT_NE(listing.find("LR Test of Coefficients(12)"), std::string::npos) << listing;
  ExpectNear(Vector("%BETASYS"), "mnl_b", 1e-5, "multinomial");
  EXPECT_NEAR(Number("%LOGL"), refs_.at("mnl_logl1"), 1e-6);
  auto* coe = static_cast<MATRIX*>(Global("COE"));
  ASSERT_NE(coe, nullptr);
  EXPECT_EQ(coe->rows, 7);
  EXPECT_EQ(coe->columns, 2);
}

TEST_F(ChoiceTest, DdvConditionalLogitAndPoissonMatchClogitAndGlm) {
  Load("travelmode.csv");
  std::string listing = Run("DDV(TYP=CON,IND=ID,CVC=1e-9) CHOICE\n# WAIT GCOST\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  EXPECT_NE(listing.find("Conditional Logit"), std::string::npos);
  EXPECT_EQ(listing.find("Pseudo-R^2"), std::string::npos) << listing;
  EXPECT_EQ(Integer("%NOBS"), 210);
  ExpectNear(Vector("%BETA"), "clogit_b", 1e-7, "conditional logit");
  ExpectNear(Vector("%STDERRS"), "clogit_se", 1e-6, "conditional logit");
  EXPECT_NEAR(Number("%LOGL"), refs_.at("clogit_logl1"), 1e-7);

  Load("recreation.csv");
  listing = Run("DDV(TYP=COU,CVC=1e-9) TRIPS / RES\n# CONSTANT QUALITY INCOME COSTC COSTS\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  EXPECT_NE(listing.find("LR Test (4)"), std::string::npos) << listing;
  ExpectNear(Vector("%BETA"), "pois_b", 1e-8, "poisson");
  ExpectNear(Vector("%STDERRS"), "pois_se", 1e-6, "poisson");
  EXPECT_NEAR(Number("%LOGL"), refs_.at("pois_logl1"), 1e-7);
  EXPECT_NEAR(Number("%CDSTAT"), 2 * (refs_.at("pois_logl1") - refs_.at("pois_logl01")), 1e-6);
  // The constant alone: no base likelihood or LR rows.
  listing = Run("DDV(TYP=COU) TRIPS\n# CONSTANT\n");
  EXPECT_EQ(listing.find("Log Likelihood(Base)"), std::string::npos) << listing;
}

// Refusals: no dependent variable, a conditional logit without individuals, a single value,
// robust errors where the scores have more parameters than the regressor row; residuals of
// a model without a residual are missing rather than stale.
TEST_F(ChoiceTest, DdvRefusalsAndMissingResiduals) {
  const struct {
    const char* program;
    int64_t error;
    const char* text;
  } cases[] = {
      {"DDV\n# CONSTANT GPA\n", 403, "depvar"},
      {"DDV(TYP=CON) GRADE\n# GPA\n", 403, "IND"},
      {"SET ONE = 1\nDDV ONE\n# CONSTANT GPA\n", 1415, "NonZero"},
      {"SET ONE = 2\nDDV(TYP=ORD) ONE\n# GPA\n", 1415, "NonZero"},
      {"DDV(TYP=ORD,ROB) GRADE\n# GPA\n", 1940, "ordered"},
      {"DECLARE VECTOR V\nDDV(INI=V) GRADE\n# CONSTANT GPA\n", 601, "V"},
  };
  for (const auto& c : cases) {
    const std::string listing = Run(c.program);
    EXPECT_EQ(ErrorCode, c.error) << c.program << listing;
    EXPECT_NE(listing.find(c.text), std::string::npos) << c.program << listing;
  }
  Run("SET OLD = 5\nSET CAT = GRADE+PSI\nDDV(TYP=ORD,NOPRINT) CAT 1 32 OLD\n# GPA TUCE\n");
  ASSERT_EQ(ErrorCode, 0);
  for (int t : {1, 16, 32}) EXPECT_TRUE(IsMissing(Data("OLD")[t])) << t;
}

}  // namespace
}  // namespace zota::test
