// The regression report and the result bookkeeping, from a hand-computed least squares
// whose numbers are checked against an outside reference (regression_reference.R).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/io_test_support.h"
#include "base/memory.h"
#include "base/messages.h"
#include "base/unit_manager.h"
#include "numerics/optimisers/optimiser_record.h"
#include "numerics/optimisers/parameter_binding.h"
#include "reports/regression_ending.h"
#include "reports/regression_report.h"
#include "reports/regression_results.h"
#include "reports/report_show.h"
#include "reports/report_text.h"
#include "reports/result_recorder.h"

namespace zota {
namespace {

using test::ResultRecorder;

// y on a constant, x and z over entries 1..10; entry 10 of y is missing.
struct LeastSquares {
  // The arrays hold one slot more than kN so that entries are numbered from 1, as the record's
  // range is. Slot 0 is never filled, so loops over the data must start at t = 1.
  static constexpr int kN = 10;
  double x[kN + 1], z[kN + 1], y[kN + 1], e[kN + 1];
  double beta[3] = {};
  // Packed lower triangle: element (i, j) with j <= i sits at i(i+1)/2 + j. The variance of Z,
  // element (2, 2), is therefore inverse[5], and the X-Z covariance is inverse[4].
  double inverse[6] = {};  // (X'X)^-1 packed
  double rowBuffer[3] = {}, tstats[3] = {}, stderrs[3] = {};
  REGLABEL labels[3] = {"Constant", "X", "Z"};
  // The record points into the arrays above, so it is good only while this object lives. A copy of
  // the struct would carry a record still aimed at the original's arrays.
  REGRESSIONINFO record;

  // The dependent handle goes no further than the record, to name the series. Tests that do not
  // look at the dependent variable's row pass nullptr.
  explicit LeastSquares(SERIES* dependent) {
    const double zs[kN] = {2.1, 1.9, 3.5, 3.9, 5.2, 5.8, 7.4, 7.9, 9.1, 9.8};
    const double ys[kN] = {3.2, 4.1, 6.9, 7.8, 10.9, 11.2, 14.8, 15.1, 17.0, missing};
    for (int t = 1; t <= kN; ++t) {
      x[t] = t;
      z[t] = zs[t - 1];
      y[t] = ys[t - 1];
    }
    // Normal equations in long double, solved by Gauss-Jordan on [X'X | I].
    long double a[3][6] = {};
    // Stops before entry 10, whose y is missing: one NA in the sums would spoil every element.
    // That leaves 9 observations for 3 coefficients, hence the 6 degrees of freedom checked later.
    for (int t = 1; t < kN; ++t) {
      const long double row[3] = {1, x[t], z[t]};
      for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) a[i][j] += row[i] * row[j];
      }
    }
    // The right half starts as the identity and ends as the inverse once the left half has been
    // reduced. No rows are swapped: the columns are linearly independent, so X'X is positive
    // definite and its pivots stay above zero. The first pivot is 9, the number of observations.
    for (int i = 0; i < 3; ++i) a[i][3 + i] = 1;
    for (int p = 0; p < 3; ++p) {
      // Taken out before the row is divided, because a[p][p] itself becomes 1 at j = p and the
      // later columns would then be divided by 1.
      const long double pivot = a[p][p];
      for (int j = 0; j < 6; ++j) a[p][j] /= pivot;
      for (int i = 0; i < 3; ++i) {
        if (i == p) continue;
        // Saved for the same reason as the pivot: the loop sets a[i][p] to zero at j = p, while
        // the columns after it still need the old factor.
        const long double f = a[i][p];
        for (int j = 0; j < 6; ++j) a[i][j] -= f * a[p][j];
      }
    }
    long double xy[3] = {};
    for (int t = 1; t < kN; ++t) {
      xy[0] += y[t];
      xy[1] += x[t] * y[t];
      xy[2] += z[t] * y[t];
    }
    for (int i = 0; i < 3; ++i) {
      long double b = 0;
      // The coefficients are the inverse times X'y. Rounding to double waits until the sum is
      // complete, so the reference comparison at 1e-10 is not limited by this arithmetic.
      for (int j = 0; j < 3; ++j) b += a[i][3 + j] * xy[j];
      beta[i] = double(b);
      for (int j = 0; j <= i; ++j) inverse[i * (i + 1) / 2 + j] = double(a[i][3 + j]);
    }
    for (int t = 1; t <= kN; ++t) {
      // Residuals cover the whole range, with NA at entry 10. The statistics steps thus meet a gap
      // they have to skip, and report 1 entry as missing.
      e[t] = IsMissing(y[t]) ? missing : y[t] - beta[0] - beta[1] * x[t] - beta[2] * z[t];
    }
    record.KindFlags = kRegHasRange | kRegHasArrays | kRegLinearForm;
    record.Labels = labels;
    record.CrossProducts = inverse;
    record.Coefficients = beta;
    // These three arrays are outputs, zero until a step fills them. RegressionStdErrVect writes
    // the standard errors and t statistics, and inserting the coefficient table writes the
    // standard errors into the row buffer.
    record.TStats = tstats;
    record.StdErrors = stderrs;
    record.RowBuffer = rowBuffer;
    record.Residuals = e;
    record.DependentData = y;
    record.Dependent = dependent;
    record.Range.start = 1;
    // The range runs to 10 although 9 entries are usable. NObs, NDF and SEESQ are not set here: a
    // test either runs the statistics steps to get them or puts in its own values.
    record.Range.end = kN;
    record.NReg = 3;
    record.NFree = 3;
    record.Entries = 3;
    record.LeastSquares = 1;
    record.HaveCovariance = 1;
  }
};

