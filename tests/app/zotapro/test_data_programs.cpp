// DATA in batch runs: which source series are read and under which names, how values are
// patched, the default length an open-ended read leaves, dates, and the refusals.
#include <gtest/gtest.h>

#include <string>

#include "data_program_support.h"

namespace zota {
namespace {

using testing::CheckAll;
using testing::CountOf;
using testing::DataCase;
using testing::RunDataProgram;
using testing::ScratchFolder;

TEST(DataPrograms, ChoosesSeriesByListPatternAndPairedName) {
  ScratchFolder folder;
  folder.Write("a.csv", "GDP,gdpx,1BAD,'cons'\n1,2,3,4\n5,-999,7,-999.5\n9,10,11,12\n");
  const DataCase cases[] = {
      // MIS turns exactly -999 into NA; LIK keeps the names it matches, in any case.
      {"OPEN DATA a.csv\nDATA(FORMAT=CSV,ORG=COL,MIS=-999,LIK=\"GDP*\")\n"
       "DISPLAY GDP(2) GDPX(2)\nDISPLAY CONS\n",
       1, "\n5.00000 NA\n"},
      {"OPEN DATA a.csv\nDATA(FORMAT=CSV,ORG=COL,MIS=-999) / CONS\nDISPLAY CONS(2)\n", 0,
       "\n-999.50000\n"},
      // A name starting with a digit cannot name a series: warned and passed over.
      {"OPEN DATA a.csv\nDATA(FORMAT=CSV,ORG=COL)\nDISPLAY CONS(3)\n", 0,
       "## 1BAD is not a valid series name\nDISPLAY CONS(3)\n12.00000\n"},
      // The paired text is the whole source name; the series keeps its own name.
      {"OPEN DATA a.csv\nDATA(FORMAT=CSV,ORG=COL) / X<<\"GDPX\" Y<<\"gdp\"\nDISPLAY X(3) Y(3)\n",
       0, "\n10.00000 9.00000\n"},
      // Each DATA reads its unit from the top.
      {"OPEN DATA a.csv\nDATA(FORMAT=CSV,ORG=COL) / GDP\nDATA(FORMAT=CSV,ORG=COL) / GDPX\n"
       "DISPLAY GDP(1) GDPX(1)\n",
       0, "\n1.00000 2.00000\n"},
      // Free-format values on the program's own following lines.
      {"ALLOCATE 3\nDATA(UNIT=INPUT) / X\n1 2 3\nDATA(UNIT=INPUT,ORG=OBS) / Y Z\n1 2\n3 4\n5 6\n"
       "DISPLAY X(2) Y(3) Z(3)\n",
       0, "\n2.00000 5.00000 6.00000\n"},
      // Series in rows, the instruction's own default organisation.
      {"OPEN DATA r.csv\nDATA(FORMAT=CSV)\nDISPLAY B(2)\n", 0, "\n4.00000\n"},
  };
  folder.Write("r.csv", "A,1,2\nB,3,4\n");
  CheckAll(folder, cases, std::size(cases));
}

TEST(DataPrograms, MissingNamesAreWarnedOnceEach) {
  ScratchFolder folder;
  folder.Write("a.csv", "A,B\n1,2\n3,4\n");
  const auto run = RunDataProgram(
      folder, "OPEN DATA a.csv\nDATA(FORMAT=CSV,ORG=COL) / A NOONE NOTWO B\nDISPLAY A(2) B(2)\n");
  EXPECT_EQ(run.status, 0) << run.listing;
  EXPECT_EQ(CountOf(run.listing, "Series NOONE not found"), 1u) << run.listing;
  EXPECT_EQ(CountOf(run.listing, "Series NOTWO not found"), 1u) << run.listing;
  EXPECT_NE(run.listing.find("\n3.00000 4.00000\n"), std::string::npos) << run.listing;
}

TEST(DataPrograms, OpenEndedReadSetsTheDefaultLength) {
  ScratchFolder folder;
  folder.Write("three.csv", "A\n1\n2\n3\n");
  folder.Write("five.csv", "B\n1\n2\n3\n4\n5\n");
  // The first read fixes the length; the second, longer file is read only that far.
  const auto run = RunDataProgram(
      folder,
      "OPEN DATA three.csv\nDATA(FORMAT=CSV,ORG=COL)\nOPEN DATA five.csv\n"
      "DATA(FORMAT=CSV,ORG=COL)\nINQUIRE(SERIES=B) F L\nDISPLAY F L B(3)\n");
  EXPECT_EQ(run.status, 0) << run.listing;
  EXPECT_NE(run.listing.find("\n1 3 3.00000\n"), std::string::npos) << run.listing;
}

// Values read straight into a series leave alone what the read does not cover: entries
// past the file's, entries the sample leaves out; a second read replaces the first.
TEST(DataPrograms, ReadsKeepWhatTheyDoNotCover) {
  ScratchFolder folder;
  folder.Write("a.csv", "A\n10\n20\n30\n");
  folder.Write("b.csv", "A\n1.5\n2.5\n3.5\n");
  const DataCase cases[] = {
      {"SET X 1 5 = T\nOPEN DATA a.csv\nDATA(FORMAT=CSV,ORG=COL) / X<<\"A\"\n"
       "DISPLAY X(1) X(3) X(4) X(5)\n",
       0, "\n10.00000 30.00000 4.00000 5.00000\n"},
      {"SMPL(SERIES=T<>2) 1 3\nOPEN DATA a.csv\nDATA(FORMAT=CSV,ORG=COL)\nSMPL\n"
       "DISPLAY A(1) A(2) A(3)\n",
       0, "\n10.00000 NA 30.00000\n"},
      {"OPEN DATA a.csv\nDATA(FORMAT=CSV,ORG=COL)\nOPEN DATA b.csv\nDATA(FORMAT=CSV,ORG=COL)\n"
       "DISPLAY A(1) A(3)\n",
       0, "\n1.50000 3.50000\n"},
  };
  CheckAll(folder, cases, std::size(cases));
}

TEST(DataPrograms, DatesCalendarAndDayNumbers) {
  ScratchFolder folder;
  folder.Write("d.csv", "date,a\n2001-01-01,1\n2001-01-02,3\n2001-01-03,5\n");
  const DataCase cases[] = {
      // Day numbers count from 1 January of year 1 as day 1.
      {"CALENDAR(D) 2001 1 1\nOPEN DATA d.csv\nDATA(FORMAT=CSV,ORG=COL,JULIAN=JD) 1 3\n"
       "DISPLAY JD(1) JD(3) A(3)\n",
       0, "\n730486.00000 730488.00000 5.00000\n"},
      // The file starts a working day after the workspace does.
      {"CALENDAR(D) 2000 12 29\nOPEN DATA d.csv\nDATA(FORMAT=CSV,ORG=COL) 1 4\n"
       "DISPLAY A(1) A(2)\n",
       0, "\nNA 1.00000\n"},
  };
  CheckAll(folder, cases, std::size(cases));
}

TEST(DataPrograms, Refusals) {
  ScratchFolder folder;
  folder.Write("a.csv", "A\n1\n");
  const DataCase cases[] = {
      {"DATA(FORMAT=HTML) / A\n", 1, "Unknown or unsupported format HTML"},
      {"DATA(FORMAT=JSON) / A\n", 1, "Unknown or unsupported format JSON"},
      {"DATA(FORMAT=WHAT) / A\n", 1, "Unknown or unsupported format WHAT"},
      {"DECLARE VECTOR[INTEGER] C(4)\nOPEN DATA a.csv\nDATA(FORMAT=CSV,CAL=C) / A\n", 1,
       "Dimensions should be 9x1"},
      {"COMPUTE A=1\nOPEN DATA a.csv\nDATA(FORMAT=CSV,ORG=COL)\n", 1, "The name A is already"},
      // A unit that cannot open ends the run with the unit's own message, and only that.
      {"OPEN DATA nothere.csv\nDATA(FORMAT=CSV) / A\nDISPLAY \"went on\"\n", 1,
       "## Could not open file"},
  };
  CheckAll(folder, cases, std::size(cases));
  const auto run = RunDataProgram(folder, cases[5].program);
  EXPECT_EQ(CountOf(run.listing, "##"), 1u) << run.listing;
  EXPECT_EQ(run.listing.find("went on\n"), std::string::npos) << run.listing;
}

}  // namespace
}  // namespace zota
