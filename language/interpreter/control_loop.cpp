// The control loop and the standard-mode step.
#include "language/interpreter/control_loop.h"

#include <chrono>
#include <new>
#include <thread>

#include "base/devices_file.h"
#include "base/file_folders.h"
#include "base/fmt.h"
#include "base/memory.h"
#include "base/messages.h"
#include "base/unit_manager.h"
#include "base/unitsource.h"
#include "framework/application.h"
#include "graphics/graph_document.h"
#include "language/interpreter/block_compiler.h"
#include "language/interpreter/dispatch.h"
#include "language/eval/evaluator.h"
#include "language/interpreter/exec_compiled.h"
#include "language/frontend/instruction_lookup.h"
#include "language/frontend/option_parse.h"
#include "language/tables/option_table.h"
#include "language/frontend/param_parse.h"
#include "language/tables/param_table.h"
#include "language/interpreter/reinitialize.h"
#include "language/interpreter/session.h"
#include "language/interpreter/user_functions.h"
#include "language/frontend/source_stack.h"

namespace zota {


namespace {

ModeStep compileStep = nullptr;
ModeStep compiledStep = nullptr;

// Reads up to the end of the instruction and leaves its end to be read.
void SkipToInstructionEnd(TextSource& source) {
  const int16_t c = source.CharScanToEOL(TRUE);
  if (c != kCharEnd && c != kCharNotYet) source.CharPushBack(c);
}

void RunModeStep(TextSource& source) {
  if (execSuspendedLevel > 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return;
  }
  ModeStep step = nullptr;
  switch (ExecMode) {
    case kModeStandard: ExecStandard(source); return;
    case kModeCompile: step = compileStep; break;
    case kModeExecute: step = compiledStep; break;
    default: break;
  }
  if (step != nullptr) {
    step();
  } else {
    ExecMode = kModeStandard;  // nothing can run this mode: never spin on it
  }
}

// The source a step reads: the given one, or the current unit source of the stack (which
// SOURCE, procedure calls and error recovery change between steps).
TextSource* StepSource(TextSource* fixed) {
  return fixed != nullptr ? fixed : EUnitSource::isource;
}

bool Quitting() { return quitting || sourceQuitting; }

// The rest of the failed line; a bad character met there belongs to a line already
// reported, so the reader's refusal is taken silently and the pass goes on.
void PassOverFailedLine(TextSource& source) {
  const int32_t handling = errorHandling;
  const int64_t code = ErrorCode;
  errorHandling = 2;
  for (int pass = 0; pass < 2; ++pass) {
    try {
      source.CharScanToEOL(TRUE);
      break;
    } catch (int) {
    }
  }
  errorHandling = handling;
  ErrorCode = code;
}

void ReportOutOfMemory() {
  try {
    error(msg::kOutOfMemory);
  } catch (int) {
  }
}

void RecoverFromError(TextSource* fixed) {
  if (theAppl != nullptr) theAppl->BreakClear();
  // Files the failed step was replacing keep their old content; the unit showing the error
  // keeps what it shows.
  UNIT* shown = GetCurrentUnit();
  AbandonStepWrites(shown != nullptr ? shown->Resolved() : nullptr);
  errorRecovery();
  CompilerDropAll();
  ExecAbandonLoops();
  ExecMode = kModeStandard;
  TextSource* source = StepSource(fixed);  // recovery has gone back to the input source
  if (source != nullptr) {
    // A failed lookup left upper case on; the source it was reading may be gone already,
    // so the switch is put right here, on the source read next.
    source->upperCase = FALSE;
    if (!Quitting()) PassOverFailedLine(*source);
    source->CharPushBack(kCharNewline);
  }
  // A line left part-echoed (its source was dropped) must not hold back later output.
  fmtEchoFinish();
  hadError = 1;
  if (!Interactive()) quitting = TRUE;  // a batch run ends at its first error
  ClearDetails();
}

}  // namespace

void SetModeStep(int16_t mode, ModeStep step) {
  if (mode == kModeCompile) compileStep = step;
  if (mode == kModeExecute) compiledStep = step;
}

void InterpreterErrorRecovery() {
  errorRecoveryBase();
  if (execmode != nullptr) execmode->PopToInput();
  EGraphDoc::DiscardUnfinished();
}

namespace {

// The first step after program load or a reset: the procedure library and the command-line
// definitions. TRUE when the library was pushed, to be read before anything else.
LOGICAL LoadProceduresFirst() {
  // Cleared first: a library or definition that fails is not tried again at every step.
  ProceduresArentLoaded = FALSE;
  const int16_t depth = execmode != nullptr ? execmode->depth : 0;
  LoadProcLibrary();
  if (commandLineDefinitions != nullptr) commandLineDefinitions();
  return execmode != nullptr && execmode->depth != depth;
}

// The option field and the parameters of the instruction in row; the rest of the statement
// is passed over unless a parameter takes it.
void ReadInstructionFields(const INSTRDATA& row, TextSource& source) {
  if (CurrentOptions == nullptr || CurrentParamBlock == nullptr) InstallInstructionBlocks();
  OptionParseField(row.optionCount, &OptionData[row.optionIndex], kOptionsRun, source);
  LOGICAL restOfLine = FALSE;
  CurrentParamBlock->Process(row.parameterCount, &ParamData[row.parameterIndex], &restOfLine,
                             source);
  if (!restOfLine) SkipToInstructionEnd(source);
}

}  // namespace

void ExecStandard(TextSource& source) {
  if (ProceduresArentLoaded && LoadProceduresFirst()) return;
  EMemoryManager::FreeTemp();
  if (ExecMode == kModeExecute) {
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
  const INSTRDATA row = InstructionSearch(source);
  if (CompilerStartInstruction(source)) return;
  const int16_t code = InstrCode;
  ReadInstructionFields(row, source);
  InstrCode = code;
  InstrPos = int16_t(code - 1);
  InstructionExecute();
  if (ErrorStatus == 0) ErrorCode = 0;
}

namespace {

void RunLoop(TextSource* fixed) {
  const InterpreterThreadScope owner;  // the state is this thread's while it reads
  static const bool installed = (InstallBlockCompiler(), true);
  (void)installed;
  InstallInstructionBlocks();
  errorContext.recovery = InterpreterErrorRecovery;
  ExecMode = kModeStandard;
  quitting = FALSE;
  sourceQuitting = FALSE;
  if (theAppl != nullptr) theAppl->BreakClear();
  ClearDetails();
  // Each step first passes over the rest of the previous instruction; at the start there is
  // none, and without this line end the program's first line would be passed over.
  if (TextSource* first = StepSource(fixed)) first->CharPushBack(kCharNewline);
  while (!Quitting()) {
    BetweenInstructions();
    if (Quitting()) break;
    TextSource* source = StepSource(fixed);
    if (source == nullptr) return;
    ++WriteStep;
    ReleaseIdleDefinitions();
    try {
      RunModeStep(*source);
    } catch (int) {
      RecoverFromError(fixed);
    } catch (const std::bad_alloc&) {
      // Outside an instruction (an assignment, a compiled block's own work).
      ReportOutOfMemory();
      RecoverFromError(fixed);
    }
  }
}

}  // namespace

void ZOTAControlLoop(TextSource& source) {
  // Handlers that read the rest of their line or their cards read the running text.
  TextSource* saved = EUnitSource::isource;
  EUnitSource::isource = &source;
  struct Restore {
    TextSource* saved;
    ~Restore() { EUnitSource::isource = saved; }
  } restore{saved};
  RunLoop(&source);
}

void ZOTAControlLoop() {
  UNIT* input = TheUnits().Manager != nullptr ? TheUnits().Manager->Lookup("INPUT", 3) : nullptr;
  if (input == nullptr) return;
  SourceStackStart();
  InstallInstructionBlocks();
  try {
    execmode->PushUnit(input, Interactive() ? ESource::kStyleInput
                                          : int16_t(ESource::kStyleInput | ESource::kStyleEcho));
  } catch (int) {
    hadError = 1;
    SourceStackEnd();
    return;
  }
  RunLoop(nullptr);
  fmtEchoFinish();
  SourceStackEnd();
}

}  // namespace zota
