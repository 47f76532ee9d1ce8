// Test entry: builds the application object first, as the programs do, so memory, the
// thread registry and the precision unit are ready for every test.
#include <gtest/gtest.h>

#include "framework/application.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  zota::EApplication app;
  return RUN_ALL_TESTS();
}
