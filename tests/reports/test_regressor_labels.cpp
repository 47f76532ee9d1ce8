// Regressor labels and the compact listing of a regressor list.
#include <gtest/gtest.h>

#include <cstring>

#include "base/memory.h"
#include "reports/regressor_labels.h"
#include "reports/result_recorder.h"

namespace zota {
namespace {

TEST(RegressorLabelsTest, LabelsAndListing) {
  TempScope scope;
  test::ResultRecorder recorder;
  SERIES* x = recorder.Series("X");
  SERIES* y = recorder.Series("AVERYLONGSERIESNAMETHATGOESONANDON");
  SERIES* c = recorder.Series("CONSTANT");
  const VARLAG table[] = {{c, 0}, {x, 1}, {y, 0}, {x, 2}, {x, 3}, {x, 6}, {y, -1}, {x, 0}};
  REGLABEL* labels = RegressorLabels(table, 8, nullptr);
  EXPECT_STREQ(labels[0], "CONSTANT");
  EXPECT_STREQ(labels[1], "X{1}");
  EXPECT_EQ(std::strlen(labels[2]), 32u);  // cut to the field
  EXPECT_STREQ(labels[6], "AVERYLONGSERIESNAMETHATGOESONAND");
  EXPECT_EQ(RegressionVariablesText(table, 8, 79),
            "CONSTANT X{0 to 3,6} AVERYLONGSERIESNAMETHATGOESONANDON{-1 to 0}\n");
  // Folded before the width.
  EXPECT_EQ(RegressionVariablesText(table, 8, 30),
            "CONSTANT X{0 to 3,6}\nAVERYLONGSERIESNAMETHATGOESONANDON{-1 to 0}\n");
}

}  // namespace
}  // namespace zota
