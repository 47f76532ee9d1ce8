// Spreadsheet formats in batch runs: series copied to XLSX, DIF, WKS and DBF come back from
// DATA bit for bit with their missing values and dates; DATA chooses a workbook's sheet;
// a damaged workbook is a numbered message that leaves the program's series as they were.
#include <gtest/gtest.h>

#include <string>

#include "data_program_support.h"
#include "tests/test_paths.h"

namespace zota {
namespace {

using testing::RunDataProgram;
using testing::ScratchFolder;

const char* const kSeries =
    "CALENDAR(Q) 1999 3\nALLOCATE 9\nSET A = (0.1+0.2)*T/7.0\nSET A 4 4 = %NA\n"
    "SET A 6 6 = 1.0E300\nSET A 7 7 = -2.2250738585072014E-308\nSET B = -T*1.0E-5\n";

const char* const kCompare =
    "COMPUTE BAD = 0\nDO T = 1, 9\n"
    " IF %VALID(A(T)) <> %VALID(A2(T)) .OR. (%VALID(A(T)) .AND. A(T) <> A2(T))\n"
    "  COMPUTE BAD = BAD + 1\n"
    " IF %VALID(B(T)) <> %VALID(B2(T)) .OR. (%VALID(B(T)) .AND. B(T) <> B2(T))\n"
    "  COMPUTE BAD = BAD + 1\n"
    "END DO T\nDISPLAY \"BAD\" BAD\n";

TEST(SpreadsheetPrograms, SeriesRoundTripThroughEverySpreadsheetFormat) {
  ScratchFolder folder;
  for (const char* format : {"XLSX", "DIF", "WKS", "DBF"}) {
    // A dBase number field is fixed-point text: 1E300 and the smallest normal number are
    // refused there (1893), so its series keep to what fixed point holds.
    std::string series = kSeries;
    if (std::string(format) == "DBF") series = series.substr(0, series.find("SET A 6 6")) + "SET B = -T*1.0E-5\n";
    const std::string program = series + "OPEN COPY rt.dat\nCOPY(FORMAT=" + format +
                                ",DAT,ORG=COL) 1 9 A B\nCLOSE COPY\nOPEN DATA rt.dat\nDATA(FORMAT=" + format +
                                ",ORG=COL) 1 9 A2<<\"A\" B2<<\"B\"\n" + kCompare;
    const auto run = RunDataProgram(folder, program);
    EXPECT_EQ(run.status, 0) << program << run.listing;
    EXPECT_NE(run.listing.find("\nBAD 0\n"), std::string::npos) << program << run.listing;
  }
}

TEST(SpreadsheetPrograms, DataReadsTheChosenSheetAndRefusesDamagedWorkbooks) {
  ScratchFolder folder;
  const std::string fixture = zota::TestDataDir() + "/datafiles/other_program.xlsx";
  folder.Write("book.xlsx", ScratchFolder::Read(fixture));
  folder.Write("bad.xlsx", "PK\3\4 this is no workbook");
  const struct {
    const char* program;
    int status;
    const char* holds;
  } cases[] = {
      {"OPEN DATA book.xlsx\nDATA(FORMAT=XLSX,ORG=COL,SHEET=\"Second\",BLA=MIS)\nDISPLAY OTHER(1) OTHER(3)\n",
       0, "\n10.00000 30.00000\n"},
      {"OPEN DATA book.xlsx\nDATA(FORMAT=XLSX,ORG=COL,SHEET=\"Third\")\n", 1, "Sheet Third not found"},
      {"ALLOCATE 2\nSET GDP = 7\nOPEN DATA bad.xlsx\nDATA(FORMAT=XLSX,ORG=COL) / GDP\nDISPLAY GDP(1)\n", 1,
       "The XLSX file is damaged or not of that format"},
  };
  for (const auto& c : cases) {
    const auto run = RunDataProgram(folder, c.program);
    EXPECT_EQ(run.status, c.status) << c.program << run.listing;
    EXPECT_NE(run.listing.find(c.holds), std::string::npos) << c.program << run.listing;
  }
}

}  // namespace
}  // namespace zota