class RegressionReportTest : public ::testing::Test {
 protected:
  // The saved regression and the report queue outlive a test, so they are emptied here. Otherwise
  // a later test could find a regression or a report it did not make.
  void TearDown() override {
    REGRESSIONINFO::ForgetSaved();
    ReportQueueClear();
  }
  TempScope scope_;
  ResultRecorder recorder_;
};

// Relative to the reference b, which must not be zero. One tolerance then suits values as far
// apart as 0.058 and 323.
double Relative(double a, double b) { return std::fabs(a - b) / std::fabs(b); }

TEST_F(RegressionReportTest, LeastSquaresReportMatchesReference) {
  LeastSquares ls(recorder_.Series("Y"));
  REGOUT out;
  out.Header(&ls.record, TRUE, nullptr, "Linear Regression", "Least Squares");
  // Has to come before the table is filled from the record: this step works out NDF and SEESQ,
  // which the table needs for its standard errors and significance levels.
  out.StandardStats(
      &ls.record, ls.e, ls.y,
      kStatsDepvar | kStatsSums | kStatsObservations | kStatsFit | kStatsLogL | kStatsDurbinWatson);
  REGTABLEOUTPUT table;
  table.FromRecord(ls.record);
  out.TableInsert(&table);
  out.Finish();

  EXPECT_EQ(ls.record.NObs, 9);
  EXPECT_EQ(ls.record.NMiss, 1);
  EXPECT_EQ(ls.record.NDF, 6);
  EXPECT_LT(Relative(ls.beta[2], 1.238065619654796), 1e-10);
  EXPECT_LT(Relative(ls.rowBuffer[2], 0.529046785218109), 1e-10);
  SPRDCELL signif;
  // After the table goes in, currentRow is one past its last row, so currentRow - 1 is Z. Columns
  // run variable, coefficient, standard error, t, significance, which makes 5 the significance
  // level.
  ASSERT_TRUE(out.report->GetCell(out.report->currentRow - 1, 5, signif));
  EXPECT_LT(Relative(signif.value, 0.0578295653625137), 1e-10);
  EXPECT_LT(Relative(recorder_.numbers["%FSTAT"], 323.152530984595), 1e-10);
  EXPECT_LT(Relative(recorder_.numbers["%LOGL"], -5.52791572149973), 1e-10);
  EXPECT_LT(Relative(recorder_.numbers["%DURBIN"], 2.31685406531506), 1e-10);

  std::string text;
  ReportToText(*out.report, text);
  // The figures can be checked against each other: 1.799976 / 6 = 0.299996, whose root is the
  // standard error 0.547719, and TR^2 is 9 times the uncentered R^2. Column widths and padding are
  // part of the comparison.
  EXPECT_EQ(text, R"(Linear Regression - Zezorotion by Least Squares
Dependent Variable Y
Undated Data From 1 To 10
Usable Observations                            9
Degrees of Freedom                             6
Skipped/Missing                                1
Centered R^2                            0.990802
R-Bar^2                                 0.987736
Uncentered R^2                          0.998387
TR^2                                    8.985481
Mean of Dependent Variable             10.111111
Std Error of Dependent Variable         4.945818
Standard Error of Zezorote              0.547719
Sum of Squared Residuals                1.799976
Regression F(2,6)                     323.152531
Significance Level of F               0.00000078
Log Likelihood                         -5.527916
Durbin-Watson Statistic                 2.316854
Variable                                    Coef    Std Error       T-Stat       Signif
******************************* **************** ************ ************ ************
1. Constant                         0.4698578068 0.4955634994 0.9481283576   0.37967031
2. X                                0.6406624164 0.4961958726 1.2911482174   0.24416288
3. Z                                1.2380656197 0.5290467852 2.3401817273   0.05782957
)");
  // With a null title the report's title is joined from the model and the method. A title that is
  // given is used as it stands, as the quiet report's "T" shows.
  EXPECT_STREQ(out.report->title, "Linear Regression - Least Squares");
}

