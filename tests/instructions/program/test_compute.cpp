// HALT's completion line and the end of the run, DDD's printout and the cost-vector
// comparisons it tests, and OVERLAY's location of an address and the view it makes.
// Whole programs show COMPUTE, OVERLAY and HALT read from their lines.
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "base/file_folders.h"
#include "base/io_test_support.h"
#include "declare_test_support.h"
#include "instructions/program/compute_instruction.h"
#include "instructions/program_test_support.h"
#include "language/code/evalstack.h"
#include "language/code/instruction_slots.h"
#include "language/code/program_code.h"
#include "language/eval/evaluator.h"
#include "language/interpreter/control_loop.h"
#include "language/workspace/matrix.h"
#include "language/workspace/variable_factory.h"
#include "numerics/random/stream.h"

namespace zota::test {
namespace {

using ComputeTest = DeclareTest;

TEST_F(ComputeTest, HaltPrintsTheCompletionLineAndEndsTheRun) {
  // The test changes interpreter globals that later tests share. The loop below uses EXPECT, not
  // ASSERT, so a failed case still reaches the restoring lines at the end.
  const int16_t savedInteractive = Interactive();
  Interactive() = 0;
  // Parameters count from 1, so slot 0 is only a placeholder and the single label goes into
  // parms[1].
  std::vector<PARMSLOT> parms(2, PARMSLOT{});
  CurrentParms = parms.data();
  numberParms = 1;
  const struct {
    const char* label;
    const char* output;
  } cases[] = {{nullptr, "\n\nNormal Completion\n"},
               {"DONE            ", "\n\nNormal Completion. Halt at DONE\n"},
               {"STEP1", "\n\nNormal Completion. Halt at STEP1\n"}};
  for (const auto& c : cases) {
    // A fresh slot keeps one case's label out of the next. Left without a type, it stands for HALT
    // with no label, and the line then ends after "Completion".
    parms[1] = PARMSLOT{};
    if (c.label != nullptr) {
      parms[1].type = kTypeLabel;
      // The label is 16 characters padded with blanks, with no terminating zero: STEP1 fills 5 and
      // leaves 11 blanks, which the printed line must not show. A longer label in the table would
      // write past these 16 bytes.
      std::memset(&parms[1].object, ' ', 16);
      std::memcpy(&parms[1].object, c.label, std::strlen(c.label));
    }
    // Both globals start each case at values other than those checked below, so the checks prove
    // that the handler itself sets them.
    quitting = FALSE;
    ExecMode = kModeExecute;
    testing::CaptureOutput capture;
    HaltInstruction();
    EXPECT_EQ(capture.Text(), c.output);
    EXPECT_TRUE(quitting);
    EXPECT_EQ(ExecMode, kModeStandard);
  }
  // parms dies with this function, so the global pointer to it has to be cleared before returning.
  quitting = FALSE;
  CurrentParms = nullptr;
  numberParms = 0;
  Interactive() = savedInteractive;
}

// Components are compared in order and the first that differs decides: {1,0,0} is greater than
// {0,5,5} although its later components are smaller. With 1+1e-11 against 1 the first pair counts
// as equal, so 2 against 1 decides.
TEST(CostVector, ComparisonsWithToleranceAndInfinity) {
  const double inf = kCostInfinite;
  const struct {
    std::vector<double> a, b;
    bool greater, less, equal;
  } cases[] = {
      {{1, 0, 0}, {0, 5, 5}, true, false, false},
      {{0, 1, 0}, {0, 1, 1}, false, true, false},
      {{1, 1, 1}, {1, 1, 1}, false, false, true},
      {{1 + 1e-11, 2, 0}, {1, 1, 0}, true, false, false},  // first within the tolerance
      {{inf, 5, 0}, {inf, 1, 0}, false, false, true},      // infinity ends the comparison
      {{missing, 1, 0}, {0, 1, 0}, false, false, true},    // a missing component is 0
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CostGreater(c.a.data(), c.b.data(), 3), c.greater);
    EXPECT_EQ(CostLess(c.a.data(), c.b.data(), 3), c.less);
    EXPECT_EQ(CostEqual(c.a.data(), c.b.data(), 3), c.equal);
  }
}

// Seeding inside the helper makes each call independent of the random numbers drawn before it, so
// two calls can be compared as text.
std::string RunDDD() {
  testing::CaptureOutput capture;
  RandomSeed(1);
  DddInstruction();
  return capture.Text();
}

// 29 groups of six lines; with components 0 and +-1 exactly one relation holds, and max
// and min are the two vectors in their order.
TEST(DDD, PrintsTwentyNineGroupsFixedBySeed) {
  const std::string text = RunDDD();
  EXPECT_EQ(text, RunDDD());
  std::istringstream in(text);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 29u * 6);
  // Only the first vector is checked for components of 0 or 1 in size. The second matches anything
  // here, but the chain check at the end of the loop ties it to the next group's first vector,
  // which is checked in its turn.
  const std::regex pair(R"(\((-?[01]\.000000),(-?[01]\.000000),(-?[01]\.000000)\) vs \(.*\))");
  for (size_t g = 0; g < 29; ++g) {
    const std::string* l = &lines[g * 6];
    EXPECT_TRUE(std::regex_match(l[0], pair)) << l[0];
    int ones = 0;
    for (int k = 1; k <= 3; ++k) {
      EXPECT_TRUE(l[k].back() == '0' || l[k].back() == '1') << l[k];
      ones += l[k].back() == '1';
    }
    EXPECT_EQ(ones, 1) << "group " << g;
    EXPECT_EQ(l[1].substr(0, 4), "> , ");
    EXPECT_EQ(l[2].substr(0, 4), "< , ");
    EXPECT_EQ(l[3].substr(0, 4), "= , ");
    EXPECT_EQ(l[4].substr(0, 6), "max , ");
    EXPECT_EQ(l[5].substr(0, 6), "min , ");
    // Neighbouring pairs: this group's first vector was the last group's second.
    if (g > 0) {
      // The header line of the previous group lies six lines back; adding 4 skips " vs " to reach
      // its second vector.
      const std::string& before = lines[g * 6 - 6];
      EXPECT_EQ(l[0].substr(0, l[0].find(" vs ")), before.substr(before.find(" vs ") + 4));
    }
  }
}

