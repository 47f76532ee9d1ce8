// A fixture that runs program bytes as a batch program file through the control loop, with
// the message file open, and keeps what the run listed.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "base/file_folders.h"
#include "base/fmt.h"
#include "base/io_test_support.h"
#include "base/messages.h"
#include "base/unit_manager.h"
#include "instructions/program/source_instruction.h"
#include "language/interpreter/control_loop.h"
#include "language/interpreter/reinitialize.h"
#include "language/frontend/source_stack.h"
#include "tests/test_paths.h"

namespace zota::testing {

class BatchFileTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (TheUnits().Manager == nullptr || TheUnits().Manager->Lookup("INPUT", 0) == nullptr) SetupUnits();
    errorOpenFile((zota::TestResourceDir() + "/zotaerrs.msg").c_str());
  }
  static void TearDownTestSuite() {
    errorOpenFile(nullptr);
    ReleaseUnits();
  }
  void SetUp() override {
    Reinitialize(TRUE);
    errorMessageFunction = errorDefaultFunction;
    // What reaches the standard output unit rather than the current one (calls made outside
    // a run, a run's output once it has opened units of its own) goes to a file in the
    // test's folder, not to a file named OUTPUT in the folder the tests run in.
    UNIT::FileSet("OUTPUT", folder_.File("OUTPUT").c_str(), kAccessWrite | kAccessCreate);
  }
  void TearDown() override {
    fmtFlushPending();
    TheUnits().Manager->Lookup("OUTPUT", 3)->UnitClose();
    errorMessageFunction = nullptr;
    hadError = 0;
    // The run's blocks go with the next reset; sources pushed later must not inherit them.
    sourceCurrentOptions = nullptr;
    sourceCurrentParams = nullptr;
  }

  // Runs the bytes as a batch program file, as `zotapro RUN` reads one; the last message
  // number.
  int64_t Run(const std::string& bytes) {
    const std::string path = folder_.Write("run.prg", bytes);
    UNIT* input = TheUnits().Manager->Lookup("INPUT", 0);
    UNITDEVICE::DIRECTORY dir;
    UNIT* file = SourceFileTry("RUNMAIN", path.c_str(), dir);
    EXPECT_GT(file->device->OpenStatus(), 0);
    input->aliasOf = file;
    TheUnits().Manager->ResolveAliases();
    const int16_t savedInteractive = Interactive();
    Interactive() = 0;
    ErrorCode = 0;
    testing::CaptureOutput capture;
    ZOTAControlLoop();
    output = capture.Text();
    shown = output;
    Interactive() = savedInteractive;
    file->UnitClose();
    input->aliasOf = nullptr;
    TheUnits().Manager->ResolveAliases();
    return ErrorCode;
  }

  std::string shown;   // the listing's messages
  std::string output;  // the same, kept for checks of the raw bytes
  testing::ScratchFolder folder_;
};

}  // namespace zota::testing
