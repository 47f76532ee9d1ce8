// SET's two roads: a plain formula runs a stretch of entries at a time, everything else entry
// by entry. Each case runs its program on both roads from a fresh workspace; the target's
// storage must agree bit for bit and the listing byte for byte.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "instructions/data/set_instructions.h"
#include "../program_test_support.h"

namespace zota::test {
namespace {

// Data shared by the cases: A has missing values at 3 and 17 and is negative up to 13, B is
// zero at 20 and negative below it.
constexpr const char* kData =
    "ALLOCATE 40\n"
    "SET A = T*0.37-5.0\nSET A 3 3 = %NA\nSET A 17 17 = %NA\n"
    "SET B = (T-20)*0.5\n"
    "COMPUTE K = 2.5\n";

struct RoadCase {
  const char* name;
  const char* program;  // run after kData; Y is the target unless said
  const char* target;
  int column;           // 1: the column road must be taken, 0: must not, -1: either
};

const RoadCase kCases[] = {
    {"operators and SQRT of negatives", "SET Y = A*B + SQRT(A) - K/A\n", "Y", 1},
    {"lags past the start", "SET Y = A{1} + A{3}*B{2}\n", "Y", 1},
    {"lags inside the data", "SET Y 6 38 = A{2} - B{-2}\n", "Y", 1},
    {"several blocks", "SET C 1 1000 = T*0.001-0.3\nSET Y 2 1000 = SQRT(C{1})*C{-3} + C{600}\n", "Y", 1},
    {"leads past the end", "SET Y = A{-2} - B^2\n", "Y", 1},
    {"LOG of negatives, division by zero", "SET Y = LOG(A)/B + EXP(B)/(A-A)\n", "Y", 1},
    {"overflow in a product", "SET Y = EXP(A*70)*EXP(B*70) - EXP(-A*70)\n", "Y", 1},
    {"powers and comparisons", "SET Y = (A>B) - (A<>0) + ABS(B)^0.5 + (-A)^K\n", "Y", 1},
    {"elementary functions", "SET Y = SIN(A)*COS(B) + TAN(A) + %ATAN(B) + %TANH(A/9)\n", "Y", 1},
    {"SMPL option", "SET Y = 7.0\nSET(SMPL=B>0.and.A<>0) Y = EXP(A/10)\n", "Y", 1},
    {"workspace sample", "SET Y = 1.5\nSMPL(SERIES=B<>0) 5 35\nSET Y = A*2\nSMPL\n", "Y", 1},
    {"one entry", "SET Y 7 7 = A+1\n", "Y", 1},
    {"empty range", "SET Y 1 3 = 4.0\nSET Y 9 8 = A\n", "Y", -1},
    {"range extended", "SET Y 10 12 = 1.0\nSET Y 2 60 = A{1}*2\n", "Y", 1},
    {"FIRST entry", "SET(FIRST=100.0) Y 5 40 = A/2\n", "Y", 1},
    {"STARTUP sets a variable", "SET(STARTUP=(K=4.0)) Y = A*K\n", "Y", 1},
    {"own target at its entry", "SET A = A*2 + 1\n", "A", 1},
    {"own target at a lead", "SET A = A{-1} + A\n", "A", 1},
    {"own target at lag 1: a recursion", "SET(FIRST=1.0) A 2 40 = A{1}*0.5 + B\n", "A", 0},
    {"own target at lag 3", "SET A = B + A{3}\n", "A", 0},
    {"SCRATCH sees old values at any lag", "SET(SCRATCH) A 2 39 = A{1} + A{-1}\n", "A", 1},
    {"SCRATCH with SMPL", "SET(SCRATCH,SMPL=B<0) A = A{2}*3\n", "A", 1},
    {"formulas of formulas", "FRML U = A - K*B{1}\nFRML L = %LOGDENSITY(K, U) + U{2}\nSET Y = L + %MAX(A, B)\n", "Y", 1},
    {"a formula reading the target at a lag", "FRML U = A{1}*0.5\nSET A 2 40 = U + B\n", "A", 0},
    {"not plain: %IF", "SET Y = %IF(A>0, A, 0.0)\n", "Y", 0},
    {"not plain: the entry", "SET Y = A + T\n", "Y", 0},
    {"panel lags", "CALENDAR(PANELOBS=10) 2000\nSET(PANEL) Y = A{1} + A{-1}\n", "Y", 1},
    // Draws: the stretch takes the stream in entry order, and leaves the stream and the last
    // draw's log kernel as the entry road does (the draws displayed after SET show both).
    {"uniform draws", "SEED 77\nSET Y 1 1000 = %UNIFORM(-1.0,2.0)\nDISPLAY %RANLOGKERNEL() %RAN(1.0)\n", "Y", 1},
    {"normal draws in a sample", "SEED 5\nSET(SMPL=B<>0) Y = A*%RAN(K) + 1\nDISPLAY %RANLOGKERNEL() %UNIFORM(0,1)\n", "Y", 1},
    {"normal draws in a formula", "SEED 6\nFRML U = %RAN(2.0)\nSET Y = U{3} - B\nDISPLAY %RANLOGKERNEL() %RAN(1.0)\n", "Y", 1},
    {"lognormal draws", "SEED 7\nSET Y = %RANLOGNORMAL(2.0,0.5)\nDISPLAY %RANLOGKERNEL() %RAN(1.0)\n", "Y", 1},
    {"gamma and chi-squared draws", "SEED 8\nSET Y = %RANGAMMA(0.7) + A\nSET Y 2 30 = %RANCHISQR(K)\nDISPLAY %RANLOGKERNEL() %RAN(1.0)\n", "Y", 1},
    {"beta, t and truncated draws", "SEED 9\nSET Y 1 20 = %RANBETA(2.0,3.0)\nSET Y 21 30 = %RANT(5.0)\nSET Y 31 40 = %RANTRUNCATE(0.0,1.0,0.5,%NA)\nDISPLAY %RANLOGKERNEL() %RAN(1.0)\n", "Y", 1},
    {"flips and signs", "SEED 10\nSET Y 1 20 = %RANFLIP(0.3)\nSET Y 21 40 = %RANSIGN()*A\nDISPLAY %RANLOGKERNEL() %RAN(1.0)\n", "Y", 1},
    {"two draws stay entry by entry", "SEED 11\nSET Y = %RAN(1.0) + %UNIFORM(0,1)\nDISPLAY %RAN(1.0)\n", "Y", 0},
    {"a draw of a series stays entry by entry", "SEED 12\nSET Y = %RAN(B)\nDISPLAY %RAN(1.0)\n", "Y", 0},
};

class SetRoad : public ProgramTest {
 protected:
  struct Outcome {
    std::string listing;
    int64_t error = 0;
    int64_t start = 0, end = 0, definedStart = 0, definedEnd = 0;
    std::vector<uint64_t> bits;
    int64_t columnRuns = 0;
  };

