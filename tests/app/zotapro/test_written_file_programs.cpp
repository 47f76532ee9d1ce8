// What the writers write, read back by DATA or checked byte for byte, and the listings of
// reports: binary and free format under the same ORG both ways, header lines, missing
// values in workbooks, dBase number fields, table writers for REPORT, widths by
// characters, and OUTPUT closed in a batch run.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "data_program_support.h"
#include "datafiles/containers/zip_archive.h"
#include "tests/test_paths.h"

namespace zota {
namespace {

using testing::CheckAll;
using testing::DataCase;
using testing::RunDataProgram;
using testing::ScratchFolder;

const char* kSeries = "CALENDAR(M) 2010 1\nALLOCATE 4\nSET A = T\nSET B = -T\nSET A 3 3 = %NA\n";

TEST(WrittenFilePrograms, WhatCopyWritesReadsBackUnderTheSameOrganisation) {
  ScratchFolder folder;
  const std::string s = kSeries;
  const char* shown = "\n1.00000 2.00000 NA 4.00000 -1.00000 -4.00000\n";
  const std::string show = "DISPLAY X(1) X(2) X(3) X(4) Y(1) Y(4)\n";
  const DataCase cases[] = {
      {s + "OPEN COPY b.bin\nCOPY(FORMAT=BIN,ORG=COL) 1 4 A B\nCLOSE COPY\n"
           "OPEN DATA b.bin\nDATA(FORMAT=BIN,ORG=COL) 1 4 X Y\n" + show, 0, shown},
      {s + "OPEN COPY v.bin\nCOPY(FORMAT=BIN) 1 4 A B\nCLOSE COPY\n"
           "OPEN DATA v.bin\nDATA(FORMAT=BIN) 1 4 X Y\n" + show, 0, shown},
      // A date first on each line is read as the line's date.
      {s + "OPEN COPY f.txt\nCOPY(FORMAT=FREE,DAT,ORG=COL) 1 4 A B\nCLOSE COPY\n"
           "OPEN DATA f.txt\nDATA(FORMAT=FREE,ORG=COL) 1 4 X Y\n" + show, 0, shown},
      // Header lines follow the instruction; SKI passes over them.
      {s + "OPEN COPY h.csv\nCOPY(FORMAT=CSV,ORG=COL,HEA=1) 1 4 A B\nMade by a program\nCLOSE COPY\n"
           "OPEN DATA h.csv\nDATA(FORMAT=CSV,ORG=COL,SKI=1) 1 4 X<<\"A\" Y<<\"B\"\n" + show, 0, shown},
      // A missing value is the sheet's own #N/A, read back as NA.
      {s + "OPEN COPY x.xlsx\nCOPY(FORMAT=XLSX,ORG=COL) 1 4 A B\nCLOSE COPY\n"
           "OPEN DATA x.xlsx\nDATA(FORMAT=XLSX,ORG=COL) 1 4 X<<\"A\" Y<<\"B\"\n" + show, 0, shown},
      {s + "SET A 2 2 = -1E-05\nOPEN COPY d.dbf\nCOPY(FORMAT=DBF,ORG=COL) 1 4 A B\nCLOSE COPY\n"
           "OPEN DATA d.dbf\nDATA(FORMAT=DBF,ORG=COL,BLA=MIS) 1 4 X<<\"A\"\nDISPLAY X(2)*1E5\n",
       0, "\n-1.00000\n"},
      // A value no fixed-point field of the format can hold is refused.
      {s + "SET A 2 2 = 1E-300\nOPEN COPY e.dbf\nCOPY(FORMAT=DBF,ORG=COL) 1 4 A\n", 1, "A DBF file holds at most"},
  };
  CheckAll(folder, cases, std::size(cases));
  const std::string dbf = ScratchFolder::Read(folder.File("d.dbf"));
  EXPECT_NE(dbf.find("-0.00001"), std::string::npos);
  EXPECT_EQ(dbf.find("e-05"), std::string::npos);
  // The sheet's own text: the workbook's bytes are deflated and stamped with the time, so
  // any two letters turn up in them now and then.
  ZipArchive book;
  ASSERT_EQ(book.OpenBytes(ScratchFolder::Read(folder.File("x.xlsx"))), ZipArchive::kRead);
  for (const std::string& name : book.Names()) {
    std::string part;
    ASSERT_EQ(book.Read(name, part), ZipArchive::kRead) << name;
    if (name == "xl/worksheets/sheet1.xml") {
      EXPECT_NE(part.find("<v>#N/A</v>"), std::string::npos);
    }
    if (name.find("sheet") != std::string::npos || name.find("Strings") != std::string::npos) {
      EXPECT_EQ(part.find(">NA<"), std::string::npos) << name;
    }
  }
  const std::string bytes = ScratchFolder::Read(folder.File("b.bin"));
  ASSERT_EQ(bytes.size(), 64u);
  double second = 0;  // by observation the second value is B(1)
  std::memcpy(&second, bytes.data() + 8, 8);
  EXPECT_EQ(second, -1.0);
}

TEST(WrittenFilePrograms, CsvEndsWithALineEnd) {
  ScratchFolder folder;
  for (const char* org : {"COL", "ROW"}) {
    const auto run = RunDataProgram(folder, std::string(kSeries) + "OPEN COPY c.csv\nCOPY(FORMAT=CSV,ORG=" + org +
                                                ") 1 4 A B\nCLOSE COPY\n");
    EXPECT_EQ(run.status, 0) << run.listing;
    const std::string text = ScratchFolder::Read(folder.File("c.csv"));
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n') << org;
  }
}

TEST(WrittenFilePrograms, ShortFilesFromOtherProgramsAreRefused) {
  ScratchFolder folder;
  std::filesystem::copy_file(zota::TestDataDir() + "/datafiles/scipy_cut.mat", folder.File("cut.mat"));
  folder.Write("names.csv", "A,B\n");
  const DataCase cases[] = {
      {"OPEN DATA cut.mat\nDATA(FORMAT=MAT) 1 4 X\n", 1, "The MAT file cannot be read: it ends before the end of its data"},
      // Names and no rows: the range's old values do not stay.
      {"ALLOCATE 4\nSET A = 7\nOPEN DATA names.csv\nDATA(FORMAT=CSV,ORG=COL) 1 4 A\nDISPLAY A(1) A(4)\n", 0,
       "## The file holds no rows: A is NA over the range\n"},
      {"ALLOCATE 4\nSET A = 7\nOPEN DATA names.csv\nDATA(FORMAT=CSV,ORG=COL) 1 4 A\nDISPLAY A(1) A(4)\n", 0,
       "\nNA NA\n"},
  };
  CheckAll(folder, cases, std::size(cases));
}

TEST(WrittenFilePrograms, BuiltInFunctionNamesAreSaidAsDeclareSaysThem) {
  ScratchFolder folder;
  folder.Write("c.csv", "LOG\n1\n2\n");
  const DataCase cases[] = {
      {"ALLOCATE 3\nSET INV = T\n", 1, "## The name INV is already in use as FUNCTION"},
      {"ALLOCATE 2\nOPEN DATA c.csv\nDATA(FORMAT=CSV,ORG=COL) / LOG\n", 1, "## The name LOG is already in use as FUNCTION"},
  };
  CheckAll(folder, cases, std::size(cases));
}

const char* kReport =
    "REPORT(ACT=DEF)\nREPORT(ATC=1) \"caf\xC3\xA9 \xE2\x82\xAC\" 1.0E-12\nREPORT(ATC=1) \"b\" 123456789.5\n";

TEST(WrittenFilePrograms, ReportsKeepSmallValuesAndCountCharacters) {
  ScratchFolder folder;
  const auto run = RunDataProgram(folder, std::string(kReport) + "REPORT(ACT=SHOW)\n");
  EXPECT_EQ(run.status, 0) << run.listing;
  EXPECT_EQ(run.listing.find("0.00"), std::string::npos) << run.listing;
  // Six characters wide, so "b" takes five blanks to line up.
  EXPECT_NE(run.listing.find("\ncaf\xC3\xA9 \xE2\x82\xAC 1"), std::string::npos) << run.listing;
  EXPECT_NE(run.listing.find("\nb      1"), std::string::npos) << run.listing;
}

TEST(WrittenFilePrograms, ReportsExportToTableFormats) {
  ScratchFolder folder;
  const DataCase cases[] = {
      {std::string(kReport) + "OPEN COPY r.prn\nREPORT(ACT=SHOW,FORMAT=PRN)\nCLOSE COPY\n"
                              "OPEN COPY r.txt\nREPORT(ACT=SHOW,FORMAT=FREE)\nCLOSE COPY\n"
                              "OPEN COPY r.bin\nREPORT(ACT=SHOW,FORMAT=BIN)\nCLOSE COPY\n"
                              "OPEN COPY r.dbf\nREPORT(ACT=SHOW,FORMAT=DBF)\nCLOSE COPY\n"
                              "OPEN COPY r.xml\nREPORT(ACT=SHOW,FORMAT=XML)\nCLOSE COPY\n"
                              "OPEN COPY r.por\nREPORT(ACT=SHOW,FORMAT=POR)\nCLOSE COPY\n"
                              "OPEN DATA r.por\nDATA(FORMAT=POR) 1 2 C2\nDISPLAY C2(2)==123456789.5 C2(1)*1E12\n",
       0, "\n1.00000 1.00000\n"},
  };
  CheckAll(folder, cases, std::size(cases));
  EXPECT_EQ(ScratchFolder::Read(folder.File("r.prn")).substr(0, 12), "\"caf\xC3\xA9 \xE2\x82\xAC\" ");
  const std::string free = ScratchFolder::Read(folder.File("r.txt"));
  EXPECT_NE(free.find("\nb 1"), std::string::npos) << free;
  const std::string bin = ScratchFolder::Read(folder.File("r.bin"));
  ASSERT_EQ(bin.size(), 16u);  // the labels are no numbers
  double last = 0;
  std::memcpy(&last, bin.data() + 8, 8);
  EXPECT_EQ(last, 123456789.5);
  // Without column titles every row is a record, its fields named F1, F2.
  const std::string dbf = ScratchFolder::Read(folder.File("r.dbf"));
  ASSERT_GT(dbf.size(), 8u);
  EXPECT_EQ(static_cast<unsigned char>(dbf[4]), 2u);
  EXPECT_EQ(dbf.compare(32, 2, "F1"), 0);
  EXPECT_EQ(dbf.compare(64, 2, "F2"), 0);
  // A number cell holds the value; a text cell the text.
  const std::string xml = ScratchFolder::Read(folder.File("r.xml"));
  EXPECT_NE(xml.find("<Data ss:Type=\"Number\">1e-12</Data>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<Data ss:Type=\"Number\">123456789.5</Data>"), std::string::npos) << xml;
}

TEST(WrittenFilePrograms, ClosedOutputReturnsToTheListing) {
  ScratchFolder folder;
  const auto run = RunDataProgram(
      folder, "DISPLAY \"before\"\nDECLARE SERIES Y X\nEQUATION Q Y X\nWRITE Q\nCLOSE OUTPUT\n"
              "DISPLAY \"after\"\nDISPLAY NOSUCH\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.listing.find("\nbefore\n"), std::string::npos) << run.listing;
  EXPECT_NE(run.listing.find("## WRITE cannot show an equation"), std::string::npos) << run.listing;
  EXPECT_NE(run.listing.find("\nafter\n"), std::string::npos) << run.listing;
  EXPECT_NE(run.listing.find("## NOSUCH is not defined"), std::string::npos) << run.listing;
  EXPECT_EQ(ScratchFolder::Read(folder.File("run.out")).find("after"), std::string::npos);
}

}  // namespace
}  // namespace zota
