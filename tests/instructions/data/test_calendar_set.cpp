// CALENDAR (every scheme, saved and restored vectors, day maps, refused vectors) and SET,
// CSET and GSET (recursions, scratch copies, samples, panel boundaries, default lengths), run as
// programs.
#include <string>

#include "base/dateinfo.h"
#include "instructions/program_test_support.h"
#include "base/memhandle.h"
#include "language/workspace/range.h"

namespace zota::test {
namespace {

class CalendarProgram : public ProgramTest {
 protected:
  void TearDown() override {
    BaseDate() = DATEINFO();
    GlobalSMPLDefaults();
    StandardEnd = kEntryNotGiven;
    ProgramTest::TearDown();
  }
};

TEST_F(CalendarProgram, SchemesFromOptions) {
  const struct {
    const char* program;
    uint16_t dateClass;
    int32_t periods;
    int16_t startYear, startPeriod, startDay;
    int32_t baseDay;  // 0: not checked
  } cases[] = {
      {"CALENDAR(Q) 1990 1\n", kCalendarPerYear, 4, 1990, 1, 1, 1},
      {"CALENDAR(M) 1990 0\n", kCalendarPerYear, 12, 1990, 1, 1, 1},
      {"CALENDAR(A) 1950\n", kCalendarPerYear, 1, 1950, 1, 1, 1},
      {"CALENDAR(YPP=5) 1950\n", kCalendarYearsPer, 5, 1950, 1, 1, 1},
      {"CALENDAR(D) 2020 1 6\n", kCalendarPerWeek, 5, 2020, 1, 6, 737430},
      {"CALENDAR(D) 2020 1 6 6\n", kCalendarPerWeek, 6, 2020, 1, 6, 737430},
      {"CALENDAR(7) 2020 1 6\n", kCalendarDaysPer, 1, 2020, 1, 6, 737430},
      {"CALENDAR(W) 2020 1 6\n", kCalendarDaysPer, 7, 2020, 1, 6, 737430},
      {"CALENDAR(B) 2020 1 6\n", kCalendarDaysPer, 14, 2020, 1, 6, 737430},
      {"CALENDAR(W) 1600 1 1\n", kCalendarDaysPer, 7, 1600, 1, 1, 584023},
      {"CALENDAR(7) 2400 2 29\n", kCalendarDaysPer, 1, 2400, 2, 29, 876276},
      {"CALENDAR(D) 1999 12 31\n", kCalendarPerWeek, 5, 1999, 12, 31, 730119},
      // A two-digit year counts from 1900 for the day only; month 15 carries into the year.
      {"CALENDAR(7) 85 3 1\n", kCalendarDaysPer, 1, 85, 3, 1, 724701},
      {"CALENDAR(7) 1984 15 1\n", kCalendarDaysPer, 1, 1984, 15, 1, 724701},
      {"CALENDAR\n", kCalendarUndated, 1, 1, 1, 1, 1},
      {"CALENDAR(I)\n", kCalendarIrregular, 1, 1, 1, 1, 1},
  };
  for (const auto& c : cases) {
    BaseDate() = DATEINFO();
    Run(c.program);
    EXPECT_EQ(ErrorCode, 0) << c.program;
    EXPECT_EQ(BaseDate().dateClass, c.dateClass) << c.program;
    EXPECT_EQ(BaseDate().periods, c.periods) << c.program;
    EXPECT_EQ(BaseDate().startYear, c.startYear) << c.program;
    EXPECT_EQ(BaseDate().startPeriod, c.startPeriod) << c.program;
    EXPECT_EQ(BaseDate().startDay, c.startDay) << c.program;
    EXPECT_EQ(BaseDate().baseDay, c.baseDay) << c.program;
    EXPECT_EQ(BaseDate().setMark, 1) << c.program;
  }
}

TEST_F(CalendarProgram, PanelsAndIntraday) {
  Run("CALENDAR(PANELOBS=20,A) 1990 1\n");
  EXPECT_EQ(BaseDate().panelForm, kPanelIndividuals);
  EXPECT_EQ(BaseDate().block, 20);
  EXPECT_EQ(BaseDate().digits, 2);
  EXPECT_EQ(BaseDate().periods, 1);
  Run("CALENDAR(PPD=8,7) 2020 1 6\n");
  EXPECT_EQ(BaseDate().panelForm, kPanelIntraday);
  EXPECT_EQ(BaseDate().block, 8);
  EXPECT_EQ(BaseDate().digits, 1);
  // No entries per individual would break every date routine.
  const DATEINFO before = BaseDate();
  Run("CALENDAR(PANELOBS=0,A) 1990 1\n");
  EXPECT_EQ(ErrorCode, 1502);
  EXPECT_EQ(BaseDate().panelForm, before.panelForm);
  EXPECT_EQ(BaseDate().block, before.block);
}

TEST_F(CalendarProgram, SaveAndRestore) {
  Run("CALENDAR(M) 1980 3\nDECLARE VECTOR[INTEGER] V\nCALENDAR(SAV=V,Q) 2000 1\n"
      "DISPLAY V\n");
  EXPECT_EQ(ErrorCode, 0);
  EXPECT_EQ(BaseDate().periods, 12);  // saving leaves the workspace calendar alone
  EXPECT_EQ(BaseDate().startYear, 1980);
  EXPECT_EQ(Run("DISPLAY V(1) V(2) V(3) V(4) V(5) V(6) V(7) V(8) V(9)\n"),
            "52719 1 0 0 2 4 2000 1 1\n");
  Run("CALENDAR(REC=V)\n");
  EXPECT_EQ(BaseDate().periods, 4);
  EXPECT_EQ(BaseDate().startYear, 2000);
  // Without the mark nothing but the set mark changes.
  BaseDate() = DATEINFO();
  Run("COMPUTE V(1)=1\nCALENDAR(REC=V)\n");
  EXPECT_EQ(BaseDate().setMark, 1);
  EXPECT_EQ(BaseDate().dateClass, kCalendarUndated);
}

TEST_F(CalendarProgram, RefusedVectors) {
  const struct {
    const char* program;
    int code;
  } cases[] = {
      {"DECLARE VECTOR[INTEGER] E\nCALENDAR(REC=E)\n", 601},
      {"DECLARE VECTOR[INTEGER] S(5)\nCOMPUTE S=||52719,1,0,0,2||\nCALENDAR(REC=S)\n", 605},
      // Class 9, no periods and a panel of no entries are refused, the calendar unchanged.
      {"COMPUTE B=||52719,1,0,0,9,4,2000,1,1||\nCALENDAR(REC=B)\n", 1502},
      {"COMPUTE B=||52719,1,0,0,2,0,2000,1,1||\nCALENDAR(REC=B)\n", 1502},
      {"COMPUTE B=||52719,1,1,0,2,4,2000,1,1||\nCALENDAR(REC=B)\n", 1502},
      {"CALENDAR(D) 2020 1\n", 1201},
  };
  for (const auto& c : cases) {
    BaseDate() = DATEINFO();
    Run("CALENDAR(Q) 1990 1\n");
    Run(c.program);
    EXPECT_EQ(ErrorCode, c.code) << c.program;
    EXPECT_EQ(BaseDate().periods, 4) << c.program;
    EXPECT_EQ(BaseDate().startYear, 1990) << c.program;
  }
  const std::string out = Run("CALENDAR(A) 1 1\n");
  EXPECT_EQ(ErrorCode, 1202);  // a warning: the calendar is set
  EXPECT_EQ(BaseDate().startYear, 1);
  EXPECT_EQ(BaseDate().periods, 1);
}

TEST_F(CalendarProgram, JulianMapsEntriesToDays) {
  Run("CALENDAR(JULIAN=730000+3*T)\n");
  EXPECT_EQ(ErrorCode, 513);
  Run("ALLOCATE 10\nCALENDAR(JULIAN=730000+3*T)\n");
  EXPECT_EQ(ErrorCode, 0);
  ASSERT_EQ(BaseDate().dateClass, kCalendarMapped);
  ASSERT_NE(BaseDate().map, nullptr);
  EXPECT_EQ(BaseDate().mapCount, 10);
  EXPECT_EQ(BaseDate().map[1], 730003.0);
  EXPECT_EQ(BaseDate().map[10], 730030.0);
}

using SetProgram = CalendarProgram;

TEST_F(SetProgram, RecursionAndScratch) {
  // In place the lag sees the values just computed; with SCR it sees the old ones.
  EXPECT_EQ(Run("SET(FIR=8.0) X 1 4 = X{1}*0.5\nDISPLAY X(1) X(2) X(3) X(4)\n"),
            "8.00000 4.00000 2.00000 1.00000\n");
  EXPECT_EQ(Run("SET X 1 4 = T\nSET(SCR,FIR=8.0) X 1 4 = X{1}*0.5\n"
                "DISPLAY X(1) X(2) X(3) X(4)\n"),
            "8.00000 0.50000 1.00000 1.50000\n");
  // An entry with no value is missing.
  EXPECT_EQ(Run("SET Y 1 3 = X{3}\nDISPLAY %VALID(Y(1)) %VALID(Y(3))\n"), "0.00000 0.00000\n");
}

TEST_F(SetProgram, SampleKeepsExcludedEntries) {
  for (const char* scr : {"", "SCR,"}) {
    Run("SET X 1 6 = 100\n");
    const std::string program = std::string("SET(") + scr + "SMP=%CLOCK(T,2)==1) X 1 6 = T\n"
                                "DISPLAY X(1) X(2) X(3) X(4)\n";
    EXPECT_EQ(Run(program.c_str()), "1.00000 100.00000 3.00000 100.00000\n") << scr;
  }
  // FIR is stored at the start entry even when the sample leaves it out.
  EXPECT_EQ(Run("SET X 1 4 = 100\nSET(FIR=7,SMP=T>2) X 1 4 = T\nDISPLAY X(1) X(2) X(3)\n"),
            "7.00000 100.00000 3.00000\n");
}

TEST_F(SetProgram, PanelBoundaries) {
  Run("CALENDAR(PANELOBS=3) 1\nSET X 1 6 = T\n");
  EXPECT_EQ(Run("SET Y 1 6 = X{1}\nDISPLAY %VALID(Y(4)) Y(5)\n"), "0.00000 4.00000\n");
  EXPECT_EQ(Run("SET(NOPAN) Y 1 6 = X{1}\nDISPLAY Y(4) Y(5)\n"), "3.00000 4.00000\n");
}

TEST_F(SetProgram, RangesAndDefaultLength) {
  Run("SET X = T\n");
  EXPECT_EQ(ErrorCode, 513);
  Run("SET X 1 25 = T\n");
  EXPECT_EQ(ErrorCode, 0);
  EXPECT_EQ(StandardEnd, 25);
  EXPECT_EQ(Run("SET Z = 2*T\nDISPLAY Z(25)\n"), "50.00000\n");
  // An end before the start sets nothing.
  EXPECT_EQ(Run("SET Z 5 3 = 0\nDISPLAY Z(4)\n"), "8.00000\n");
}

TEST_F(SetProgram, ComplexSeries) {
  // The complex workspace is made by the instructions that allocate it; stand in for them.
  complexSeries = EMemoryHandle::Create(sizeof(SERIES*), kPermanent);
  Run("SET X 1 4 = T\nDECLARE SERIES[COMPLEX] C\n");
  EXPECT_EQ(Run("CSET C = %CMPLX(T,1.0)\nDISPLAY %REAL(C(4)) %IMAG(C(4))\n"),
            "4.00000 1.00000\n");
  EXPECT_EQ(Run("CSET(FIR=%CMPLX(2.0,0.0)) C 1 3 = C{1}*C{1}\nDISPLAY %REAL(C(3))\n"),
            "16.00000\n");
}

TEST_F(SetProgram, GSetAnyElementTypeAndInBlocks) {
  EXPECT_EQ(Run("ALLOCATE 4\nSET X = 0\nGSET(SMPL=T<>2) X = T*2\nDISPLAY X(1) X(2) X(3)\n"),
            "2.00000 0.00000 6.00000\n");
  EXPECT_EQ(Run("DECLARE SERIES[RECTANGULAR] M\nGSET M 1 3 = ||T,1.0||\nDISPLAY M(2)\n"),
            "2.00000 1.00000\n");
}

}  // namespace
}  // namespace zota::test
