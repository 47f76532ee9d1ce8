// The start of compiling and the compile loop: one statement per step, from the current
// unit source into the code of the current compiler; lines of numbers and card lines
// become data blocks, block instructions go to the compiler, other instructions become
// instruction cells.
#include <cctype>
#include <cstring>

#include "base/fmt.h"
#include "base/messages.h"
#include "language/interpreter/block_compiler.h"
#include "language/interpreter/control_loop.h"
#include "language/interpreter/dispatch.h"
#include "language/interpreter/exec_compiled.h"
#include "language/frontend/instruction_lookup.h"
#include "language/tables/option_table.h"
#include "language/tables/param_table.h"
#include "language/frontend/source_stack.h"
#include "language/eval/evaluator.h"
#include "language/interpreter/user_functions.h"
#include "language/workspace/symbol_table.h"
#include "language/frontend/declarations.h"
#include "language/frontend/option_parse.h"
#include "language/frontend/param_parse.h"
#include "language/frontend/instruction_code.h"

namespace zota {

namespace {

struct StartRow {
  int16_t code;
  bool mayStart;
  bool outerBlock;
};
constexpr StartRow CompilerInstructions[] = {
    {kInstrProcedure, true, false},
    {kInstrFunction, true, false},
    {kInstrBeg, true, false},
    {kInstrMenu, true, false},
    {kInstrDo, true, false},
    {kInstrDofor, true, false},
    {kInstrLoo, true, false},
    {kInstrWhile, true, true},
    {kInstrUntil, true, true},
    {kInstrIf, true, true},
    {kInstrFind, true, false},
    {kInstrEls, false, false},
    {kInstrChoice, false, false},
    {kInstrBranch, false, false},
    {kInstrNext, false, false},
    {kInstrBre, false, false},
    {kInstrRet, false, false},
};

constexpr ETYPECODE kCardItemType = 61;  // (16, 8, ANY)

const StartRow* FindStartRow(int16_t code) {
  for (const StartRow& row : CompilerInstructions) {
    if (row.code == code) return &row;
  }
  return nullptr;
}

// Reads up to the end of the statement and leaves its end to be read.
void SkipStatementRest(TextSource& source) {
  const int16_t c = source.CharScanToEOL(TRUE);
  if (c != kCharEnd && c != kCharNotYet) source.CharPushBack(c);
}

int64_t StatementLine(CompilerStatus& status, TextSource& source) {
  auto* unitSource = dynamic_cast<EUnitSource*>(&source);
  if (unitSource == nullptr) return int64_t(status.statements);
  return unitSource->lineCount - status.compileStartLine + 1;
}

}  // namespace

void ReadBlockWord(TextSource& source, char (&word)[kBlockNameLength + 1]) {
  int n = 0;
  for (;;) {
    const int16_t c = source.CharGetNext();
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ';' || c == 0xA0 ||
        c == kCharHardBlank || c < 0) {
      source.CharPushBack(c);
      return;
    }
    if (n < kBlockNameLength) word[n++] = char(std::toupper(c & 0xFF));
  }
}

namespace {

// A ":label" prefix; TRUE when the line ends after it.
bool ReadLabel(CompilerStatus& status, TextSource& source) {
  source.CharGetNext();  // the colon
  char label[kBlockNameLength + 1] = {};
  ReadBlockWord(source, label);
  std::memcpy(status.pendingLabel, label, sizeof label);
  status.labelPending = 1;
  int16_t c = source.CharGetNext();
  while (CharIsBlank(c) || c == 0xA0) c = source.CharGetNext();
  source.CharPushBack(c);
  return c == '\n' || c == kCharEnd;
}

// A data block of numbers or card items; length and count are filled at the end.
void CompileNumbers(CompilerStatus& status, TextSource& source) {
  const int64_t at = status.CodeLength();
  status.CodeInsert(kCellNumbers, 0, 0);
  int64_t count = 0;
  for (;;) {
    int16_t c = source.CharGetNext();
    while (CharIsBlank(c) || c == ',') c = source.CharGetNext();
    if (c == '\n' || c < 0) {
      source.CharPushBack(c);
      break;
    }
    source.CharPushBack(c);
    double value = 0;
    long integer = 0;
    const int kind = source.ProcessNumber(value, integer, kNumberCompile);
    if (kind == kNumberFailed) syntaxError(msg::kInvalidInstructionStart);
    status.CodeInsert(kind == kNumberInteger ? double(integer) : value);
    ++count;
  }
  *status.Word(at + 1) = status.CodeLength() - at;
  *status.Word(at + 2) = count;
}

}  // namespace

