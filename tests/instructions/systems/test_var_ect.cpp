// ECT and the error-correction form run as programs: a VAR in levels of two series with a
// given error-correction equation, fitted in differences, against R's lm
// (var_ect_reference.R); %VECMPI, %VECMALPHA and %VARLAGSUMS; the model forecasts in
// levels; the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/messages.h"
#include "system_test_support.h"
#include "tests/test_paths.h"

namespace zota::test {
namespace {

class VarEctTest : public SystemProgramTest {
 protected:
  void SetUp() override {
    SystemProgramTest::SetUp();
    LoadReferences(zota::TestSourceDir() + "/tests/instructions/systems/var_ect_reference.txt");
    LoadSeries(zota::TestSourceDir() + "/tests/instructions/systems/data/macro_levels.csv", 203,
               "EQUATION EC1 LC\n# LG\nASSOCIATE EC1\n# 0.95\n");
  }
  void ExpectNear(const std::vector<double>& got, const char* set) {
    for (size_t k = 0; k < got.size(); ++k) {
      const double want = refs_.at(set + std::to_string(k + 1));
      EXPECT_NEAR(got[k], want, 1e-9 * (1 + std::fabs(want))) << set << k + 1;
    }
  }
};

TEST_F(VarEctTest, DifferencesOnLaggedDifferencesAndTheTerm) {
  // LAGS 1 3 become 1, 2, 3: two lagged differences of each variable.
  const std::string listing = Run(
      "SYSTEM(MODEL=VM)\nVARIABLES LG LC\nLAGS 1 3\nDETERM CONSTANT\nECT EC1\nEND(SYSTEM)\n"
      "ZEZOROTE(COE=C) 5 203\nCOMPUTE PI = %VECMPI, AL = %VECMALPHA, LS = %VARLAGSUMS\n"
      "FORECAST(MODEL=VM,FROM=204,STEPS=1,RESULTS=F)\nSET F1 204 204 = F(1)\nSET F2 204 204 = F(2)\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  EXPECT_NE(listing.find("Cointegrated Least Squares"), std::string::npos) << listing;
  EXPECT_NE(listing.find("D_LG{1}"), std::string::npos) << listing;
  EXPECT_NE(listing.find("D_LC{2}"), std::string::npos) << listing;
  EXPECT_NE(listing.find("EC1{1}"), std::string::npos) << listing;
  EXPECT_EQ(listing.find("F-Tests"), std::string::npos) << listing;
  const std::vector<double> c = Vector("C");
  ASSERT_EQ(c.size(), 12u);
  ExpectNear(c, "ect");
  ExpectNear(Vector("PI"), "pi");
  ExpectNear(Vector("LS"), "sums");
  const std::vector<double> alpha = Vector("AL");
  ASSERT_EQ(alpha.size(), 2u);
  EXPECT_NEAR(alpha[1], refs_.at("ect12"), 1e-9);
  EXPECT_EQ(Integer("%NOBS"), 199);
  // The model in levels: the one-step forecast adds the fitted difference to the data.
  EXPECT_NEAR(Data("F1")[204], refs_.at("fcst1"), 1e-8);
  EXPECT_NEAR(Data("F2")[204], refs_.at("fcst2"), 1e-8);
}

TEST_F(VarEctTest, Refusals) {
  struct Case {
    const char* program;
    int64_t error;
  };
  const Case cases[] = {
      // Without a model the error-correction form could not be forecast.
      {"SYSTEM\nVARIABLES LG LC\nECT EC1\n", msg::kNoSystem},
      {"EQUATION EC2 LG\n# LC\nASSOCIATE EC2\n# 1.0\nEQUATION EC3 LG\n# CONSTANT\nASSOCIATE EC3\n# 1.0\n"
       "SYSTEM(MODEL=M1)\nVARIABLES LG LC\nLAGS 1 2\nECT EC1 EC2 EC3\nEND(SYSTEM)\n",
       msg::kTooFewVariablesForEct},
      {"SYSTEM(MODEL=M2)\nECT EC1\nEND(SYSTEM)\n", msg::kVariablesFirst},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.program), c.error) << c.program;
}

}  // namespace
}  // namespace zota::test
