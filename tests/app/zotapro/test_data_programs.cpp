// DATA in batch runs: which source series are read and under which names, how values are
// patched, the default length an open-ended read leaves, dates, and the refusals.
#include <gtest/gtest.h>

#include <string>

#include "data_program_support.h"
#include "tests/test_paths.h"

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

// What a read leaves out or fills in is said: blank fields read as 0 under the default BLA
// (pandas and R write a missing value as an empty field, which R reads as NA:
// reference/blank_fields_reference.R), a read past the default end, a column of dates
// whose name a series could have and columns whose names are taken.
TEST(DataPrograms, ReadsSayWhatTheyFilledAndLeftOut) {
  ScratchFolder folder;
  folder.Write("yr.csv", "YR,GDP\n1990,4\n1991,5\n");
  folder.Write("named.csv", "A,I,INV,YEAR\n1,2,3,4\n5,6,7,8\n");
  const std::string pandas = "CALENDAR(Q) 2010 1\nOPEN DATA \"" + zota::TestDataDir() + "/datafiles/pandas_quarterly_dates.csv\"\n";
  const std::string gas = "OPEN DATA \"" + zota::TestSourceDir() + "/tests/instructions/timeseries/data/ukgas.csv\"\n";
  const DataCase cases[] = {
      {pandas + "DATA(FORMAT=CSV,ORG=COL)\nDISPLAY GDP(3)\n", 0,
       "## 1 blank fields were read as 0, the first in GDP at 2010-07-01: BLA=MISSING reads them as NA\n"
       "DISPLAY GDP(3)\n0.00000\n"},
      {pandas + "DATA(FORMAT=CSV,ORG=COL,BLA=MIS)\nDISPLAY GDP(3)\n", 0, "DATA(FORMAT=CSV,ORG=COL,BLA=MIS)\nDISPLAY GDP(3)\nNA\n"},
      // 48 entries set the default end; 108 quarters read later stop there for SET.
      {"CALENDAR(A) 1\n" + gas + "DATA(FORMAT=CSV,ORG=COL) 1 48 GAS\nCALENDAR(Q) 1960:1\n" + gas +
           "DATA(FORMAT=CSV,ORG=COL) 1960:1 1986:4 GAS\n",
       0, "## DATA read to entry 1986:04, past the default end 1971:04: instructions without a range still stop at 1971:04"},
      {"CALENDAR(A) 1990\nALLOCATE 1991:1\nOPEN DATA yr.csv\nDATA(FORMAT=CSV,ORG=COL)\n", 0,
       "## Column YR of the file is not read: it holds the dates the values are placed by"},
      // Names the program holds for other things are passed over, and the rest is read.
      {"ALLOCATE 2\nOPEN DATA named.csv\nDATA(FORMAT=CSV,ORG=COL)\nDISPLAY A(2) YEAR(1)\n", 0,
       "## Column I of the file is not read: its name is in use as INTEGER\n"
       "## Column INV of the file is not read: its name is in use as FUNCTION\n"
       "DISPLAY A(2) YEAR(1)\n5.00000 4.00000\n"},
  };
  CheckAll(folder, cases, std::size(cases));
  // Said once, and not for a read that asks for NA or finds no blank.
  EXPECT_EQ(CountOf(RunDataProgram(folder, cases[0].program + cases[0].program).listing, "blank fields"), 2u);
  EXPECT_EQ(CountOf(RunDataProgram(folder, cases[1].program).listing, "##"), 0u);
}

// Header lines before free-format numbers are passed over with SKI; a file of columns read
// by rows fails on its first name, and the hint says why.
TEST(DataPrograms, HeadersAndLayoutsOfTextFiles) {
  ScratchFolder folder;
  folder.Write("col.csv", "YEAR,GDP,CONS\n1990,1.5,2.5\n1991,1.7,2.6\n1992,1.9,2.8\n");
  const DataCase cases[] = {
      {"ALLOCATE 4\nSET A = T/4.0\nSET B = -T\nOPEN COPY h.txt\nCOPY(FORMAT=FREE,ORG=COL,HEA=1) 1 4 A B\n"
       "Made by a program\nCLOSE COPY\nOPEN DATA h.txt\nDATA(FORMAT=FREE,ORG=COL,SKI=1) 1 4 X Y\nDISPLAY X(2) Y(4)\n",
       0, "\n0.50000 -4.00000\n"},
      {"ALLOCATE 3\nOPEN DATA col.csv\nDATA(FORMAT=CSV) 1 3 GDP\n", 1,
       "## Expected a real number, found YEAR\n"
       "## DATA read no series from the file: its first row holds names; for series in columns give ORG=COL"},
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
      // The one column is passed over for its name, and then nothing was read.
      {"COMPUTE A=1\nOPEN DATA a.csv\nDATA(FORMAT=CSV,ORG=COL)\n", 1,
       "## Column A of the file is not read: its name is in use as INTEGER\n## DATA read no series from the file"},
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
