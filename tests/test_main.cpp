// Test entry: builds the application object first, as the programs do, so memory, the
// thread registry and the precision unit are ready for every test.
#include <gtest/gtest.h>

#include "base/unit_manager.h"
#include "framework/application.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  zota::EApplication app;
  const int status = RUN_ALL_TESTS();
  // Units a test set up and left are released before the application's memory goes, so
  // the leak check sees only real leaks, whatever order the suites ran in.
  zota::ReleaseUnits();
  return status;
}
