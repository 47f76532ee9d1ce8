// Ownership of the interpreter's state in debug builds: any thread may touch it while no
// interpreter runs; while one does, only its thread may, and a touch from another thread
// stops the program.
#include <gtest/gtest.h>

#include <thread>

#include "language/code/interpreter_state.h"
#include "numerics/random/stream.h"
#include "reports/regression_info.h"
#include "reports/regression_report.h"

namespace zota {
namespace {

// Reads and writes a few globals of each kind: a number, a pointer, an array element.
void TouchState() {
  const int16_t mode = ExecMode;
  ExecMode = mode;
  InstructionCode[0] = InstructionCode[0];
  int64_t* data = ExecuteData;
  ExecuteData = data;
  ++queuePtr;
  --queuePtr;
}

TEST(InterpreterState, AnyThreadMayTouchItWhileNoInterpreterRuns) {
  std::thread(TouchState).join();
  {
    const InterpreterThreadScope owner;
    TouchState();
    {
      const InterpreterThreadScope nested;  // a control loop inside the batch run
      TouchState();
    }
    TouchState();
  }
  std::thread(TouchState).join();  // released with the scope
}

#ifndef NDEBUG
TEST(InterpreterStateDeathTest, AnotherThreadStopsTheProgramWhileTheInterpreterRuns) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        const InterpreterThreadScope owner;
        std::thread(TouchState).join();
      },
      "thread that does not run the interpreter");
  EXPECT_DEATH(
      {
        const InterpreterThreadScope owner;
        std::thread([] {
          const int16_t code = InstrCode;
          (void)code;
        }).join();
      },
      "thread that does not run the interpreter");
}

// The records whose types lower floors declare are the interpreter's too: the random
// stream, the last regression and the report switch reach them through the accessors the
// interpreter installs, and so are checked the same way.
TEST(InterpreterStateDeathTest, LowerFloorsReachTheInterpretersRecordsChecked) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EQ(&CurrentRandomState(), &Held(randomState));
  EXPECT_EQ(&REGRESSIONINFO::Saved(), &Held(savedRegression).record);
  const auto fromAnotherThread = [](void (*touch)()) {
    const InterpreterThreadScope owner;
    std::thread(touch).join();
  };
  EXPECT_DEATH(fromAnotherThread([] { (void)RandomUniform(); }), "thread that does not run the interpreter");
  EXPECT_DEATH(fromAnotherThread([] { (void)REGRESSIONINFO::HaveSaved(); }),
               "thread that does not run the interpreter");
  EXPECT_DEATH(fromAnotherThread([] { (void)RegressionReportsShown(); }),
               "thread that does not run the interpreter");
}
#endif

}  // namespace
}  // namespace zota