// Card items: "*" absent, "/" two absent, else an expression of any type.
void CompileCardItems(CompilerStatus& status, TextSource& source, int16_t cell) {
  const int64_t at = status.CodeLength();
  status.CodeInsert(cell, 0, 0);
  int64_t count = 0;
  for (;;) {
    int16_t c = source.CharGetNext();
    while (CharIsBlank(c)) c = source.CharGetNext();
    if (c == '\n' || c < 0) {
      source.CharPushBack(c);
      break;
    }
    if (c == '*' || c == '/') {
      const int n = c == '*' ? 1 : 2;
      for (int i = 0; i < n; ++i) status.CodeInsert(0);
      count += n;
      source.CharPushBack(' ');
      continue;
    }
    source.CharPushBack(c);
    status.CompileExpression(kCardItemType, 0, source);
    ++count;
  }
  *status.Word(at + 1) = status.CodeLength() - at;
  *status.Word(at + 2) = count;
}

namespace {

void DumpStatement(const CompilerStatus& status) {
  const int64_t* words = status.code->Words();
  long printed = 0;
  for (int64_t i = status.markCode; i < status.CodeLength(); ++i) {
    fmtOutput("%8lx", long(words[i]));
    ++printed;
    if (printed == 9 || (printed > 9 && (printed - 9) % 10 == 0)) fmtOutput("\n");
  }
  if (printed != 9 && (printed < 9 || (printed - 9) % 10 != 0)) fmtOutput("\n");
}

void DefaultOptionField(const INSTRDATA&, TextSource&) { compiler->CodeInsert(0); }

LOGICAL DefaultParamField(const INSTRDATA& row, TextSource&) {
  compiler->CodeInsert(0);
  for (int64_t i = 0; i < row.parameterCount; ++i) {
    if (ParamData[row.parameterIndex + i] == argtype::kRestOfLine) return TRUE;
  }
  return FALSE;
}

void CompileInstructionCell(CompilerStatus& status, TextSource& source) {
  const int16_t code = InstrCode;
  const INSTRDATA& row = instrData[code - 1];
  status.CodeInsert(code);
  auto optionField = blockCompilerHooks.optionField ? blockCompilerHooks.optionField
                                                    : DefaultOptionField;
  auto paramField = blockCompilerHooks.paramField ? blockCompilerHooks.paramField
                                                  : DefaultParamField;
  optionField(row, source);
  if (paramField(row, source)) {
    InstrCode = code;
    InstrPos = int16_t(code - 1);
    InstructionExecute();
  } else {
    SkipStatementRest(source);
  }
}

// Hands a finished block on: to the parent compiler, to the source stack to run, or (a
// procedure or function) to nobody, its code being kept by its symbol.
void HandOn(CompilerStatus* status) {
  ECoding* code = status->code;
  const bool definition =
      status->outerKind == kLevelProcedure || status->outerKind == kLevelFunction;
  status->code = nullptr;
  compiler = status->parent;
  delete status;
  if (compiler != nullptr) {
    // A definition read while another block compiles; a block that would run here has
    // nothing to run it, so it is dropped with a warning rather than silently.
    if (!definition) {
      warn(msg::kDataBlockSkipped);
      delete code;
    }
    ExecMode = kModeStandard;
    return;
  }
  if (definition) {
    ExecMode = kModeStandard;
  } else {
    execmode->PushExec(code);
  }
}

void CompileInstruction(CompilerStatus& status, TextSource& source) {
  InstructionSearch(source);
  status.CloseFinishedLevels(InstrCode);
  if (status.labelPending) status.DefineLabel();
  if (InstrCode <= kLastBlockInstruction) {
    status.CompilerInstruction(source);
    if (status.level >= 0 && compiler == &status) SkipStatementRest(source);
  } else {
    CompileInstructionCell(status, source);
  }
}

void CompileStatement(CompilerStatus& status, TextSource& source, int16_t c) {
  if (c == ':' && ReadLabel(status, source)) return;
  c = source.CharTestNext();
  if (c == '\n') {
    source.CharGetNext();
  } else if (c == '#') {
    if (status.labelPending) syntaxError(msg::kLabelWithoutStatement);
    source.CharGetNext();
    CompileCardItems(status, source, kCellSupplementary);
  } else if (std::isdigit(c) || c == '+' || c == '-' || c == '.') {
    if (status.labelPending) syntaxError(msg::kLabelWithoutStatement);
    CompileNumbers(status, source);
  } else if (std::isalpha(c) || c == '?' || c == '@' || c == '{' || c == '}' || c == '%') {
    CompileInstruction(status, source);
  } else {
    source.CharGetNext();
    syntaxError(msg::kInvalidInstructionStart);
  }
}

}  // namespace

LOGICAL CompilerStartInstruction(TextSource& source) {
  const StartRow* row = FindStartRow(InstrCode);
  if (row == nullptr) return FALSE;
  if (!row->mayStart) syntaxError(msg::kOnlyInsideBlock);
  // Compiled blocks run from the source stack; text read without it cannot hold blocks.
  if (execmode == nullptr || EUnitSource::isource != &source)
    error(msg::kBlocksNotAvailable, InstructionCode);
  auto* status = new CompilerStatus(compiler, source);
  compiler = status;
  ExecMode = kModeCompile;
  if (row->outerBlock) status->OpenLevel(kLevelBegin, 0, 1, 0, 0);
  source.CharPushBackText(InstructionCode);
  source.CharPushBack(kCharNewline);
  echoSource = &source;
  if (auto* unitSource = dynamic_cast<EUnitSource*>(&source)) echoLine = unitSource->lineCount;
  return TRUE;
}

