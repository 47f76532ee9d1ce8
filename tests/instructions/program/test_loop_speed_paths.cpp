// What the fast road of a compiled loop must keep: a stop requested from another thread
// ends a very long loop promptly; a body of plain arithmetic, run in one tight loop, leaves
// what the cell loop leaves, series elements included, and reports its errors where they
// happen; FUNCTION calls give their blocks back; temporary storage a pass takes is given
// back every pass; ENVIRONMENT THREADS fixes the thread count of the matrix library, and
// large products and inverses written in the language give the values the plain sums give.
#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <thread>

#include "base/memory.h"
#include "base/thread.h"
#include "instructions/program_test_support.h"
#include "language/code/rpn_code.h"
#include "language/eval/evaluator.h"
#include "language/interpreter/block_compiler.h"
#include "language/interpreter/exec_compiled.h"
#include "numerics/linalg/blas.h"

namespace zota::test {
namespace {

using Clock = std::chrono::steady_clock;

// Blocks compile only from the unit source of a batch run, so each program runs from a file.
class LoopSpeedPaths : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    InstallBlockCompiler();  // other tests may have replaced the compiler's hooks
  }
  void RunFile(const std::string& text) {
    const std::string path = folder_.Write("prog.zpf", text);
    testing::CaptureOutput output;
    UNIT* input = UNIT::FileSet("INPUT", path.c_str(), 0);
    ASSERT_GT(input->IsOpen(0, 141), 0);
    TheUnits().Manager->ResolveAliases();
    hadError = 0;
    ZOTAControlLoop();
    TheUnits().Manager->Lookup("INPUT", 3)->UnitClose();
  }
  testing::ScratchFolder folder_;
};

TEST_F(LoopSpeedPaths, AStopFromAnotherThreadEndsABillionPassLoopWithinHalfASecond) {
  EThread* self = EThreadManager::CallingThread();
  std::atomic<int64_t> raisedAt{0};
  std::thread breaker([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    raisedAt.store(Clock::now().time_since_epoch().count());
    self->breakFlag.store(1);
  });
  RunFile("{\nCOMPUTE X = 0.0\nDO I=1,1000000000\n  COMPUTE X = X + I*0.5\nEND\n}\n");
  const int64_t stoppedAt = Clock::now().time_since_epoch().count();
  breaker.join();
  const auto latency = Clock::duration(stoppedAt - raisedAt.load());
  EXPECT_LT(latency, std::chrono::milliseconds(500));
  EXPECT_EQ(self->breakFlag.load(), 0) << "the request is taken, not left for the next run";
  const double* x = static_cast<const double*>(Global("X"));
  ASSERT_NE(x, nullptr);
  EXPECT_GT(*x, 0.0);
  EXPECT_LT(*x, 0.25e18) << "the loop ran to its end";
}

// With an evaluation hook installed the executor runs every statement as a cell of its own;
// this one also keeps each block off the short road, so the two runs of each program compare
// the tight loop with the general evaluator.
ETYPECODE GeneralEvaluator(int64_t* block) {
  const int64_t mode = block[kRpnMode];
  if (mode == kRpnModePlain || mode == kRpnScalarStatement) block[kRpnMode] = kRpnScalarChecked;
  return evaluateRPN(block);
}

TEST_F(LoopSpeedPaths, ArithmeticBodiesLeaveWhatTheCellLoopLeaves) {
  struct Case {
    const char* loop;
    int64_t k, i;
    double x;
  };
  const Case cases[] = {
      {"DO I=1,10,3\n  COMPUTE K = K + I\n  COMPUTE X = X + K*0.5\nEND", 22, 10, 20.0},
      {"DO I=10,1,-4\n  COMPUTE K = K + I\nEND", 18, 2, 0.0},
      // The body moves the index; the pass count was fixed at the start.
      {"DO I=1,5\n  COMPUTE I = I + 1\n  COMPUTE K = K + I\n  COMPUTE X = -X/2.0 + 1.0\nEND",
       30, 10, 0.6875},
      {"DO I=5,1\n  COMPUTE K = K + 1\nEND", 0, 5, 0.0},
      // Elements of a series, by a variable and by an expression; outside it, missing.
      {"DO I=1,10,2\n  COMPUTE X = X + S(I)*2.0 + S(I-I+1)\nEND", 0, 9, 27.5},
      {"DO I=9,11\n  COMPUTE X = X + S(I)\nEND", 0, 11, missing},
  };
  for (const Case& c : cases) {
    const std::string program = std::string("ALLOCATE 10\nSET S = T*0.5\n") +
                                "COMPUTE K = 0\nCOMPUTE X = 0.0\n{\n" + c.loop + "\n}\n";
    for (const bool cellLoop : {false, true}) {
      execHooks.evaluate = cellLoop ? GeneralEvaluator : nullptr;
      RunFile(program);
      execHooks.evaluate = nullptr;
      EXPECT_EQ(Integer("K"), c.k) << c.loop << (cellLoop ? " (cell loop)" : "");
      EXPECT_EQ(Integer("I"), c.i) << c.loop << (cellLoop ? " (cell loop)" : "");
      EXPECT_EQ(std::bit_cast<uint64_t>(Number("X")), std::bit_cast<uint64_t>(c.x))
          << c.loop << (cellLoop ? " (cell loop)" : "") << ": " << Number("X");
    }
  }
}

