// PRINT in programs: the listing's layout, the row labels of every kind of calendar, blocks
// that fit the output width, missing values, NUM, titles, samples and the report form.
#include <string>

#include "base/dateinfo.h"
#include "instructions/program_test_support.h"
#include "language/workspace/range.h"

namespace zota::test {
namespace {

class PrintProgram : public ProgramTest {
 protected:
  void TearDown() override {
    BaseDate() = DATEINFO();
    GlobalSMPLDefaults();
    StandardEnd = kEntryNotGiven;
    ProgramTest::TearDown();
  }
};

TEST_F(PrintProgram, GoldenListing) {
  // Without a range the listing spans every series' values; NA where a series has none.
  EXPECT_EQ(Run("CALENDAR(Q) 1990 1\nSET X 1 3 = T*1.5\nSET Y 2 4 = T*100\nPRINT\n"),
            "\n"
            " ENTRY           X               Y\n"
            " 1990:01        1.5             NA\n"
            " 1990:02        3.0              200\n"
            " 1990:03        4.5              300\n"
            " 1990:04        NA               400\n"
            "\n\n");
}

TEST_F(PrintProgram, LabelsOfEachCalendar) {
  const struct {
    const char* calendar;
    const char* range;
    const char* labels[3];
  } cases[] = {
      {"CALENDAR(A) 1950\n", "1 2", {"1950:01", "1951:01"}},
      {"CALENDAR(Q) 1990 4\n", "1 2", {"1990:04", "1991:01"}},
      {"CALENDAR(M) 2020 12\n", "1 2", {"2020:12", "2021:01"}},
      {"CALENDAR(W) 2020 12 28\n", "1 2", {"2020:12:28", "2021:01:04"}},
      {"CALENDAR(D) 2020 1 3\n", "1 2", {"2020:01:03", "2020:01:06"}},
      // Entry 21 of 20 periods is individual 2, period 1.
      {"CALENDAR(PANELOBS=20,A) 1990\n", "20 21", {"1//2009:01", "2//1990:01"}},
      {"CALENDAR(PANELOBS=20)\n", "20 21", {"1//20", "2//01"}},
      {"CALENDAR(PPD=24,7) 2020 1 6\n", "24 25", {"2020:01:06//24", "2020:01:07//01"}},
      {"CALENDAR\n", "1 2", {"1", "2"}},
  };
  for (const auto& c : cases) {
    const std::string program = std::string(c.calendar) + "SET X 1 30 = T\nPRINT " + c.range +
                                " X\n";
    const std::string out = Run(program.c_str());
    EXPECT_EQ(ErrorCode, 0) << program;
    for (const char* label : c.labels) {
      if (label == nullptr) continue;
      EXPECT_NE(out.find(" " + std::string(label) + " "), std::string::npos)
          << program << out;
    }
  }
  // NUM numbers the entries from its value (entry 1) whatever the calendar.
  const std::string out = Run("CALENDAR(M) 2000 1\nSET X 1 3 = T\nPRINT(NUM=1950) 1 2 X\n");
  EXPECT_NE(out.find("   1950 "), std::string::npos) << out;
  EXPECT_NE(out.find("   1951 "), std::string::npos) << out;
}

TEST_F(PrintProgram, BlocksTitlesAndSamples) {
  // Ten series at the default width of 135 print in blocks of 7 and 3.
  std::string program = "ALLOCATE 3\n";
  for (const char* name : {"A", "B", "C", "D", "E", "F", "G", "H", "K", "L"}) {
    program += std::string("SET ") + name + " = T\n";
  }
  program += "SET N = %NA\nPRINT(TIT=\"Listing\",SMP=T<>2) 1 3 A B C D E F G H K L N\n";
  EXPECT_EQ(Run(program.c_str()),
            "\nListing\n"
            "\n ENTRY          A               B               C               D"
            "               E               F               G\n"
            "      1          1               1               1               1"
            "               1               1               1\n"
            "      3          3               3               3               3"
            "               3               3               3\n"
            "\n ENTRY          H               K               L               N\n"
            "      1          1               1               1             NA\n"
            "      3          3               3               3             NA\n"
            "\n\n");
  // A picture sets the decimals.
  const std::string out = Run("PRINT(PIC=\"#.##\") 1 2 A\n");
  EXPECT_NE(out.find("  2.00"), std::string::npos) << out;
}

TEST_F(PrintProgram, WindowFormShowsTheReport) {
  const std::string out = Run("CALENDAR(M) 1990 1\nSET A 1 2 = T\nSET N 1 2 = %NA\n"
                              "PRINT(WIN=\"Table\") 1 2 A N\n");
  EXPECT_NE(out.find("Table"), std::string::npos) << out;
  EXPECT_NE(out.find("Entry"), std::string::npos) << out;
  EXPECT_NE(out.find("1990:02"), std::string::npos) << out;
  EXPECT_NE(out.find("NA"), std::string::npos) << out;
}

}  // namespace
}  // namespace zota::test
