// CMOMENT run as programs, and least squares from the kept moments.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "language/workspace/matrix.h"
#include "../program_test_support.h"

namespace zota::test {
namespace {

class CMomentTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    if (IsSkipped()) return;
    Run("ALLOCATE 0 12\nSET X = T\nSET Z = SQRT(T)+SIN(T)\nSET C = 3\n"
        "SET Y = 1 + 2*X + 0.5*Z + 0.3*COS(3*T)\nSET S = T<>4\n");
  }
  std::vector<double> Vector(const char* name) {
    auto* m = static_cast<MATRIX*>(Global(name));
    if (m == nullptr || m->data == nullptr) return {};
    const auto* d = static_cast<const double*>(m->data);
    return std::vector<double>(d, d + m->rows * std::max<int64_t>(m->columns, 1));
  }
  // A symmetric matrix's packed lower triangle.
  std::vector<double> Packed(const char* name) {
    auto* m = static_cast<MATRIX*>(Global(name));
    if (m == nullptr || m->data == nullptr) return {};
    const auto* d = static_cast<const double*>(m->data);
    return std::vector<double>(d, d + m->rows * (m->rows + 1) / 2);
  }
};

// LINREG(CMO) reproduces LINREG on the data with the same sample and weights, without
// repeating them.
TEST_F(CMomentTest, LeastSquaresFromMomentsMatchesTheData) {
  Run("CMOMENT(SMPL=S,WEIGHT=X) 2 12\n# CONSTANT X Z Y\n"
      "LINREG(CMO,NOPRINT) Y\n# CONSTANT X Z\n");
  ASSERT_EQ(ErrorCode, 0);
  const std::vector<double> moments = Vector("%BETA"), se = Vector("%STDERRS");
  EXPECT_EQ(*static_cast<int64_t*>(Global("%NOBS")), 10);
  Run("LINREG(SMPL=S,WEIGHT=X,NOPRINT) Y 2 12\n# CONSTANT X Z\n");
  const std::vector<double> data = Vector("%BETA"), dse = Vector("%STDERRS");
  ASSERT_EQ(moments.size(), 3u);
  ASSERT_EQ(data.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(moments[i], data[i], 1e-9 * std::fabs(data[i]));
    EXPECT_NEAR(se[i], dse[i], 1e-8 * dse[i]);
  }
  // A variable the moments do not have.
  EXPECT_EQ(ErrorOf("SET W = T*T\nLINREG(CMO) Y\n# CONSTANT X W\n"), 1405);
}

// A model supplies every variable of its equations once, with their dependent variables.
TEST_F(CMomentTest, ModelVariables) {
  Run("EQUATION EY Y\n# CONSTANT X Z\nEQUATION EZ Z\n# CONSTANT X\nGROUP M EY EZ\n"
      "CMOMENT(MODEL=M) 1 12\nLINREG(CMO,NOPRINT) Y\n# CONSTANT X Z\n");
  ASSERT_EQ(ErrorCode, 0);
  EXPECT_EQ(static_cast<MATRIX*>(Global("%CMOM"))->rows, 4);  // CONSTANT X Z Y
  const std::vector<double> moments = Vector("%BETA");
  Run("LINREG(NOPRINT) Y 1 12\n# CONSTANT X Z\n");
  const std::vector<double> data = Vector("%BETA");
  ASSERT_EQ(moments.size(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(moments[i], data[i], 1e-9 * std::fabs(data[i]));
  Run("CMOMENT(MODEL=M,NODEPVARS) 1 12\n");
  ASSERT_EQ(ErrorCode, 0);
  EXPECT_EQ(static_cast<MATRIX*>(Global("%CMOM"))->rows, 3);  // Z is EY's regressor
}

// The kept moments stop being usable after a ZXM or MAT run, a release, or when the
// program redimensions %CMOM.
TEST_F(CMomentTest, ReadersRefuseMomentsThatAreGone) {
  const char* fit = "LINREG(CMO,NOPRINT) Y\n# CONSTANT X Z\n";
  const char* keep = "CMOMENT\n# CONSTANT X Z Y\n";
  const std::vector<std::string> spoilers = {
      "DECLARE RECTANGULAR ZX\nCMOMENT(ZXM=ZX)\n# CONSTANT X\n# Z Y\n",
      "DECLARE SYMMETRIC M\nCMOMENT(MAT=M)\n# CONSTANT X Z Y\n",
      "RELEASE(CMOM)\n",
      "DIMENSION %CMOM(2,2)\n",
      "CMOMENT(SET)\n# CONSTANT X Z Y\n",
  };
  for (const std::string& spoil : spoilers) {
    EXPECT_EQ(ErrorOf(keep), 0);
    EXPECT_EQ(ErrorOf(fit), 0) << spoil;
    Run(spoil.c_str());
    EXPECT_EQ(ErrorOf(fit), 1402) << spoil;
  }
}

// PLS undoes centring and scaling itself, so it reads every style the kept moments come in;
// LINREG reads only plain cross-products. Both refuse moments %CMOM no longer shows.
TEST_F(CMomentTest, PenalisedReaderTakesEveryKeptStyle) {
  const char* fit = "LINREG(CMO,NOPRINT) Y\n# CONSTANT X Z\n";
  const char* penalised = "PLS(CMO,LAM=1,NOPRINT) Y\n# X Z\n";
  for (const char* style : {"CMOMENT\n# CONSTANT X Z Y\n", "CMOMENT(CEN)\n# X Z Y\n",
                            "CMOMENT(COR)\n# X Z Y\n"}) {
    EXPECT_EQ(ErrorOf(style), 0);
    EXPECT_EQ(ErrorOf(penalised), 0) << style;
    EXPECT_EQ(ErrorOf(fit), style[7] == '(' ? 1402 : 0) << style;
    Run("DIMENSION %CMOM(2,2)\n");
    EXPECT_EQ(ErrorOf(penalised), 1402) << style;
  }
}

// Plain moments keep weighted sums in %MEANV; correlations have unit diagonals and a zero
// row and column for a variable without variation.
TEST_F(CMomentTest, SumsMeansAndCorrelations) {
  Run("CMOMENT\n# X C\n");
  std::vector<double> sums = Vector("%MEANV");
  ASSERT_EQ(sums.size(), 2u);
  EXPECT_DOUBLE_EQ(sums[0], 78);
  EXPECT_DOUBLE_EQ(Packed("%CMOM")[0], 650);  // sum of t^2
  Run("CMOMENT(COR)\n# X C Z\n");
  const std::vector<double> r = Packed("%CMOM");
  ASSERT_EQ(r.size(), 6u);
  EXPECT_DOUBLE_EQ(r[0], 1);
  EXPECT_EQ(r[1], 0);
  EXPECT_EQ(r[2], 0);
  EXPECT_EQ(r[4], 0);
  EXPECT_DOUBLE_EQ(r[5], 1);
  EXPECT_NEAR(r[3], 0.5633, 1e-4);  // Z with X
}

}  // namespace
}  // namespace zota::test