  Outcome RunOn(bool column, const RoadCase& c) {
    Reinitialize(TRUE);
    setRoad = SetRoadSettings{};
    setRoad.fewestEntries = 1;
    Run(kData);
    EXPECT_EQ(ErrorCode, 0);
    setRoad.column = column;
    setRoad.columnRuns = 0;
    Outcome o;
    o.listing = Run((std::string(c.program) + "PRINT / " + c.target + "\n").c_str());
    o.error = ErrorCode;
    o.columnRuns = setRoad.columnRuns;
    setRoad = SetRoadSettings{};
    auto* s = static_cast<SERIES*>(Global(c.target));
    if (s == nullptr || s->Data() == nullptr) return o;
    o.start = s->storageStart;
    o.end = s->storageEnd;
    o.definedStart = s->definedStart;
    o.definedEnd = s->definedEnd;
    for (int64_t t = s->storageStart; t <= s->storageEnd; ++t) {
      uint64_t b;
      std::memcpy(&b, s->Data() + t * s->elementSize, sizeof b);
      o.bits.push_back(b);
    }
    return o;
  }
};

TEST_F(SetRoad, BothRoadsGiveTheSameBitsAndListing) {
  for (const RoadCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const Outcome entry = RunOn(false, c);
    const Outcome column = RunOn(true, c);
    EXPECT_EQ(entry.error, 0);
    EXPECT_EQ(entry.columnRuns, 0);
    if (c.column == 1) {
      EXPECT_GE(column.columnRuns, 1);
    } else if (c.column == 0) {
      EXPECT_EQ(column.columnRuns, 0);
    }
    EXPECT_EQ(column.error, entry.error);
    EXPECT_EQ(column.listing, entry.listing);
    EXPECT_EQ(column.start, entry.start);
    EXPECT_EQ(column.end, entry.end);
    EXPECT_EQ(column.definedStart, entry.definedStart);
    EXPECT_EQ(column.definedEnd, entry.definedEnd);
    EXPECT_EQ(column.bits, entry.bits);
    EXPECT_FALSE(entry.bits.empty());
  }
}

// The recursion keeps its meaning: each entry is built on the value written just before it.
TEST_F(SetRoad, RecursionOnItsOwnTargetStaysEntryByEntry) {
  setRoad.fewestEntries = 1;
  Run("ALLOCATE 6\nSET B = T\nSET(FIRST=1.0) A 1 6 = A{1}*0.5 + B\n");
  setRoad = SetRoadSettings{};
  ASSERT_EQ(ErrorCode, 0);
  const double* a = Data("A");
  ASSERT_NE(a, nullptr);
  double expected = 1.0;
  EXPECT_EQ(a[1], expected);
  for (int t = 2; t <= 6; ++t) {
    expected = expected * 0.5 + t;
    EXPECT_EQ(a[t], expected) << t;
  }
}

// Short ranges stay on the entry road by default; long ones take the column road.
TEST_F(SetRoad, FloorOfEntries) {
  Run("ALLOCATE 1000\nSET B = T\n");
  setRoad.columnRuns = 0;
  Run("SET A 1 5 = B*2\n");
  EXPECT_EQ(setRoad.columnRuns, 0);
  Run("SET A = SQRT(B{1})\n");
  EXPECT_EQ(setRoad.columnRuns, 1);
  EXPECT_EQ(Data("A")[101], 10.0);
  EXPECT_TRUE(std::isnan(Data("A")[1]) || Data("A")[1] == missing);
}

}  // namespace
}  // namespace zota::test
