// DISPLAY and SEED in programs: fields of every kind read from the line, the options, and
// the draws after SEED. Run through the control loop, so they need the expression parser
// and evaluator; they are skipped until those are part of the program.
#include <string>

#include "instructions/data/display.h"
#include "language/workspace/matrix.h"
#include "language/workspace/string_object.h"
#include "instructions/program_test_support.h"

namespace zota::test {
namespace {

using DisplayProgram = ProgramTest;

TEST_F(DisplayProgram, FieldsOfEachKind) {
  const struct {
    const char* program;
    const char* output;
  } cases[] = {
      {"DISPLAY 1 2.5 \"abc\"\n", "1 2.50000 abc\n"},
      {"DISPLAY(DEL=COM) 1 2 3\n", "1,2,3\n"},
      {"DISPLAY ###.## 3.14159 -2.0 7\n", "  3.14  -2.00      7\n"},
      {"DISPLAY *.############## 1.0/3.0\n", "0.33333333333333\n"},
      {"DISPLAY &\"#.#\" 2.25\n", "2.2\n"},
      {"DISPLAY @10 \"x\" @>20 \"end\"\n", "         x      end\n"},
      {"DISPLAY(WID=10) \"abcdef\" \"gh\" \"ij\"\n", "abcdef\ngh ij\n"},
      {"? 7\n", "7\n"},
      {"DISPLAY(HOL) \"one\"\nDISPLAY \"two\"\n", "one two\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(Run(c.program), c.output) << c.program;
}

TEST_F(DisplayProgram, StoreMatrixAndErrors) {
  EXPECT_EQ(Run("DECLARE STRING S\nDISPLAY(STO=S) \"kept\" 5\n"), "");
  EXPECT_STREQ(static_cast<STRING*>(Global("S"))->text, "kept 5");
  EXPECT_EQ(Run("DECLARE RECTANGULAR M(2,2)\nCOMPUTE M(1,1)=1,M(1,2)=2,M(2,1)=3,M(2,2)=4\n"
                "DISPLAY \"M is\" M\n"),
            "M is\n1.00000 2.00000\n3.00000 4.00000\n");
  Run("DECLARE VECTOR NODATA\nDISPLAY NODATA\n");
  EXPECT_EQ(ErrorCode, 601);
  Run("DISPLAY #.#.# 1\n");
  EXPECT_EQ(ErrorCode, 1204);
}

TEST_F(DisplayProgram, ArraysOfArraysAreStoredAsCopies) {
  // A decomposition's result kept in a variable outlives the next one, and a second
  // variable assigned from it owns its own element arrays.
  EXPECT_EQ(Run("COMPUTE H = %EIGDECOMP(||2.0,0.0|0.0,1.0||)\nDECLARE VECTOR[RECTANGULAR] G\n"
                "COMPUTE G = H\nCOMPUTE H = %EIGDECOMP(||5.0,0.0|0.0,4.0||)\n"
                "DISPLAY G(1)\nDISPLAY H(1)\n"),
            "2.00000\n1.00000\n5.00000\n4.00000\n");
}

TEST_F(DisplayProgram, SeedRepeatsTheDraws) {
  const char* program = "SEED 1\nDISPLAY %RAN(1.0) %RAN(1.0)\n";
  const std::string first = Run(program);
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(Run(program), first);
}

}  // namespace
}  // namespace zota::test

namespace zota::test {
namespace {

// Inside a block the fields become records after the instruction's cell; each run of the
// code replays them.
TEST_F(DisplayProgram, CompiledFieldsReplayOnEachRun) {
  Run("COMPUTE K = 1\n");
  std::vector<int64_t> words = CompileLine(30, "\"k=\" ##.# K*2.5 @@+2 \"a\" \"b\"\n",
                                           DisplayInstruction);
  ASSERT_EQ(compileError_, 0);
  EXPECT_EQ(cells_, 1);
  EXPECT_EQ(recorder_.pieces.size(), 0u);  // nothing shown while compiling
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_EQ(Replay(words, 3, DisplayInstruction), long(words.size()));
    EXPECT_EQ(runError_, 0);
  }
  std::string all;
  for (const std::string& piece : recorder_.pieces) all += piece;
  // Sticky relative positions count from the previous field's column.
  EXPECT_EQ(all, "k=  2.5  a b\nk=  2.5  a b\n");
}

}  // namespace
}  // namespace zota::test
