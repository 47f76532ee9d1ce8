// Fuzz target: program files run as a batch run runs them, through the real instruction
// handlers and the evaluator. The bytes go to a file unchanged (NULs and long lines too).
// Instructions that reach the shell, the network or other files do nothing; storage is
// capped, and a time limit ends loops that would not.
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/fmt.h"
#include "base/file_folders.h"
#include "base/memory.h"
#include "base/messages.h"
#include "base/unit.h"
#include "base/user_interface.h"
#include "base/unit_manager.h"
#include "framework/application.h"
#include "functions/function_registry.h"
#include "instructions/instruction_registry.h"
#include "language/interpreter/block_compiler.h"
#include "language/interpreter/control_loop.h"
#include "language/interpreter/dispatch.h"
#include "language/interpreter/reinitialize.h"
#include "language/tables/instruction_table.h"
#include "tests/test_paths.h"

namespace {

using namespace zota;

// Each run may take this long; past it the run stops as a break would. The interpreter
// yields on a clock, not per step, so a time limit is what ends a loop that never would.
constexpr auto kRunLimit = std::chrono::milliseconds(250);
constexpr FILEFTYPE kProgramType = 141;

std::chrono::steady_clock::time_point runStart;

class StopLongRuns : public ConsoleUserInterface {
 public:
  bool TakesYields() override { return true; }
  void Yield(short) override {
    if (std::chrono::steady_clock::now() - runStart > kRunLimit) AbortThread(1);
  }
};
StopLongRuns stopLongRuns;

EApplication* app = nullptr;
std::string programPath;

void Nothing() {}

// Shell, network, writing or opening files, and reading other program files.
const char* const kStubbed[] = {"OS",  "OPE", "CLO", "CHA", "CAP", "HTT", "WRI", "DED",
                                "SAV", "QUI", "DRE", "INC", "REN", "UPD", "DEL", "STO",
                                "PRT", "COP", "EDI", "GSA", "DAT", "REA", "SOU", "REW",
                                "ENV"};

bool Initialize() {
  app = new EApplication;
  InstallUserInterface(&stopLongRuns);
  // Below the fuzzer's own memory ceiling, so a huge request is the program's message 1504.
  EMemoryManager::SetByteLimit(uint64_t(256) << 20);
  errorOpenFile((zota::TestResourceDir() + "/zotaerrs.msg").c_str());
  errorSetFunction(errorDefaultFunction);
  InstallInstructionHandlers();
  InstallBuiltinFunctions();
  SetupUnits();
  Reinitialize(TRUE);
  for (int16_t i = 0; i < numberOfInstructions; ++i) {
    for (const char* name : kStubbed) {
      if (std::strcmp(instrData[i].code, name) == 0) RegisterInstruction(int16_t(i + 1), Nothing);
    }
  }
  char path[] = "/tmp/zota_fuzz_run_XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) std::abort();
  close(fd);
  programPath = path;
  std::atexit([] { std::remove(programPath.c_str()); });
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = Initialize();
  (void)ready;
  FILE* f = std::fopen(programPath.c_str(), "wb");
  if (f == nullptr) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  // Programs leave variables behind; a reset now and then keeps the storage bounded.
  static long runs = 0;
  if (++runs % 50 == 0) Reinitialize(FALSE);
  UNIT* input = UNIT::FileSet("INPUT", programPath.c_str(), 0);
  if (input->IsOpen(0, kProgramType) <= 0) return 0;
  UNIT* output = UNIT::FileSet("OUTPUT", "/dev/null", kAccessWrite | kAccessCreate);
  if (output->IsOpen(kAccessWrite | kAccessCreate, kProgramType) <= 0) {
    input->UnitClose();
    return 0;
  }
  TheUnits().Manager->ResolveAliases();
  SetCurrentUnit(output->Resolved());
  Interactive() = 0;
  hadError = 0;
  runStart = std::chrono::steady_clock::now();
  ZOTAControlLoop();
  // A program that ends inside an open block leaves its compiler behind (a fault mended
  // elsewhere); the next reset would free storage that compiler still holds.
  CompilerDropAll();
  fmtFlushPending();
  SetCurrentUnit(nullptr);
  TheUnits().Manager->Lookup("OUTPUT", 3)->UnitClose();
  TheUnits().Manager->Lookup("INPUT", 3)->UnitClose();
  hadError = 0;
  ErrorCode = 0;
  return 0;
}