void CompileProgram() {
  while (ExecMode == kModeCompile && compiler != nullptr) {
    CompilerStatus& status = *compiler;
    if (hadError) {
      status.code->count = status.markCode;
      status.data.resize(size_t(status.markData));
      status.statements = status.markCount;
    }
    if (status.statements == 0) status.codeStart = status.CodeLength();
    status.markStatement = status.markCode = status.CodeLength();
    status.markData = status.DataLength();
    status.markCount = status.statements;
    hadError = 0;
    TextSource* source = EUnitSource::isource;
    if (source == nullptr) return;
    int16_t c = source->CharSpanComments();
    if (c == kCharNotYet) return;  // read again: a file ended, or nothing typed yet
    if (c == kCharEnd) {
      quitting = TRUE;
      // A block still open at the end of the input would be dropped unseen.
      error(msg::kOpenBlockAtEnd);
    }
    ++status.statements;
    status.lines.push_back(status.CodeLength());
    status.lines.push_back(StatementLine(status, *source));
    CompileStatement(status, *source, c);
    if (compiler == &status && compileDebug && status.CodeLength() > status.markCode) {
      DumpStatement(status);
    }
    if (compiler == &status && status.level < 0) HandOn(&status);
  }
}

void CompilerDropAll() {
  while (compiler != nullptr) {
    CompilerStatus* status = compiler;
    compiler = status->parent;
    delete status;
  }
}

}  // namespace zota

namespace zota {

namespace {


// In compile mode an echoed line starts with its nesting depth and code position. The
// source counts a line as its first character is delivered, before asking here.
LOGICAL CompilerEchoProcessing(int16_t) {
  auto* source = dynamic_cast<EUnitSource*>(static_cast<TextSource*>(EUnitSource::isource));
  if (source == nullptr || !source->Echoing()) return FALSE;
  const bool atStart = static_cast<TextSource*>(source) != echoSource || source->lineCount != echoLine;
  echoSource = static_cast<TextSource*>(source);
  echoLine = source->lineCount;
  if (atStart && compiler != nullptr) {
    char prefix[32];
    fmtStringN(prefix, sizeof prefix, "(%02ld.%04ld) ", long(compiler->level + 1),
               long(compiler->CodeLength()));
    fmtEchoText(prefix);
  }
  return TRUE;
}

const char* CompilingName() { return compiler != nullptr ? compiler->name : ""; }
int64_t CompilingLine() {
  auto* source = dynamic_cast<EUnitSource*>(static_cast<TextSource*>(EUnitSource::isource));
  if (compiler == nullptr || source == nullptr) return 0;
  return source->lineCount - compiler->compileStartLine + 1;
}

void OptionFieldCode(const INSTRDATA& row, TextSource& source) {
  OptionParseField(row.optionCount, &OptionData[row.optionIndex], kOptionsCompile, source,
                   compiler->code);
}

LOGICAL ParamFieldCode(const INSTRDATA& row, TextSource& source) {
  LOGICAL restOfLine = FALSE;
  if (CurrentParamBlock == nullptr) InstallInstructionBlocks();
  CurrentParamBlock->Process(row.parameterCount, &ParamData[row.parameterIndex], &restOfLine,
                             source, compiler->code);
  return restOfLine;
}

ECoding* CodeBeingCompiled() { return compiler != nullptr ? compiler->code : nullptr; }
void CountCells(int delta) {
  if (compiler != nullptr) compiler->statements += delta;
}

LOGICAL CompilerActive() { return compiler != nullptr ? TRUE : FALSE; }
void RunCompiled() {
  if (execmode == nullptr || execmode->top == nullptr || execmode->top->Code() == nullptr) {
    ExecMode = kModeStandard;  // nothing compiled is on the stack
    return;
  }
  ExecCompiled(FALSE);
}

}  // namespace

void InstallBlockCompiler() {
  SetModeStep(kModeCompile, CompileProgram);
  SetModeStep(kModeExecute, RunCompiled);
  sourceHooks.compilerActive = CompilerActive;
  sourceHooks.compilerEcho = CompilerEchoProcessing;
  userFunctionCall = UserFunctionCallImpl;
  symbolCompileContext = {CompilingName, CompilingLine};
  instructionCode.code = CodeBeingCompiled;
  instructionCode.countCells = CountCells;
  execHooks.dimensionField = DoOneDimensionField;
  if (blockCompilerHooks.optionField == nullptr) blockCompilerHooks.optionField = OptionFieldCode;
  if (blockCompilerHooks.paramField == nullptr) blockCompilerHooks.paramField = ParamFieldCode;
  InstallLocalAndType();
}

}  // namespace zota