// Each bit sets exactly its variables; %XX is 0 x 0 without a covariance.
TEST_F(RegressionReportTest, FinishUpSetsEachBitsVariables) {
  // The names are compared as a sequence, so a change in the order of setting fails as well. %NREG
  // and %NFREE come with any bits, even 0. Bit 128 takes %NDF and %SEESQ away from the group of
  // bit 2, and bit 32 adds nothing without a covariance.
  const struct {
    long bits;
    bool covariance;
    std::vector<std::string> names;
  } cases[] = {
      {0, true, {"%NREG", "%NFREE"}},
      {16, true, {"%NREG", "%NFREE"}},
      {1, true, {"%BETA", "%BETASYS", "%XX", "%XXSYS", "%NREG", "%NFREE"}},
      {2, true, {"%NREG", "%NFREE", "%SIGMASQ", "%RSS", "%SSERROR", "%NDF", "%SEESQ"}},
      {2 | 128, true, {"%NREG", "%NFREE", "%SIGMASQ", "%RSS", "%SSERROR"}},
      {4, true, {"%NREG", "%NFREE", "%NOBS", "%NMISS"}},
      {32, true, {"%STDERRS", "%TSTATS", "%NREG", "%NFREE"}},
      {32, false, {"%NREG", "%NFREE"}},
      {1 | 64, false, {"%BETA", "%BETASYS", "%XX", "%XXSYS", "%NREG", "%NFREE"}},
  };
  for (const auto& c : cases) {
    // A new recorder for each case, so that its order list holds the names of this one call.
    ResultRecorder recorder;
    LeastSquares ls(nullptr);
    ls.record.HaveCovariance = c.covariance ? 1 : 0;
    ls.record.NObs = 9;
    ls.record.NDF = 6;
    ls.record.SEESQ = 0.3;
    RegressionFinishUp(&ls.record, FALSE, c.bits);
    EXPECT_EQ(recorder.order, c.names) << c.bits;
    if (c.bits & 1) {
      const auto& xx = recorder.matrices["%XX"];
      EXPECT_EQ(xx.rows, c.covariance ? 3 : 0) << c.bits;
      EXPECT_EQ(xx.cols, c.covariance ? 3 : 0) << c.bits;
      EXPECT_EQ(recorder.matrices["%BETA"].data, std::vector<double>(ls.beta, ls.beta + 3));
      // Saved, %BETA looks at the last regression's own copy.
      EXPECT_EQ(recorder.matrices["%BETA"].view, (c.bits & 64) != 0);
    }
  }
  // The last case has bit 64, which saves the regression. Its LeastSquares object is gone by now,
  // so the coefficient read below must come from the saved record's own storage. Building the same
  // least squares again gives the identical double to compare with.
  EXPECT_EQ(REGRESSIONINFO::HaveSaved(), 1);
  EXPECT_EQ(REGRESSIONINFO::Saved().Coefficients[2], LeastSquares(nullptr).beta[2]);
}

TEST_F(RegressionReportTest, NonlinFinishUpSetsConvergenceAndMultipliers) {
  NONLININFO nonlin;
  nonlin.critValue = 1e-7;
  nonlin.iterations = 12;
  nonlin.status = 2;  // stalled: not converged
  double multipliers[2] = {0.5, 0};
  NLPARMWORKINGINFO binding;
  binding.nconstraints = 2;
  binding.multipliers = multipliers;
  NonlinFinishUp(&nonlin, &binding);
  // Checked before the second call, since the recorder appends to the same list. The criterion is
  // published under two names, and the multipliers come last.
  EXPECT_EQ(recorder_.order, (std::vector<std::string>{"%CONVCRIT", "%CVCRIT", "%ITERS",
                                                       "%CONVERGED", "%LAGRANGE"}));
  EXPECT_EQ(recorder_.numbers["%ITERS"], 12);
  EXPECT_EQ(recorder_.numbers["%CONVERGED"], 0);
  EXPECT_EQ(recorder_.matrices["%LAGRANGE"].rows, 2);
  EXPECT_EQ(recorder_.matrices["%LAGRANGE"].data, (std::vector<double>{0.5, 0}));
  // Status 1 counts as converged where 2 did not. This call passes no binding, as for a model
  // without constraints.
  nonlin.status = 1;
  NonlinFinishUp(&nonlin, nullptr);
  EXPECT_EQ(recorder_.numbers["%CONVERGED"], 1);
}