// An evaluated element reference as the evaluator leaves it.
EVALSTACKTYPE Address(void* object, int64_t i, int64_t j = 0) {
  EVALSTACKTYPE e{};
  e.element.object = object;
  e.element.sub1 = i;
  e.element.sub2 = j;
  return e;
}

// Elements are numbered 1, 2, 3 and on in storage order, and are written as doubles, so the type
// must have real elements. Zero rows leave the array without storage, ready to be the target of an
// overlay.
MATRIX* NewArray(ETYPECODE type, long rows, long columns) {
  auto* array = static_cast<MATRIX*>(Datum(type, kPermanent));
  if (rows > 0) {
    auto* data = static_cast<double*>(array->Write(rows, columns));
    for (int64_t i = 0; i < array->count; ++i) data[i] = double(i + 1);
  }
  return array;
}

// Rectangular arrays are stored by columns: (4,3) of a 4 x 3 array is at 2*4 + 3 = 11. Symmetric
// ones keep the lower triangle by rows: (3,2) is at 3 + 1 = 4, and (2,3) is the same element.
TEST_F(ComputeTest, OverlayLocatesElementsOfEachShape) {
  MATRIX* m = NewArray(kTypeRectangularReal, 4, 3);
  MATRIX* s = NewArray(kTypeSymmetricReal, 3, 3);
  MATRIX* v = NewArray(kTypeVectorReal, 5, 1);
  const struct {
    MATRIX* array;
    ETYPECODE type;
    int64_t i, j;
    int64_t index;  // -1: no element
  } cases[] = {
      {m, kTypeRectangularReal, 2, 1, 1},  {m, kTypeRectangularReal, 4, 3, 11},
      {m, kTypeRectangularReal, 5, 1, -1}, {m, kTypeRectangularReal, 0, 1, -1},
      {s, kTypeSymmetricReal, 3, 2, 4},    {s, kTypeSymmetricReal, 2, 3, 4},
      {s, kTypeSymmetricReal, 4, 1, -1},   {v, kTypeVectorReal, 5, 0, 4},
      {v, kTypeVectorReal, 6, 0, -1},
  };
  for (const auto& c : cases) {
    const OVERLAYPLACE place = OverlayLocate(c.type, Address(c.array, c.i, c.j));
    if (c.index < 0) {
      EXPECT_EQ(place.location, nullptr) << c.i << "," << c.j;
      continue;
    }
    EXPECT_EQ(place.location, static_cast<char*>(c.array->data) + c.index * 8) << c.i << "," << c.j;
    // The place also tells how many elements remain from it to the end: 12 - 11 = 1 for the last
    // element of m.
    EXPECT_EQ(place.available, c.array->count - c.index);
  }
  m->transposed = 1;  // seen as 3 x 4: element (1,2) is stored (2,1)
  EXPECT_EQ(OverlayLocate(kTypeRectangularReal, Address(m, 1, 2)).location,
            static_cast<char*>(m->data) + 8);
  // A null object raises an error, unlike a subscript out of range, which just gives a null
  // location. So does a type without elements, on the next line.
  EXPECT_EQ(RaisedBy([] { OverlayLocate(kTypeVectorReal, Address(nullptr, 1)); }).number, 615);
  EXPECT_EQ(OverlayLocate(kTypeReal, Address(v, 1)).location, nullptr);
}

