// Ownership of the interpreter's state in debug builds: any thread may touch it while no
// interpreter runs; while one does, only its thread may, and a touch from another thread
// stops the program.
#include <gtest/gtest.h>

#include <thread>

#include "language/code/interpreter_state.h"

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
#endif

}  // namespace
}  // namespace zota
