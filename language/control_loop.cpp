// The control loop and the standard-mode step.
#include "language/control_loop.h"

#include <chrono>
#include <thread>

#include "base/file_folders.h"
#include "base/memory.h"
#include "base/messages.h"
#include "base/unit_manager.h"
#include "base/unitsource.h"
#include "framework/application.h"
#include "language/dispatch.h"
#include "language/instruction_lookup.h"

namespace zota {

int32_t ExecMode = kExecStandard;
LOGICAL quitting = FALSE;
int16_t execSuspendedLevel = 0;
int16_t hadError = 0;

namespace {

constexpr short kBlocksNotBuilt = 305;

ModeStep compileStep = nullptr;
ModeStep compiledStep = nullptr;

// The program's source outlives every instruction, so it is not in the temporary pool.
class ProgramSource : public UnitSource, public virtual EPermObject {
 public:
  explicit ProgramSource(UNIT* unit) : UnitSource(unit) {}
};

// Restores a switch of the source however the guarded work ends.
class SwitchGuard {
 public:
  SwitchGuard(int16_t& flag, int16_t value) : flag_(flag), saved_(flag) { flag_ = value; }
  ~SwitchGuard() { flag_ = saved_; }
  SwitchGuard(const SwitchGuard&) = delete;
  SwitchGuard& operator=(const SwitchGuard&) = delete;

 private:
  int16_t& flag_;
  int16_t saved_;
};

// Reads up to the end of the instruction and leaves its end to be read.
void SkipToInstructionEnd(TextSource& source) {
  const int16_t c = source.CharScanToEOL(TRUE);
  if (c != kCharEnd && c != kCharNotYet) source.CharPushBack(c);
}

// Block instructions belong to the block compiler, which is not part of this program yet.
void StartBlockInstruction() { error(kBlocksNotBuilt, InstructionCode); }

void RunModeStep(TextSource& source) {
  if (execSuspendedLevel > 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return;
  }
  ModeStep step = nullptr;
  switch (ExecMode) {
    case kExecStandard: ExecStandard(source); return;
    case kExecCompile: step = compileStep; break;
    case kExecCompiled: step = compiledStep; break;
    default: break;
  }
  if (step != nullptr) {
    step();
  } else {
    ExecMode = kExecStandard;  // nothing can run this mode: never spin on it
  }
}

void RecoverFromError(TextSource& source) {
  if (theAppl != nullptr) theAppl->BreakClear();
  errorRecovery();
  ExecMode = kExecStandard;
  if (!quitting) source.CharScanToEOL(TRUE);
  source.CharPushBack(kCharNewline);
  hadError = 1;
  if (!interactive) quitting = TRUE;  // a batch run ends at its first error
  ClearDetails();
}

}  // namespace

void SetModeStep(int32_t mode, ModeStep step) {
  if (mode == kExecCompile) compileStep = step;
  if (mode == kExecCompiled) compiledStep = step;
}

void InterpreterErrorRecovery() { errorRecoveryBase(); }

void ExecStandard(TextSource& source) {
  EMemoryManager::FreeTemp();
  if (ExecMode == kExecCompiled) {
    if (theAppl != nullptr) theAppl->YieldCheck(0);
    return;
  }
  const int16_t first = source.CharSpanComments();
  if (first == kCharEnd) {
    quitting = TRUE;
    return;
  }
  if (first == kCharNotYet) {
    quitting = FALSE;  // nothing to read yet: the loop asks again
    return;
  }
  source.continuation = TRUE;
  {
    SwitchGuard upper(source.upperCase, TRUE);
    InstructionSearch(source);
  }
  if (InstrCode <= kLastBlockInstruction) StartBlockInstruction();
  const int16_t code = InstrCode;
  SkipToInstructionEnd(source);
  InstrCode = code;
  InstrPos = int16_t(code - 1);
  InstructionExecute();
  if (ErrorStatus == 0) ErrorCode = 0;
}

void ZOTAControlLoop(TextSource& source) {
  static const bool registered = (RegisterBuiltInstructions(), true);
  (void)registered;
  errorContext.recovery = InterpreterErrorRecovery;
  ExecMode = kExecStandard;
  quitting = FALSE;
  if (theAppl != nullptr) theAppl->BreakClear();
  ClearDetails();
  // Each step first passes over the rest of the previous instruction; at the start there is
  // none, and without this line end the program's first line would be passed over.
  source.CharPushBack(kCharNewline);
  while (!quitting) {
    try {
      RunModeStep(source);
    } catch (int) {
      RecoverFromError(source);
    }
  }
}

void ZOTAControlLoop() {
  UNIT* input = Manager != nullptr ? Manager->Lookup("INPUT", 3) : nullptr;
  if (input == nullptr) return;
  ProgramSource source(input);
  ZOTAControlLoop(source);
}

}  // namespace zota