TEST_F(ComputeTest, OverlayMakesAViewOfTheStorage) {
  MATRIX* m = NewArray(kTypeRectangularReal, 4, 3);
  MATRIX* v = NewArray(kTypeVectorReal, 0, 0);
  const OVERLAYPLACE place = OverlayLocate(kTypeRectangularReal, Address(m, 2, 1));
  // The subscripts of the target are its new shape, so v becomes a vector of 3 that begins at
  // m(2,1).
  ASSERT_EQ(RaisedBy([&] { OverlayApply(place, kTypeVectorReal, Address(v, 3)); }).number, 0);
  EXPECT_EQ(v->rows, 3);
  static_cast<double*>(v->data)[0] = 99;
  EXPECT_EQ(static_cast<double*>(m->data)[1], 99);  // m(2,1)
  // OVERLAY v(1,5) on a VECTOR is a 5-element vector.
  ASSERT_EQ(RaisedBy([&] { OverlayApply(place, kTypeVectorReal, Address(v, 1, 5)); }).number, 0);
  EXPECT_EQ(v->rows, 5);
  EXPECT_EQ(v->count, 5);
  // When m's storage goes, the view goes stale instead of pointing at freed memory, and
  // neither it nor an overlay of it reaches that memory.
  m->Write(10, 10);
  EXPECT_FALSE(v->ViewAlive());
  EXPECT_EQ(OverlayLocate(kTypeVectorReal, Address(v, 1)).location, nullptr);
}

TEST_F(ComputeTest, OverlayRefusals) {
  MATRIX* m = NewArray(kTypeRectangularReal, 4, 3);
  MATRIX* r = NewArray(kTypeRectangularReal, 0, 0);
  // m(1,3) is at index 8, so 12 - 8 = 4 elements remain: a 2 x 2 view just fits and a 5 x 1 view
  // does not. An empty place is refused by OverlayApply, which is where a failed OverlayLocate
  // turns into an error.
  const OVERLAYPLACE place = OverlayLocate(kTypeRectangularReal, Address(m, 1, 3));  // 4 left
  const struct {
    ETYPECODE type;
    EVALSTACKTYPE target;
    OVERLAYPLACE at;
    int number;
  } cases[] = {
      {kTypeRectangularReal, Address(r, 2, 2), place, 0},
      {kTypeRectangularReal, Address(r, 5, 1), place, 609},   // past the end of m
      {kTypeRectangularReal, Address(r, -1, 2), place, 615},  // negative shape
      {kTypeRectangularReal, Address(nullptr, 1, 1), place, 615},
      {kTypeRectangularReal, Address(m, 1, 1), place, 609},   // m over its own storage
      {kTypeRectangularReal, Address(r, 1, 1), OVERLAYPLACE{}, 609},
      {kTypeSeriesReal, Address(r, 1, 1), place, 610},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RaisedBy([&] { OverlayApply(c.at, c.type, c.target); }).number, c.number)
        << c.target.element.sub1 << "x" << c.target.element.sub2;
  }
}

// The series holds entries 5 to 8, so 4 and 9 lie just outside it on either side. A view of 3 from
// entry 6 covers the values 2, 3 and 4 and ends exactly at the last entry.
TEST_F(ComputeTest, OverlayOnSeriesEntries) {
  SERIES* s = SeriesWith("S", 5, {1, 2, 3, 4});
  const OVERLAYPLACE inside = OverlayLocate(kTypeSeriesReal, Address(s, 6));
  EXPECT_EQ(inside.location, static_cast<char*>(s->Reference(6)));
  EXPECT_EQ(OverlayLocate(kTypeSeriesReal, Address(s, 9)).location, nullptr);
  EXPECT_EQ(OverlayLocate(kTypeSeriesReal, Address(s, 4)).location, nullptr);
  // The Constant's 1 is shared by every program: no view of it.
  EXPECT_EQ(OverlayLocate(kTypeSeriesReal, Address(CONSTANTSeries, 1)).location, nullptr);
  MATRIX* v = NewArray(kTypeVectorReal, 0, 0);
  ASSERT_EQ(RaisedBy([&] { OverlayApply(inside, kTypeVectorReal, Address(v, 3)); }).number, 0);
  EXPECT_EQ(static_cast<double*>(v->data)[2], 4);
}

