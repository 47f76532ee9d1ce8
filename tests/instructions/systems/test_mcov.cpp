// MCOV run as programs: the long-run covariance of z u against sums formed here from the
// same series (White and the default window, a flat window of four lags, clusters, several
// residual series), the zero-mean statistic, NOSQUARE, and the refusals that must leave the
// kept matrix alone.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "language/workspace/cross_moment.h"
#include "language/workspace/matrix.h"
#include "../program_test_support.h"

namespace zota::test {
namespace {

constexpr int kN = 12;

class McovTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    if (IsSkipped()) return;
    Run("ALLOCATE 0 12\nSET X = T\nSET Z = SQRT(T)+SIN(T)\nSET U = COS(2*T)+0.1*T\n"
        "SET V = SIN(3*T)\nSET W = 1+T/6\nSET C = (T>4)+(T>8)\n");
    ASSERT_EQ(ErrorCode, 0);
  }
  std::vector<double> Series(const char* name) {
    auto* s = static_cast<SERIES*>(Global(name));
    const auto* d = reinterpret_cast<const double*>(s->Data());
    return std::vector<double>(d + 1, d + 1 + kN);
  }
  // The elements of a RECTANGULAR result, by columns.
  std::vector<double> Matrix(const char* name, long* n) {
    auto* m = static_cast<MATRIX*>(Global(name));
    if (m == nullptr || m->data == nullptr) return {};
    *n = long(m->rows);
    const auto* d = static_cast<const double*>(m->data);
    return std::vector<double>(d, d + m->rows * m->columns);
  }
  double Number(const char* name) {
    void* v = Global(name);
    return v != nullptr ? *static_cast<double*>(v) : -999;
  }
  int64_t Integer(const char* name) {
    void* v = Global(name);
    return v != nullptr ? *static_cast<int64_t*>(v) : -1;
  }
  // g_t = (1, x_t) u_t.
  std::vector<std::vector<double>> Moments() {
    const auto x = Series("X"), u = Series("U");
    std::vector<std::vector<double>> g(kN);
    for (int t = 0; t < kN; ++t) g[t] = {u[t], x[t] * u[t]};
    return g;
  }
};

TEST_F(McovTest, LongRunCovarianceOfMoments) {
  const auto g = Moments();
  const auto w = Series("W");
  const auto c = Series("C");
  struct Case {
    const char* options;
    int lags;
    bool weighted;
    bool clustered;
  };
  const Case cases[] = {
      {"LWI=WHI", 0, false, false},
      {"", 0, false, false},  // the damped window with no damping and no lags
      {"WEI=W", 0, true, false},
      {"LAG=4", 4, false, false},
      {"CLU=C,LAG=4", 0, false, true},  // clusters replace the window
  };
  for (const Case& k : cases) {
    const std::string options = *k.options != 0 ? std::string(",") + k.options : "";
    Run(("MCOV(RMA=R" + options + ") * * U\n# CONSTANT X\n").c_str());
    ASSERT_EQ(ErrorCode, 0) << k.options;
    double expect[2][2] = {};
    if (k.clustered) {
      for (int v = 0; v < 3; ++v) {
        double s[2] = {};
        for (int t = 0; t < kN; ++t)
          if (c[t] == v) s[0] += g[t][0], s[1] += g[t][1];
        for (int i = 0; i < 2; ++i)
          for (int j = 0; j < 2; ++j) expect[i][j] += s[i] * s[j];
      }
    } else {
      for (int t = 0; t < kN; ++t)
        for (int l = 0; l <= k.lags && l <= t; ++l)
          for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j) {
              const double wt = k.weighted ? w[t] : 1;
              expect[i][j] += l == 0 ? wt * g[t][i] * g[t][j]
                                     : wt * (g[t][i] * g[t - l][j] + g[t - l][i] * g[t][j]);
            }
    }
    long n = 0;
    const auto r = Matrix("R", &n);
    ASSERT_EQ(n, 2) << k.options;
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 2; ++j)
        EXPECT_NEAR(r[i * 2 + j], expect[i][j], 1e-9 * (1 + std::fabs(expect[i][j]))) << k.options;
    EXPECT_EQ(Integer("%NOBS"), kN);
    EXPECT_EQ(Integer("%NCMOM"), 2);
    EXPECT_EQ(CMoment.Count, 2);
  }
}