// A table whose InsertLabel puts a heading before the variance block, a rule above its
// fixed trailing rows, coefficients alone without a covariance, and no coefficients at all.
TEST_F(RegressionReportTest, CoefficientTableVariants) {
  struct HeadedTable : REGTABLEOUTPUT {
    LOGICAL InsertLabel(long row, char* text) override {
      // TRUE for row 2 puts the heading between X and Z. For the other rows the buffer is left
      // untouched.
      if (row != 2) return FALSE;
      std::strcpy(text, "Variance Equation");
      return TRUE;
    }
  };
  LeastSquares ls(nullptr);
  // Put in by hand because no statistics step runs here. It is slightly above the fitted 0.299996,
  // which is why the standard error of X reads 0.4961992066 here and 0.4961958726 in the full
  // report.
  ls.record.SEESQ = 0.3;
  ls.record.NDF = 6;
  HeadedTable headed;
  headed.FromRecord(ls.record);
  // One trailing row is fixed, so the rule goes above Z. The heading for that row comes before the
  // rule, not between the rule and the row.
  headed.fixedRows = 1;
  REGOUT out;
  out.TableInsert(&headed);
  std::string text;
  ReportToText(*out.report, text);
  EXPECT_NE(text.find("2. X        0.6406624164 0.4961992066 1.2911395422   0.24416569\n"
                      "Variance Equation\n"
                      "***************************************************************\n"
                      "3. Z"),
            std::string::npos)
      << text;

  ls.record.HaveCovariance = 0;
  REGTABLEOUTPUT plain;
  // Filled after HaveCovariance was cleared, so the table has no standard errors to show and drops
  // those columns altogether instead of printing NA in them.
  plain.FromRecord(ls.record);
  REGOUT bare;
  bare.TableInsert(&plain);
  text.clear();
  ReportToText(*bare.report, text);
  EXPECT_EQ(text,
            "Variable            Coef\n"
            "*********** ************\n"
            "1. Constant 0.4698578068\n"
            "2. X        0.6406624164\n"
            "3. Z        1.2380656197\n");

  // Set after FromRecord, which had made it 3. An empty table gives one message line, without
  // column heads or a rule.
  plain.rows = 0;
  REGOUT none;
  none.TableInsert(&plain);
  text.clear();
  ReportToText(*none.report, text);
  EXPECT_EQ(text, "NO ZEZOROTED COEFFICIENTS\n");
}

// Large coefficients beside tiny standard errors: each column has its own picture, and no
// non-zero value reads as zero.
TEST_F(RegressionReportTest, SmallStandardErrorsKeepTheirDigits) {
  double b[2] = {123456.75, 2.5e-9};
  // Packed like the inverse, and the scale is 1, so the roots are the standard errors themselves.
  // The t statistics are about 3.1e9 for BIG and 2.5e-9 / 2e-11 = 125 for TINY, so the columns
  // differ widely in size.
  double v[3] = {1.6e-9, 0, 4e-22};  // variances: SE 4e-5 and 2e-11
  REGLABEL labels[2] = {"BIG", "TINY"};
  REGTABLEOUTPUT t;
  t.coefficients = b;
  t.basis = v;
  t.labels = labels;
  t.rows = 2;
  t.ndf = 100;
  t.scale = 1;
  t.haveCovariance = 1;
  REGOUT out;
  out.TableInsert(&t);
  std::string text;
  ReportToText(*out.report, text);
  // The trailing space limits the search to cells with another column after them; the significance
  // level ends its line and may well round to zeros.
  EXPECT_EQ(text.find("0.000000 "), std::string::npos) << text;
  SPRDCELL se;
  ASSERT_TRUE(out.report->GetCell(1, 3, se));
  char shown[64];
  out.report->CellText(se, shown, sizeof shown);
  // A digit from 1 to 9 must appear somewhere in the cell. Text such as 0.0000 has none, so
  // strpbrk would return null.
  EXPECT_NE(std::strpbrk(shown, "123456789"), nullptr) << shown;
  ASSERT_TRUE(out.report->GetCell(2, 2, se));
  out.report->CellText(se, shown, sizeof shown);
  EXPECT_NE(std::strpbrk(shown, "123456789"), nullptr) << shown;
}

