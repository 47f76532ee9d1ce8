// DLM run as programs: the local level model on R's Nile flows with an exact diffuse start
// against statsmodels (dlm_reference.py computes dlm_reference.txt from nile.csv; its
// log likelihood leaves out the diffuse observation's 0.5 log 2 pi, which ours does not
// count either), the variances estimated by every method, a scalar control problem
// against the Riccati recursion, saving and reusing a model, and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <string>

#include "../csv_series_support.h"
#include "../program_test_support.h"
#include "tests/test_paths.h"

namespace zota::test {
namespace {

constexpr double kHalfLog2Pi = 0.9189385332046728;

class DlmTest : public SeriesProgramTest {
 protected:
  void SetUp() override {
    SeriesProgramTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(errorOpenFile((zota::TestResourceDir() + "/zotaerrs.msg").c_str()));
    CsvColumns csv = ReadCsvColumns(zota::TestSourceDir() + "/tests/instructions/statespace/nile.csv", true);
    ASSERT_FALSE(csv.cols.empty());
    MakeSeries(csv);
  }
  void TearDown() override {
    errorOpenFile(nullptr);
    SeriesProgramTest::TearDown();
  }
  double Ref(const std::string& name) { return refs_.at(name); }
  std::map<std::string, double> refs_ =
      ReadReferenceValues(zota::TestSourceDir() + "/tests/instructions/statespace/dlm_reference.txt");
};

constexpr char kLevel[] = "A=1.0,C=1.0,Y=NILE,EXACT";

TEST_F(DlmTest, LocalLevelLikelihoodAndSmoothedLevel) {
  // The smoother at fixed variances: METHOD=SOL prints no report but sets the results.
  const std::string out = Run(
      "DLM(A=1.0,C=1.0,Y=NILE,EXACT,SV=15099.0,SW=1469.1,TYPE=SMOOTH) 1 100 XS VS\n"
      "COMPUTE L1=XS(1)(1), L50=XS(50)(1), L100=XS(100)(1)\n");
  ASSERT_EQ(ErrorCode, 0) << out;
  EXPECT_EQ(out.find("Zezorotion"), std::string::npos) << out;
  EXPECT_NEAR(Number("%LOGL"), Ref("nile_logl_fixed") + kHalfLog2Pi, 1e-8);
  EXPECT_EQ(Integer("%NOBS"), 100);
  EXPECT_NEAR(Number("L1"), Ref("nile_level1"), 1e-7);
  EXPECT_NEAR(Number("L50"), Ref("nile_level50"), 1e-7);
  EXPECT_NEAR(Number("L100"), Ref("nile_level100"), 1e-7);
  // Saved and taken back, the model gives the same likelihood; input options beside GET
  // have no effect.
  Run("DECLARE DLM M\nDLM(A=1.0,C=1.0,Y=NILE,EXACT,SV=15099.0,SW=1469.1,SAVE=M) 1 100\n"
      "COMPUTE SAVED=%LOGL\nDLM(GET=M,A=0.5,EXACT) 1 100\n");
  ASSERT_EQ(ErrorCode, 0);
  EXPECT_EQ(Number("%LOGL"), Number("SAVED"));
  // Missing observations only predict: the likelihood and count lose those entries.
  Run("SET NG = %IF(T==10.OR.T==20,%NA,NILE)\nDLM(A=1.0,C=1.0,Y=NG,EXACT,SV=15099.0,SW=1469.1) 1 100\n");
  ASSERT_EQ(ErrorCode, 0);
  EXPECT_EQ(Integer("%NOBS"), 98);
  EXPECT_TRUE(std::isfinite(Number("%LOGL")));
}

TEST_F(DlmTest, VariancesByMaximumLikelihood) {
  const std::string out = Run(
      "NONLIN SV SW\nCOMPUTE SV=10000.0, SW=1000.0\n"
      "DLM(A=1.0,C=1.0,Y=NILE,EXACT,SV=SV,SW=SW,METHOD=BFGS) 1 100\n");
  ASSERT_EQ(ErrorCode, 0) << out;
  for (const char* text : {"DLM - Zezorotion by BFGS", "Usable Observations", "Rank of Observables               99",
                           "Log Likelihood           -632.545625"})
    EXPECT_NE(out.find(text), std::string::npos) << text << "\n" << out;
  EXPECT_EQ(Integer("%CONVERGED"), 1);
  EXPECT_NEAR(Number("SV") / Ref("nile_sv"), 1, 1e-4);
  EXPECT_NEAR(Number("SW") / Ref("nile_sw"), 1, 1e-3);
  EXPECT_NEAR(Number("%LOGL"), Ref("nile_logl") + kHalfLog2Pi, 1e-6);
  EXPECT_EQ(Vector("%STDERRS").size(), 2u);
}

TEST_F(DlmTest, ConcentratedVarianceByEveryMethod) {
  // The signal ratio with the scale concentrated out: the same optimum as the two
  // variances, the scale in %VARIANCE. Gauss-Newton's standard error is the curvature's,
  // as BFGS's is.
  struct Case {
    const char* method;
    double tolerance;
  };
  const Case cases[] = {{"BFGS", 1e-4}, {"GAUSS", 1e-3}, {"SIMPLEX", 1e-3}, {"CG", 1e-3}};
  double bfgsError = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    const std::string out = Run((std::string("NONLIN Q\nCOMPUTE Q=0.5\nDLM(A=1.0,C=1.0,Y=NILE,EXACT,SV=1.0,SW=Q,"
                                             "VARIANCE=CONCENTRATED,METHOD=") + c.method + ") 1 100\n").c_str());
    ASSERT_EQ(ErrorCode, 0) << out;
    EXPECT_NE(out.find("Concentrated Variance"), std::string::npos) << out;
    EXPECT_NEAR(Number("Q") / Ref("nile_ratio"), 1, c.tolerance);
    EXPECT_NEAR(Number("%VARIANCE") / Ref("nile_sv"), 1, c.tolerance);
    EXPECT_NEAR(Number("%LOGL"), Ref("nile_logl") + kHalfLog2Pi, 1e-5);
    if (std::string(c.method) == "BFGS") bfgsError = Vector("%STDERRS").at(0);
    if (std::string(c.method) == "GAUSS") EXPECT_NEAR(Vector("%STDERRS").at(0) / bfgsError, 1, 0.02);
  }
  // A missing ONLYIF does not reject; SCALE is VARIANCE=CONCENTRATED.
  Run("COMPUTE Q=0.5\nDLM(A=1.0,C=1.0,Y=NILE,EXACT,SV=1.0,SW=Q,SCALE,ONLYIF=%NA,METHOD=BFGS,NOPRINT) 1 100\n");
  ASSERT_EQ(ErrorCode, 0);
  EXPECT_NEAR(Number("Q") / Ref("nile_ratio"), 1, 1e-3);
  // A preliminary pass with METHOD=SOL estimates by BFGS.
  Run("COMPUTE Q=0.5\nDLM(A=1.0,C=1.0,Y=NILE,EXACT,SV=1.0,SW=Q,VARIANCE=CON,PITERS=3,NOPRINT) 1 100\n");
  ASSERT_EQ(ErrorCode, 0);
  EXPECT_NEAR(Number("Q") / Ref("nile_ratio"), 1, 1e-3);
}

TEST_F(DlmTest, ControlProblemAgainstTheRiccatiRecursion) {
  // x(t) = 0.9 x(t-1) + 0.5 u(t), costs 1 and 2, from x(0) = 3 over ten entries.
  Run("DLM(A=0.9,B=0.5,Q=1.0,R=2.0,X0=3.0,TYPE=CONTROL) 1 10 XC\nCOMPUTE X10=XC(10)(1)\n");
  ASSERT_EQ(ErrorCode, 0);
  EXPECT_NEAR(Number("%FUNCVAL"), -Ref("lq_cost"), 1e-10);
  EXPECT_LT(std::fabs(Number("X10")), 0.5);
  // Without X0 the objective is 0 whatever the costs.
  Run("DLM(A=0.9,B=0.5,Q=1.0,R=2.0,TYPE=CONTROL) 1 10\n");
  EXPECT_EQ(Number("%FUNCVAL"), 0);
}

TEST_F(DlmTest, ShapesAndSimulation) {
  // C as a row with one observable is the column; the local linear trend both ways.
  const char* trend = "DLM(A=||1.0,1.0|0.0,1.0||,SV=15000.0,SW=||1400.0,0.0|0.0,5.0||,Y=NILE,EXACT,C=";
  Run((std::string(trend) + "||1.0,0.0||) 1 100\nCOMPUTE ROW=%LOGL\n" + trend + "||1.0|0.0||) 1 100\n").c_str());
  ASSERT_EQ(ErrorCode, 0);
  EXPECT_EQ(Number("ROW"), Number("%LOGL"));
  EXPECT_TRUE(std::isfinite(Number("%LOGL")));
  // A simulation never estimates, whatever METHOD says: the parameter stays.
  Run("NONLIN SW\nCOMPUTE SW=1.0\nSEED 5\n"
      "DLM(A=0.5,C=1.0,SV=1.0,SW=SW,TYPE=SIMULATE,METHOD=BFGS,PRESAMPLE=ERGODIC,YHAT=YS) 1 50 XS\n"
      "COMPUTE X50=XS(50)(1), Y50=YS(50)(1)\n");
  ASSERT_EQ(ErrorCode, 0);
  EXPECT_EQ(Number("SW"), 1.0);
  EXPECT_TRUE(std::isfinite(Number("X50")));
  EXPECT_NE(Number("X50"), Number("Y50"));
}

// A filter's state series leave their entry objects unmade; every reader of single entries
// (COMPUTE, SET, DISPLAY of an element or of the whole series) reads the values in place, the same values
// the made entries of the same filter hold, and the entries stay unmade.
TEST_F(DlmTest, ReadersOfStateEntriesLeaveThemUnmade) {
  const std::string model =
      "(A=||1.0,1.0|0.0,1.0||,SV=15000.0,SW=||1400.0,0.0|0.0,5.0||,Y=NILE,C=||1.0,0.0||,"
      "X0=||1000.0,0.0||,SX0=1.0e6*%IDENTITY(2)) 1 100 ";
  Run(("DLM" + model + "XR VR\nDLM" + model + "XS VS\n").c_str());
  ASSERT_EQ(ErrorCode, 0);
  auto* made = static_cast<SERIES*>(Global("XR"));
  auto* madeVars = static_cast<SERIES*>(Global("VR"));
  auto* xs = static_cast<SERIES*>(Global("XS"));
  auto* vs = static_cast<SERIES*>(Global("VS"));
  ASSERT_TRUE(made != nullptr && madeVars != nullptr && xs != nullptr && vs != nullptr);
  auto entry = [](SERIES* s, int64_t t) {
    return static_cast<const double*>(reinterpret_cast<MATRIX*>(s->Data() + t * s->elementSize)->data);
  };
  // The symmetric variances are packed by rows: element (2,1) is the second value.
  const double x7 = entry(made, 7)[1], v7 = entry(madeVars, 7)[1], v100 = entry(madeVars, 100)[2];
  ASSERT_TRUE(xs->entriesPending && vs->entriesPending);
  Run("COMPUTE Q = XS(7)(2), W = VS(7)(2,1), W2 = VS(7)(1,2)\n"
      "SET XL 1 100 = XS(T)(1)\nSET VL 1 100 = VS(T)(2,2)\n");
  ASSERT_EQ(ErrorCode, 0);
  EXPECT_EQ(Number("Q"), x7);
  EXPECT_EQ(Number("W"), v7);
  EXPECT_EQ(Number("W2"), v7);
  for (int64_t t = 1; t <= 100; ++t) {
    ASSERT_EQ(Data("XL")[t], entry(made, t)[0]) << t;
    ASSERT_EQ(Data("VL")[t], entry(madeVars, t)[2]) << t;
  }
  EXPECT_TRUE(xs->entriesPending && vs->entriesPending);
  // Shown whole, the unmade entries list as the made ones.
  const std::string shown = Run("DISPLAY XS(7)(2)\nDISPLAY XS VS\n");
  const std::string listed = Run("DISPLAY XR(7)(2)\nDISPLAY XR VR\n");
  EXPECT_EQ(shown, listed);
  EXPECT_NE(shown.find(std::to_string(int(v100))), std::string::npos) << shown;
  EXPECT_TRUE(xs->entriesPending && vs->entriesPending);
  // What needs the entry itself makes the entries and sees the same values: the entry as a
  // whole, a store into it, DIMENSION, and a subscript outside it (so that a store there
  // names the entry's bounds).
  Run("COMPUTE V7 = XS(7)\nCOMPUTE XS(8)(1) = 5.0\nDIMENSION VS(9)(3,3)\nCOMPUTE OFF = XS(7)(3)\n");
  ASSERT_EQ(ErrorCode, 0);
  EXPECT_FALSE(xs->entriesPending || vs->entriesPending);
  EXPECT_EQ(Vector("V7"), (std::vector<double>{entry(made, 7)[0], x7}));
  EXPECT_EQ(entry(xs, 8)[0], 5.0);
  EXPECT_EQ(reinterpret_cast<MATRIX*>(vs->Data() + 9 * vs->elementSize)->rows, 3);
  EXPECT_EQ(entry(vs, 100)[2], v100);
  EXPECT_TRUE(IsMissing(Number("OFF")));
}

// The smoother freezes its variance recursion once the filtered variance repeats; a sample
// formula (every entry in it) keeps it from freezing: every output the same to the bit.
TEST_F(DlmTest, FrozenSmootherGivesTheUnfrozenOnesBits) {
  const char* outputs[] = {"XS", "VS", "VH", "SVH", "WH", "SWH", "YH"};
  std::vector<std::vector<double>> got[2];
  for (int k = 0; k < 2; ++k) {
    const std::string program =
        std::string("DLM(A=1.0,C=1.0,Y=NILE,SV=15099.0,SW=1469.1,X0=1000.0,SX0=1.0e7,TYPE=SMOOTH,") +
        (k == 1 ? "SMPL=T>0," : "") + "VHAT=VH,SVHAT=SVH,WHAT=WH,SWHAT=SWH,YHAT=YH) 1 100 XS VS\n";
    Run(program.c_str());
    ASSERT_EQ(ErrorCode, 0) << program;
    for (const char* name : outputs) {
      auto* s = static_cast<SERIES*>(Global(name));
      ASSERT_NE(s, nullptr) << name;
      std::vector<double> values;
      for (long t = 1; t <= 100; ++t) {
        const auto* m = static_cast<const MATRIX*>(s->Reference(t));
        ASSERT_TRUE(m != nullptr && m->data != nullptr) << name << " " << t;
        values.push_back(static_cast<const double*>(m->data)[0]);
      }
      got[k].push_back(values);
    }
  }
  for (size_t i = 0; i < got[0].size(); ++i) EXPECT_EQ(got[0][i], got[1][i]) << outputs[i];
}

TEST_F(DlmTest, OtherPresamplesPriorsAndOutputs) {
  // Gauss-Newton still fills a variance series: the engine's own variances at the estimate.
  Run("NONLIN Q\nCOMPUTE Q=0.5\n"
      "DLM(A=1.0,C=1.0,Y=NILE,EXACT,SV=1.0,SW=Q,VARIANCE=CON,METHOD=GAUSS,NOPRINT,SVHAT=SVG) 1 100\n"
      "COMPUTE G50=SVG(50)(1,1)\n"
      "DLM(A=1.0,C=1.0,Y=NILE,EXACT,SV=1.0,SW=Q,VARIANCE=CON,SVHAT=SVS) 1 100\n"
      "COMPUTE S50=SVS(50)(1,1)\n");
  ASSERT_EQ(ErrorCode, 0);
  EXPECT_NEAR(Number("G50"), Number("S50"), 1e-12);
  EXPECT_GT(Number("G50"), 1);
  // G's stationary rows, the chi-squared prior with and without discounting, a
  // conditional simulation and the shock outputs all run to finite values.
  const char* steps[] = {
      "DLM(A=||1.0,0.0|0.0,0.5||,C=||1.0|1.0||,SV=15099.0,SW=%IDENTITY(2)*1000.0,Y=NILE,G=||0.0,1.0||) 1 100\n"
      "COMPUTE LG=%LOGL\n",
      "DLM(A=1.0,C=1.0,SV=1.0,SW=0.1,Y=NILE,EXACT,VARIANCE=CHI,PDF=2.0,PSC=15000.0) 1 100\n"
      "COMPUTE LC=%LOGL\n",
      "DLM(A=1.0,C=1.0,SV=1.0,SW=0.1,Y=NILE,EXACT,VARIANCE=CHI,PDF=2.0,PSC=15000.0,VDI=0.99) 1 100\n"
      "COMPUTE LV=%LOGL\n",
      "SEED 3\nDLM(A=1.0,C=1.0,SV=15099.0,SW=1469.1,Y=NILE,EXACT,TYPE=CSIM) 1 100 XS\n"
      "COMPUTE X50=XS(50)(1)\n",
      "DLM(A=1.0,C=1.0,SV=15099.0,SW=1469.1,Y=NILE,EXACT,TYPE=SMOOTH,WHAT=WH,SWHAT=SWH,GAIN=GN) 1 100\n"
      "COMPUTE W50=WH(50)(1), SW50=SWH(50)(1,1), K50=GN(50)(1,1)\n"};
  for (const char* step : steps) {
    SCOPED_TRACE(step);
    Run(step);
    ASSERT_EQ(ErrorCode, 0);
  }
  for (const char* name : {"LG", "LC", "LV", "X50", "W50", "SW50", "K50"})
    EXPECT_TRUE(std::isfinite(Number(name))) << name;
  EXPECT_NE(Number("LC"), Number("LV"));
  EXPECT_GT(Number("K50"), 0);
  EXPECT_LT(Number("K50"), 1);
}

TEST_F(DlmTest, BadInputGetsNumberedMessages) {
  struct Case {
    const char* options;
    int64_t code;
    const char* text;
  };
  const Case cases[] = {
      {"A=1.0,SV=1.0,SW=1.0,Y=NILE", 210, "DLM requires C when you use the Y option"},
      {"A=||1.0,2.0||,C=1.0,SW=1.0,Y=NILE", 603, "for DLM-A matrix: needs NxN"},
      {"A=%IDENTITY(2),C=||1.0|0.0||,SW=1.0,Y=NILE", 603, "DLM-SW matrix: needs 2x2 to match A"},
      {"A=1.0,F=%IDENTITY(2),C=1.0,Y=NILE", 603, "DLM-F matrix: needs 1x* to match A"},
      {"A=1.0,C=%IDENTITY(2),SW=1.0,Y=NILE", 603, "DLM-C matrix: needs 1x1 to match A and Y"},
      {"A=1.0,C=1.0,SW=1.0,Y=NILE,B=%IDENTITY(2)", 603, "DLM-B matrix: needs 1x* to match A"},
      {"A=1.0,C=1.0,SW=1.0,SV=1.0,Y=NILE,DISCOUNT=||1.0,2.0||", 603, "needs 1-vector to match A"},
      {"A=1.0,C=%IF(T<5,||1.0||,%IDENTITY(2)),SW=1.0,SV=1.0,Y=NILE", 603, "DLM-C at time=5: needs 1 x 1"},
      {"A=1.0,TYPE=CONTROL,Q=1.0", 1704, "TYPE=CONTROL needs B"},
      {"A=1.0,C=1.0,Y=NILE,PRESAMPLE=ERGODIC", 210, "SW when you use PRESAMPLE=ERGODIC"},
      {"A=1.0,C=1.0,Y=NILE,EXACT,PRESAMPLE=ERGODIC", 210, "SW when you use PRESAMPLE=ERGODIC"},
      {"A=1.0,C=1.0,SV=1.0,Y=NILE,G=||1.0||", 1703, "G needs A or SW"},
      {"A=1.0,C=1.0,SW=1.0,SV=1.0,Y=NILE,G=||1.0,1.0||", 603, "DLM-G matrix: needs rxN"},
      {"A=1.0,C=1.0,SW=1.0,SV=1.0,Y=NILE,X0=||1.0||*||1.0,2.0|3.0,4.0|5.0,6.0||", 0,
       "Error was evaluating option X0"},
      {"A=1.0,C=1.0,SW=1.0,SV=-1.0,Y=%NA,METHOD=BFGS", 1702, "The model evaluation failed"},
      // The per-point checks: ONLYIF exactly 0 and REJECT missing reject every point.
      {"A=1.0,C=1.0,SW=1.0,SV=1.0,Y=NILE,METHOD=BFGS,ONLYIF=0.0", 1702, "The model evaluation failed"},
      {"A=1.0,C=1.0,SW=1.0,SV=1.0,Y=NILE,METHOD=BFGS,REJECT=%NA", 1702, "The model evaluation failed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    const std::string out = Run((std::string("NONLIN XX\nCOMPUTE XX=1.0\nDLM(") + c.options + ") 1 100\n").c_str());
    if (c.code != 0) EXPECT_EQ(ErrorCode, c.code) << out;
    else EXPECT_NE(ErrorCode, 0) << out;
    EXPECT_NE(out.find(c.text), std::string::npos) << out;
  }
}

}  // namespace
}  // namespace zota::test