TEST_F(McovTest, MeansStatisticAndSeveralResiduals) {
  // OPG = T^2 m' S^-1 m; with the constant alone S = sum u^2 and m = mean u.
  Run("MCOV(OPG=Q,MEA=M) * * U\n# CONSTANT\nCOMPUTE A=M(1)\n");
  ASSERT_EQ(ErrorCode, 0);
  const auto u = Series("U");
  double sum = 0, squares = 0;
  for (double v : u) sum += v, squares += v * v;
  const double mean = sum / kN;
  EXPECT_NEAR(Number("A"), mean, 1e-12);
  EXPECT_NEAR(Number("Q"), kN * kN * mean * mean / squares, 1e-9);

  // Two residual series and three variables: six moments, ordered by equation.
  Run("MCOV(RMA=R) * * U V\n# CONSTANT X Z\n");
  ASSERT_EQ(ErrorCode, 0);
  EXPECT_EQ(Integer("%NCMOM"), 6);
  long n = 0;
  const auto r = Matrix("R", &n);
  ASSERT_EQ(n, 6);
  const auto v = Series("V"), x = Series("X");
  double uv = 0;  // element (u x, v 1): moment 1 of the first block by moment 3 of the second
  for (int t = 0; t < kN; ++t) uv += u[t] * x[t] * v[t];
  EXPECT_NEAR(r[1 * 6 + 3], uv, 1e-9);
}

TEST_F(McovTest, VariablesOfTheLastRegressionAndAModel) {
  Run("MCOV(RMA=R) * * V\n# CONSTANT X Z U\n");
  long n = 0;
  const auto card = Matrix("R", &n);
  ASSERT_EQ(n, 4);
  const char* programs[] = {
      "LINREG(NOPRINT) U\n# CONSTANT X Z\nMCOV(LAS,DEP,RMA=R) * * V\n",
      "EQUATION E1 U\n# CONSTANT X Z\nMCOV(EQU=E1,DEP,RMA=R) * * V\n",
      "EQUATION E1 U\n# CONSTANT X\nEQUATION E2 U\n# CONSTANT Z\nGROUP M1 E1 E2\n"
      "MCOV(MOD=M1,DEP,RMA=R) * * V\n",
  };
  for (const char* program : programs) {
    Run(program);
    ASSERT_EQ(ErrorCode, 0) << program;
    const auto r = Matrix("R", &n);
    ASSERT_EQ(n, 4) << program;
    // The model lists Z after U: compare the elements the orders share.
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 2; ++j) EXPECT_NEAR(r[i + 4 * j], card[i + 4 * j], 1e-9) << program;
    EXPECT_NEAR(r[15] + r[10], card[15] + card[10], 1e-9) << program;
  }
}

TEST_F(McovTest, NosquareWeighsCrossProductsByTheResidual) {
  Run("MCOV(NOSQUARE,RMA=R) * * U\n# CONSTANT X\n");
  ASSERT_EQ(ErrorCode, 0);
  const auto u = Series("U"), x = Series("X");
  double e[3] = {};
  for (int t = 0; t < kN; ++t) e[0] += u[t], e[1] += x[t] * u[t], e[2] += x[t] * x[t] * u[t];
  long n = 0;
  const auto r = Matrix("R", &n);
  ASSERT_EQ(n, 2);
  EXPECT_NEAR(r[0], e[0], 1e-9);
  EXPECT_NEAR(r[1], e[1], 1e-9);
  EXPECT_NEAR(r[3], e[2], 1e-9);
}