TEST_F(RegressionReportTest, JStatisticForms) {
  // With 2 degrees of freedom the chi-squared tail is exactly exp(-x/2), so the expected levels
  // need no table. Form -2 gives 5 / 0.5 = 10 and exp(-5). Forms 1 and -2 work out their own level
  // and ignore the 0.9 passed in; form 2 keeps the 0.25 it was given.
  const struct {
    int32_t form;
    double stat, degrees, signif;  // in
    double outStat, outSignif;
  } cases[] = {
      {0, 5, 2, 0.5, 0, 0},
      {2, 5, 2, 0.25, 5, 0.25},
      {-2, 5, 2, 0.9, 10, std::exp(-5.0)},  // divided by SEESQ 0.5, then chi-squared(2)
      {1, 4, 2, 0.9, 4, std::exp(-2.0)},
  };
  for (const auto& c : cases) {
    ResultRecorder recorder;
    REGRESSIONINFO record;
    record.SEESQ = 0.5;
    record.JForm = c.form;
    record.JStat = c.stat;
    record.JDegrees = c.degrees;
    record.JSignif = c.signif;
    REGOUT out;
    out.JStatistic(&record);
    // Indexing a map adds a zero for a name that was never set, so the zeros expected for form 0
    // also fit a step that sets nothing. The row count below shows that it adds no rows either.
    EXPECT_NEAR(recorder.numbers["%JSTAT"], c.outStat, 1e-12) << c.form;
    EXPECT_NEAR(recorder.numbers["%JSIGNIF"], c.outSignif, 1e-12) << c.form;
    EXPECT_EQ(out.report->BoundRows(), c.form == 0 ? 0 : 2) << c.form;
  }
}

// The lag count: min(36, max(1, min(trunc(3 sqrt N), N div 4))); nothing below 4 entries.
TEST_F(RegressionReportTest, QStatisticLagCount) {
  // N div 4 decides up to 144 entries, where it meets both 3 sqrt N and the limit of 36. For 100
  // entries the terms are 30 and 25, giving 25; for 200 they are 42 and 50, and the limit cuts 42
  // to 36.
  const struct {
    long n;
    long lags;
  } cases[] = {{3, 0}, {4, 1}, {10, 2}, {100, 25}, {200, 36}};
  for (const auto& c : cases) {
    ResultRecorder recorder;
    // One slot extra because the range starts at 1. The sine gives residuals that vary but are the
    // same on every run.
    std::vector<double> e(size_t(c.n) + 1);
    for (long t = 1; t <= c.n; ++t) e[size_t(t)] = std::sin(double(t) * 1.7);
    REGRESSIONINFO record;
    record.Range.start = 1;
    record.Range.end = c.n;
    REGOUT out;
    out.QStatistic(&record, e.data(), record.Range, 0);
    if (c.lags == 0) {
      // Asked with count, because indexing would insert the name and hide whether it had been set.
      EXPECT_EQ(recorder.numbers.count("%NDFQ"), 0u);
      continue;
    }
    EXPECT_EQ(recorder.numbers["%NDFQ"], double(c.lags)) << c.n;
    SPRDCELL label;
    out.report->GetCell(0, 0, label);
    EXPECT_EQ(label.text, "Q(" + std::to_string(c.lags) + "-0)");
  }
}

TEST_F(RegressionReportTest, ChiSqrFormat) {
  char text[128];
  // The format only lays out the numbers it is handed, with the statistic padded to 14 characters
  // and a newline at the end. No significance level is computed here.
  fmtStringN(text, sizeof text, ChiSqrFormat, 3L, 7.8147, 0.05);
  EXPECT_STREQ(text, "Chi-Squared(3)=      7.814700 with Significance Level 0.05000000\n");
}