TEST_F(LoopSpeedPaths, AnOverflowInATightLoopStopsAtItsPassAndNamesItsLine) {
  ErrorCode = 0;
  RunFile("COMPUTE K = 1\n{\nDO I=1,100\n  COMPUTE X = 1.5\n  COMPUTE K = K*4\nEND\n}\n");
  EXPECT_EQ(ErrorCode, msg::kIntegerOverflow);
  EXPECT_EQ(Integer("K"), int64_t(1) << 62) << "the value before the failed pass stays";
  EXPECT_EQ(Integer("I"), 32);
  ErrorCode = 0;
}

TEST_F(LoopSpeedPaths, FunctionCallsGiveTheirBlocksBack) {
  // 20000 calls, each of which calls another FUNCTION: the blocks of every call are kept
  // for the next, never piled up.
  const char* program =
      "FUNCTION TWICE V\nTYPE REAL V\nCOMPUTE TWICE = 2.0*V\nEND\n"
      "FUNCTION HALF V\nTYPE REAL V\nCOMPUTE HALF = TWICE(V)/4.0\nEND\n"
      "{\nCOMPUTE X = 0.0\nDO I=1,20000\n  COMPUTE X = X + HALF(I)\nEND\n}\n";
  RunFile(program);
  const int64_t before = EMemoryManager::BytesInUse();
  RunFile(program);
  EXPECT_EQ(Number("X"), 20000.0 * 20001.0 / 4.0);
  EXPECT_LT(EMemoryManager::BytesInUse() - before, int64_t(1) << 20);
}

TEST_F(LoopSpeedPaths, TemporaryStorageOfEachPassIsGivenBack) {
  // Each pass builds a 100 x 100 temporary; kept, 2000 passes would hold 160 MB.
  const int64_t before = EMemoryManager::BytesInUse();
  RunFile("DECLARE RECTANGULAR A\nDIMENSION A(100,100)\nCOMPUTE A = %CONST(1.0)\n"
      "{\nCOMPUTE S = 0.0\nDO I=1,2000\n  COMPUTE S = S + %SUM(A+A)\nEND\n}\nDISPLAY S\n");
  EXPECT_LT(EMemoryManager::BytesInUse() - before, int64_t(8) << 20);
  const double* s = static_cast<const double*>(Global("S"));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(*s, 2000.0 * 100 * 100 * 2);
}

TEST_F(LoopSpeedPaths, EnvironmentThreadsFixesTheLibraryThreadCount) {
  const int before = blas::FixedThreads();
  // A count is held to the cores this process may use: ask for no more than they are.
  cpu_set_t set;
  CPU_ZERO(&set);
  const int cores = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
  const int n = std::min(3, std::max(cores, 1));
  Run(("ENVIRONMENT THREADS=" + std::to_string(n) + "\n").c_str());
  EXPECT_EQ(blas::FixedThreads(), n);
  EXPECT_EQ(blas::Threads(), n);
  EXPECT_EQ(blas::ThreadsFor(1.0), n) << "a fixed count holds for the smallest call too";
  Run("ENVIRONMENT THREADS=0\n");  // back to a count chosen per call
  EXPECT_EQ(blas::FixedThreads(), 0);
  EXPECT_EQ(blas::ThreadsFor(1.0), 1);
  blas::SetThreads(before);
}

TEST_F(LoopSpeedPaths, LargeProductsAndInversesInAProgram) {
  // A = I + ones/200, whose inverse is I - ones/400, and B = ones: A*B = 2 ones and
  // A*INV(A) = I; a second run with the same thread count gives the same bits.
  const char* program =
      "DECLARE RECTANGULAR A B C D H\nDIMENSION A(200,200) B(200,200)\n"
      "COMPUTE A = %CONST(1.0/200)\nCOMPUTE B = %CONST(1.0)\n"
      "{\nDO I=1,200\n  COMPUTE A(I,I) = A(I,I) + 1.0\nEND\n}\n"
      "COMPUTE C = A*B\nCOMPUTE H = INV(A)\nCOMPUTE D = A*H\n"
      "COMPUTE E = %SUM(C)\nCOMPUTE F = %SUM(D)\nCOMPUTE G = H(1,2)\n";
  blas::SetThreads(4);
  double first[3] = {};
  for (int run = 0; run < 2; ++run) {
    RunFile(program);
    const double* e = static_cast<const double*>(Global("E"));
    const double* f = static_cast<const double*>(Global("F"));
    const double* g = static_cast<const double*>(Global("G"));
    ASSERT_TRUE(e != nullptr && f != nullptr && g != nullptr);
    EXPECT_NEAR(*e, 2.0 * 200 * 200, 1e-9);
    EXPECT_NEAR(*f, 200.0, 1e-10);
    EXPECT_NEAR(*g, -1.0 / 400, 1e-14);
    if (run == 0) {
      first[0] = *e, first[1] = *f, first[2] = *g;
    } else {
      EXPECT_EQ(*e, first[0]);
      EXPECT_EQ(*f, first[1]);
      EXPECT_EQ(*g, first[2]);
    }
  }
  blas::SetThreads(0);
}

}  // namespace
}  // namespace zota::test
