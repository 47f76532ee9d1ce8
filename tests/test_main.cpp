// Test entry: builds the application object first, as the programs do, so memory, the
// thread registry and the precision unit are ready for every test.
#include <gtest/gtest.h>

#include "base/unit_manager.h"
#include "framework/application.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  zota::EApplication app;
  const int result = RUN_ALL_TESTS();
  // Suites that open units leave them to the end of the program; the leak check runs after.
  zota::ReleaseUnits();
  return result;
}
