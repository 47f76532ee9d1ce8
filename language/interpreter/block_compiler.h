// The block compiler: when an instruction opens a block (a loop, IF, a procedure or
// function), the statements that follow are compiled into program code until the block
// that was opened first is closed. A block is then run at once; a procedure or function is
// kept by its symbol. This header holds the compiler object, its levels, labels and jumps.
#pragma once

#include <cstdint>
#include <vector>

#include "base/types.h"
#include "language/code/coding.h"
#include "language/code/program_code.h"
#include "language/code/interpreter_state.h"

namespace zota {

class TextSource;
class EHashTable;
struct INSTRDATA;

// Kinds of nesting levels.
enum LevelKind : int16_t {
  kLevelProcedure = 1,
  kLevelFunction = 2,
  kLevelBegin = 3,
  kLevelMenu = 4,
  kLevelDo = 5,
  kLevelDoFor = 6,
  kLevelLoop = 7,
  kLevelWhile = 8,
  kLevelUntil = 9,
  kLevelIf = 10,
  kLevelElse = 11,
  kLevelChoice = 12,
  kLevelOwnBlock = 99,  // opened by an instruction that compiles its own block (FIND)
};

struct CompilerLevel {
  int16_t kind;
  int16_t loop;         // NEXT and BREAK apply here
  int16_t explicitEnd;  // only END closes it
  int16_t awaiting;     // its first statement has not started yet
  int64_t first;
  int64_t second;
  int64_t openedAt;
};

struct CompilerLabel {
  char name[kBlockNameLength + 1];
  int64_t index;
  int16_t level;
};

struct PendingBranch {
  char name[kBlockNameLength + 1];
  int64_t operand;  // the jump operand to patch
  int16_t level;
  int16_t resolved;
};

// What the compiler asks of the parts built around it. The defaults use the expression
// parser and write empty option and parameter fields; the instruction reader installs its
// field writers, and tests may install their own expression compiler.
struct BlockCompilerHooks {
  // Compiles one expression from source; the block (word 0 its length), or null when a
  // malformed number ended it.
  const int64_t* (*expression)(ETYPECODE type, int16_t mode, TextSource& source) = nullptr;
  // Writes the option field of the current instruction (row) into the code.
  void (*optionField)(const INSTRDATA& row, TextSource& source) = nullptr;
  // Writes the parameter field; TRUE when a parameter took the rest of the statement, so
  // that the handler is called now to compile it.
  LOGICAL (*paramField)(const INSTRDATA& row, TextSource& source) = nullptr;
};
extern BlockCompilerHooks blockCompilerHooks;

class CompilerStatus {
 public:
  explicit CompilerStatus(CompilerStatus* parent, TextSource& source);
  ~CompilerStatus();
  CompilerStatus(const CompilerStatus&) = delete;
  CompilerStatus& operator=(const CompilerStatus&) = delete;

  CompilerStatus* parent;
  ECoding* code;              // owned until handed to a source or a procedure
  std::vector<int64_t> data;  // becomes the data area
  EHashTable* localTable;
  EHashTable* savedLocal;     // the local table current before this compiler
  int64_t codeStart = kCodeHeaderWords;
  int64_t statements = 0;
  int16_t level = -1;
  int64_t paramEnd = 0;
  char name[kBlockNameLength + 1];
  int16_t outerKind = 0;
  void** symbolObject = nullptr;  // the cell of the procedure's symbol that holds its code
  int16_t labelPending = 0;
  char pendingLabel[kBlockNameLength + 1] = {};
  SOURCEDESC description{};
  std::vector<CompilerLevel> levels;
  int64_t compileStartLine = 0;
  int64_t markStatement = 0, markCode = 0, markData = 0, markCount = 0;
  std::vector<PendingBranch> pending;
  std::vector<CompilerLabel> labels;
  std::vector<int64_t> lines;  // pairs {cell index, line}

  int64_t CodeLength() const { return int64_t(code->count); }
  int64_t* Word(int64_t index) { return code->Words() + index; }
  template <typename... Words>
  void CodeInsert(Words... words) {
    code->Insert(long(sizeof...(words)), words...);
  }
  // Appends a whole expression block.
  void CodeInsertBlock(const int64_t* block);
  int64_t DataLength() const { return int64_t(data.size()); }
  template <typename... Words>
  void DataInsert(Words... words) {
    (data.push_back(ECoding::CodeWord(words)), ...);
  }

  CompilerLevel& Level() { return levels[size_t(level)]; }
  void OpenLevel(int16_t kind, int16_t loop, int16_t explicitEnd, int64_t first, int64_t second);
  // Compiles a jump to a label.
  void ProcessBranch(const char* label);
  // Defines the pending label at the current code position.
  void DefineLabel();
  // Closes the innermost level; closing the outermost finishes the block.
  void FinishLevel();
  // Closes single-statement levels whose statement is complete, before instruction code.
  void CloseFinishedLevels(int16_t code);
  // Compiles a block instruction (codes 1 to 22).
  void CompilerInstruction(TextSource& source);
  // Names the block and binds it to its procedure symbol of the kind.
  void RegisterName(const char* blockName, ETYPECODE kind);
  // Compiles an expression from source and appends its block; FALSE when a malformed
  // number ended it.
  LOGICAL CompileExpression(ETYPECODE type, int16_t mode, TextSource& source);
  // Withdraws the n words just written for the current instruction and its count.
  void WithdrawInstruction(long words);

 private:
  void FinishBuffer();
};

// The compiler of the block being compiled (compiler) and DEBUG(COMPILE)'s switch
// (compileDebug): language/code/interpreter_state.h.

// Called by standard mode after the instruction word was read: TRUE when the instruction
// opened a compilation (compile mode has begun and the statement is read again).
LOGICAL CompilerStartInstruction(TextSource& source);
// The compile loop's step: one statement.
void CompileProgram();
// Destroys every open compiler, innermost first (error recovery).
void CompilerDropAll();
// Installs the compiler's and the executor's steps in the control loop and their hooks in
// the source stack; called once before the first instruction.
void InstallBlockCompiler();
// Gives LOCAL and TYPE their work on each name (local_type_instructions.cpp).
void InstallLocalAndType();

// Label names compare over 16 characters without regard to case.
bool LabelNamesEqual(const char* a, const char* b);

}  // namespace zota
