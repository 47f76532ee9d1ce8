// The saved last regression: its kept blocks are reused from save to save.
#include <gtest/gtest.h>

#include <vector>

#include "reports/regression_info.h"

namespace zota {
namespace {

// A record that claims more entries than it fills must not make the kept blocks look
// larger than they are: a later, larger save then writes past them (the sanitizers see it).
TEST(SavedRegression, ReusedBlocksKeepTheirOwnCapacity) {
  std::vector<double> coefficients(30);
  for (int i = 0; i < 30; ++i) coefficients[i] = i + 0.5;
  REGRESSIONINFO record;
  record.KindFlags = kRegHasArrays;
  record.Coefficients = coefficients.data();
  const struct {
    long nReg;
    int64_t entries;
  } kSaves[] = {{2, 2}, {2, 40}, {30, 30}};
  for (const auto& step : kSaves) {
    record.NReg = step.nReg;
    record.Entries = step.entries;
    record.Save();
    const REGRESSIONINFO& saved = REGRESSIONINFO::Saved();
    ASSERT_GE(saved.Entries, step.nReg);
    EXPECT_EQ(saved.Coefficients[step.nReg - 1], step.nReg - 0.5);
  }
  REGRESSIONINFO::ForgetSaved();
}

}  // namespace
}  // namespace zota
