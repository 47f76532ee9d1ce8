// Batch runs one after another in one process, as the interpreter serves them: a procedure
// whose definition failed after its header keeps its name without code, so a later call is
// message 1024 naming it, and a later definition finds no freed code in its cell.
#include <gtest/gtest.h>

#include "tests/language/interpreter/batch_file_fixture.h"

#include <string>

#include "base/file_folders.h"
#include "base/io_test_support.h"
#include "base/messages.h"
#include "base/unit_manager.h"
#include "instructions/program/source_instruction.h"
#include "language/frontend/source_stack.h"
#include "language/interpreter/control_loop.h"
#include "language/interpreter/reinitialize.h"

namespace zota {
namespace {

class FailedDefinitions : public testing::BatchFileTest {};

TEST_F(FailedDefinitions, ANameLeftByAFailedDefinitionHasNoCode) {
  const char* header = "PROCEDURE SUMSQ N TOTAL\nTYPE INTEGER N\nTYPE REAL *TOTAL\n";
  EXPECT_EQ(Run(std::string(header) + "COMPUTE TOTAL = 0.0\nNOSUCHWORD\nEND\n"), 301) << shown;
  EXPECT_EQ(Run("COMPUTE S = 1.0\n@SUMSQ 2 S\n"), 1024);
  EXPECT_NE(shown.find("## Procedure SUMSQ has no code"), std::string::npos) << shown;
  // Defining the name again reaches its cell, which must hold no freed code.
  Run(std::string(header) + "COMPUTE TOTAL = N*N\nEND\n");
}

}  // namespace
}  // namespace zota
