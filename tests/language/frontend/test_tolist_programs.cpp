// "A TO B" ranges in the parameter lists of running programs: equations for SYSTEM and GROUP
// (ranges of equation numbers), series for PRINT; a range gives what the list written out
// gives, and a misplaced or reversed range is refused with its message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/messages.h"
#include "instructions/program_test_support.h"

namespace zota::test {
namespace {

class ToListProgramTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // Three equations, numbered 1 to 3 in the order they are made, with different regressors.
    Run("ALLOCATE 60\nSET X = SIN(T/3.0)\nSET Y1 = COS(T/5.0) + 0.01*T*T\n"
        "SET Y2 = SIN(T/7.0)*2 + X\nSET Y3 = 0.5*X + COS(T/2.0)\n"
        "EQUATION E1 Y1\n# CONSTANT Y1{1} X\nEQUATION E2 Y2\n# CONSTANT Y2{1}\n"
        "EQUATION E3 Y3\n# CONSTANT X\n");
    ASSERT_EQ(ErrorCode, 0);
  }
  // The system's coefficients and its listing, after a SYSTEM instruction with the list.
  std::pair<std::vector<double>, std::string> Fit(const std::string& list) {
    const std::string listing = Run(("SYSTEM " + list + "\nEND(SYSTEM)\nZEZOROTE 3 60\n").c_str());
    EXPECT_EQ(ErrorCode, 0) << list << "\n" << listing;
    return {Vector("%BETASYS"), listing};
  }
};

TEST_F(ToListProgramTest, SystemRangesGiveTheEquationsBetween) {
  const auto written = Fit("1 2 3");
  ASSERT_EQ(written.first.size(), 7u);
  for (const char* list : {"1 TO 3", "E1 TO E3", "1 2 TO 3", "E1 TO 2 E3"}) {
    const auto ranged = Fit(list);
    EXPECT_EQ(ranged.first, written.first) << list;
    EXPECT_EQ(ranged.second, written.second) << list;
  }
  // A range whose end is its start adds nothing more.
  const auto two = Fit("1 2");
  EXPECT_EQ(Fit("1 TO 1 2").first, two.first);
}

TEST_F(ToListProgramTest, GroupRangesKeepTheResultSeriesWritten) {
  Run("GROUP M E1>>F1 TO E3>>F3\nCOMPUTE N = %MODELSIZE(M), D = %MODELDEPVARS(M)\n");
  ASSERT_EQ(ErrorCode, 0);
  EXPECT_EQ(Integer("N"), 3);
  Run("GROUP W E1 E2 E3\nCOMPUTE DW = %MODELDEPVARS(W)\n");
  EXPECT_EQ(Vector("D"), Vector("DW"));
  // Formulas and models may stand beside a range, not at its ends.
  Run("FRML G Y1 = 2*X\nGROUP M2 G 1 TO 2\nCOMPUTE N2 = %MODELSIZE(M2)\n");
  ASSERT_EQ(ErrorCode, 0);
  EXPECT_EQ(Integer("N2"), 3);
}

TEST_F(ToListProgramTest, PrintRangesOfSeries) {
  const std::string written = Run("PRINT 1 3 X Y1 Y2\n");
  ASSERT_EQ(ErrorCode, 0) << written;
  EXPECT_EQ(Run("PRINT 1 3 X TO Y2\n"), written);
  EXPECT_EQ(ErrorCode, 0);
  EXPECT_EQ(Run("PRINT / X TO Y2\n"), Run("PRINT / X Y1 Y2\n"));
}

TEST_F(ToListProgramTest, MisplacedAndReversedRangesAreRefused) {
  struct Case {
    const char* program;
    int64_t error;
  };
  const Case cases[] = {
      {"SYSTEM 3 TO 1\n", msg::kRangeEndBeforeStart},
      {"SYSTEM TO 2\n", msg::kMisplacedTo},
      {"SYSTEM 1 TO\n", msg::kMisplacedTo},
      {"SYSTEM 1 TO 2 TO 3\n", msg::kMisplacedTo},
      {"GROUP M E3 TO E1\n", msg::kRangeEndBeforeStart},
      {"FRML G Y1 = 2*X\nGROUP M G TO 2\n", msg::kMisplacedTo},
      {"GROUP M 1 TO\n", msg::kMisplacedTo},
      {"PRINT 1 3 Y2 TO X\n", msg::kRangeEndBeforeStart},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.program), c.error) << c.program;
}

}  // namespace
}  // namespace zota::test
