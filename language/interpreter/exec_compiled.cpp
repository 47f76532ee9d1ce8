// The executor's loop and its internal cells: expressions, jumps, DO loops, menus and the
// return cell. DOFOR cells are in exec_dofor.cpp, instruction cells in
// exec_instruction_cell.cpp.
#include "language/interpreter/exec_compiled.h"

#include <chrono>
#include <cstring>

#include "base/fmt.h"
#include "base/memory.h"
#include "base/messages.h"
#include "base/thread.h"
#include "base/user_interface.h"
#include "language/interpreter/control_loop.h"
#include "language/eval/evaluator.h"
#include "language/eval/scalar_statement.h"
#include "language/interpreter/exec_internal.h"
#include "language/interpreter/interpreter_windows.h"
#include "language/interpreter/session.h"
#include "language/frontend/instruction_lookup.h"
#include "language/code/program_code.h"
#include "language/frontend/source_stack.h"
#include "language/workspace/symbol_table.h"
#include "language/types/type_table.h"

namespace zota {

ExecHooks execHooks;

namespace {


double NowSeconds() {
  using clock = std::chrono::steady_clock;
  return std::chrono::duration<double>(clock::now().time_since_epoch()).count();
}

int64_t Target() { return *ExecuteCode; }
void JumpTo(int64_t index) { ExecuteCode = ExecuteBase + index; }

// Jump if false (3) or if true (4). NA and other non-numbers count as true.
void ConditionalJump(bool jumpWhenTrue) {
  const double value = ExecResultReal();
  const bool isTrue = !(value == 0.0);
  if (isTrue == jumpWhenTrue) {
    JumpTo(Target());
  } else {
    ++ExecuteCode;
  }
}

// Returns the step cell when the body is to run, null when the loop has no passes.
int64_t* DoSetup() {
  ExecEvaluateNext();
  auto* index = static_cast<int64_t*>(ExecResult()->address);
  ExecEvaluateNext();
  const int64_t start = ExecResultInteger();
  ExecEvaluateNext();
  const int64_t end = ExecResultInteger();
  int64_t increment = 1;
  if (*ExecuteCode++ != 0) {
    ExecEvaluateNext();
    increment = ExecResultInteger();
  }
  if (increment == 0) syntaxError(msg::kDoIncrementZero);
  int64_t* step = ExecuteCode;  // the 7 cell
  if (index == nullptr) error(msg::kCompiledCodeDamaged);
  *index = start;
  if ((end < start && increment > 0) || (end > start && increment < 0)) {
    JumpTo(step[4]);
    return nullptr;
  }
  const int64_t count = (end - start) / increment;
  if (count < 0) {
    JumpTo(step[4]);
    return nullptr;
  }
  step[1] = count + 1;
  step[2] = increment;
  step[3] = reinterpret_cast<intptr_t>(index);
  ExecuteCode = step + 5;
  return step;
}

// The jump that closes a DO body made only of statements that take the scalar short road,
// or null for any other body. Looked for once each time the loop starts.
int64_t* ScalarBodyEnd(int64_t* step) {
  if (execHooks.evaluate != nullptr || ExecDebugPrint) return nullptr;
  int64_t* cell = step + 5;
  int statements = 0;
  while (CellCodeOf(*cell) == kCellExpression) {
    int64_t* block = cell + 1;
    if (block[0] < 1 || !EvalScalarStatementMarked(block)) return nullptr;
    cell = block + block[0];
    ++statements;
  }
  const bool closes = CellCodeOf(*cell) == kCellJump && cell[1] == step - ExecuteBase;
  return statements > 0 && closes ? cell : nullptr;
}

// The passes of such a body in one tight loop: per pass the same pool release and break and
// yield check the cell loop makes, then the statements, then the step as DoStep takes it.
// A statement the short road refuses hands the rest of the loop back to the cell loop.
void RunScalarPasses(EThread* self, ETempManager& pool, int level, int64_t* step,
                     const int64_t* close) {
  int64_t* const body = step + 5;
  auto* const index = reinterpret_cast<int64_t*>(step[3]);
  ScalarBody decoded;
  const bool direct = EvalScalarDecode(body, close, &decoded);
  const ScalarPasses passes{&step[1], step[2], index, &self->breakFlag, &pool, level,
                            &session_detail::betweenWork};
  InstrCode = kCellExpression;
  for (;;) {
    pool.FreeToLevel(level);
    YieldCheck(self, 0);
    BetweenInstructions();
    if (execSuspendedLevel > 0 || ExecMode != kModeExecute) {  // the user interface's turn
      ExecuteCode = body;
      return;
    }
    if (direct) {  // the decoded body steps the loop itself while nothing needs seeing to
      if (EvalScalarPasses(decoded, passes)) {
        JumpTo(step[4]);
        return;
      }
      continue;
    }
    if (int64_t* refused = EvalScalarRun(body, close)) {
      ExecuteCode = refused;
      return;
    }
    if (step[1]-- > 1) {
      *index += step[2];
    } else {
      JumpTo(step[4]);
      return;
    }
  }
}

void DoStep() {
  int64_t* cell = ExecuteCode - 1;
  if (cell[1]-- > 1) {
    *reinterpret_cast<int64_t*>(cell[3]) += cell[2];
    ExecuteCode = cell + 5;
  } else {
    JumpTo(cell[4]);
  }
}

const char* ResultText() {
  EVALSTACKTYPE* r = ExecResult();
  return r != nullptr && r->address != nullptr ? static_cast<const char*>(r->address) : "";
}

void StoreMenuStatus(int64_t chosen) {
  HASHENTRY entry{};
  if (!HashTableOut("%MENUSTATUS", &entry, 1)) {
    ShowAlert("Program Error - %MENUSTATUS not Defined");
    return;
  }
  if ((entry.type == kTypeInteger || entry.type == kTypeReal) && entry.value != nullptr) {
    *static_cast<int64_t*>(entry.value) = chosen;
  }
}

// MENU: offers the choices of the chain (at most 12) and continues at the one chosen.
void Menu() {
  constexpr int kMaxChoices = 12;
  ExecEvaluateNext();
  InterpreterWindows& windows = TheInterpreterWindows();
  windows.MenuBegin(ResultText());
  int64_t jumpTable[kMaxChoices] = {};
  int offered = 0;
  const int64_t head = *ExecuteCode;
  int64_t* afterHead = ExecuteCode + 1;
  for (int64_t link = head; link != 0;) {
    int64_t* item = ExecuteBase + link;
    const int64_t next = item[0];
    ExecuteCode = item + 1;
    ExecEvaluateNext();
    if (offered < kMaxChoices) {
      windows.MenuItem(ResultText());
      jumpTable[offered++] = ExecuteCode - ExecuteBase;
    }
    link = next;
  }
  const int64_t chosen = windows.MenuChoice();
  StoreMenuStatus(chosen);
  if (chosen >= 1 && chosen <= offered) {
    JumpTo(jumpTable[chosen - 1]);
  } else {
    ExecuteCode = afterHead;
  }
}

// Skips a data block that no instruction consumed.
void SkipDataBlock() {
  warn(msg::kDataBlockSkipped);
  int64_t* cell = ExecuteCode - 1;
  const int64_t length = cell[1];
  if (length < 1) error(msg::kCompiledCodeDamaged);
  ExecuteCode = cell + length;
}

// Carries out one cell; TRUE when the executor returns to its caller.
bool RunCell(int16_t cell, LOGICAL returnOnPop) {
  switch (cell) {
    case kCellExpression: ExecEvaluateNext(); return false;
    case kCellJump:
    case kCellJumpOwn: JumpTo(Target()); return false;
    case kCellJumpIfFalse: ConditionalJump(false); return false;
    case kCellJumpIfTrue: ConditionalJump(true); return false;
    case kCellReturn:
      execmode->RemoveTop();
      return returnOnPop || execSuspendedLevel > 0;
    case kCellDoSetup: DoSetup(); return false;  // the executor's loop takes it itself
    case kCellDoStep: DoStep(); return false;
    case kCellDoForSetup: DoForSetup(); return false;
    case kCellDoForStep: DoForStep(); return false;
    case kCellDoForExit: DoForExit(); return false;
    case kCellMenu: Menu(); return false;
    case kCellStop: return true;
    case kCellDimension:
      if (execHooks.dimensionField == nullptr) error(msg::kCompiledCodeDamaged);
      execHooks.dimensionField();
      return false;
    case -11:
    case kCellNumbers:
    case kCellSupplementary:
    case kCellCards: SkipDataBlock(); return false;
    default: break;
  }
  if (cell >= 16 && cell <= numberOfInstructions) {
    RunInstructionCell(cell);
    return false;
  }
  error(msg::kCompiledCodeDamaged);
}

}  // namespace

EVALSTACKTYPE* ExecResult() { return evalState.eStack; }

ETYPECODE ExecEvaluate(int64_t* block) {
  return execHooks.evaluate != nullptr ? execHooks.evaluate(block) : evaluateRPN(block);
}

ETYPECODE ExecEvaluateNext() {
  int64_t* block = ExecuteCode;
  ExecuteCode = block + block[0];
  return ExecEvaluate(block);
}

int64_t ExecResultInteger() {
  const EVALSTACKTYPE* r = ExecResult();
  if (r == nullptr) return 0;
  return r->type == kTypeReal ? int64_t(r->real) : r->integer;
}

double ExecResultReal() {
  const EVALSTACKTYPE* r = ExecResult();
  if (r == nullptr) return 0;
  return r->type == kTypeInteger ? double(r->integer) : r->real;
}

void ExecCompiled(LOGICAL returnOnPop) {
  if (execSuspendedLevel > 0) return;
  // The record is found once per run: each pass then costs a level test and an atomic load.
  EThread* const self = EThreadManager::CallingThread();
  ETempManager& pool = self->pool;
  const int level = pool.level;
  YieldCheck(0);
  while (ExecMode == kModeExecute) {
    pool.FreeToLevel(level);
    YieldCheck(self, 0);
    BetweenInstructions();
    if (ExecDebugPrint) {
      fmtOutput("%8ld: %ld\n", long(ExecuteCode - ExecuteBase),
                long(NowSeconds() - ExecDebugCPUTime));
    }
    int16_t cell = CellCodeOf(*ExecuteCode++);
    // The jump that closes a DO body lands on its step: taken together they make a pass one
    // turn for the step and one per cell of the body.
    if (cell == kCellJump) {
      JumpTo(Target());
      InstrCode = cell;
      if (CellCodeOf(*ExecuteCode) != kCellDoStep) continue;
      cell = CellCodeOf(*ExecuteCode++);
    }
    InstrCode = cell;
    if (cell == kCellDoSetup) {
      int64_t* step = DoSetup();
      const int64_t* close = step != nullptr ? ScalarBodyEnd(step) : nullptr;
      if (close != nullptr) RunScalarPasses(self, pool, level, step, close);
    } else if (RunCell(cell, returnOnPop)) {
      return;
    }
    if (execSuspendedLevel > 0) return;
  }
}

void ExecDebugStart() { ExecDebugCPUTime = NowSeconds(); }

}  // namespace zota
