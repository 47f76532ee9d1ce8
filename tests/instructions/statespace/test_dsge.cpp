// DSGE run as programs: steady states against their closed forms, state-space solutions of
// backward and forward models against closed forms and a New Keynesian model against
// dsge_reference.py (scipy's ordered QZ and undetermined coefficients), the system written
// to COM and read back, the root report, and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../program_test_support.h"

namespace zota::test {
namespace {

class DsgeTest : public ProgramTest {
 protected:
  // Element i (from 0) of a VECTOR of arrays: rows, columns and values.
  struct Array {
    long rows = 0, cols = 0;
    std::vector<double> v;
    double operator()(long i, long j) const { return v[size_t(i + j * rows)]; }
  };
  Array Element(const char* name, long i) {
    auto* vector = static_cast<MATRIX*>(Global(name));
    Array a;
    if (vector == nullptr || vector->data == nullptr || i >= vector->count) return a;
    auto* m = reinterpret_cast<MATRIX*>(static_cast<char*>(vector->data) + i * vector->elementSize);
    a.rows = long(m->rows);
    a.cols = m->shape == 1 ? 1 : long(m->columns);
    if (m->data != nullptr) {
      const auto* d = static_cast<const double*>(m->data);
      a.v.assign(d, d + m->Size());
    }
    return a;
  }
  Array Matrix(const char* name) {
    auto* m = static_cast<MATRIX*>(Global(name));
    Array a;
    if (m == nullptr || m->data == nullptr) return a;
    a.rows = long(m->rows);
    a.cols = m->shape == 1 ? 1 : long(m->columns);
    a.v = Vector(name);
    return a;
  }
  bool Hooked(const char* series) {
    auto* s = static_cast<SERIES*>(Global(series));
    return s != nullptr && (s->referenceHook != nullptr || s->referenceBase != nullptr);
  }
};

// Row r of A^h F: the response at horizon h, the same for any representation of the state.
std::vector<double> Response(const std::vector<double>& a, const std::vector<double>& f, long n,
                             long shocks, long h, long row) {
  std::vector<double> m = f;  // n x shocks
  for (long step = 0; step < h; ++step) {
    std::vector<double> next(static_cast<size_t>(n * shocks), 0.0);
    for (long j = 0; j < shocks; ++j)
      for (long k = 0; k < n; ++k)
        for (long i = 0; i < n; ++i) next[size_t(i + j * n)] += a[size_t(i + k * n)] * m[size_t(k + j * n)];
    m = next;
  }
  std::vector<double> out(static_cast<size_t>(shocks));
  for (long j = 0; j < shocks; ++j) out[size_t(j)] = m[size_t(row + j * n)];
  return out;
}

constexpr char kCapital[] =
    "ALLOCATE 10\nDECLARE SERIES K\nCOMPUTE S=0.2, AL=0.3, D=0.1\n"
    "FRML FK K = S*K{1}^AL + (1-D)*K{1}\nFRML FR = K - S*K{1}^AL - (1-D)*K{1}\n"
    "GROUP MK FK\nGROUP MR FR\n";

TEST_F(DsgeTest, CapitalSteadyStateAndSlopeInLevelsAndLogs) {
  const double steady = std::pow(2.0, 1 / 0.7), slope = 1 - 0.1 * 0.7;
  // The dependent form iterates to a fixed point, slowly; the residual form takes Newton
  // steps. Both land on (s/d)^(1/(1-a)) with A = 1 - d(1-a).
  for (const char* expand : {"LIN", "LOG"}) {
    for (const char* model : {"MK", "MR"}) {
      SCOPED_TRACE(std::string(expand) + " " + model);
      const std::string out = Run((std::string(kCapital) + "DSGE(MODEL=" + model + ",EXP=" + expand +
                                   ",ITERS=2000,CVCRIT=1e-12,A=AA,F=FF,Z=ZZ,STE=SS,XSS=XS) K<<2.0\n")
                                      .c_str());
      ASSERT_EQ(ErrorCode, 0) << out;
      EXPECT_NEAR(Vector("SS")[0], steady, 1e-8);
      EXPECT_NEAR(Vector("XS")[0], steady, 1e-8);  // levels also when the state is in logs
      EXPECT_NEAR(Vector("AA")[0], slope, 1e-9);
      EXPECT_EQ(Integer("%CONVERGED"), 1);
      // Y = f: the residual is f - Y, so the shock enters with -1; Y - f gives +1.
      const double sign = std::string(model) == "MK" ? -1.0 : 1.0;
      const bool logs = std::string(expand) == "LOG";
      EXPECT_NEAR(Vector("FF")[0], logs ? sign / steady : sign, 1e-8);
      EXPECT_NEAR(Vector("ZZ")[0], logs ? 0.0 : steady * (1 - slope), 1e-7);
    }
  }
  // The residual form is a true Newton iteration: a handful of steps at the defaults.
  Run((std::string(kCapital) + "DSGE(MODEL=MR,EXP=LIN,STE=SS,SOL=SVD) K<<2.0\n").c_str());
  EXPECT_EQ(ErrorCode, 0);
  EXPECT_NEAR(Vector("SS")[0], steady, 1e-6);
}

TEST_F(DsgeTest, IterationLimitsAndTrace) {
  // The fixed-point form needs more than 50 iterations: warning 1314, the last values kept.
  std::string out = Run((std::string(kCapital) + "DSGE(MODEL=MK,EXP=LIN,STE=SS,A=AA) K<<2.0\n").c_str());
  EXPECT_NE(out.find("## Unassigned 1314"), std::string::npos) << out;
  EXPECT_EQ(Integer("%CONVERGED"), 0);
  EXPECT_GT(Number("%CVCRIT"), 1e-5);
  EXPECT_EQ(Vector("AA").size(), 1u);  // the instruction went on
  // ITERS=1 takes no step: the start is the steady state and counts as converged.
  out = Run((std::string(kCapital) + "DSGE(MODEL=MK,EXP=LIN,STE=SS,ITERS=1) K<<2.5\n").c_str());
  EXPECT_EQ(ErrorCode, 0) << out;
  EXPECT_EQ(Vector("SS")[0], 2.5);
  EXPECT_EQ(Number("%CVCRIT"), 0);
  EXPECT_EQ(Integer("%CONVERGED"), 1);
  // A paired start wins over INITIAL; TRACE shows each iteration's values.
  out = Run((std::string(kCapital) +
             "COMPUTE V=||3.0||\nDSGE(MODEL=MR,EXP=LIN,INITIAL=V,TRACE,ITERS=2) K<<2.0\n").c_str());
  EXPECT_NE(out.find("\nBefore Iteration 1\nK                   2\n"), std::string::npos) << out;
  out = Run((std::string(kCapital) + "COMPUTE V=||3.0||\nDSGE(MODEL=MR,EXP=LIN,INITIAL=V,TRACE,ITERS=2) K\n").c_str());
  EXPECT_NE(out.find("\nBefore Iteration 1\nK                   3\n"), std::string::npos) << out;
}

TEST_F(DsgeTest, BackwardModelIsTheInverseOfGammaZero) {
  // Simultaneous but backward: every root stable, A = G0^-1 G1, F = G0^-1 PSI, Z = G0^-1 C.
  Run("ALLOCATE 10\nDECLARE SERIES X Y\n"
      "FRML FX X = 0.5*X{1} + 0.2*Y{1} + 1.0\nFRML FY = Y - 0.3*X - 0.4*Y{1} - 2.0\n"
      "GROUP M FX FY\nDSGE(MODEL=M,A=AA,F=FF,Z=ZZ,COM=CC) X Y\n");
  ASSERT_EQ(ErrorCode, 0);
  const Array a = Matrix("AA"), f = Matrix("FF"), z = Matrix("ZZ");
  const Array g0 = Element("CC", 0), g1 = Element("CC", 1), psi = Element("CC", 3), c = Element("CC", 4);
  ASSERT_EQ(a.rows, 2);
  ASSERT_EQ(f.cols, 2);
  for (long i = 0; i < 2; ++i) {
    for (long j = 0; j < 2; ++j) {
      double ga = 0, gf = 0;
      for (long k = 0; k < 2; ++k) {
        ga += g0(i, k) * a(k, j);
        gf += g0(i, k) * f(k, j);
      }
      EXPECT_NEAR(ga, g1(i, j), 1e-12);
      EXPECT_NEAR(gf, psi(i, j), 1e-12);
    }
    EXPECT_NEAR(g0(i, 0) * z.v[0] + g0(i, 1) * z.v[1], c.v[size_t(i)], 1e-12);
  }
  // The closed form: x = 0.5 x{1} + 0.2 y{1} + 1 - e1, y = 0.3 x + 0.4 y{1} + 2 + e2.
  EXPECT_NEAR(a(0, 0), 0.5, 1e-12);
  EXPECT_NEAR(a(1, 0), 0.15, 1e-12);
  EXPECT_NEAR(a(1, 1), 0.46, 1e-12);
  EXPECT_NEAR(z.v[1], 2.3, 1e-12);
  EXPECT_NEAR(f(0, 0), -1, 1e-12);
  EXPECT_NEAR(f(1, 0), -0.3, 1e-12);
  EXPECT_NEAR(f(1, 1), 1, 1e-12);
}

TEST_F(DsgeTest, ForwardModelClosedForm) {
  // y = disc E y(t+1) + x with x = rho x{1} + e: y = x / (1 - disc rho).
  Run("ALLOCATE 10\nDECLARE SERIES X Y\nCOMPUTE RHO=0.9, DISC=0.95\n"
      "FRML FX = X - RHO*X{1}\nFRML FY Y = DISC*Y{-1} + X\n"
      "GROUP M FX FY\nDSGE(MODEL=M,A=AA,F=FF,Z=ZZ,ETZ=EE) X Y\n");
  ASSERT_EQ(ErrorCode, 0);
  const Array a = Matrix("AA"), f = Matrix("FF");
  ASSERT_EQ(a.rows, 3);  // X, Y and E y(t+1)
  const double k = 1 / (1 - 0.95 * 0.9);
  EXPECT_NEAR(a(1, 0), 0.9 * k, 1e-10);
  EXPECT_NEAR(f(1, 0), k, 1e-10);
  EXPECT_NEAR(f(0, 0), 1, 1e-12);
  for (long i = 0; i < 3; ++i) {
    EXPECT_NEAR(a(i, 1), 0, 1e-10);  // nothing depends on y or its expectation
    EXPECT_NEAR(a(i, 2), 0, 1e-10);
  }
  EXPECT_NEAR(f(1, 1), -1, 1e-10);  // y = f: its own shock enters with -1
  // One unstable root: E1 is 3 x 1, E2 1 x 1, E3 1 x 2.
  EXPECT_EQ(Element("EE", 0).rows, 3);
  EXPECT_EQ(Element("EE", 1).rows, 1);
  EXPECT_EQ(Element("EE", 2).cols, 2);
}

constexpr char kNewKeynesian[] =
    "ALLOCATE 10\nDECLARE SERIES X PI R U Y\n"
    "COMPUTE BETA=0.99, SIG=1.0, KAPPA=0.1, PHIP=1.5, PHIX=0.5, RHO=0.8\n"
    "FRML FX X = X{-1} - (R - PI{-1})/SIG\nFRML FP = PI - BETA*PI{-1} - KAPPA*X - U\n"
    "FRML FI R = PHIP*PI + PHIX*X\nFRML FU U = RHO*U{1}\nFRML(IDENTITY) FY Y = X + PI\n"
    "GROUP NK FX FP FI FU FY\n";

TEST_F(DsgeTest, NewKeynesianAgainstOrderedQZ) {
  const std::string out =
      Run((std::string(kNewKeynesian) +
           "COMPUTE PHIP=1.5\nDSGE(MODEL=NK,A=AA,F=FF,Z=ZZ,ROO=RR,ETZ=EE) X PI R U Y\n").c_str());
  ASSERT_EQ(ErrorCode, 0) << out;
  const Array a = Matrix("AA"), f = Matrix("FF");
  ASSERT_EQ(a.rows, 7);
  ASSERT_EQ(f.cols, 4);  // the identity has no shock
  // dsge_reference.txt.
  const double aU[7] = {-2.5974025974025983, 2.5974025974025983, 2.5974025974025987, 0.8, 0,
                        -2.0779220779220791, 2.0779220779220791};
  const double fRows[7][4] = {{-0.60606060606060663, -0.90909090909090928, 0.60606060606060608, 3.2467532467532481},
                              {-0.06060606060606042, 0.90909090909090928, 0.060606060606060656, -3.2467532467532476},
                              {-0.39393939393939359, 0.90909090909090917, -0.60606060606060597, -3.2467532467532476},
                              {0, 0, 0, -1},
                              {-0.66666666666666707, 0, 0.66666666666666674, 0},
                              {0, 0, 0, 2.5974025974025978},
                              {0, 0, 0, -2.5974025974025983}};
  for (long i = 0; i < 7; ++i) {
    EXPECT_NEAR(a(i, 3), aU[i], 1e-10) << i;
    for (long j = 0; j < 7; ++j)
      if (j != 3) EXPECT_NEAR(a(i, j), 0, 1e-10) << i << "," << j;
    for (long j = 0; j < 4; ++j) EXPECT_NEAR(f(i, j), fRows[i][j], 1e-10) << i << "," << j;
  }
  for (double z : Vector("ZZ")) EXPECT_NEAR(z, 0, 1e-12);
  // Two roots outside the unit circle (the two leads), one of them infinite-free.
  int outside = 0;
  for (double r : Vector("RR")) outside += !IsMissing(r) && r > 1 ? 1 : 0;
  EXPECT_EQ(outside, 2);
  EXPECT_EQ(Element("EE", 0).cols, 2);
  EXPECT_EQ(Element("EE", 2).cols, 4);

  // CON=1 moves the last variable (Y) to the end of the state.
  Run((std::string(kNewKeynesian) + "COMPUTE PHIP=1.5\nDSGE(MODEL=NK,CON=1,F=FF) X PI R U Y\n").c_str());
  const Array moved = Matrix("FF");
  EXPECT_NEAR(moved(6, 0), -0.66666666666666707, 1e-10);
  EXPECT_NEAR(moved(4, 3), 2.5974025974025978, 1e-10);  // E x(t+1) moved up one

  // A passive rule (PHIP < 1) leaves the expectational errors undetermined.
  Run((std::string(kNewKeynesian) + "COMPUTE PHIP=0.5\nDSGE(MODEL=NK,A=AA) X PI R U Y\n").c_str());
  EXPECT_EQ(ErrorCode, msg::kExpectationalErrorsUndetermined);
}

TEST_F(DsgeTest, SystemWrittenAndReadBack) {
  const std::string setup = std::string(kNewKeynesian) + "COMPUTE PHIP=1.5\n";
  Run((setup + "DSGE(MODEL=NK,A=AA,F=FF,Z=ZZ) X PI R U Y\n").c_str());
  const std::vector<double> a = Vector("AA"), f = Vector("FF");
  // SIM: the five matrices in order, then solved as they stand.
  Run((setup + "DSGE(MODEL=NK,ANA=OUT,COM=CC,A=NOTSET) X PI R U Y\n"
               "DSGE(ANA=INP,COM=CC,A=A2,F=F2,Z=Z2)\n").c_str());
  ASSERT_EQ(ErrorCode, 0);
  EXPECT_TRUE(Vector("NOTSET").empty());
  const long rows[5] = {7, 7, 7, 7, 7}, cols[5] = {7, 7, 2, 4, 1};
  for (long i = 0; i < 5; ++i) {
    EXPECT_EQ(Element("CC", i).rows, rows[i]) << i;
    EXPECT_EQ(Element("CC", i).cols, cols[i]) << i;
  }
  EXPECT_EQ(Vector("A2"), a);
  EXPECT_EQ(Vector("F2"), f);
  // SEC: first lags and leads in G1 and G2; read back as (y, E y(t+1)). The state differs,
  // the responses do not.
  Run((setup + "DSGE(MODEL=NK,ANA=OUT,FOR=SEC,COM=CC) X PI R U Y\n"
               "DSGE(ANA=INP,FOR=SEC,COM=CC,A=A2,F=F2)\n").c_str());
  ASSERT_EQ(ErrorCode, 0);
  EXPECT_EQ(Element("CC", 2).cols, 5);  // G2, not PI
  const std::vector<double> a2 = Vector("A2"), f2 = Vector("F2");
  ASSERT_EQ(a2.size(), 100u);
  for (long h = 0; h < 4; ++h) {
    for (long row = 0; row < 5; ++row) {
      const std::vector<double> want = Response(a, f, 7, 4, h, row);
      const std::vector<double> got = Response(a2, f2, 10, 4, h, row);
      for (size_t j = 0; j < 4; ++j) EXPECT_NEAR(got[j], want[j], 1e-9) << h << " " << row << " " << j;
    }
  }
  // FIR: every lag a position (u(t-1) here), G1 written but zero.
  Run((setup + "DSGE(MODEL=NK,ANA=OUT,FOR=FIR,COM=CC) X PI R U Y\n").c_str());
  ASSERT_EQ(ErrorCode, 0);
  EXPECT_EQ(Element("CC", 0).rows, 6);
  for (double g : Element("CC", 1).v) EXPECT_EQ(g, 0);
}

TEST_F(DsgeTest, RootsAndCutOff) {
  const char* base = "ALLOCATE 10\nDECLARE SERIES X W\n";
  // A unit root is stable: the cut-off carries a tolerance.
  Run((std::string(base) + "FRML FX = X - X{1}\nGROUP M FX\nDSGE(MODEL=M,A=AA,ROO=RR) X\n").c_str());
  EXPECT_EQ(ErrorCode, 0);
  EXPECT_NEAR(Vector("AA")[0], 1, 1e-12);
  EXPECT_NEAR(Vector("RR")[0], 1, 1e-12);
  // An explosive backward root has no stable solution at CUT=1 (warning 1306, both counts),
  // and is accepted at CUT=2.
  std::string out = Run((std::string(base) + "FRML FX = X - 1.5*X{1}\nGROUP M FX\nDSGE(MODEL=M,A=AA) X\n").c_str());
  EXPECT_NE(out.find("## Unassigned 1306"), std::string::npos) << out;
  Run((std::string(base) + "FRML FX = X - 1.5*X{1}\nGROUP M FX\nDSGE(MODEL=M,A=AA,CUT=2.0) X\n").c_str());
  EXPECT_EQ(ErrorCode, 0);
  EXPECT_NEAR(Vector("AA")[0], 1.5, 1e-12);
  // An explosive backward root beside a forward root inside the circle: the unstable block
  // sees no expectational error (a zero singular value) and the forward one is not pinned
  // down. Reported, never divided by zero.
  Run((std::string(base) + "FRML FX = X - 1.5*X{1}\nFRML FW = W - 2.0*W{-1}\nGROUP M FX FW\n"
                           "DSGE(MODEL=M,A=AA) X W\n").c_str());
  EXPECT_EQ(ErrorCode, msg::kExpectationalErrorsUndetermined);
  // Every root stable but an expectational error: one solution among many, refused too.
  Run((std::string(base) + "FRML FW = W - 2.0*W{-1}\nGROUP M FW\nDSGE(MODEL=M,A=AA) W\n").c_str());
  EXPECT_EQ(ErrorCode, msg::kExpectationalErrorsUndetermined);
  // A row without a current value has an infinite root: NA in ROO.
  Run((std::string(base) + "FRML FX = X - 0.5*X{1}\nFRML FW = W{1} - X{1}\nGROUP M FX FW\n"
                           "DSGE(MODEL=M,ROO=RR) X W\n").c_str());
  const std::vector<double> roots = Vector("RR");
  ASSERT_EQ(roots.size(), 2u);
  EXPECT_TRUE(IsMissing(roots[0]) || IsMissing(roots[1]));
}

TEST_F(DsgeTest, SteadyLagReadsTheSteadyState) {
  // X{999} is the steady state: a constant in the expansion, no extra position.
  Run("ALLOCATE 10\nDECLARE SERIES X\nFRML FX X = 0.5*X{1} + 0.2*X{999} + 1.0\nGROUP M FX\n"
      "DSGE(MODEL=M,EXP=LIN,ITERS=500,CVCRIT=1e-12,A=AA,Z=ZZ,STE=SS) X\n");
  ASSERT_EQ(ErrorCode, 0);
  EXPECT_NEAR(Vector("SS")[0], 1 / 0.3, 1e-9);
  ASSERT_EQ(Vector("AA").size(), 1u);
  EXPECT_NEAR(Vector("AA")[0], 0.5, 1e-12);
  EXPECT_NEAR(Vector("ZZ")[0], 0.2 / 0.3 + 1, 1e-9);
}

TEST_F(DsgeTest, Refusals) {
  const std::string base = "ALLOCATE 10\nDECLARE SERIES X Y W\nDECLARE VECTOR NOV\nCOMPUTE N=1\n"
                           "FRML FX X = 0.5*X{1}\nFRML FY Y = X + W\nFRML FN X = X{N}\n"
                           "FRML FL = LOG(X) - 1\nFRML FD = X - 0.5*%ROUND(X{1},2)\nFRML FQ = X*Y - 1\nFRML FB = X - 0.5*X{1}\nDECLARE FRML FU\n"
                           "SET W = T\nLINREG(DEFINE=EQ,NOPRINT) W\n# CONSTANT\n";
  const struct {
    const char* program;
    int64_t code;
  } cases[] = {
      {"DSGE X\n", msg::kRequires},
      {"GROUP M FX\nDSGE(MODEL=M,INITIAL=NOV) X\n", msg::kArrayNotDimensioned},
      {"GROUP M FU\nDSGE(MODEL=M) X\n", msg::kFormulaNotDefined},
      {"GROUP M FX EQ\nDSGE(MODEL=M) X Y\n", msg::kFormulaNotDefined},
      {"GROUP M FX\nDSGE(MODEL=M) X Y\n", msg::kEquationSeriesMismatch},
      {"GROUP M FX FY\nDSGE(MODEL=M) X Y\n", msg::kSeriesNotInList},   // W is read
      {"GROUP M FY\nDSGE(MODEL=M) X\n", msg::kSeriesNotInList},        // Y is the dependent
      {"GROUP M FN\nDSGE(MODEL=M) X\n", msg::kNonConstantLag},
      {"GROUP M FL\nDSGE(MODEL=M,EXP=LIN) X\n", msg::kInvalidModelValue},  // LOG(0)
      {"GROUP M FD\nDSGE(MODEL=M,EXP=LIN) X\n", msg::kCannotTakeDerivative},
      // In logs a variable starting at 0 stays there: a zero Jacobian column.
      {"GROUP M FQ FB\nDSGE(MODEL=M,EXP=LOG,INITIAL=||0.0,1.0||) X Y\n", msg::kSingularSolutionStep},
      {"DSGE(ANA=INP)\n", msg::kArrayUnusable},
      {"GROUP M FB\nDSGE(MODEL=M,ANA=OUT,COM=CC) X\nDIMENSION CC(4)\nDSGE(ANA=INP,COM=CC)\n", msg::kArrayUnusable},
      {"GROUP M FB\nDSGE(MODEL=M,ANA=OUT,COM=CC) X\nCOMPUTE CC(1)=%IDENTITY(2)\nDSGE(ANA=INP,COM=CC)\n",
       msg::kWrongDimensions},
      {"GROUP M FB\nDSGE(MODEL=M,ANA=OUT,COM=CC) X\nCOMPUTE CC(5)=||1.0,2.0||\nDSGE(ANA=INP,COM=CC)\n",
       msg::kWrongDimensions},
      // A system the decomposition cannot take is an error, never a result.
      {"GROUP M FB\nDSGE(MODEL=M,ANA=OUT,COM=CC) X\nCOMPUTE CC(2)(1,1)=%NA\nDSGE(ANA=INP,COM=CC,A=AA)\n",
       msg::kDecompositionFailed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    const std::string out = Run((base + c.program).c_str());
    EXPECT_EQ(ErrorCode, c.code) << out;
    // No series keeps an override into released memory.
    for (const char* s : {"X", "Y", "W"}) EXPECT_FALSE(Hooked(s)) << s;
  }
  // The details name the formula and the series.
  const std::string out = Run((base + "GROUP M FN\nDSGE(MODEL=M) X\n").c_str());
  EXPECT_NE(out.find("Error was in FRML FN"), std::string::npos) << out;
  EXPECT_NE(out.find("Taking derivative with respect to X{0}"), std::string::npos) << out;
}

}  // namespace
}  // namespace zota::test
