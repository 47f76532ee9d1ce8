// REPORT variables in programs: DECLARE gives an empty report, RELEASE leaves the variable
// holding an empty one rather than naming a deleted report.
#include <gtest/gtest.h>

#include "base/user_interface_test_support.h"
#include "instructions/program_test_support.h"
#include "language/workspace/matrix.h"
#include "reports/regression_results.h"
#include "reports/result_variables.h"
#include "reports/spread_report.h"

namespace zota::test {
namespace {

using ReportProgram = ProgramTest;

TEST_F(ReportProgram, DeclareGivesAnEmptyReportAndReleaseEmptiesIt) {
  EXPECT_EQ(Run("DECLARE REPORT R\n"), "");
  EXPECT_EQ(ErrorCode, 0);
  auto* report = static_cast<SPREADREPORT*>(Global("R"));
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->CellCount(), 0);
  EXPECT_STREQ(report->name, "R");
  report->ReplaceCell(SPRDCELL::Text(0, 0, "kept until released"));
  report->SetTitle("Old");
  EXPECT_EQ(Run("DECLARE REPORT R\n"), "");  // declaring again keeps it
  EXPECT_EQ(report->CellCount(), 1);

  EXPECT_EQ(Run("RELEASE R\n"), "");
  EXPECT_EQ(ErrorCode, 0);
  EXPECT_EQ(Global("R"), report);
  EXPECT_EQ(report->CellCount(), 0);
  EXPECT_STREQ(report->title, "");
  // The emptied report takes cells again.
  report->ReplaceCell(SPRDCELL::Integer(0, 0, 1));
  EXPECT_EQ(report->CellCount(), 1);
}

TEST_F(ReportProgram, ArraysOfReportsHoldEmptyReports) {
  Run("DECLARE VECTOR[REPORT] VR(3)\n");
  EXPECT_EQ(ErrorCode, 0);
  // Lists and hashes hold them too.
  Run("DECLARE HASH[REPORT] HR\nDECLARE LIST[REPORT] LR\n");
  EXPECT_EQ(ErrorCode, 0);
  auto* array = static_cast<MATRIX*>(Global("VR"));
  ASSERT_NE(array, nullptr);
  ASSERT_EQ(array->count, 3);
}

// The regression results reach the program's reserved variables; a name the table lacks
// gives the alert and the others are still set.
TEST_F(ReportProgram, RegressionResultsReachReservedVariables) {
  Run("DECLARE REPORT R\n");  // the interpreter installs its hooks once it runs
  double beta[2] = {1.5, -2};
  REGRESSIONINFO record;
  record.Coefficients = beta;
  record.NReg = 2;
  record.NObs = 9;
  record.NMiss = 1;
  record.NDF = 7;
  record.RSS = 2.8;
  record.SEESQ = 0.4;
  RegressionFinishUp(&record, FALSE, 1 | 2 | 4);
  EXPECT_EQ(*static_cast<int64_t*>(Global("%NOBS")), 9);
  EXPECT_EQ(*static_cast<int64_t*>(Global("%NMISS")), 1);
  EXPECT_DOUBLE_EQ(*static_cast<double*>(Global("%SEESQ")), 0.4);
  EXPECT_EQ(static_cast<MATRIX*>(Global("%BETA"))->rows, 2);
  EXPECT_EQ(static_cast<MATRIX*>(Global("%XX"))->rows, 0);  // no covariance

  std::vector<std::string> shown;
  {
    testing::CaughtAlerts alerts;
    SetResultNumber("%NOSUCHRESULT", 1);
    SetResultNumber("%RSS", 5.5);
    shown = alerts.shown;
  }
  EXPECT_EQ(shown, std::vector<std::string>{"Program Error - %NOSUCHRESULT not Defined"});
  EXPECT_DOUBLE_EQ(*static_cast<double*>(Global("%RSS")), 5.5);
}

}  // namespace
}  // namespace zota::test
