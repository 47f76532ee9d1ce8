// TABLE run as programs: the statistics against R (transforms/reference/order_table.R), the
// matrix, the extremes and the printed report.
#include "instructions/transforms/transform_test_support.h"
#include "language/workspace/matrix.h"

namespace zota::test {
namespace {

using TableProgram = TransformProgram;

TEST_F(TableProgram, StatisticsMatrixAndExtremes) {
  const std::string data = SetLines("X", {2.5, -1, 4, 4, 7.25, 0.5, 3}) +
                           SetLines("W", {1, 2, 0.5, 1, 3, 1, 2}) + SetLines("E", {kNA, kNA});
  const std::string out =
      Run(data + "DECLARE RECT M\nTABLE(MAT=M,TIT=\"Stats\") 1 7 X E\n");
  EXPECT_EQ(ErrorCode, 0) << out;
  auto* m = static_cast<MATRIX*>(Global("M"));
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->rows, 2);
  ASSERT_EQ(m->columns, 5);
  const double* cell = static_cast<const double*>(m->data);
  const double want[] = {7, 2.8928571428571428, 2.6608940495361972, -1, 7.25};
  for (int j = 0; j < 5; ++j) EXPECT_NEAR(cell[j * 2], want[j], 1e-12) << j;
  // A series without observations holds NA after its count of 0.
  EXPECT_EQ(cell[1], 0);
  for (int j = 1; j < 5; ++j) EXPECT_TRUE(IsMissing(cell[j * 2 + 1])) << j;
  EXPECT_EQ(Real("%MAXIMUM"), 7.25);
  EXPECT_EQ(Real("%MINIMUM"), -1);
  EXPECT_NE(out.find("Stats\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Std Error"), std::string::npos) << out;
  EXPECT_NE(out.find("Maximum"), std::string::npos) << out;

  Run(data + "DECLARE RECT M\nTABLE(NOPRINT,WEI=W,MAT=M) 1 7 X\n");
  cell = static_cast<const double*>(m->data);
  EXPECT_NEAR(cell[1], 3.3095238095238093, 1e-12);
  EXPECT_NEAR(cell[2], 3.2971473360399828, 1e-12);
}

TEST_F(TableProgram, DegenerateSeriesAndSilentRun) {
  const std::string out =
      Run("SET C 1 3 = 4\nSET O 1 1 = 2\nDECLARE RECT M\nTABLE(NOPRI,MAT=M) 1 3 C O\n");
  EXPECT_EQ(ErrorCode, 0);
  EXPECT_EQ(out.find("Std Error"), std::string::npos) << out;
  const double* cell = static_cast<const double*>(static_cast<MATRIX*>(Global("M"))->data);
  EXPECT_EQ(cell[0], 3);  // C: three equal values
  EXPECT_EQ(cell[4], 0);
  EXPECT_EQ(cell[1], 1);  // O: one observation
  EXPECT_EQ(cell[5], 0);
  EXPECT_EQ(Real("%MAXIMUM"), 4);
  EXPECT_EQ(Real("%MINIMUM"), 2);
}

}  // namespace
}  // namespace zota::test
