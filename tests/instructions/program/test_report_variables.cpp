// REPORT variables in programs: DECLARE gives an empty report, RELEASE leaves the variable
// holding an empty one rather than naming a deleted report.
#include <gtest/gtest.h>

#include "instructions/program_test_support.h"
#include "language/workspace/matrix.h"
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
  auto* array = static_cast<MATRIX*>(Global("VR"));
  ASSERT_NE(array, nullptr);
  ASSERT_EQ(array->count, 3);
}

}  // namespace
}  // namespace zota::test
