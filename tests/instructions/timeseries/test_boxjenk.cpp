// BOXJENK run as programs: the airline model on log air passengers and ARMA(1,1) on Lake
// Huron against boxjenk_reference.txt (made by boxjenk_reference.R), labels and start
// values, the methods, the outputs and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "../csv_series_support.h"
#include "../program_test_support.h"
#include "tests/test_paths.h"

namespace zota::test {
namespace {

#define DATA_DIR zota::TestSourceDir() + "/tests/instructions/timeseries/data/"

class BoxJenkTest : public SeriesProgramTest {
 protected:
  void SetUp() override {
    SeriesProgramTest::SetUp();
    if (IsSkipped()) return;
    std::ifstream in(zota::TestSourceDir() + "/tests/instructions/timeseries/boxjenk_reference.txt");
    std::string name;
    for (double v; in >> name >> v;) refs_[name] = v;
  }
  void Air() {
    MakeSeries(ReadCsvColumns(DATA_DIR "airpassengers.csv", true));
    Run("CALENDAR(M) 1949:1\nSET LG = LOG(PASS)\n");
  }
  void Huron() { MakeSeries(ReadCsvColumns(DATA_DIR "lakehuron.csv", true)); }
  double Ref(const char* name) { return refs_.at(name); }
  std::map<std::string, double> refs_;
};

TEST_F(BoxJenkTest, AirlineModelByExactLikelihood) {
  Air();
  const std::string out = Run("BOXJENK(MAXL,DIFFS=1,SDIFFS=1,MA=1,SMA=1) LG\n");
  ASSERT_EQ(ErrorCode, 0) << out;
  EXPECT_NE(out.find("Box-Jenkins - Zezorotion by ML Gauss-Newton"), std::string::npos) << out;
  EXPECT_NE(out.find("Dependent Variable LG, differenced 1 Regular/1 Seasonal"), std::string::npos) << out;
  EXPECT_NE(out.find("MA{1}"), std::string::npos);
  EXPECT_NE(out.find("SMA{12}"), std::string::npos);
  const std::vector<double> b = Vector("%BETA");
  ASSERT_EQ(b.size(), 2u);
  EXPECT_NEAR(b[0], Ref("air_ma1"), 2e-6);
  EXPECT_NEAR(b[1], Ref("air_sma12"), 2e-6);
  EXPECT_EQ(Integer("%NOBS"), 131);
  EXPECT_NEAR(Number("%RSS") / 131, Ref("air_sigma2"), 1e-9);
  EXPECT_NEAR(Number("%LOGL"), Ref("air_logl"), 1e-6);
  EXPECT_NEAR(Number("%FUNCVAL"), Ref("air_logl"), 1e-6);
  EXPECT_EQ(Integer("%CONVERGED"), 1);
  EXPECT_EQ(Integer("%NARMA"), 2);
  // BFGS reaches the same point.
  Run("BOXJENK(MAXL,DIFFS=1,SDIFFS=1,MA=1,SMA=1,METHOD=BFGS,NOPRINT) LG\n");
  const std::vector<double> v = Vector("%BETA");
  ASSERT_EQ(v.size(), 2u);
  EXPECT_NEAR(v[0], Ref("air_ma1"), 1e-5);
  EXPECT_NEAR(v[1], Ref("air_sma12"), 1e-5);
  // A start before the differencing lags exist: the differencing moves into the model and
  // the coefficients are the same.
  Run("BOXJENK(MAXL,DIFFS=1,SDIFFS=1,MA=1,SMA=1,NOPRINT) LG 1949:1 *\n");
  ASSERT_EQ(ErrorCode, 0);
  const std::vector<double> d = Vector("%BETA");
  ASSERT_EQ(d.size(), 2u);
  EXPECT_NEAR(d[0], Ref("air_ma1"), 1e-5);
  EXPECT_NEAR(d[1], Ref("air_sma12"), 1e-5);
}

// Exact ML fits against the numbers they gave when these were set (the bound leaves room for
// another libm): short series that never freeze, a gap, regressors, a long series whose
// variances freeze, and regressions with ARMA errors (GLS, an outlier search), whose series
// share one variance pass. The standard errors are the likelihood's central-difference
// curvature's (the regressions with ARMA errors keep their cross-products); R's arima gives
// the first case's as 0.08964405 and 0.07309948, and Lake Huron's MA and intercept as
// 0.1135296 and 0.3500991 (its ar1 0.0776506 from a coarser difference step).
TEST_F(BoxJenkTest, ExactLikelihoodFitsKeepTheirNumbers) {
  struct Case {
    int data;  // 0 air passengers, 1 Lake Huron, 2 a simulated seasonal moving average
    const char* program;
    double logL;
    std::vector<double> b, se;
  };
  const Case cases[] = {
      {0, "BOXJENK(MAXL,DIFFS=1,SDIFFS=1,MA=1,SMA=1,NOPRINT) LG\n", 244.696486832674111156,
       {-0.401822833936324563808, -0.556935144551046645844}, {0.0896446523965577779514, 0.0731052958823248805187}},
      {0, "BOXJENK(MAXL,DIFFS=1,SDIFFS=1,AR=1,SAR=1,MA=1,NOPRINT) LG\n", 241.729792028059364384,
       {0.0546530801146019040715, -0.473043987563858014944, -0.488606901200454690759},
       {0.216109072474331698199, 0.0799627518147690286021, 0.193347565777480440152}},
      {1, "BOXJENK(MAXL,AR=1,MA=1,CONSTANT,NOPRINT) LEVEL\n", -103.24526062618360811,
       {579.055450697311357544, 0.744898597214026403357, 0.32058937936764403398},
       {0.350097665363772347913, 0.077708630209317730575, 0.113529631915676790244}},
      {0, "SET LG 1955:3 1955:3 = %NA\nBOXJENK(MAXL,DIFFS=1,SDIFFS=1,MA=1,SMA=1,NOPRINT) LG\n",
       236.141243703617703886, {-0.399331460059392739925, -0.563742380236992413067},
       {0.0905841890917931796823, 0.0774838095959094058651}},
      {1, "BOXJENK(MAXL,AR=1,MA=1,REGRESSORS,NOPRINT) LEVEL\n# CONSTANT TREND\n", -101.19768996473752054,
       {0.652616563993996368076, 0.356634690096861550757, 580.082299020703999304, -0.0211094784590544100322},
       {0.0944245203655836029544, 0.114902093963916471231, 0.510404329957856339739, 0.00888307076758117208914}},
      {2, "BOXJENK(MAXL,MA=1,SMA=1,NOPRINT) W 14 6000\n", -9316.72477499805972911,
       {0.0131014727193691140478, -0.408715116895716268353}, {0.0317928009016165760703, 0.0287171211094509395978}},
      {1, "BOXJENK(AR=2,GLS,CVCRIT=1e-9,NOPRINT) LEVEL\n# CONSTANT TREND\n", -101.198267166516018278,
       {580.091545496625712985, -0.0215681361910071700549, 1.00481759105639856244, -0.291301253926301628727},
       {0.473089866691428717616, 0.0082336180515294680321, 0.0983938915519945445087, 0.100298541075616004514}},
      {1, "SET SPIKE = LEVEL + %IF(T==40,6.0,0.0)\nBOXJENK(AR=1,OUT=AO,CONSTANT,NOPRINT) SPIKE\n",
       -106.582757900743104074, {579.114270889423437438, 6.09544183195610500547, 0.837648164959766461379},
       {0.429613670881383635791, 0.556157362357077800219, 0.0548711260099600736662}},
      {2, "SET TREND = T\nSET W2 = W + 0.001*TREND\nBOXJENK(MA=1,SMA=1,GLS,NOPRINT) W2 14 6000\n# CONSTANT TREND\n",
       -9316.63889461992221186,
       {-0.00734664291419129256155, 0.00100194803234185262145, 0.0131827816328479539149, -0.408825409878303791533},
       {0.0178297969125839686488, 5.14108637329343276545e-06, 0.0307997594193670856666, 0.0281113390951516287086}},
  };
  for (const Case& c : cases) {
    if (c.data == 0) Air();
    if (c.data == 1) Huron(), Run("SET TREND = T\n");
    if (c.data == 2) {
      Reinitialize(TRUE);
      Run("ALLOCATE 6000\nSEED 20261220\nSET E = %RAN(1.0)\nSET W = E - 0.4*E{1} - 0.56*E{12} + 0.224*E{13}\n");
    }
    const std::string out = Run(c.program);
    ASSERT_EQ(ErrorCode, 0) << c.program << out;
    const auto near = [](double got, double want) { return std::fabs(got - want) <= 1e-12 * std::fabs(want); };
    EXPECT_PRED2(near, Number("%LOGL"), c.logL) << c.program;
    const std::vector<double> b = Vector("%BETA"), se = Vector("%STDERRS");
    ASSERT_EQ(b.size(), c.b.size()) << c.program;
    ASSERT_EQ(se.size(), c.se.size()) << c.program;
    for (size_t i = 0; i < b.size(); ++i) {
      EXPECT_PRED2(near, b[i], c.b[i]) << c.program << i;
      EXPECT_PRED2(near, se[i], c.se[i]) << c.program << i;
    }
  }
}

TEST_F(BoxJenkTest, DefinedEquationsHoldTheModel) {
  Air();
  std::string out = Run("DECLARE EQUATION AIR\n"
      "BOXJENK(MAXL,DIFFS=1,SDIFFS=1,MA=1,SMA=1,DEFINE=AIR,NOPRINT) LG\n"
      "COMPUTE EC = %EQNCOEFFS(AIR)\nDECLARE VECTOR[STRING] EL\nCOMPUTE EL = %EQNREGLABELS(AIR)\n"
      "DISPLAY EL\n");
  ASSERT_EQ(ErrorCode, 0) << out;
  const std::vector<double> b = Vector("%BETA");
  const std::vector<double> c = Vector("EC");
  // (1 - L)(1 - L^12) moved to the right: LG{1} 1, LG{12} 1, LG{13} -1; then the MA product.
  const std::vector<double> expect = {1, 1, -1, b[0], b[1], b[0] * b[1]};
  ASSERT_EQ(c.size(), expect.size());
  for (size_t i = 0; i < c.size(); ++i) EXPECT_NEAR(c[i], expect[i], 1e-14) << i;
  EXPECT_NE(out.find("LG{1} LG{12} LG{13} Mvg Avge{1} Mvg Avge{12} Mvg Avge{13}"), std::string::npos) << out;
  // A constant enters times the AR polynomial at 1; MEA holds the constant alone.
  Huron();
  out = Run("DECLARE EQUATION E M\nBOXJENK(AR=1,MA=1,CONSTANT,DEFINE=E,MEA=M,NOPRINT) LEVEL\n"
            "COMPUTE EC = %EQNCOEFFS(E)\nCOMPUTE MC = %EQNCOEFFS(M)\n");
  ASSERT_EQ(ErrorCode, 0) << out;
  const std::vector<double> h = Vector("%BETA"), e = Vector("EC"), m = Vector("MC");
  ASSERT_EQ(e.size(), 3u);
  ASSERT_EQ(m.size(), 1u);
  EXPECT_NEAR(e[0], h[0] * (1 - h[1]), 1e-10);
  EXPECT_NEAR(e[1], h[1], 1e-14);
  EXPECT_NEAR(e[2], h[2], 1e-14);
  EXPECT_NEAR(m[0], h[0], 1e-14);
}

// The DEFINE'd equation forecast by UFORECAST: R's forecasts at the same coefficients, and
// standard errors sqrt(%SEESQ (1 + psi_1^2 + ...)) from the integrated model's psi weights.
TEST_F(BoxJenkTest, AirlineEquationForecastsAYearAhead) {
  Air();
  Run("BOXJENK(MAXL,DIFFS=1,SDIFFS=1,MA=1,SMA=1,DEFINE=AIR,NOPRINT) LG\n");
  ASSERT_EQ(ErrorCode, 0);
  const double seesq = Number("%SEESQ");
  const std::string out = Run("UFORECAST(EQUATION=AIR,STDERRS=SE) FC 1961:1 1961:12\n");
  ASSERT_EQ(ErrorCode, 0) << out;
  const double* fc = Data("FC");
  const double* se = Data("SE");
  ASSERT_TRUE(fc != nullptr && se != nullptr);
  for (int h = 1; h <= 12; ++h) {
    const std::string step = std::to_string(h);
    EXPECT_NEAR(fc[144 + h], Ref(("air_fc" + step).c_str()), 3e-7) << h;
    // The psi weights are R's at its coefficients, which differ from ours by about 2e-6.
    const double expected = std::sqrt(seesq * Ref(("air_psisum" + step).c_str()));
    EXPECT_NEAR(se[144 + h], expected, 1e-6 * expected) << h;
  }
}

TEST_F(BoxJenkTest, LakeHuronByConditionalLeastSquaresAndExactLikelihood) {
  Huron();
  std::string out = Run("BOXJENK(AR=1,MA=1,CONSTANT,CVCRIT=1e-9) LEVEL / U\n");
  ASSERT_EQ(ErrorCode, 0) << out;
  EXPECT_NE(out.find("Box-Jenkins - Zezorotion by LS Gauss-Newton"), std::string::npos) << out;
  EXPECT_NE(out.find("Dependent Variable LEVEL\n"), std::string::npos) << out;
  std::vector<double> b = Vector("%BETA");
  ASSERT_EQ(b.size(), 3u);
  EXPECT_NEAR(b[0], Ref("lh_cls_mean"), 1e-5);
  EXPECT_NEAR(b[1], Ref("lh_cls_ar"), 1e-6);
  EXPECT_NEAR(b[2], Ref("lh_cls_ma"), 1e-6);
  EXPECT_NEAR(Number("%RSS"), Ref("lh_cls_rss"), 1e-8);
  EXPECT_EQ(Integer("%NOBS"), 97);
  EXPECT_TRUE(std::isnan(Number("%LOGL")) || IsMissing(Number("%LOGL")));
  // The residuals follow the recursion with a zero presample innovation.
  const double* u = Data("U");
  const double* y = Data("LEVEL");
  ASSERT_TRUE(u != nullptr && y != nullptr);
  EXPECT_NEAR(u[2], (y[2] - b[0]) - b[1] * (y[1] - b[0]), 1e-9);
  EXPECT_NEAR(u[3], (y[3] - b[0]) - b[1] * (y[2] - b[0]) - b[2] * u[2], 1e-9);

  out = Run("BOXJENK(AR=1,MA=1,CONSTANT,MAXL,CVCRIT=1e-9) LEVEL\n");
  ASSERT_EQ(ErrorCode, 0) << out;
  EXPECT_NE(out.find("ML Gauss-Newton"), std::string::npos);
  b = Vector("%BETA");
  ASSERT_EQ(b.size(), 3u);
  EXPECT_NEAR(b[0], Ref("lh_ml_mean"), 1e-5);
  EXPECT_NEAR(b[1], Ref("lh_ml_ar"), 1e-6);
  EXPECT_NEAR(b[2], Ref("lh_ml_ma"), 1e-6);
  EXPECT_NEAR(Number("%LOGL"), Ref("lh_ml_logl"), 1e-8);
  EXPECT_EQ(Integer("%NOBS"), 98);

  // A known innovation variance (SV): the same coefficients, and the likelihood at that
  // variance rather than at its estimate.
  const double l1 = Number("%LOGL"), s2 = Number("%RSS") / 98;
  Run("BOXJENK(AR=1,MA=1,CONSTANT,MAXL,CVCRIT=1e-9,SV=0.49,NOPRINT) LEVEL\n");
  const std::vector<double> k = Vector("%BETA");
  ASSERT_EQ(k.size(), 3u);
  EXPECT_NEAR(k[1], Ref("lh_ml_ar"), 1e-6);
  EXPECT_NEAR(Number("%LOGL"), l1 - 49 * std::log(0.49 / s2) - 49 * s2 / 0.49 + 49, 1e-6);
  EXPECT_EQ(Integer("%NFREE"), 3);

  // AR(1) by CLS without a constant is the least-squares slope on the lagged series.
  Run("BOXJENK(AR=1,NOPRINT) LEVEL\n");
  b = Vector("%BETA");
  ASSERT_EQ(b.size(), 1u);
  EXPECT_NEAR(b[0], Ref("lh_ols_slope"), 1e-12);
}

TEST_F(BoxJenkTest, LabelsStartValuesAndMethods) {
  Air();
  // Lag vectors, a seasonal AR on a span of 4 and the start values at METHOD=EVA: no
  // report, the variables set.
  std::string out = Run(
      "DECLARE VECTOR[INTEGER] L\nCOMPUTE L = ||1,4||\n"
      "BOXJENK(AR=L,SAR=1,SPAN=4,MA=2,SMA=1,METHOD=EVA,DIFFS=1) LG / U C\n");
  ASSERT_EQ(ErrorCode, 0) << out;
  EXPECT_EQ(out.find("Box-Jenkins"), std::string::npos) << out;
  std::vector<double> b = Vector("%BETA");
  ASSERT_EQ(b.size(), 6u);
  const std::vector<double> starts = {0.4, 0.4, 0.7, 0.15, 0.15, 0.2};
  for (size_t i = 0; i < starts.size(); ++i) EXPECT_DOUBLE_EQ(b[i], starts[i]) << i;
  const double* c = Data("C");
  ASSERT_NE(c, nullptr);
  EXPECT_DOUBLE_EQ(c[3], 0.7);
  out = Run("BOXJENK(AR=L,SAR=1,SPAN=4,MA=2,SMA=1,ITERS=0,DIFFS=1) LG\n");
  for (const char* label : {"AR{1}", "AR{4}", "SAR{4}", "MA{1}", "MA{2}", "SMA{4}"}) {
    EXPECT_NE(out.find(label), std::string::npos) << label << out;
  }
  // INI replaces the leading start values; the initial guess has its own heading and no
  // standard errors.
  Run("BOXJENK(AR=1,MA=1,CONSTANT,INI=||5.0,0.5||,METHOD=EVA) LG\n");
  b = Vector("%BETA");
  ASSERT_EQ(b.size(), 3u);
  EXPECT_DOUBLE_EQ(b[0], 5.0);
  EXPECT_DOUBLE_EQ(b[1], 0.5);
  EXPECT_DOUBLE_EQ(b[2], 0.3);
  out = Run("BOXJENK(AR=1,MA=1,DIFFS=1,METHOD=INITIAL) LG\n");
  ASSERT_EQ(ErrorCode, 0) << out;
  EXPECT_NE(out.find("Box-Jenkins - Zezorotion by Initial Guess"), std::string::npos) << out;
  EXPECT_NE(out.find("Dependent Variable LG, differenced 1 times"), std::string::npos) << out;
  EXPECT_EQ(out.find("T-Stat"), std::string::npos) << out;
  // The derivative-free methods go through the front end too.
  for (const char* method : {"SIMPLEX", "CG", "GENETIC"}) {
    out = Run((std::string("BOXJENK(MA=1,SMA=1,DIFFS=1,SDIFFS=1,ITERS=200,METHOD=") + method + ") LG\n").c_str());
    ASSERT_EQ(ErrorCode, 0) << method << out;
    b = Vector("%BETA");
    EXPECT_NEAR(b[0], -0.38, 0.05) << method;
  }
}

TEST_F(BoxJenkTest, RegressorsAndTransferFunctionInputs) {
  Huron();
  // Regressors by exact ML: the regression with AR(2) errors of R's arima with xreg.
  std::string out = Run("SET TREND = T + 1874 - 1920\n"
                        "BOXJENK(AR=2,MAXL,REGRESSORS,CVCRIT=1e-9) LEVEL\n# CONSTANT TREND\n");
  ASSERT_EQ(ErrorCode, 0) << out;
  const std::vector<double> b = Vector("%BETA");
  ASSERT_EQ(b.size(), 4u);
  EXPECT_NEAR(b[0], Ref("lh_reg_ar1"), 1e-6);
  EXPECT_NEAR(b[1], Ref("lh_reg_ar2"), 1e-6);
  EXPECT_NEAR(b[2], Ref("lh_reg_const"), 1e-5);
  EXPECT_NEAR(b[3], Ref("lh_reg_trend"), 1e-7);
  EXPECT_NEAR(Number("%LOGL"), Ref("lh_reg_logl"), 1e-7);
  EXPECT_NE(out.find("TREND"), std::string::npos);
  // A transfer function: numerator 2, denominator 1, delay 3. An impulse of 2 at entry 10
  // through 2/(1 - 0.5 L) with delay 3, on a white-noise-free series, is found exactly.
  out = Run("SET X = %IF(T==10,1.0,0.0)\nSET Z = 0.0\nSET Z 13 98 = 2*0.5^(T-13)\n"
            "SET Z = Z + 0.001*%IF(T==40,1,0)\n"
            "BOXJENK(INPUTS=1,ITERS=200) Z\n# X 2 1 3\n");
  ASSERT_EQ(ErrorCode, 0) << out;
  for (const char* label : {"N_X{3}", "N_X{4}", "N_X{5}", "D_X{1}"})
    EXPECT_NE(out.find(label), std::string::npos) << label << out;
  const std::vector<double> t = Vector("%BETA");
  ASSERT_EQ(t.size(), 4u);
  EXPECT_NEAR(t[0], 2.0, 0.02);
  EXPECT_NEAR(t[3], 0.5, 0.01);
  // A card without its series.
  EXPECT_EQ(ErrorOf("BOXJENK(INPUTS=1) Z\n# * 1\n"), 702);
}

TEST_F(BoxJenkTest, RegressionWithArimaErrorsByGLS) {
  Huron();
  // GLS concentrates the regression out; the estimates are R's, the regressors come first,
  // and a CONSTANT option becomes the first regression term.
  for (const char* program : {"BOXJENK(AR=2,GLS,CVCRIT=1e-9) LEVEL\n# CONSTANT TREND\n",
                              "BOXJENK(AR=2,GLS,CONSTANT,CVCRIT=1e-9) LEVEL\n# TREND\n"}) {
    const std::string out = Run((std::string("SET TREND = T + 1874 - 1920\n") + program).c_str());
    ASSERT_EQ(ErrorCode, 0) << out;
    const std::vector<double> b = Vector("%BETA");
    ASSERT_EQ(b.size(), 4u);
    EXPECT_NEAR(b[0], Ref("lh_reg_const"), 1e-5);
    EXPECT_NEAR(b[1], Ref("lh_reg_trend"), 1e-7);
    EXPECT_NEAR(b[2], Ref("lh_reg_ar1"), 1e-6);
    EXPECT_NEAR(b[3], Ref("lh_reg_ar2"), 1e-6);
    EXPECT_NEAR(Number("%LOGL"), Ref("lh_reg_logl"), 1e-7);
    EXPECT_LT(out.find("1. CONSTANT"), out.find("3. AR{1}")) << out;
  }
  // A denominator cannot be concentrated out.
  EXPECT_NE(ErrorOf("BOXJENK(OUT=AO,INPUTS=1) LEVEL\n# TREND 0 1\n"), 0);
}

TEST_F(BoxJenkTest, OutlierSearchFindsASpike) {
  Huron();
  std::string out = Run("SET SPIKE = LEVEL + %IF(T==40,6.0,0.0)\nBOXJENK(AR=1,OUT=AO,CONSTANT) SPIKE\n");
  ASSERT_EQ(ErrorCode, 0) << out;
  const size_t first = out.find("Largest t-statistic is AO(40)=");
  ASSERT_NE(first, std::string::npos) << out;
  EXPECT_NE(out.find(">", first), std::string::npos);
  const size_t second = out.find("Forward Addition pass 2");
  ASSERT_NE(second, std::string::npos) << out;
  EXPECT_NE(out.find("<", second), std::string::npos);
  EXPECT_NE(out.find("No outliers to drop. Smallest t-statistic"), std::string::npos) << out;
  EXPECT_NE(out.find("2. AO(40)"), std::string::npos) << out;
  const std::vector<double> b = Vector("%BETA");
  ASSERT_EQ(b.size(), 3u);
  EXPECT_NEAR(b[1], 6.0, 1.0);
  // ADJ: the outlier's effect at its entry, nothing beside it.
  Run("BOXJENK(AR=1,OUT=AO,CONSTANT,NOPRINT,ADJ=A) SPIKE\n");
  const double* a = Data("A");
  ASSERT_NE(a, nullptr);
  EXPECT_DOUBLE_EQ(a[40], Vector("%BETA")[1]);
  EXPECT_EQ(a[39], 0.0);
  EXPECT_EQ(a[41], 0.0);
  // The TRACE table with one column per kind tested; nothing found on the clean series.
  out = Run("BOXJENK(AR=1,OUT=STA,TRACE,CONSTANT) LEVEL 1 12\n");
  ASSERT_EQ(ErrorCode, 0) << out;
  EXPECT_NE(out.find("Outlier LM Statistics"), std::string::npos) << out;
  EXPECT_EQ(out.find("Backwards Deletion Pass"), std::string::npos) << out;
  // A critical value given by CRI is the one every pass uses.
  out = Run("BOXJENK(AR=1,OUT=AO,CONSTANT,CRI=50.0) SPIKE\n");
  EXPECT_NE(out.find("< 50.000 in abs value"), std::string::npos) << out;
}

TEST_F(BoxJenkTest, NonConvergenceIsReportedNotRaised) {
  Air();
  const std::string out = Run("BOXJENK(AR=2,MA=1,SMA=1,DIFFS=1,SDIFFS=1,ITERS=3,NOPRINT) LG\n");
  ASSERT_EQ(ErrorCode, 0) << out;
  EXPECT_EQ(Integer("%CONVERGED"), 0);
  EXPECT_EQ(out.find("Box-Jenkins"), std::string::npos) << out;
}

TEST_F(BoxJenkTest, DerivativesOnlyWithGaussNewton) {
  Huron();
  Run("DECLARE VECTOR[SERIES] D\nBOXJENK(AR=1,CONSTANT,DERIVES=D,NOPRINT) LEVEL\n"
      "COMPUTE N1 = %ROWS(D)\n");
  ASSERT_EQ(ErrorCode, 0);
  EXPECT_EQ(Integer("N1"), 2);
  // With BFGS the vector is left as it was.
  Run("DECLARE VECTOR[SERIES] E\nBOXJENK(AR=1,CONSTANT,DERIVES=E,METHOD=BFGS,MAXL,NOPRINT) LEVEL\n"
      "COMPUTE N2 = %ROWS(E)\n");
  ASSERT_EQ(ErrorCode, 0);
  EXPECT_EQ(Integer("N2"), 0);
}

TEST_F(BoxJenkTest, Refusals) {
  Huron();
  // A hole in the sample: CLS needs an unbroken run, exact ML takes it.
  Run("SET KEEP = T<>50\n");
  EXPECT_EQ(ErrorOf("BOXJENK(AR=1,SMPL=KEEP) LEVEL\n"), 1420);
  EXPECT_EQ(ErrorOf("BOXJENK(AR=1,MAXL,SMPL=KEEP,NOPRINT) LEVEL\n"), 0);
  EXPECT_EQ(Integer("%NOBS"), 97);
  // Negative differencing, an undimensioned lag vector, a missing series.
  EXPECT_EQ(ErrorOf("BOXJENK(AR=1,DIFFS=-1) LEVEL\n"), 1502);
  EXPECT_EQ(ErrorOf("DECLARE VECTOR[INTEGER] NL\nBOXJENK(AR=NL) LEVEL\n"), 601);
  EXPECT_NE(ErrorOf("BOXJENK(AR=1)\n"), 0);
}

}  // namespace
}  // namespace zota::test