TEST_F(McovTest, AsymmetricWindowAndRefusals) {
  Run("MCOV * * U\n# CONSTANT X\n");
  ASSERT_EQ(Integer("%NCMOM"), 2);
  // An asymmetric window has no packed form: the kept matrix becomes unusable, not stale.
  Run("DECLARE VECTOR F(3)\nCOMPUTE F=||0.5,1,0.25||\nMCOV(LWF=F,RMA=R) * * U\n# CONSTANT X\n");
  ASSERT_EQ(ErrorCode, 0);
  EXPECT_EQ(CMoment.Style, kCMomUnusable);
  EXPECT_EQ(Integer("%NCMOM"), 0);
  long n = 0;
  const auto r = Matrix("R", &n);
  ASSERT_EQ(n, 2);
  const auto g = Moments();
  double e01 = 0;  // weight 1 at lag 0, 0.25 for g_t g_(t-1)', 0.5 for g_(t-1) g_t'
  for (int t = 0; t < kN; ++t) {
    e01 += g[t][0] * g[t][1];
    if (t > 0) e01 += 0.25 * g[t][0] * g[t - 1][1] + 0.5 * g[t - 1][0] * g[t][1];
  }
  EXPECT_NEAR(r[0 + 1 * 2], e01, 1e-9);  // by columns
  EXPECT_GT(std::fabs(r[0 + 1 * 2] - r[1 + 0 * 2]), 1e-6);

  Run("MCOV * * U\n# CONSTANT X\n");
  const double kept = CMoment.Matrix[2];
  const struct {
    const char* program;
    int64_t error;
  } cases[] = {
      {"MCOV(NOSQUARE)\n# CONSTANT X\n", 403},
      {"MCOV(NOSQUARE,LAG=2) * * U\n# CONSTANT X\n", 209},
      {"DECLARE VECTOR B(3)\nCOMPUTE B=||1,2,3||\nMCOV(ZUM=B) * * U\n# CONSTANT X\n", 605},
      {"MCOV(INS) * * U\n", 1408},
  };
  for (const auto& k : cases) {
    Run(k.program);
    EXPECT_EQ(ErrorCode, k.error) << k.program;
    EXPECT_EQ(CMoment.Matrix[2], kept) << k.program;
  }
}

// Without residual series and lags the kept matrix is the plain cross-product matrix, so
// least squares from it equals least squares on the data, also after a fresh start; centred
// moments keep no means to undo the centring and are refused.
TEST_F(McovTest, KeptMatrixServesLeastSquares) {
  ASSERT_EQ(CMoment.Style, kCMomUnusable);
  Run("LINREG(NOPRINT) Z\n# CONSTANT X\nCOMPUTE B0=%BETA(1)\nCOMPUTE B1=%BETA(2)\n"
      "MCOV\n# CONSTANT X Z\nLINREG(CMO,NOPRINT) Z\n# CONSTANT X\n");
  ASSERT_EQ(ErrorCode, 0);
  auto* beta = static_cast<MATRIX*>(Global("%BETA"));
  ASSERT_TRUE(beta != nullptr && beta->data != nullptr);
  const auto* b = static_cast<const double*>(beta->data);
  EXPECT_NEAR(b[0], Number("B0"), 1e-9 * std::fabs(Number("B0")));
  EXPECT_NEAR(b[1], Number("B1"), 1e-9 * std::fabs(Number("B1")));
  for (const char* centred : {"MCOV(CEN)\n# CONSTANT X Z\n",
                              "DECLARE VECTOR M(3)\nCOMPUTE M=||1,2,3||\nMCOV(ZUM=M)\n# CONSTANT X Z\n"}) {
    Run(centred);
    ASSERT_EQ(ErrorCode, 0) << centred;
    Run("LINREG(CMO,NOPRINT) Z\n# CONSTANT X\n");
    EXPECT_EQ(ErrorCode, 1402) << centred;
  }
}

}  // namespace
}  // namespace zota::test
