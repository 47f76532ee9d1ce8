// COPY in batch runs: series written by every format that can also be read come back bit
// for bit with their missing values, names and dates; ranges, samples, header lines,
// number pictures and the refusals.
#include <gtest/gtest.h>

#include <string>

#include "data_program_support.h"

namespace zota {
namespace {

using testing::CountOf;
using testing::RunDataProgram;
using testing::ScratchFolder;

// Values that lose digits under careless number text, a missing value, and a series whose
// stored values begin and end with missing ones.
const char* const kSeries =
    "CALENDAR(M) 1999 11\nALLOCATE 9\nSET A = (0.1+0.2)*T/7.0\nSET A 4 4 = %NA\n"
    "SET A 6 6 = 1.0E300\nSET A 7 7 = -2.2250738585072014E-308\nSET B 2 8 = -T*1.0E-5\n";

// Counts the entries where the copy differs from the original, NA counting as a value.
const char* const kCompare =
    "COMPUTE BAD = 0\nDO T = 1, 9\n"
    " IF %VALID(A(T)) <> %VALID(A2(T)) .OR. (%VALID(A(T)) .AND. A(T) <> A2(T))\n"
    "  COMPUTE BAD = BAD + 1\n"
    " IF %VALID(B(T)) <> %VALID(B2(T)) .OR. (%VALID(B(T)) .AND. B(T) <> B2(T))\n"
    "  COMPUTE BAD = BAD + 1\n"
    "END DO T\nDISPLAY \"BAD\" BAD\n";

TEST(CopyPrograms, RoundTripsThroughEveryReadableFormat) {
  const struct {
    const char* format;
    const char* copyOptions;
    const char* dataOptions;
  } cases[] = {
      {"ZOT", "", ""},           {"POR", "", ""},
      {"PRN", ",DAT", ""},       {"CSV", ",DAT,ORG=COL", ",ORG=COL"},
      {"TSD", ",DAT", ""},       {"FREE", "", ""},
      {"BIN", "", ""},           {"CSV", ",DFO=\"yyyy-mm\"", ",DATEFORM=\"yyyy-mm\""},
  };
  ScratchFolder folder;
  for (const auto& c : cases) {
    const std::string program = std::string(kSeries) + "OPEN COPY rt.dat\nCOPY(FORMAT=" +
                                c.format + c.copyOptions + ") 1 9 A B\nCLOSE COPY\n" +
                                "OPEN DATA rt.dat\nDATA(FORMAT=" + c.format + c.dataOptions +
                                ") 1 9 A2<<\"A\" B2<<\"B\"\n" + kCompare;
    const auto run = RunDataProgram(folder, program);
    EXPECT_EQ(run.status, 0) << program << run.listing;
    EXPECT_NE(run.listing.find("\nBAD 0\n"), std::string::npos) << program << run.listing;
  }
}

TEST(CopyPrograms, FortranFormatBothWays) {
  ScratchFolder folder;
  const auto run = RunDataProgram(
      folder,
      "ALLOCATE 4\nSET A = T*1.25\nSET B = -T\nOPEN COPY f.txt\n"
      "COPY(FORMAT=\"(2F8.2)\",ORG=OBS) 1 4 A B\nCLOSE COPY\nOPEN DATA f.txt\n"
      "DATA(FORMAT=\"(2F8.2)\",ORG=OBS) 1 4 A2 B2\nDISPLAY A2(4) B2(3)\n");
  EXPECT_EQ(run.status, 0) << run.listing;
  EXPECT_EQ(ScratchFolder::Read(folder.File("f.txt")),
            "    1.25   -1.00\n    2.50   -2.00\n    3.75   -3.00\n    5.00   -4.00\n");
  EXPECT_NE(run.listing.find("\n5.00000 -3.00000\n"), std::string::npos) << run.listing;
}

TEST(CopyPrograms, OpenEndedReadOfSeriesFilesEndsAtTheShortest) {
  ScratchFolder folder;
  auto run = RunDataProgram(folder, std::string(kSeries) + "OPEN COPY s.zot\nCOPY(FORMAT=ZOT) / A B\n");
  ASSERT_EQ(run.status, 0) << run.listing;
  // A ends at 9 and B at 8: each is read whole, and the default length becomes 8.
  run = RunDataProgram(folder,
                       "CALENDAR(M) 1999 11\nOPEN DATA s.zot\nDATA(FORMAT=ZOT)\nSET C = 1\n"
                       "INQUIRE(SERIES=A) F1 L1\nINQUIRE(SERIES=B) F2 L2\nINQUIRE(SERIES=C) S E\n"
                       "DISPLAY F1 L1 F2 L2 S E\n");
  EXPECT_EQ(run.status, 0) << run.listing;
  EXPECT_NE(run.listing.find("\n1 9 2 8 1 8\n"), std::string::npos) << run.listing;
}

TEST(CopyPrograms, RangesSamplesHeadersAndPictures) {
  ScratchFolder folder;
  const struct {
    const char* program;
    const char* file;  // what the copy file must hold
  } cases[] = {
      // No range: each series over its own stretch of values.
      {"OPEN COPY out.txt\nCOPY(FORMAT=CSV,ORG=COL) / B\n",
       "B\n-2\n-3\n-4\n-5\n-6\n-7\n-8\n"},
      // An undated workspace has no dates to write.
      {"OPEN COPY out.txt\nCOPY(FORMAT=CSV,ORG=COL,DAT) 1 2 B\n", "B\nNA\n-2\n"},
      {"OPEN COPY out.txt\nCOPY(FORMAT=CSV,ORG=COL,SMP=T<>2) 1 3 B\n", "B\nNA\n-3\n"},
      // The line after COPY is the header, not an instruction.
      {"OPEN COPY out.txt\nCOPY(FORMAT=FREE,HEA) 2 3 B\nnot an instruction\n", "not an instruction\n"},
      // The picture is the number format written.
      {"OPEN COPY out.txt\nCOPY(FORMAT=FREE,PIC=\"##.###\") 2 3 B\n", "-2.000 -3.000\n"},
  };
  for (const auto& c : cases) {
    const std::string program = "ALLOCATE 9\nSET B 2 8 = -T\n" + std::string(c.program) +
                                "CLOSE COPY\nDISPLAY \"done\"\n";
    const auto run = RunDataProgram(folder, program);
    EXPECT_EQ(run.status, 0) << program << run.listing;
    EXPECT_EQ(CountOf(run.listing, "## "), 0u) << program << run.listing;
    const std::string file = ScratchFolder::Read(folder.File("out.txt"));
    EXPECT_NE(file.find(c.file), std::string::npos) << program << "\n[" << file << "]";
  }
}

TEST(CopyPrograms, Refusals) {
  ScratchFolder folder;
  const struct {
    const char* program;
    const char* holds;
  } cases[] = {
      {"COPY(FORMAT=XML) / A\n", "Unknown or unsupported format XML"},
      {"COPY(FORMAT=FRED) / A\n", "Unknown or unsupported format FRED"},
      {"COPY(FORMAT=DTA) / A\n", "Unknown or unsupported format DTA"},
      {"OPEN COPY out.txt\nCOPY(PIC=\"#x#\") / A\n", "found #x#"},
  };
  for (const auto& c : cases) {
    const auto run = RunDataProgram(folder, "ALLOCATE 3\nSET A = T\n" + std::string(c.program));
    EXPECT_EQ(run.status, 1) << c.program << run.listing;
    EXPECT_NE(run.listing.find(c.holds), std::string::npos) << c.program << run.listing;
  }
}

}  // namespace
}  // namespace zota