// A variance that is not positive: NA standard error, t and significance, and a line that
// says so; %SEESQ at no degrees of freedom is NA; %LOGL is set NA rather than left stale.
TEST_F(RegressionReportTest, StatisticsThatCannotBeComputedAreNA) {
  LeastSquares ls(nullptr);
  ls.inverse[5] = -1e-3;  // the variance of Z
  REGOUT out;
  REGTABLEOUTPUT table;
  ls.record.SEESQ = 0.3;
  ls.record.NDF = 6;
  table.FromRecord(ls.record);
  out.TableInsert(&table);
  std::string text;
  ReportToText(*out.report, text);
  EXPECT_NE(text.find("3. Z        1.2380656197           NA           NA           NA\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("1 coefficient(s) with a variance that is not positive: no standard error"),
            std::string::npos);
  // The table marks the standard error with the NA value itself, which IsMissing recognises, and
  // does not leave the result of a negative square root.
  EXPECT_TRUE(IsMissing(ls.rowBuffer[2]));
  // A separate route to the same numbers, which needs the same guard. X has a positive variance,
  // so one bad coefficient must not take the others with it.
  RegressionStdErrVect(&ls.record);
  EXPECT_TRUE(IsMissing(ls.stderrs[2]));
  EXPECT_TRUE(IsMissing(ls.tstats[2]));
  EXPECT_FALSE(IsMissing(ls.stderrs[1]));

  // Three observations for three coefficients leave no degrees of freedom, so SEESQ would be 0 /
  // 0.
  REGRESSIONINFO exact;
  exact.NReg = 3;
  exact.NObs = 3;
  exact.RSS = 0;
  exact.SumWeights = 3;
  exact.LeastSquares = 0;  // no likelihood
  // A leftover from an earlier regression. Unless LogLStatistic writes NA over it, the check below
  // still finds 123.
  recorder_.numbers["%LOGL"] = 123;
  REGOUT fit;
  fit.ObsStatistics(&exact, RANGEINFO{1, 3}, TRUE);
  fit.FitStatistics(&exact);
  fit.LogLStatistic(&exact);
  EXPECT_TRUE(IsMissing(exact.SEESQ));
  EXPECT_TRUE(IsMissing(recorder_.numbers["%LOGL"]));
  RegressionFinishUp(&exact, FALSE, kRegVarFit);
  EXPECT_TRUE(IsMissing(recorder_.numbers["%SEESQ"]));
}

// With PRI off the report is built quietly and not shown; the covariance line names HAC.
TEST_F(RegressionReportTest, QuietReportAndCovarianceLine) {
  LeastSquares ls(nullptr);
  REGOUT quiet;
  quiet.Header(&ls.record, FALSE, "T", "M", nullptr);
  // Header passes the print switch on through the record, and the later steps go by it. They still
  // do their counting, as NMiss shows, but add no rows below the heading.
  EXPECT_EQ(ls.record.Quiet, 1);
  quiet.StandardStats(&ls.record, ls.e, ls.y, kStatsSums | kStatsObservations | kStatsFit);
  EXPECT_EQ(quiet.report->BoundRows(), 1);  // the heading alone
  EXPECT_STREQ(quiet.report->title, "T");
  EXPECT_EQ(ls.record.NMiss, 1);

  REGOUT shown;
  // The same record is used again, so this also shows that Header clears Quiet. The last argument
  // replaces the heading otherwise made from the model and the method.
  shown.Header(&ls.record, TRUE, nullptr, nullptr, "VAR/System");
  EXPECT_EQ(ls.record.Quiet, 0);
  ls.record.CovarianceNote = 1;
  ls.record.Covariance[1].window = 1;
  ls.record.Covariance[1].lags = 4;
  shown.ShowCovCalc(&ls.record);
  std::string text;
  ReportToText(*shown.report, text);
  EXPECT_EQ(text, "VAR/System\nHAC Standard Errors with Newey-West Window and 4 Lags\n");
}

// What reports show on OUTPUT while run runs.
template <class F>
std::string ShownOnOutput(F run) {
  SetupUnits();
  UNIT* output = TheUnits().Manager->Lookup("OUTPUT", 1)->Resolved();
  testing::RecordingDevice device;
  // The recording device is local to this function, so the unit must get its own device back
  // before the return, and before the units are released.
  UNITDEVICE* saved = output->device;
  output->device = &device;
  run();
  output->device = saved;
  ReleaseUnits();
  std::string all;
  for (const std::string& piece : device.pieces) all += piece;
  return all;
}

// The shared ending shows exactly what the steps written out one by one show, for each
// way a handler varies it.
TEST_F(RegressionReportTest, EndingShowsWhatTheStepsShow) {
  struct Case {
    const char* what;
    LOGICAL recount;
    bool logL, j, covarianceNote;
    // A negative value switches the item off: no Q statistic, or no change to the number of table
    // rows. Zero is a real setting for both.
    long qRemoved, tableRows;
    const char* note;
  };
  const Case cases[] = {
      {"plain", FALSE, false, false, false, -1, -1, nullptr},
      {"recount, log likelihood and J", TRUE, true, true, false, -1, -1, nullptr},
      {"Q and a shorter table", FALSE, true, false, false, 1, 2, nullptr},
      {"a note and the covariance line", FALSE, false, false, true, -1, -1, "Penalty\nLine two"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The steps write their results into the record, so each route gets a least squares of its
    // own. With a shared one, the second route would start from what the first had computed.
    LeastSquares byHand(recorder_.Series("Y"));
    byHand.record.CovarianceNote = c.covarianceNote ? 1 : 0;
    const std::string expected = ShownOnOutput([&] {
      REGRESSIONINFO* r = &byHand.record;
      REGOUT out;
      out.Header(r, TRUE, "T", "Linear Regression", "Least Squares");
      out.InsertMultiLine(c.note);
      if (c.covarianceNote) out.ShowCovCalc(r);
      out.ShowDepvar(r, TRUE);
      // The order matters: the sums feed the observation counts and the fit, and the fit supplies
      // the SEESQ that the later statistics and the table use.
      out.ComputeSums(r, byHand.e, byHand.y, r->Range);
      out.ObsStatistics(r, r->Range, c.recount);
      out.FitStatistics(r);
      if (c.logL) out.LogLStatistic(r);
      if (c.j) out.JStatistic(r);
      out.DWStatistic(r, byHand.e, r->Range);
      if (c.qRemoved >= 0) out.QStatistic(r, byHand.e, r->Range, c.qRemoved);
      REGTABLEOUTPUT table;
      table.FromRecord(*r);
      // Must follow FromRecord, which sets the row count from the record.
      if (c.tableRows >= 0) table.rows = c.tableRows;
      out.TableInsert(&table);
      out.Show();
    });
    LeastSquares shared(recorder_.Series("Y"));
    shared.record.CovarianceNote = c.covarianceNote ? 1 : 0;
    const std::string shown = ShownOnOutput([&] {
      RegressionEnding ending;
      ending.print = TRUE;
      ending.title = "T";
      ending.model = "Linear Regression";
      ending.method = "Least Squares";
      ending.note = c.note;
      ending.covarianceNote = c.covarianceNote;
      // The ending is handed the residuals alone, where the steps by hand also pass y. The
      // dependent data are reached through the record.
      ending.residuals = shared.e;
      ending.statistics = kLeastSquaresRows | (c.recount ? kStatsRecount : 0) |
                          (c.logL ? kStatsLogL : 0) | (c.j ? kStatsJ : 0);
      ending.qRemoved = c.qRemoved;
      ending.tableRows = c.tableRows;
      ShowRegression(&shared.record, ending);
    });
    // Makes sure something was captured, since two empty strings would compare equal.
    EXPECT_NE(expected.find("Durbin-Watson"), std::string::npos);
    EXPECT_EQ(shown, expected);
    // Exact equality is right for these doubles: both routes do the same arithmetic on the same
    // data. It shows that the ending leaves the record in the same state, not just the same text.
    EXPECT_EQ(shared.record.NDF, byHand.record.NDF);
    EXPECT_EQ(shared.record.SEESQ, byHand.record.SEESQ);
  }
}

// The rows a handler picks show in the ending's one order: the model's leading rows before
// the sample, the function value after it, the model's other rows after the log likelihood,
// the model's own rows and the record settled by the rows hook before the table.
TEST_F(RegressionReportTest, EndingShowsTheRowsItIsGivenInItsOrder) {
  const ReportStat stats[] = {{"Iterations Taken", 3, -1}, {"Rank of Observables", 1, -1}};
  struct Case {
    const char* what;
    long statistics;
    // How many of the model's rows, counted from the front, move ahead of the sample rows. With 1,
    // Iterations Taken precedes the dates and Rank of Observables stays behind.
    long leading;
    std::vector<const char*> rows;  // in order
    std::vector<const char*> absent;
  };
  const Case cases[] = {
      {"function value without the fit", kStatsDepvar | kStatsSums | kStatsObservations |
       kStatsFunctionValue | kStatsDurbinWatson, 0,
       {"Dependent Variable Y", "Usable Observations", "Function Value", "Iterations Taken",
        "Rank of Observables", "Durbin-Watson Statistic", "Scale Set"},
       {"Centered R^2"}},
      {"a leading row and the dates alone", kStatsDates | kStatsLogL, 1,
       {"Iterations Taken", "Data From", "Rank of Observables", "Scale Set"},
       {"Dependent Variable", "Usable Observations", "Durbin-Watson"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LeastSquares ls(recorder_.Series("Y"));
    ls.record.FuncVal = 2.5;
    double scale = 0;
    const std::string shown = ShownOnOutput([&] {
      RegressionEnding ending;
      ending.print = TRUE;
      ending.model = "Model";
      ending.statistics = c.statistics;
      ending.residuals = ls.e;
      ending.stats = stats;
      ending.statCount = 2;
      ending.leadingStats = c.leading;
      ending.rows = [&](REGOUT& out, REGRESSIONINFO& record) {
        record.SEESQ = 4.0;
        out.InsertMultiLine("Scale Set");
      };
      // Reads back the 4.0 stored by the rows hook, which proves that the rows hook ran first.
      // Starting scale at 0 also catches a hook that was never called.
      ending.tables = [&](REGOUT&, REGRESSIONINFO& record) { scale = record.SEESQ; };
      ending.results = 0;
      ShowRegression(&ls.record, ending);
    });
    EXPECT_EQ(scale, 4.0);
    size_t at = 0;
    // Each search starts where the previous row was found, so a row that is present but too early
    // counts as missing. The absent rows are looked for in the whole text.
    for (const char* row : c.rows) {
      const size_t found = shown.find(row, at);
      ASSERT_NE(found, std::string::npos) << row << " after " << at << " in\n" << shown;
      at = found;
    }
    for (const char* row : c.absent) EXPECT_EQ(shown.find(row), std::string::npos) << row << "\n" << shown;
  }
}

// The likelihood form: the observations as the record holds them, then the model's own
// rows; the model's tables see the record as the statistics left it; with PRI off nothing
// is shown but the results are still set.
TEST_F(RegressionReportTest, LikelihoodEndingShowsTheModelsRows) {
  for (const LOGICAL print : {TRUE, FALSE}) {
    LeastSquares ls(recorder_.Series("Y"));
    // These counts differ on purpose from the 9, 6 and 1 that the data would give, so an ending
    // that counted again would be caught.
    ls.record.NObs = 4;  // groups, not entries
    ls.record.NDF = 1;
    ls.record.NMiss = 2;
    const ReportStat stats[] = {{"Cases Correct", 3, -1}, {"Pseudo-R^2", 0.25, 2}};
    // Neither -1 can come from the record, so a tables hook that is not called fails the checks,
    // with printing on or off.
    long tablesNDF = -1;
    int16_t tablesQuiet = -1;
    const std::string shown = ShownOnOutput([&] {
      RegressionEnding ending;
      ending.print = print;
      ending.model = "Logit";
      ending.method = "Newton-Raphson";
      ending.statistics = kLikelihoodRows | kStatsOwnObservations;
      ending.stats = stats;
      ending.statCount = 2;
      ending.tables = [&](REGOUT&, const REGRESSIONINFO& record) {
        tablesNDF = long(record.NDF);
        tablesQuiet = record.Quiet;
      };
      ending.results = kRegVarObs;
      EndRegression(&ls.record, ending);
    });
    EXPECT_EQ(tablesNDF, 1);
    EXPECT_EQ(tablesQuiet, print ? 0 : 1);
    EXPECT_EQ(recorder_.numbers["%NOBS"], 4);
    EXPECT_EQ(recorder_.numbers["%NMISS"], 2);
    if (!print) {
      EXPECT_EQ(shown, "");
      continue;
    }
    // Each row in order, its value last on its line.
    const std::pair<const char*, const char*> rows[] = {
        {"Logit - Zezorotion by Newton-Raphson", ""},
        {"Dependent Variable Y", ""},
        {"Usable Observations", " 4"},
        {"Degrees of Freedom", " 1"},
        {"Skipped/Missing", " 2"},
        {"Cases Correct", " 3"},
        {"Pseudo-R^2", " 0.250000"}};
    size_t at = 0;
    for (const auto& [label, value] : rows) {
      const size_t found = shown.find(label, at);
      ASSERT_NE(found, std::string::npos) << label << " in\n" << shown;
      // Cuts from the label to the end of its line. The expected values begin with a space, so "
      // 4" does not match a line ending in 14, and an empty value accepts whatever ends the line.
      const std::string line = shown.substr(found, shown.find('\n', found) - found);
      EXPECT_TRUE(line.ends_with(value)) << line;
      at = found;
    }
  }
}

}  // namespace
}  // namespace zota
