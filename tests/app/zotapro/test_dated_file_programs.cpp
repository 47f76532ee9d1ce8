// Files as other programs write them, read by DATA in batch runs: per-year data dated by
// days (R's write.csv of Dates, openxlsx, haven, foreign), labels read in the program's
// calendar, undated targets, DATA's range and the warnings and errors of a DATA that
// delivers nothing. The fixtures and the script that made them are in tests/data.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data_program_support.h"
#include "tests/test_paths.h"

namespace zota {
namespace {

using testing::CountOf;
using testing::CheckAll;
using testing::DataCase;
using testing::RunDataProgram;
using testing::ScratchFolder;

void CopyFixtures(const ScratchFolder& folder) {
  for (const char* name : {"r_monthly_dates.csv", "r_month_end_dates.csv", "r_quarterly_dates.csv",
                           "r_annual_dates.csv", "r_monthly_dates.xlsx", "r_monthly_dates.dta",
                           "r_monthly_dates.dbf", "pandas_quarterly_dates.csv", "xlwt_monthly_dates.xls"}) {
    std::filesystem::copy_file(zota::TestDataDir() + "/datafiles/" + name, folder.File(name));
  }
}

// R reads IP as 100 + t/4 with t = 5 missing, GDP quarterly as 1000 + 10 t with t = 3
// missing, and annual GDP as 1990 .. 1999; each file here must give the same entries.
TEST(DatedFilePrograms, DayDatesOfPerYearDataReadAsThatCalendar) {
  ScratchFolder folder;
  CopyFixtures(folder);
  const std::string monthly = "CALENDAR(M) 2010 1\n";
  const std::string show = "DISPLAY V(1) V(5) V(36)\n";
  const char* entries = "\n100.25000 NA 109.00000\n";
  const DataCase cases[] = {
      {monthly + "OPEN DATA r_monthly_dates.csv\nDATA(FORMAT=CSV,ORG=COL) / V<<\"IP\"\n" + show, 0, entries},
      {monthly + "OPEN DATA r_month_end_dates.csv\nDATA(FORMAT=CSV,ORG=COL) / V<<\"IP\"\n" + show, 0, entries},
      {monthly + "OPEN DATA r_monthly_dates.csv\nDATA(FORMAT=CSV,ORG=COL,DAT=\"yyyy-mm-dd\") / V<<\"IP\"\n" + show,
       0, entries},
      // The workbook leaves the missing value a blank cell, which BLA=MIS reads as NA.
      {monthly + "OPEN DATA r_monthly_dates.xlsx\nDATA(FORMAT=XLSX,ORG=COL,BLA=MIS) / V<<\"IP\"\n" + show, 0,
       entries},
      // A data set fixes its own layout: no ORG is needed.
      {monthly + "OPEN DATA r_monthly_dates.dta\nDATA(FORMAT=DTA) / V<<\"IP\"\n" + show, 0, entries},
      {monthly + "OPEN DATA r_monthly_dates.dbf\nDATA(FORMAT=DBF,ORG=COL) / V<<\"IP\"\n" + show, 0, entries},
      {monthly + "OPEN DATA xlwt_monthly_dates.xls\nDATA(FORMAT=XLS,ORG=COL,BLA=MIS) / V<<\"IP\"\n" + show, 0,
       entries},
      // pandas leaves a missing value an empty field.
      {"CALENDAR(Q) 2010 1\nOPEN DATA pandas_quarterly_dates.csv\nDATA(FORMAT=CSV,ORG=COL,BLA=MIS)\n"
       "DISPLAY GDP(1) GDP(3) GDP(12)\n",
       0, "\n1010.00000 NA 1120.00000\n"},
      {"CALENDAR(Q) 2010 1\nOPEN DATA r_quarterly_dates.csv\nDATA(FORMAT=CSV,ORG=COL)\n"
       "DISPLAY GDP(1) GDP(3) GDP(12)\n",
       0, "\n1010.00000 NA 1120.00000\n"},
      {"CALENDAR(A) 2010\nOPEN DATA r_annual_dates.csv\nDATA(FORMAT=CSV,ORG=COL)\nDISPLAY GDP(1) GDP(10)\n", 0,
       "\n1990.00000 1999.00000\n"},
      // Monthly days under a quarterly calendar are averaged; the quarter with NA is NA.
      {"CALENDAR(Q) 2010 1\nOPEN DATA r_monthly_dates.csv\nDATA(FORMAT=CSV,ORG=COL) / V<<\"IP\"\n"
       "DISPLAY V(1) V(2) V(12)\n",
       0, "\n100.50000 NA 108.75000\n"},
  };
  CheckAll(folder, cases, std::size(cases));
}

TEST(DatedFilePrograms, LabelsValidInTheProgramsCalendarAreReadInIt) {
  ScratchFolder folder;
  const std::string written =
      "CALENDAR(M) 2001 1\nALLOCATE 4\nSET A = T\n"
      "OPEN COPY f.csv\nCOPY(FORMAT=CSV,DAT,ORG=COL) 1 4 A\nCLOSE COPY\n"
      "OPEN COPY f.xlsx\nCOPY(FORMAT=XLSX,DAT,ORG=COL) 1 4 A\nCLOSE COPY\n";
  const DataCase cases[] = {
      {written + "OPEN DATA f.csv\nDATA(FORMAT=CSV,ORG=COL) 1 4 B<<\"A\"\nDISPLAY B(1) B(2) B(3) B(4)\n", 0,
       "\n1.00000 2.00000 3.00000 4.00000\n"},
      {written + "OPEN DATA f.xlsx\nDATA(FORMAT=XLSX,ORG=COL) 1 4 B<<\"A\"\nDISPLAY B(1) B(2) B(3) B(4)\n", 0,
       "\n1.00000 2.00000 3.00000 4.00000\n"},
  };
  CheckAll(folder, cases, std::size(cases));
}

TEST(DatedFilePrograms, UndatedTargetIsFilledEntryForEntry) {
  ScratchFolder folder;
  CopyFixtures(folder);
  const DataCase cases[] = {
      {"OPEN DATA r_monthly_dates.csv\nDATA(FORMAT=CSV,ORG=COL) 1 8 V<<\"IP\"\nDISPLAY V(1) V(2) V(8)\n", 0,
       "\n100.25000 100.50000 102.00000\n"},
  };
  CheckAll(folder, cases, std::size(cases));
}

TEST(DatedFilePrograms, OnlyTheRangesEntriesChange) {
  ScratchFolder folder;
  folder.Write("ann.csv", "date,GDP\n1990,1\n1991,2\n1992,3\n1993,4\n1994,5\n1995,6\n1996,7\n1997,8\n1998,9\n");
  const DataCase cases[] = {
      {"CALENDAR(A) 1990\nSET K 1 20 = -1\nOPEN DATA ann.csv\nDATA(FORMAT=CSV,ORG=COL) 1995:1 1997:1 K<<\"GDP\"\n"
       "DISPLAY K(5) K(6) K(8) K(9)\n",
       0, "\n-1.00000 6.00000 8.00000 -1.00000\n"},
      {"CALENDAR(M) 2010 1\nALLOCATE 6\nSET A = T\nOPEN COPY n.zot\nCOPY(FORMAT=ZOTA) 1 6 A\nCLOSE COPY\n"
       "SET A = -1\nOPEN DATA n.zot\nDATA(FORMAT=ZOTA) 2010:5 2010:6 A\nDISPLAY A(4) A(5) A(6)\n",
       0, "\n-1.00000 5.00000 6.00000\n"},
  };
  CheckAll(folder, cases, std::size(cases));
}

TEST(DatedFilePrograms, DataThatDeliversNothingIsSaid) {
  ScratchFolder folder;
  CopyFixtures(folder);
  folder.Write("cols.csv", "A,B\n1,2\n3,4\n");
  const DataCase cases[] = {
      // The range holds no date of the file.
      {"CALENDAR(M) 2010 1\nOPEN DATA r_monthly_dates.csv\nDATA(FORMAT=CSV,ORG=COL) 2014:1 2014:3 W<<\"IP\"\n",
       0, "## W is all NA over the range: no value of the file (calendar Monthly) falls in it"},
      // Series in columns read by rows: no series, and the names across the top say why.
      {"ALLOCATE 2\nOPEN DATA cols.csv\nDATA(FORMAT=CSV)\nDISPLAY 1\n", 1,
       "DATA read no series from the file: its first row holds names; for series in columns give ORG=COL"},
      // Rows without a label column have no names: each warning shows the empty one.
      {"ALLOCATE 2\nOPEN DATA cols.csv\nDATA(FORMAT=CSV)\n", 1, "## \"\" is not a valid series name\n"},
  };
  CheckAll(folder, cases, std::size(cases));
}

}  // namespace
}  // namespace zota
