// The program-code side of instructions that compile their own fields: appending their
// cells while compiling and taking their blocks back when the code runs.
#include "language/frontend/instruction_code.h"

#include "base/messages.h"
#include "language/parser/expression_parser.h"
#include "language/code/rpn_code.h"
#include "language/frontend/source_stack.h"

namespace zota {

InstructionCodeHooks instructionCode;

bool InstructionCompiling() { return ExecMode == kModeCompile; }
bool InstructionExecuting() { return ExecMode == kModeExecute && ExecuteCode != nullptr; }

ECoding* CompilingCode() {
  ECoding* code = instructionCode.code != nullptr ? instructionCode.code() : nullptr;
  if (code == nullptr) error(msg::kOnlyInsideBlock);
  return code;
}

static void CountCells(int delta) {
  if (instructionCode.countCells != nullptr) instructionCode.countCells(delta);
}

void RemoveOwnCell() {
  ECoding* code = CompilingCode();
  // Only a cell that is there is removed: a short buffer means the caller was not called
  // right after its cell was written, and taking words from it would damage the code.
  if (code->count < kOwnCellWords) OurBad(__FILE__, __LINE__);
  code->count -= kOwnCellWords;
  CountCells(-1);
}

void AppendCell(int64_t cell, const int64_t* block) {
  ECoding* code = CompilingCode();
  code->Insert(1, cell);
  code->InsertWords(long(block[kRpnLength]), block);
  CountCells(1);
}

void AppendBlock(const int64_t* block) {
  CompilingCode()->InsertWords(long(block[kRpnLength]), block);
}

void AppendWords(const int64_t* words, long n) { CompilingCode()->InsertWords(n, words); }

int64_t* CompileInstructionField(ETYPECODE type, int16_t mode, TextSource* source) {
  if (parser == nullptr) parser = new EParser;
  if (parser->DoExpression(type, mode, source) == 0) syntaxError(msg::kInvalidNumber);
  return RPNCode;
}

int64_t* TakeBlock() {
  int64_t* block = ExecuteCode;
  ExecuteCode += block[kRpnLength];
  return block;
}

int64_t TakeWord() { return *ExecuteCode++; }

}  // namespace zota
