// Test entry: builds the application object first, as the programs do, so memory, the
// thread registry and the precision unit are ready for every test, and installs the
// instruction handlers and built-in functions as the program does at start-up.
#include <gtest/gtest.h>

#include "base/unit_manager.h"
#include "framework/application.h"
#include "functions/function_registry.h"
#include "instructions/instruction_registry.h"
#include "tests/scratch_folder.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  zota::testing::PrivateTempDir scratch;
  zota::EApplication app;
  zota::InstallInstructionHandlers();
  zota::InstallBuiltinFunctions();
  const int result = RUN_ALL_TESTS();
  // Suites that open units leave them to the end of the program; the leak check runs after.
  zota::ReleaseUnits();
  return result;
}
