// Binary workbooks, statistics data sets, numerical-computing data files and database
// queries in batch runs: what COPY and WRITE write reads back through DATA, files made by
// other programs read to their values, and a database error ends the run with the
// driver's words.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../../odbc_test_support.h"
#include "data_program_support.h"
#include "tests/test_paths.h"

namespace zota {
namespace {

using testing::CheckAll;
using testing::DataCase;
using testing::RunDataProgram;
using testing::ScratchFolder;

void CopyFixture(const ScratchFolder& folder, const char* name) {
  std::filesystem::copy_file(zota::TestDataDir() + "/datafiles/" + name, folder.File(name));
}

TEST(ForeignFormatPrograms, WorkbooksWrittenAndReadBack) {
  ScratchFolder folder;
  const std::string series =
      "CALENDAR(M) 1999 11\nALLOCATE 5\nSET A = (0.1+0.2)*T\nSET A 3 3 = %NA\nSET B = -T\n";
  const DataCase cases[] = {
      {(series + "OPEN COPY b.xls\nCOPY(FORMAT=XLS,DAT,ORG=COL) 1 5 A B\nCLOSE COPY\n"
                 "OPEN DATA b.xls\nDATA(FORMAT=XLS,ORG=COL) 1 5 A2<<\"A\" B2<<\"B\"\n"
                 "DISPLAY A2(2) A2(3) B2(5) %VALID(A2(1)-A(1))\n"
                 "DISPLAY A2(1)==A(1) A2(4)==A(4)\n"),
       0, "\n0.60000 NA -5.00000 1.00000\nDISPLAY A2(1)==A(1) A2(4)==A(4)\n1.00000 1.00000\n"},
      {"DECLARE RECT M(2,2)\nCOMPUTE M=||1.5,2|3,-4.25||\nOPEN COPY w.xls\nWRITE(UNIT=COPY,FORMAT=XLS) M\n"
       "CLOSE COPY\nOPEN DATA w.xls\nDATA(FORMAT=XLS,ORG=COL) 1 2 X Y\nDISPLAY X(2) Y(1)\n",
       0, "\n3.00000 2.00000\n"},
      {"OPEN DATA w.xls\nDATA(FORMAT=XLS,ORG=COL,SHEET=\"None\") 1 2 X\n", 1, "has no sheet None"},
  };
  CheckAll(folder, cases, std::size(cases));
  folder.Write("bad.xls", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(600, '\xFF'));
  const DataCase damaged[] = {{"OPEN DATA bad.xls\nDATA(FORMAT=XLS,ORG=COL) 1 2 X\n", 1, "The XLS file is damaged"}};
  CheckAll(folder, damaged, 1);
}

// What COPY writes opens in another program's reader (Debian's python3-xlrd) with the
// same numbers, a missing value as the sheet's #N/A; R's readxl keeps that column numeric
// with NA (as text "NA" it typed the column as text).
TEST(ForeignFormatPrograms, WrittenWorkbooksOpenElsewhere) {
  if (std::system("/usr/bin/python3 -c 'import xlrd' 2>/dev/null") != 0) GTEST_SKIP() << "python3-xlrd is not installed";
  ScratchFolder folder;
  const auto run = RunDataProgram(folder,
                                  "ALLOCATE 3\nSET A = T/4.0\nSET B = -T\nSET B 2 2 = %NA\n"
                                  "OPEN COPY b.xls\nCOPY(FORMAT=XLS,ORG=COL) 1 3 A B\nCLOSE COPY\n");
  ASSERT_EQ(run.status, 0) << run.listing;
  const std::string command = "cd '" + folder.Path() +
                              "' && /usr/bin/python3 -c \"import xlrd; s = xlrd.open_workbook('b.xls').sheet_by_index(0);"
                              " print([[xlrd.error_text_from_code[c.value] if c.ctype == xlrd.XL_CELL_ERROR else c.value"
                              " for c in s.row(i)] for i in range(s.nrows)])\" > rows.txt";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(ScratchFolder::Read(folder.File("rows.txt")),
            "[['A', 'B'], [0.25, -1.0], [0.5, '#N/A'], [0.75, -3.0]]\n");
  if (std::system("Rscript -e 'library(readxl)' >/dev/null 2>&1") != 0) return;
  const std::string r = "cd '" + folder.Path() +
                        "' && Rscript -e 'x <- readxl::read_xls(\"b.xls\"); cat(class(x$B), x$B, \"\\n\")' > r.txt";
  ASSERT_EQ(std::system(r.c_str()), 0);
  EXPECT_EQ(ScratchFolder::Read(folder.File("r.txt")), "numeric -1 NA -3 \n");
}

TEST(ForeignFormatPrograms, StatisticsFilesFromOtherPrograms) {
  ScratchFolder folder;
  CopyFixture(folder, "pandas.dta");
  CopyFixture(folder, "scipy_v5.mat");
  CopyFixture(folder, "matio_v73.mat");
  const DataCase cases[] = {
      // Days on a daily calendar; a missing value read as NA.
      {"CALENDAR(D) 2001 1 1\nOPEN DATA pandas.dta\nDATA(FORMAT=DTA,ORG=COL) 1 4 GDP COUNT\n"
       "DISPLAY GDP(1) GDP(2) COUNT(4)\n",
       0, "\n1.50000 NA 4.00000\n"},
      {"OPEN DATA scipy_v5.mat\nDATA(FORMAT=MAT,ORG=COL,SHEET=\"X\") 1 3 X1 X2\nDISPLAY X1(1) X1(2) X2(3)\n",
       0, "\n1.50000 NA 6.25000\n"},
      {"OPEN DATA matio_v73.mat\nDATA(FORMAT=MAT,ORG=COL,SHEET=\"X\") 1 3 X1 X2\nDISPLAY X2(2)\n",
       0, "\n-4.00000\n"},
      {"OPEN DATA scipy_v5.mat\nDATA(FORMAT=MAT,ORG=COL,SHEET=\"Y\") 1 3 X1\n", 1, "Y"},
      // READ fills a matrix from the array of its own name; an absent one is 1851.
      {"DECLARE RECTANGULAR X\nOPEN DATA scipy_v5.mat\nREAD(UNIT=DATA,FORMAT=MAT) X\n"
       "DISPLAY X(1,2) X(2,1) X(3,2)\n",
       0, "\n2.00000 NA 6.25000\n"},
      {"DECLARE RECTANGULAR NOSUCH\nOPEN DATA scipy_v5.mat\nREAD(UNIT=DATA,FORMAT=MAT) NOSUCH\n", 1,
       "Array NOSUCH not found"},
  };
  CheckAll(folder, cases, std::size(cases));
}

TEST(ForeignFormatPrograms, DatabaseQueries) {
  testing::OdbcScratch odbc;  // the child runs inherit its driver settings
  odbc.Run({"CREATE TABLE t(x DOUBLE, y INTEGER)",
            "INSERT INTO t WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 100000)"
            " SELECT i * 0.25, i FROM c"});
  ScratchFolder folder;
  const DataCase cases[] = {
      {"ALLOCATE 100000\nDATA(FORMAT=ODBC,ORG=COL,SQL=\"DSN=zotatest;SELECT x, y FROM t ORDER BY y\") / X Y\n"
       "DISPLAY X(1) Y(100000) %SUM(X)==1250012500\n",
       0, "\n0.25000 100000.00000 1.00000\n"},
      {"OPEN QRY q.txt\nALLOCATE 2\nDATA(FORMAT=ODBC,ORG=COL,QUERY=QRY) / X\nDISPLAY X(2)\n", 0, "\n0.50000\n"},
      {"SET X 1 2 = 7\nDATA(FORMAT=ODBC,ORG=COL,SQL=\"DSN=zotatest;SELEC x FROM t\") / X\n", 1,
       "syntax error"},
      {"DATA(FORMAT=ODBC,ORG=COL) / X\n", 1, "DATA(FORMAT=ODBC)"},
      // STORE takes a query's columns into the data file being edited.
      {"DEDIT(NEW) s.zot\nSTORE(CONVERT=ODBC,ORG=COL,SQL=\"DSN=zotatest;SELECT x FROM t WHERE y <= 3 ORDER BY y\")\n"
       "SAVE\nOPEN DATA s.zot\nDATA(FORMAT=ZOTA) 1 3 X\nDISPLAY X(3)\n",
       0, "\n0.75000\n"},
  };
  folder.Write("q.txt", "DSN=zotatest;\nSELECT x FROM t\nWHERE y <= 2 ORDER BY y\n;\n");
  CheckAll(folder, cases, std::size(cases));
}

}  // namespace
}  // namespace zota
