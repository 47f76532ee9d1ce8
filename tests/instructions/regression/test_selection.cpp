// Stepwise selection and penalised least squares, run as programs, against the numbers of
// selection_reference.R (partial F levels from anova on nested lm fits, ridge in closed
// form) and against the lasso's optimality conditions.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "language/workspace/matrix.h"
#include "reports/regression_info.h"
#include "../csv_series_support.h"
#include "../program_test_support.h"
#include "tests/test_paths.h"

namespace zota::test {
namespace {

class SelectionTest : public ProgramTest {
 protected:
  // The columns of data/mroz.csv as series over 1..n.
  void LoadMroz() {
    CsvColumns csv = ReadCsvColumns(zota::TestSourceDir() + "/tests/instructions/regression/data/mroz.csv");
    ASSERT_FALSE(csv.cols.empty());
    n_ = long(csv.Rows());
    Run(AllocateColumns(csv).c_str());
    CopyColumns(csv);
  }
  double Ref(const std::string& name) { return refs_.at(name); }
  static std::map<std::string, double> References() {
    std::map<std::string, double> refs;
    std::ifstream in(zota::TestSourceDir() + "/tests/instructions/regression/selection_reference.txt");
    std::string name;
    for (double v; in >> name >> v;) refs[name] = v;
    return refs;
  }
  // The stepping lines of a listing, in order: direction, significance and variable.
  struct Step {
    std::string direction;
    double significance;
    std::string variable;
  };
  static std::vector<Step> Steps(const std::string& listing) {
    std::vector<Step> steps;
    std::istringstream in(listing);
    for (std::string line; std::getline(in, line);) {
      const size_t at = line.find(" Stepping ");
      if (at == std::string::npos) continue;
      char direction[8] = {0}, variable[64] = {0};
      double p = 0;
      if (std::sscanf(line.c_str() + at, " Stepping %3s with P=%lf Variable %63s", direction, &p,
                      variable) == 3)
        steps.push_back({direction, p, variable});
    }
    return steps;
  }
  void ExpectBeta(const char* prefix, size_t count, double tolerance) {
    const std::vector<double> b = Vector("%BETA");
    ASSERT_EQ(b.size(), count) << prefix;
    for (size_t i = 0; i < count; ++i) {
      const double want = Ref(std::string(prefix) + std::to_string(i + 1));
      EXPECT_NEAR(b[i], want, tolerance * std::max(1.0, std::fabs(want))) << prefix << i + 1;
    }
  }
  long n_ = 0;
  std::map<std::string, double> refs_ = References();
};

constexpr const char* kMrozCard = "# CONSTANT EDUC EXPER EXPERSQ MOTHEDUC FATHEDUC\n";

// Stepwise from four forced regressors: each entry's level is the partial F significance
// of anova, and the stay level is the larger of the two, so FATHEDUC (P 0.65 > SLS 0.5)
// is not taken out again. The final fit is least squares on the chosen set.
TEST_F(SelectionTest, StepwiseLevelsAreThePartialFSignificances) {
  LoadMroz();
  const std::string listing =
      Run((std::string("STWISE(FOR=4,SLE=0.99,SLS=0.5) LWAGE / RES COEFS\n") + kMrozCard).c_str());
  ASSERT_EQ(ErrorCode, 0) << listing;
  const std::vector<Step> steps = Steps(listing);
  ASSERT_EQ(steps.size(), 2u) << listing;
  EXPECT_EQ(steps[0].direction, "In");
  EXPECT_EQ(steps[0].variable, "MOTHEDUC");
  EXPECT_NEAR(steps[0].significance, Ref("fwd_p1"), 1e-6);
  EXPECT_EQ(steps[1].variable, "FATHEDUC");
  EXPECT_NEAR(steps[1].significance, Ref("fwd_p2"), 1e-6);
  EXPECT_NE(listing.find("Stepwise Regression"), std::string::npos) << listing;
  ExpectBeta("fwd_b", 6, 1e-8);
  EXPECT_EQ(Integer("%NREG"), 6);
  EXPECT_EQ(Integer("%NOBS"), n_);
  EXPECT_EQ(Data("COEFS")[6], Vector("%BETA")[5]);
  EXPECT_FALSE(IsMissing(Data("RES")[1]));
}

// With every candidate forced, the final fit is LINREG's on the same card, whatever the
// weights, spread or robust covariance.
TEST_F(SelectionTest, FinalFitIsLeastSquaresUnderEveryWeighting) {
  LoadMroz();
  const char* options[] = {"", "WEI=EDUC,", "SPR=EDUC+1,", "ROB,", "ROB,LWI=NEW,LAG=3,",
                           "ROB,CLU=%MOD(T,7),", "ROB,LWI=HC1,", "ROB,LWI=HC2,"};
  for (const char* o : options) {
    Run((std::string("LINREG(") + o + "NOPRINT) LWAGE\n" + kMrozCard).c_str());
    ASSERT_EQ(ErrorCode, 0) << o;
    const std::vector<double> b = Vector("%BETA"), se = Vector("%STDERRS");
    ASSERT_EQ(se.size(), 6u) << o;
    Run((std::string("STWISE(") + o + "FOR=6,NOPRINT) LWAGE\n" + kMrozCard).c_str());
    ASSERT_EQ(ErrorCode, 0) << o;
    const std::vector<double> sb = Vector("%BETA"), sse = Vector("%STDERRS");
    ASSERT_EQ(sse.size(), 6u) << o;
    for (size_t i = 0; i < 6; ++i) {
      EXPECT_NEAR(sb[i], b[i], 1e-8 * std::max(1.0, std::fabs(b[i]))) << o << i;
      EXPECT_NEAR(sse[i], se[i], 1e-8 * se[i]) << o << i;
    }
  }
}

// General to specific tests from the last candidate down, never into the forced three, even
// when nothing may stay.
TEST_F(SelectionTest, GeneralToSpecificStopsAtTheForcedSet) {
  LoadMroz();
  const std::string listing =
      Run((std::string("STWISE(MET=GTO,FOR=3,SLS=0) LWAGE\n") + kMrozCard).c_str());
  ASSERT_EQ(ErrorCode, 0) << listing;
  const std::vector<Step> steps = Steps(listing);
  ASSERT_EQ(steps.size(), 3u) << listing;
  const char* order[] = {"FATHEDUC", "MOTHEDUC", "EXPERSQ"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(steps[i].direction, "Out");
    EXPECT_EQ(steps[i].variable, order[i]);
    EXPECT_NEAR(steps[i].significance, Ref("gto_p" + std::to_string(i + 1)), 1e-6);
  }
  ExpectBeta("gto_b", 3, 1e-8);
}

// On a small design with exact arithmetic: A and B reduce the sum of squares by the same
// amount, so the earlier on the card enters first; a copy of A never enters, and removed
// from the full set it is the first to go, with P = 1; a candidate that fits all that is
// left enters with P = 0.
TEST_F(SelectionTest, TiesDuplicatesAndExactFits) {
  Run("ALLOCATE 8\n"
      "SET A = %IF(%MOD(T,2)==1,1,0)\nSET B = 1-A\nSET A2 = A\nSET C = 0.1*A+0.7*B\n"
      "SET E = %IF(%MOD(T+3,4)<2,1,-1)\n"
      "SET Y = 2*A+2*B+E\nSET YX = 2*A+3*B\n");
  ASSERT_EQ(ErrorCode, 0);
  const struct {
    const char* program;
    std::vector<std::string> lines;  // direction, variable, printed level
  } cases[] = {
      {"STWISE(MET=FOR,SLE=0.99) Y\n# B A A2\n", {"In B", "In A"}},
      {"STWISE(MET=FOR,SLE=0.99) Y\n# A2 B A\n", {"In A2", "In B"}},
      {"STWISE(MET=BAC,SLS=0.2) Y\n# A B A2\n", {"Out A2 1.000000"}},
      {"STWISE(MET=BAC,SLS=0.2) Y\n# A B C\n", {"Out C 1.000000"}},
      {"STWISE(SLE=0.5) YX\n# A B\n", {"In B", "In A 0.000000"}},
  };
  for (const auto& c : cases) {
    const std::string listing = Run(c.program);
    ASSERT_EQ(ErrorCode, 0) << c.program << listing;
    const std::vector<Step> steps = Steps(listing);
    ASSERT_EQ(steps.size(), c.lines.size()) << c.program << listing;
    for (size_t i = 0; i < steps.size(); ++i) {
      std::istringstream want(c.lines[i]);
      std::string direction, variable, level;
      want >> direction >> variable >> level;
      EXPECT_EQ(steps[i].direction, direction) << c.program;
      EXPECT_EQ(steps[i].variable, variable) << c.program;
      if (!level.empty()) {
        EXPECT_NEAR(steps[i].significance, std::stod(level), 5e-7) << c.program;
      }
    }
  }
  EXPECT_NEAR(Number("%RSS"), 0, 1e-18);
}

// Quiet runs still set the results; no candidate and no force leave an empty regression;
// the refusals.
TEST_F(SelectionTest, StepwiseQuietEmptyAndRefusals) {
  Run("ALLOCATE 8\nSET X = T\nSET Z = %IF(T==1,1,0)\nSET Y = %IF(%MOD(T,2)==1,1,-1)\n");
  ASSERT_EQ(ErrorCode, 0);
  std::string listing = Run("STWISE(NOPRINT,SLE=0.01) Y / RES\n# X Z\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  EXPECT_EQ(listing.find("Stepping"), std::string::npos) << listing;
  EXPECT_EQ(listing.find("Stepwise Regression"), std::string::npos) << listing;
  EXPECT_EQ(Integer("%NREG"), 0);
  EXPECT_EQ(Integer("%NOBS"), 8);
  EXPECT_EQ(Data("RES")[3], 1);
  const struct {
    const char* program;
    int code;
  } refusals[] = {
      {"STWISE\n# X Z\n", 403},
      {"STWISE(MET=BAC) Y 1 2\n# X Z\n", 1416},
      {"STWISE(FOR=2) Y 1 2\n# X Z\n", 1416},
  };
  for (const auto& r : refusals) {
    listing = Run(r.program);
    EXPECT_EQ(ErrorCode, r.code) << r.program << listing;
  }
}

// Ridge equals its closed form (X'X + lambda diag(w^2 s^2))^-1 X'y, with penalty weights
// and with scale factors; the solution is in the units of the data. At the default
// criterion (1e-5) the passes contract slowly, so a pass's own change is far below the
// distance still to go: "Convergence" must mean the coefficients are within the criterion.
TEST_F(SelectionTest, RidgeEqualsItsClosedForm) {
  LoadMroz();
  Run("DECLARE VECTOR W(3) S(3)\nCOMPUTE W = ||0,1,2||\nCOMPUTE S = ||1,2,4||\n");
  ASSERT_EQ(ErrorCode, 0);
  const struct {
    const char* program;
    const char* ref;
    double tolerance;
  } cases[] = {
      {"PLS(PEN=L2,LAM=50,PW=W,CVC=1E-14,ITE=100000) LWAGE\n# CONSTANT EDUC EXPER\n", "ridge_b",
       1e-7},
      {"PLS(PEN=L2,LAM=50,PW=W,SCA=S,CVC=1E-14,ITE=100000) LWAGE\n# CONSTANT EDUC EXPER\n",
       "ridge_scaled_b", 1e-7},
      {"PLS(PEN=L2,LAM=50,PW=W) LWAGE\n# CONSTANT EDUC EXPER\n", "ridge_b", 1e-5},
  };
  for (const auto& c : cases) {
    const std::string listing = Run(c.program);
    ASSERT_EQ(ErrorCode, 0) << c.program << listing;
    EXPECT_NE(listing.find("Penalized Least Squares - Zezorotion by L2/Ridge"), std::string::npos)
        << listing;
    EXPECT_NE(listing.find("L2(Ridge) Penalty with Lambda=50"), std::string::npos) << listing;
    EXPECT_EQ(Integer("%CONVERGED"), 1) << c.program;
    ExpectBeta(c.ref, 3, c.tolerance);
  }
}

// The lasso meets its optimality conditions: with g = X'y - X'X b, g_j = lambda/2 sign(b_j)
// where b_j is not 0 and |g_j| <= lambda/2 where it is; above twice the largest |X'y_j|
// nothing moves and the first cycle converges.
TEST_F(SelectionTest, LassoMeetsItsOptimalityConditions) {
  LoadMroz();
  const char* names[] = {"CONSTANT", "EDUC", "EXPER", "MOTHEDUC", "FATHEDUC"};
  const double lambda = 400;
  std::string listing = Run(
      "PLS(LAM=400,CVC=1E-15,ITE=100000) LWAGE / RES\n# CONSTANT EDUC EXPER MOTHEDUC FATHEDUC\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  EXPECT_NE(listing.find("Penalized Least Squares - Zezorotion by L1/LASSO"), std::string::npos);
  const std::vector<double> b = Vector("%BETA");
  ASSERT_EQ(b.size(), 5u);
  std::vector<const double*> x(5);
  for (int j = 0; j < 5; ++j) x[j] = j == 0 ? nullptr : Data(names[j]);
  const double* y = Data("LWAGE");
  const double* res = Data("RES");
  double largestXy = 0;
  int zeros = 0;
  for (int j = 0; j < 5; ++j) {
    double g = 0, xy = 0;
    for (long t = 1; t <= n_; ++t) {
      const double xt = x[j] != nullptr ? x[j][t] : 1.0;
      double fit = 0;
      for (int i = 0; i < 5; ++i) fit += b[i] * (x[i] != nullptr ? x[i][t] : 1.0);
      g += xt * (y[t] - fit);
      xy += xt * y[t];
      if (j == 0) {
        EXPECT_NEAR(res[t], y[t] - fit, 1e-10);
      }
    }
    largestXy = std::max(largestXy, std::fabs(xy));
    if (b[j] != 0) {
      EXPECT_NEAR(g, std::copysign(lambda / 2, b[j]), 1e-8 * lambda) << names[j];
    } else {
      ++zeros;
      EXPECT_LE(std::fabs(g), lambda / 2 + 1e-8 * lambda) << names[j];
    }
  }
  EXPECT_GT(zeros, 0);  // the penalty binds somewhere
  EXPECT_LT(zeros, 5);

  // The same fit with SEL drops the zeros and keeps the residuals.
  const std::vector<double> full = b;
  const std::vector<double> resid(res + 1, res + n_ + 1);
  Run("PLS(LAM=400,CVC=1E-15,ITE=100000,SEL,NOPRINT) LWAGE / RES\n"
      "# CONSTANT EDUC EXPER MOTHEDUC FATHEDUC\n");
  ASSERT_EQ(ErrorCode, 0);
  EXPECT_EQ(Integer("%NREG"), 5 - zeros);
  std::vector<double> nonzero;
  for (double v : full)
    if (v != 0) nonzero.push_back(v);
  EXPECT_EQ(Vector("%BETA"), nonzero);
  for (long t = 1; t <= n_; ++t) ASSERT_EQ(Data("RES")[t], resid[size_t(t - 1)]) << t;

  char program[200];
  std::snprintf(program, sizeof program,
                "PLS(LAM=%.17g,NOPRINT) LWAGE\n# CONSTANT EDUC EXPER MOTHEDUC FATHEDUC\n",
                2.0001 * largestXy);
  Run(program);
  ASSERT_EQ(ErrorCode, 0);
  for (double v : Vector("%BETA")) EXPECT_EQ(v, 0);
  EXPECT_EQ(Integer("%ITERS"), 1);
  EXPECT_EQ(Integer("%CONVERGED"), 1);
}

// One allowed cycle is never reported as converged: the closing message says so, and the
// results carry the last coefficients.
TEST_F(SelectionTest, CycleLimitIsReportedNotConverged) {
  LoadMroz();
  const std::string listing = Run("PLS(LAM=1,ITE=1) LWAGE\n# CONSTANT EDUC EXPER\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  EXPECT_EQ(Integer("%CONVERGED"), 0);
  EXPECT_EQ(Integer("%ITERS"), 1);
  EXPECT_NE(listing.find("NO CONVERGENCE IN 1 ITERATIONS"), std::string::npos) << listing;
  EXPECT_EQ(Vector("%BETA").size(), 3u);
}

// Centred kept moments give the slopes and an intercept from the means, as a row of the
// constant; LAS with them has a slot for it too.
TEST_F(SelectionTest, CentredMomentsRecoverTheIntercept) {
  LoadMroz();
  std::string listing;
  for (const char* style : {"CEN", "COR"}) {
    listing = Run((std::string("CMOMENT(") + style +
                   ",NOPRINT)\n# EDUC EXPER LWAGE\n"
                   "PLS(CMO,PEN=L2,LAM=0,CVC=1E-15,ITE=100000) LWAGE\n# EDUC EXPER\n")
                      .c_str());
    ASSERT_EQ(ErrorCode, 0) << listing;
    const std::vector<double> b = Vector("%BETA");
    ASSERT_EQ(b.size(), 3u);
    EXPECT_NEAR(b[0], Ref("centred_b2"), 1e-8) << style;
    EXPECT_NEAR(b[1], Ref("centred_b3"), 1e-8) << style;
    EXPECT_NEAR(b[2], Ref("centred_b1"), 1e-8) << style;
    EXPECT_NE(listing.find("Constant"), std::string::npos) << listing;
  }

  listing = Run("LINREG(NOPRINT) LWAGE\n# EDUC EXPER\n"
                "PLS(LAS,CMO,PEN=L2,LAM=0,CVC=1E-15,ITE=100000,NOPRINT)\n");
  ASSERT_EQ(ErrorCode, 0) << listing;
  ASSERT_EQ(Vector("%BETA").size(), 3u);
  EXPECT_NEAR(Vector("%BETA")[2], Ref("centred_b1"), 1e-8);
}

TEST_F(SelectionTest, PenalisedRefusals) {
  LoadMroz();
  Run("DECLARE VECTOR Z(2) U(3) V\nCOMPUTE Z = ||1,0||\nCOMPUTE U = ||1,1,1||\n");
  ASSERT_EQ(ErrorCode, 0);
  const struct {
    const char* program;
    int code;
  } cases[] = {
      {"PLS(LAM=1)\n# CONSTANT EDUC\n", 403},
      {"PLS LWAGE\n# CONSTANT EDUC\n", 403},
      {"PLS(LAM=-1) LWAGE\n# CONSTANT EDUC\n", 1502},
      {"PLS(LAM=1,SCA=Z) LWAGE\n# CONSTANT EDUC\n", 1502},
      {"PLS(LAM=1,SCA=U) LWAGE\n# CONSTANT EDUC\n", 605},
      {"PLS(LAM=1,INI=V) LWAGE\n# CONSTANT EDUC\n", 601},
      {"PLS(LAM=1,CMO) LWAGE\n# CONSTANT EDUC\n", 1405},
      {"PLS(LAM=1,SHU=FAR) LWAGE\n# CONSTANT EDUC\n", 1502},
  };
  Run("DECLARE SERIES[INTEGER] FAR REV\nGSET FAR = 429\nGSET REV = 429-T\n");
  ASSERT_EQ(ErrorCode, 0);
  Run("CMOMENT(NOPRINT)\n# EDUC LWAGE\n");
  ASSERT_EQ(ErrorCode, 0);
  for (const auto& c : cases) {
    const std::string listing = Run(c.program);
    EXPECT_EQ(ErrorCode, c.code) << c.program << listing;
  }
  REGRESSIONINFO::ForgetSaved();
  Run("PLS(LAS,LAM=1) LWAGE\n");
  EXPECT_EQ(ErrorCode, 1401);

  // A reversed entry map reads the same sample in the other order: the same fit, each
  // residual at its own entry.
  Run("PLS(LAM=1,NOPRINT) LWAGE 1 428 RA\n# CONSTANT EDUC\n"
      "PLS(LAM=1,NOPRINT,SHU=REV) LWAGE 1 428 RB\n# CONSTANT EDUC\n");
  ASSERT_EQ(ErrorCode, 0);
  for (long t = 1; t <= n_; ++t) ASSERT_NEAR(Data("RA")[t], Data("RB")[t], 1e-9) << t;
}

}  // namespace
}  // namespace zota::test
