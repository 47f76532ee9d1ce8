// Compiled blocks run end to end with a stand-in expression language: DO and DOFOR
// passes and indices, IF / ELSE IF / ELSE, UNTIL, NEXT and BREAK inside IF inside DO,
// jumps into loops, and the errors of block structure.
#include "blocks_test_support.h"
#include "language/interpreter/interpreter_windows.h"
#include "language/workspace/matrix.h"

namespace zota {
namespace {

using testing::BlockProgram;
using testing::Recorded;
using testing::Variables;

// Runs short programs through the whole path from text to executed block and checks what each one
// leaves behind. A program goes to Run, its ? statements add rows that Column and Recorded give
// back, and errors end up as texts in Messages. Messages pile up over several runs, so a test with
// more than one program calls SetUp between them. Two tests look past these records: one follows a
// procedure's compiled words to a matrix, the other installs a menu that answers by itself.
class Blocks : public BlockProgram {};

struct DoCase {
  const char* loop;
  std::vector<int64_t> passes;
  int64_t after;
};

// The index stays at the last value that had a pass: with I=1,10,3 it goes 1, 4, 7, 10 and does
// not move on to 13. Without a pass it holds the start value, so DO I=10,1 leaves 10.
TEST_F(Blocks, DoLoopsMakeTheirPassesAndLeaveTheLastIndex) {
  const DoCase cases[] = {
      {"DO I=1,10", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 10},
      {"DO I=1,10,3", {1, 4, 7, 10}, 10},
      {"DO I=10,1", {}, 10},
      {"DO I=5,1,-2", {5, 3, 1}, 1},
      {"DO I=1,0", {}, 1},
  };
  for (const DoCase& c : cases) {
    SetUp();
    Run(std::string(c.loop) + "\n? I\nEND\n");
    EXPECT_EQ(Column(), c.passes) << c.loop;
    EXPECT_EQ(Var("I"), c.after) << c.loop;
    EXPECT_EQ(hadError, 0) << c.loop;
  }
}

TEST_F(Blocks, ZeroIncrementIs1012) {
  // The message comes before the first pass, so not even I=1 is recorded.
  Run("DO I=1,5,0\n? I\nEND\n");
  EXPECT_EQ(Messages(), std::vector<std::string>{"1012"});
  EXPECT_TRUE(Recorded().empty());
}

TEST_F(Blocks, NestedLoopsAndBracesOnOneLine) {
  Run("DO I=1,2\nDO J=1,3\n? I J\nEND\nEND\n");
  ASSERT_EQ(Recorded().size(), 6u);
  EXPECT_EQ(Recorded()[5], (std::vector<int64_t>{2, 3}));
}

TEST_F(Blocks, IfElseIfElseTakesOneBranch) {
  // Each branch takes one statement, so ? 99 stands outside the IF and runs in each pass; the
  // single END closes the DO.
  const std::string program =
      "DO I=1,3\n"
      "IF I==1\n? 10\nELSE IF I==2\n? 20\nELSE\n? 30\n"
      "? 99\nEND\n";
  Run(program);
  EXPECT_EQ(Column(), (std::vector<int64_t>{10, 99, 20, 99, 30, 99}));
}

TEST_F(Blocks, UntilRunsItsBodyOnceBeforeTheTest) {
  // K==0 already holds at the start, so a test made before the body would record nothing.
  Run("UNTIL K==0\n? 1\nEND\n");
  EXPECT_EQ(Column(), std::vector<int64_t>{1});
}

TEST_F(Blocks, NextAndBreakInsideIfInsideDo) {
  Run("{\nDO I=1,6\nIF I==2\nNEXT\nIF I==5\nBREAK\n? I\nEND\n? 100\n}\n");
  EXPECT_EQ(Column(), (std::vector<int64_t>{1, 3, 4, 100}));
  EXPECT_EQ(Var("I"), 5);
}

TEST_F(Blocks, GotoOutOfALoopWorksAndIntoALoopIs1011) {
  Run("{\nDO I=1,5\nIF I==3\nGOTO OUT\n? I\nEND\n:OUT\n? 50\n}\n");
  EXPECT_EQ(Column(), (std::vector<int64_t>{1, 2, 50}));
  SetUp();
  Run("{\nGOTO IN\nDO I=1,2\n:IN\n? I\nEND\n}\n");
  EXPECT_EQ(Messages(), std::vector<std::string>{"1011 IN"});
  EXPECT_TRUE(Recorded().empty());
}

TEST_F(Blocks, StructureErrors) {
  const std::pair<const char*, const char*> cases[] = {
      {"{\nGOTO NOWHERE\n}\n", "1008 NOWHERE"},
      {"{\nNEXT\n}\n", "1007"},
      {"IF I==1\nEND\n", "1001"},
  };
  for (const auto& [program, message] : cases) {
    SetUp();
    Run(program);
    // The whole list is compared, so a second message following from the first would fail the
    // case.
    EXPECT_EQ(Messages(), std::vector<std::string>{message}) << program;
  }
}

TEST_F(Blocks, AnEmptyBlockRunsNothing) {
  Run("{\n}\n? 7\n");
  EXPECT_EQ(hadError, 0);
  EXPECT_TRUE(Messages().empty());
}

// K gets its 42 back both when the list runs out and when BREAK leaves on the second value.
TEST_F(Blocks, DoForRestoresItsIndexAndCountsPasses) {
  Variables()["K"] = 42;
  Run("DOFOR K = 3 5 8\n? K\nEND\n");
  EXPECT_EQ(Column(), (std::vector<int64_t>{3, 5, 8}));
  EXPECT_EQ(Var("K"), 42);
  EXPECT_EQ(DOFORPass, 3);
  SetUp();
  Variables()["K"] = 42;
  Run("DOFOR K = 3 5 8\nIF K==5\nBREAK\n? K\nEND\n");
  EXPECT_EQ(Column(), std::vector<int64_t>{3});
  EXPECT_EQ(Var("K"), 42);
}

TEST_F(Blocks, ExecutionTraceShowsEachCell) {
  ExecDebugPrint = 1;
  ExecDebugCPUTime = 0;
  const std::string out = Run("DO I=1,2\nEND\n");
  // The switch is global and must go off again, or later runs would trace their cells too.
  ExecDebugPrint = 0;
  EXPECT_NE(out.find("       8: "), std::string::npos) << out;
}

}  // namespace
}  // namespace zota

