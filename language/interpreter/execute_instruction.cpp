// EXECUTE (also "@name"): finds the procedure (reading its file when it is not defined
// yet), reads the caller's option field and parameters, binds them to the procedure's
// slots and runs it. In compile mode the call is compiled; in execute mode it is read back
// from the code.
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "base/memory.h"
#include "base/messages.h"
#include "language/interpreter/block_compiler.h"
#include "language/interpreter/exec_compiled.h"
#include "language/parser/expression_parser.h"
#include "language/frontend/instruction_lookup.h"
#include "language/interpreter/procedure_call.h"
#include "language/frontend/program_files.h"
#include "language/frontend/source_stack.h"
#include "language/workspace/symbol_table.h"
#include "language/types/type_table.h"
#include "language/interpreter/user_functions.h"

namespace zota {

namespace {

constexpr char kUsageText[] = "EXECUTE procname/@procname  parameters ";

bool IsBlank(int16_t c) { return CharIsWordBlank(c); }
bool IsLineEnd(int16_t c) { return c == '\n' || c == ';' || c == kCharEnd; }

void SkipStatementRest(TextSource& source) {
  const int16_t saved = source.continuation;
  const int16_t hold = source.hold;
  source.continuation = TRUE;
  source.hold = FALSE;
  const int16_t c = source.CharScanToEOL(TRUE);
  if (c != kCharEnd && c != kCharNotYet) source.CharPushBack(c);
  source.hold = hold;
  source.continuation = saved;
}

// The name of the procedure whose code cell this is, for a message; a walk of the global
// names, as only a failing call needs it.
std::string ProcedureNameOf(void** cell) {
  if (hashGlobal == nullptr || cell == nullptr) return "EXECUTE";
  for (long s = 0; s < hashGlobal->SlotCount(); ++s) {
    for (HASHENTRY* e = &hashGlobal->Slots()[s]; e != nullptr; e = e->next) {
      if (e->name[0] == ' ' || e->kind != kSymbolProcedure || e->value != cell) continue;
      std::string name(e->name, sizeof e->name);
      name.erase(name.find_last_not_of(' ') + 1);
      return name;
    }
  }
  return "EXECUTE";
}

// The code cell of the procedure called by name; null when the call was pushed back to be
// read again after the procedure's file.
void** FindProcedure(TextSource& source) {
  if (IsLineEnd(PeekAfterBlanks(source))) syntaxError(msg::kIncompleteInstruction, kUsageText);
  char name[kBlockNameLength + 1];
  if (!source.CharCodeIdentifier(name)) syntaxError(msg::kIncompleteInstruction, kUsageText);
  HASHENTRY entry{};
  if (!HashTableOut(name, &entry, 0)) {
    HashTableIn(name, kSymbolLoading, 0, nullptr, 1);
    char again[kBlockNameLength + 3] = "@";
    std::strcat(again, name);
    source.CharPushBackText(again);
    source.CharPushBack(kCharNewline);
    if (ExecMode == kModeCompile && compiler != nullptr) compiler->WithdrawInstruction(3);
    if (ImpliedSource(name)) return nullptr;
    // Nothing defines it: the call is not read again.
    for (size_t i = 0; i < std::strlen(again) + 1; ++i) source.CharGetNext();
    SkipStatementRest(source);
    syntaxError(msg::kProcedureNotFound, name);
  }
  if (entry.kind == kSymbolLoading) {
    HashTableIn(name, kSymbolNotFound, 0, nullptr, 1);
    // The file found was read and did not define it: the file is what to look at.
    const char* file = ImpliedSourceFile(name);
    if (*file != '\0') syntaxError(msg::kProcedureNotInFile, file, name);
    syntaxError(msg::kProcedureNotFound, name);
  }
  // Inside its own definition a procedure's name is a local without code: the global
  // entry holds it.
  if (entry.kind == kSymbolProcedure && entry.value == nullptr) HashTableOut(name, &entry, 1);
  if (entry.kind != kSymbolProcedure) syntaxError(msg::kProcedureNotFound, name);
  return static_cast<void**>(entry.value);
}

void ReadParametersFromText(ProcedureCall& call, TextSource& source, bool compiling) {
  for (int64_t i = 0; i < call.ParameterCount(); ++i) {
    const ETYPECODE declared = call.ParameterType(i);
    int16_t c = PeekAfterBlanks(source);
    if (c == '/') {
      source.CharGetNext();
      source.CharPushBackText("* *");
      c = '*';
    }
    if (c == '*' || IsLineEnd(c)) {
      if (c == '*') source.CharGetNext();
      if (compiling) compiler->CodeInsert(0);
      if (!compiling) call.BindParameter(i, nullptr);
      continue;
    }
    const int64_t* block = blockCompilerHooks.expression(declared, kParseParameter, source);
    if (block == nullptr) return;
    if (compiling) {
      compiler->CodeInsertBlock(block);
      continue;
    }
    std::vector<int64_t> copy(block, block + block[0]);
    call.BindParameter(i, copy.data());
  }
}

void ReadParametersFromCode(ProcedureCall& call) {
  for (int64_t i = 0; i < call.ParameterCount(); ++i) {
    if (*ExecuteCode == 0) {
      ++ExecuteCode;
      call.BindParameter(i, nullptr);
      continue;
    }
    int64_t* block = ExecuteCode;
    ExecuteCode += block[0];
    call.BindParameter(i, block);
  }
}

void ReadOptionsFromCode(ProcedureCall& call) {
  const int64_t n = *ExecuteCode++;
  for (int64_t i = 0; i < n; ++i) {
    const int64_t record = *ExecuteCode++;
    const int64_t type = *ExecuteCode++;
    if (type == 0) {
      call.SetOption(record, *ExecuteCode++);
    } else {
      int64_t* block = ExecuteCode;
      ExecuteCode += block[0];
      call.SetOptionExpression(record, block);
    }
  }
}

}  // namespace

void ExecuteInstruction() {
  void** cell;
  const bool fromCode = ExecMode == kModeExecute;
  TextSource* source = EUnitSource::isource;
  if (fromCode) {
    cell = reinterpret_cast<void**>(*ExecuteCode++);
  } else {
    if (source == nullptr) error(msg::kProcedureHasNoCode, "EXECUTE");
    cell = FindProcedure(*source);
    if (cell == nullptr) return;
  }
  const bool compiling = ExecMode == kModeCompile;
  int64_t countAt = 0;
  if (compiling) {
    compiler->CodeInsert(reinterpret_cast<intptr_t>(cell), 0);
    countAt = compiler->CodeLength() - 1;
  }
  auto* code = cell != nullptr ? static_cast<ECoding*>(*cell) : nullptr;
  // A procedure calling itself is compiled against its own unfinished code; the call
  // is refused when it runs.
  const bool self = compiling && code == nullptr && compiler->symbolObject == cell;
  if (code == nullptr && !self) error(msg::kProcedureHasNoCode, ProcedureNameOf(cell).c_str());
  ProcedureCall call = self ? ProcedureCall(compiler->code, compiler->data.data())
                            : ProcedureCall(code);
  if (fromCode) {
    ReadOptionsFromCode(call);
    ReadParametersFromCode(call);
  } else {
    const int64_t options = ReadOptionField(call, *source, compiling);
    if (options < 0) return;
    if (compiling) *compiler->Word(countAt) = options;
    ReadParametersFromText(call, *source, compiling);
    SkipStatementRest(*source);
    if (compiling) return;
  }
  call.Run();
}

}  // namespace zota
