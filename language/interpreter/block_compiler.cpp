// The block compiler's object: its buffers, nesting levels, labels and jumps, and the
// finishing of the code when the outermost level closes.
#include "language/interpreter/block_compiler.h"

#include <cctype>
#include <cstring>

#include "base/messages.h"
#include "language/parser/expression_parser.h"
#include "language/frontend/source_stack.h"
#include "language/workspace/symbol_table.h"

namespace zota {


namespace {

constexpr long kCodeGrowth = 2000;
constexpr int16_t kClosedLabelLevel = 1000;
constexpr char kNextLabel[] = "__NEXT";
constexpr char kBreakLabel[] = "__BREAK";

const int64_t* ParserExpression(ETYPECODE type, int16_t mode, TextSource& source) {
  if (parser == nullptr) parser = new EParser;
  if (parser->DoExpression(type, mode, &source) == 0) return nullptr;
  return RPNCode;
}

void CopyLabel(char* out, const char* name) {
  std::memset(out, 0, kBlockNameLength + 1);
  std::strncpy(out, name, kBlockNameLength);
}

void FillDescription(CompilerStatus& status, TextSource& source) {
  auto* unitSource = dynamic_cast<EUnitSource*>(&source);
  if (unitSource == nullptr) return;  // program text not read from a unit: no file line
  status.compileStartLine = unitSource->lineCount;
  if (unitSource->document != nullptr) {
    status.description.isFile = 0;
    status.description.document = unitSource->document;
    status.description.textPosition = unitSource->textPosition;
    return;
  }
  const char* file = unitSource->FileName();
  if (file == nullptr || file[0] == '\0') return;
  status.description.isFile = 1;
  std::strncpy(status.description.fileName, file, sizeof status.description.fileName - 1);
  status.description.startLine = unitSource->lineCount;
}

}  // namespace

BlockCompilerHooks blockCompilerHooks = {ParserExpression, nullptr, nullptr};

bool LabelNamesEqual(const char* a, const char* b) {
  for (int i = 0; i < kBlockNameLength; ++i) {
    const char x = a[i] == ' ' ? '\0' : a[i];
    const char y = b[i] == ' ' ? '\0' : b[i];
    if (std::toupper(static_cast<unsigned char>(x)) != std::toupper(static_cast<unsigned char>(y))) {
      return false;
    }
    if (x == '\0') return true;
  }
  return true;
}

CompilerStatus::CompilerStatus(CompilerStatus* parentCompiler, TextSource& source)
    : parent(parentCompiler) {
  code = ECoding::Create(kCodeGrowth, kPermanent);
  code->Insert(8, 0, 0, 0, 0, 0, 0, 0, 0);
  data.reserve(64);
  data.assign(3, 0);
  CodeStoreName(&data[kDataName], kAnonymousBlockName);
  CopyLabel(name, kAnonymousBlockName);
  savedLocal = hashLocal;
  localTable = HashTableLocalCreate();
  FillDescription(*this, source);
  // A cut back after an error (hadError outlives the failed statement in an interactive
  // session) must never go below the block's own header.
  markStatement = markCode = CodeLength();
  markData = DataLength();
}

CompilerStatus::~CompilerStatus() {
  // A definition that failed after its header left its name on this code: the name keeps
  // no code rather than freed storage.
  if (code != nullptr && symbolObject != nullptr && *symbolObject == code) *symbolObject = nullptr;
  delete code;  // null once handed on
  hashLocal = savedLocal;
  delete localTable;
}

void CompilerStatus::CodeInsertBlock(const int64_t* block) {
  code->InsertWords(long(block[0]), block);
}

LOGICAL CompilerStatus::CompileExpression(ETYPECODE type, int16_t mode, TextSource& source) {
  const int64_t* block = blockCompilerHooks.expression(type, mode, source);
  if (block == nullptr) return FALSE;
  CodeInsertBlock(block);
  return TRUE;
}

void CompilerStatus::WithdrawInstruction(long words) {
  code->count -= words;
  --statements;
}

void CompilerStatus::OpenLevel(int16_t kind, int16_t loop, int16_t explicitEnd, int64_t first,
                               int64_t second) {
  // Levels are counted in 16 bits; one more would read as damaged code.
  if (level == INT16_MAX) error(msg::kBlocksTooDeep, int(INT16_MAX));
  ++level;
  if (level == 0) outerKind = kind;
  const CompilerLevel record{kind, loop, explicitEnd, 1, first, second, CodeLength()};
  if (size_t(level) < levels.size()) {
    levels[size_t(level)] = record;
  } else {
    levels.push_back(record);
  }
}

void CompilerStatus::ProcessBranch(const char* label) {
  for (const CompilerLabel& known : labels) {
    if (!LabelNamesEqual(known.name, label)) continue;
    if (level < known.level) error(msg::kJumpIntoBlock, label);
    CodeInsert(kCellJump, known.index);
    return;
  }
  CodeInsert(kCellJump, 0);
  PendingBranch branch{};
  CopyLabel(branch.name, label);
  branch.operand = CodeLength() - 1;
  branch.level = level;
  for (PendingBranch& old : pending) {
    if (old.resolved) {
      old = branch;
      return;
    }
  }
  pending.push_back(branch);
}

void CompilerStatus::DefineLabel() {
  for (const CompilerLabel& known : labels) {
    if (LabelNamesEqual(known.name, pendingLabel)) error(msg::kLabelDefinedTwice, pendingLabel);
  }
  CompilerLabel record{};
  CopyLabel(record.name, pendingLabel);
  record.index = CodeLength();
  record.level = level;
  labels.push_back(record);
  for (PendingBranch& branch : pending) {
    if (branch.resolved || !LabelNamesEqual(branch.name, pendingLabel)) continue;
    if (branch.level < level) error(msg::kJumpIntoBlock, pendingLabel);
    *Word(branch.operand) = CodeLength();
    branch.resolved = 1;
  }
  labelPending = 0;
}

void CompilerStatus::FinishLevel() {
  const int16_t a = level;
  const CompilerLevel closing = Level();
  for (PendingBranch& branch : pending) {
    if (branch.resolved) continue;
    const bool inside = branch.level >= a;
    if (inside) branch.level = int16_t(a - 1);
    if (!closing.loop || !inside) continue;
    if (std::strcmp(branch.name, kNextLabel) == 0) {
      *Word(branch.operand) = closing.first;
      branch.resolved = 1;
    } else if (std::strcmp(branch.name, kBreakLabel) == 0) {
      *Word(branch.operand) = closing.second;
      branch.resolved = 1;
    }
  }
  for (CompilerLabel& label : labels) {
    if (label.level >= a) label.level = kClosedLabelLevel;
  }
  level = int16_t(a - 1);
  if (level >= 0) return;
  for (const PendingBranch& branch : pending) {
    if (!branch.resolved) syntaxError(msg::kLabelNeverDefined, branch.name);
  }
  if (outerKind != kLevelProcedure && outerKind != kLevelFunction) {
    if (statements == 1) codeStart = CodeLength();
    CodeInsert(kCellReturn);
  }
  FinishBuffer();
}

void CompilerStatus::FinishBuffer() {
  *Word(kCodeStart) = codeStart;
  CodeAppendTail(code, data.data(), long(data.size()), lines.data(), long(lines.size() / 2),
                 description);
}

void CompilerStatus::CloseFinishedLevels(int16_t instruction) {
  constexpr int16_t kChoice = 12, kEnd = 18, kElse = 11;
  while (level >= 0) {
    CompilerLevel& l = Level();
    if (l.kind == kLevelMenu && instruction != kChoice && instruction != kEnd) {
      syntaxError(msg::kOnlyChoiceInMenu);
    }
    if (l.explicitEnd) return;
    if (l.awaiting) {
      if (!(l.kind == kLevelChoice && (instruction == kChoice || instruction == kEnd))) {
        l.awaiting = 0;
        return;
      }
    } else if (l.kind == kLevelIf && instruction == kElse) {
      return;
    }
    switch (l.kind) {
      case kLevelWhile:
      case kLevelUntil:
        CodeInsert(kCellJump, l.first);
        *Word(l.second) = CodeLength();
        l.second = CodeLength();
        break;
      case kLevelIf:
      case kLevelElse: {
        for (int64_t link = l.second; link != 0;) {
          const int64_t next = *Word(link);
          *Word(link) = CodeLength();
          link = next;
        }
        if (l.first != 0) *Word(l.first) = CodeLength();
        break;
      }
      case kLevelChoice:
        CodeInsert(kCellJump, l.second);
        break;
      default:
        break;
    }
    FinishLevel();
  }
}

}  // namespace zota