namespace zota {
namespace {

TEST_F(Blocks, FixReadsItsValuesFromTheLinesAfterIt) {
  Run("PROCEDURE PF\nFIX REAL IGNORED\nFIX RECTANGULAR R(2,3)\n1 2 3\n4 5 6\n? 1\nEND\n");
  ASSERT_TRUE(Messages().empty()) << Messages().front();
  HASHENTRY entry{};
  ASSERT_TRUE(HashTableOut("PF", &entry, 1));
  auto* code = static_cast<ECoding*>(*static_cast<void**>(entry.value));
  ASSERT_NE(code, nullptr);
  // The word at kCodeDataArea is an offset from the start of the code to its data area. R is found
  // in the first slot there, so FIX REAL IGNORED before it took none.
  const int64_t* data = code->Words() + code->Words()[kCodeDataArea];
  const auto* r = reinterpret_cast<const MATRIX*>(data[kDataFirstSlot]);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->rows, 2);
  EXPECT_EQ(r->columns, 3);
  const auto* values = static_cast<const double*>(r->data);
  // Read row by row, stored by columns.
  EXPECT_EQ(std::vector<double>(values, values + 6), (std::vector<double>{1, 4, 2, 5, 3, 6}));
}

}  // namespace
}  // namespace zota

namespace zota {
namespace {

// A menu that records its choices and takes the one it was told.
class AnsweringMenu : public ConsoleInterpreterWindows {
 public:
  void MenuItem(const char* label) override { items.push_back(label); }
  int64_t MenuChoice() override { return answer; }
  std::vector<std::string> items;
  // Choices count from 1: an answer of 2 runs the statement under "two".
  int64_t answer = 0;
};

TEST_F(Blocks, MenuRunsTheChosenStatementOrNone) {
  const std::string program =
      "{\nMENU \"pick\"\nCHOICE \"one\"\n? 1\nCHOICE \"two\"\n? 2\nEND\n? 3\n}\n";
  Run(program);  // the console's menu: a batch run takes no choice
  EXPECT_EQ(Column(), std::vector<int64_t>{3});
  SetUp();
  AnsweringMenu menu;
  menu.answer = 2;
  InstallInterpreterWindows(&menu);
  Run(program);
  // The menu is a local object, so its pointer must be taken out before the test returns.
  InstallInterpreterWindows(nullptr);
  EXPECT_EQ(Column(), (std::vector<int64_t>{2, 3}));
  EXPECT_EQ(menu.items, (std::vector<std::string>{"one", "two"}));
}

}  // namespace
}  // namespace zota