using ComputeProgram = ProgramTest;

// The assignments of one COMPUTE run from left to right, so Z already sees the new Y: 5 + 1 = 6.
TEST_F(ComputeProgram, ComputeAssigns) {
  EXPECT_EQ(Run("COMPUTE X = 2.5\nCOMPUTE Y = X*2, Z = Y+1\nDISPLAY X Y Z\n"),
            "2.50000 5.00000 6.00000\n");
}

TEST_F(ComputeProgram, OverlayViewsAnArrayAndASeries) {
  const char* program =
      "DECLARE RECTANGULAR M(4,3)\n"
      "COMPUTE M(2,1) = 5, M(3,1) = 6\n"
      "DECLARE VECTOR V\n"
      "OVERLAY M(2,1) WITH V(3)\n"
      "DISPLAY V(1) V(2)\n"
      "COMPUTE V(1) = 7\n"
      "DISPLAY M(2,1)\n";
  // M(2,1) and M(3,1) are neighbours in storage, so they appear as V(1) and V(2), and the
  // assignment to V(1) is read back from M.
  EXPECT_EQ(Run(program), "5.00000 6.00000\n7.00000\n");
  const struct {
    const char* program;
    int number;
  } errors[] = {
      {"DECLARE RECTANGULAR M(4,3)\nDECLARE VECTOR V\nOVERLAY M(5,1) WITH V(3)\n", 609},
      {"DECLARE RECTANGULAR M(4,3)\nDECLARE VECTOR V\nOVERLAY M(4,3) WITH V(2)\n", 609},
      {"DECLARE RECTANGULAR M(4,3)\nOVERLAY M(2,1)\n", 303},
      {"DECLARE RECTANGULAR M(4,3)\nOVERLAY M(2,1) WITH\n", 303},
  };
  for (const auto& e : errors) {
    Run(e.program);
    EXPECT_EQ(ErrorCode, e.number) << e.program;
  }
}

TEST_F(ComputeProgram, HaltEndsTheRun) {
  const std::string output = Run("HALT DONE\nDISPLAY \"not reached\"\n");
  EXPECT_EQ(output, "\n\nNormal Completion. Halt at DONE\n");
}

}  // namespace
}  // namespace zota::test

namespace zota::test {
namespace {

// Inside a block COMPUTE becomes one expression cell, evaluated each time the code runs.
TEST_F(ComputeProgram, CompiledComputeIsOneExpressionCell) {
  // N has to start as an integer: the final DISPLAY expects "3" without decimals.
  Run("COMPUTE N = 0\n");
  std::vector<int64_t> words = CompileLine(29, "N = N + 1\n", ComputeInstruction);
  ASSERT_EQ(compileError_, 0);
  EXPECT_EQ(cells_, 1);
  ASSERT_GE(words.size(), 2u);
  EXPECT_EQ(words[0], kCellExpression);
  EXPECT_EQ(int64_t(words.size()), 1 + words[1]);  // the cell, then the block by its length
  // The block is passed from its length word on, past the cell code. A result of exactly 3 after
  // three passes also shows that compiling did not run the assignment.
  for (int pass = 0; pass < 3; ++pass) evaluateRPN(&words[1]);
  EXPECT_EQ(Run("DISPLAY N\n"), "3\n");
}

TEST_F(ComputeProgram, CompiledOverlayRunsFromItsBlocks) {
  Run("DECLARE RECTANGULAR M(4,3)\nCOMPUTE M(3,1) = 8\nDECLARE VECTOR V\n");
  std::vector<int64_t> words = CompileLine(28, "M(2,1) WITH V(3)\n", OverlayInstruction);
  ASSERT_EQ(compileError_, 0);
  EXPECT_EQ(cells_, 1);  // the instruction's cell stays, its blocks follow it
  // Replay starts at 3, after the three words of the instruction cell. Its result must be the full
  // length, so the handler has read its blocks to the end and later code would start at the right
  // word.
  EXPECT_EQ(Replay(words, 3, OverlayInstruction), long(words.size()));
  EXPECT_EQ(runError_, 0);
  EXPECT_EQ(Run("DISPLAY V(2)\n"), "8.00000\n");
}

}  // namespace
}  // namespace zota::test
