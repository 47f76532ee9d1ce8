// The block instructions and the cells they compile: loops, conditions, menus, jumps and
// the ends of blocks. Procedure and function headers and their END are in
// block_definitions.cpp; OPTION and FIX in procedure_options.cpp.
#include <cctype>
#include <cstring>

#include "base/messages.h"
#include "language/interpreter/block_compiler.h"
#include "language/interpreter/block_compiler_internal.h"
#include "language/parser/expression_parser.h"
#include "language/frontend/instruction_lookup.h"
#include "language/tables/instruction_table.h"
#include "language/workspace/symbol_table.h"
#include "language/types/type_table.h"

namespace zota {

namespace {

constexpr ETYPECODE kConditionType = 2;   // REAL
constexpr ETYPECODE kDoIndexType = 48;    // (16, 3, INTEGER)
constexpr ETYPECODE kIntegerType = 1;
constexpr ETYPECODE kTextType = 5;        // STRING
constexpr ETYPECODE kCardType = 34;       // ANY

void NeedText(TextSource& source, const char* usage) {
  if (LineEnds(source)) syntaxError(msg::kIncompleteInstruction, usage);
}

// After a condition, a "{" on the same line is the level's statement: a ";" before it
// ends the condition's statement.
void BraceRule(TextSource& source) {
  const int16_t c = BlockSkipBlanks(source);
  if (c == '{') source.CharPushBack(';');
}

// The caller has already written the expression cell and adds the conditional jump afterwards.
void CompileCondition(CompilerStatus& status, TextSource& source, const char* usage) {
  NeedText(source, usage);
  status.CompileExpression(kConditionType, kParseBeforeBrace, source);
  BraceRule(source);
}

// After the description come three words: a link to the first choice, a jump cell and its operand.
// With p = 40 the link is word 40, the jump 41 and the exit operand 42, so first is 40 and second
// 42.
void CompileMenu(CompilerStatus& status, TextSource& source) {
  NeedText(source, "MENU  menu description");
  status.CodeInsert(kCellMenu);
  const int16_t upper = source.upperCase;
  // Upper case is switched off while the text is read, so that it keeps its letters as typed, and
  // the old setting is put back afterwards.
  source.upperCase = FALSE;
  status.CompileExpression(kTextType, kParseParameter, source);
  source.upperCase = upper;
  const int64_t p = status.CodeLength();
  status.CodeInsert(0, kCellJump, 0);
  status.OpenLevel(kLevelMenu, 0, 1, p, p + 2);
}

void CompileChoice(CompilerStatus& status, TextSource& source) {
  if (status.level < 0 || status.Level().kind != kLevelMenu) syntaxError(msg::kChoiceOutsideMenu);
  NeedText(source, "CHOICE  choice identifier");
  // The choices form a chain through the code: the previous link (the menu's own for the first
  // choice) is set to this position, and a new 0 link begins here. The last choice keeps 0, which
  // ends the chain.
  CompilerLevel& menu = status.Level();
  *status.Word(menu.first) = status.CodeLength();
  menu.first = status.CodeLength();
  status.CodeInsert(0);
  const int16_t upper = source.upperCase;
  source.upperCase = FALSE;
  status.CompileExpression(kTextType, kParseParameter, source);
  source.upperCase = upper;
  // Read before OpenLevel, after which Level() is the choice and no longer the menu. It is the
  // index of the menu's jump cell, one word before the operand that the menu's END fills in.
  const int64_t exitJump = status.Level().second - 1;
  status.OpenLevel(kLevelChoice, 0, 0, 0, exitJump);
}

void CompileDo(CompilerStatus& status, TextSource& source) {
  NeedText(source, "DO index=startvalue,endvalue[,increment]");
  status.CodeInsert(kCellDoSetup);
  status.CompileExpression(kDoIndexType, kParseLeftSide, source);
  source.CharGetNext();  // =
  status.CompileExpression(kIntegerType, kParseListItem, source);
  source.CharGetNext();  // ,
  status.CompileExpression(kIntegerType, kParseListItem, source);
  if (BlockSkipBlanks(source) == ',') {
    source.CharGetNext();
    // This word tells whether an increment block follows: 1 when it does, 0 when the increment was
    // left out.
    status.CodeInsert(1);
    status.CompileExpression(kIntegerType, kParseLine, source);
  } else {
    status.CodeInsert(0);
  }
  // The step cell has four operands, and the last is the exit address. With p = 60, first is 60
  // and second 64; END writes a jump back to 60 and stores the position after that jump in word
  // 64.
  const int64_t p = status.CodeLength();
  status.OpenLevel(kLevelDo, 1, 1, p, p + 4);
  status.CodeInsert(kCellDoStep, 0, 0, 0, 0);
}

void CompileWhile(CompilerStatus& status, TextSource& source) {
  // The loop returns to h, so the condition is evaluated again on each round. second is the
  // operand of the false jump, still 0 because the end of the body is not known yet.
  const int64_t h = status.CodeLength();
  status.CodeInsert(kCellExpression);
  CompileCondition(status, source, "WHILE condition");
  status.CodeInsert(kCellJumpIfFalse, 0);
  status.OpenLevel(kLevelWhile, 1, 0, h, status.CodeLength() - 1);
}

void CompileUntil(CompilerStatus& status, TextSource& source) {
  // The first jump passes over the test, so the body runs once before the condition is looked at.
  // With h = 30 and a condition block of 7 words, the test starts at 32, the true jump is 40 with
  // its operand at 41, and word 31 is set to 42, where the body begins.
  const int64_t h = status.CodeLength();
  status.CodeInsert(kCellJump, 0, kCellExpression);
  CompileCondition(status, source, "UNTIL condition");
  status.CodeInsert(kCellJumpIfTrue, 0);
  *status.Word(h + 1) = status.CodeLength();
  status.OpenLevel(kLevelUntil, 1, 0, h + 2, status.CodeLength() - 1);
}

void CompileIf(CompilerStatus& status, TextSource& source) {
  status.CodeInsert(kCellExpression);
  CompileCondition(status, source, "IF condition");
  status.CodeInsert(kCellJumpIfFalse, 0);
  const int64_t falseJump = status.CodeLength() - 1;
  // An IF directly after ELSE turns the ELSE level back into an IF level and opens no new one, so
  // a whole ELSE IF chain is one level.
  if (status.level >= 0 && status.Level().kind == kLevelElse) {
    CompilerLevel& l = status.Level();
    l.kind = kLevelIf;
    l.awaiting = 1;
    l.first = falseJump;
    return;  // keeps the else chain in second
  }
  status.OpenLevel(kLevelIf, 0, 0, falseJump, 0);
}

void CompileElse(CompilerStatus& status, TextSource& source) {
  if (status.level < 0 || status.Level().kind != kLevelIf) syntaxError(msg::kElseWithoutIf);
  CompilerLevel& l = status.Level();
  // The operand holds the previous exit operand's index until the chain's end is known. If the
  // first ELSE puts its operand at 50 and the second at 80, word 80 holds 50 and word 50 holds 0,
  // the end of the list. The jump is written before the false jump is patched, so a false
  // condition lands behind it, in the ELSE part.
  status.CodeInsert(kCellJump, l.second);
  *status.Word(l.first) = status.CodeLength();
  l.kind = kLevelElse;
  l.second = status.CodeLength() - 1;
  l.first = 0;
  l.awaiting = 1;
  // Ends ELSE as a statement of its own, so that what follows on the line, an IF for example, is
  // read as the next statement.
  source.CharPushBack(';');
}

void CompileBranch(CompilerStatus& status, TextSource& source) {
  NeedText(source, "BRANCH label");
  char label[kBlockNameLength + 1] = {};
  const int16_t saved = source.continuation;
  source.continuation = FALSE;
  BlockSkipBlanks(source);
  ReadBlockWord(source, label);
  source.continuation = saved;
  status.ProcessBranch(label);
}

void CompileLoopJump(CompilerStatus& status, const char* label) {
  bool inLoop = false;
  // Any open level counts, not just the innermost, so NEXT or BREAK inside an IF within a loop is
  // accepted.
  for (int16_t i = 0; i <= status.level; ++i) inLoop = inLoop || status.levels[size_t(i)].loop;
  if (!inLoop) syntaxError(msg::kNextOutsideLoop);
  status.ProcessBranch(label);
}

void CompileEnd(CompilerStatus& status, TextSource& source) {
  const int16_t saved = source.continuation;
  source.continuation = TRUE;
  const int16_t c = source.CharScanToEOL(TRUE);
  // "}" pushes its own ";" to end the statement (a ";" of the text reads as a line end):
  // the line's end is read here too, so that the listing shows it before what the block
  // prints.
  if (c == ';' && source.CharTestNext() == '\n') source.CharGetNext();
  source.continuation = saved;
  // The line end just consumed is put back as a newline, so the reader still finds the end of this
  // statement.
  source.CharPushBack(kCharNewline);
  if (status.level < 0) syntaxError(msg::kOnlyInsideBlock);
  CompilerLevel& l = status.Level();
  switch (l.kind) {
    case kLevelProcedure:
    case kLevelFunction:
      // EndDefinition closes the level itself; going on to FinishLevel below would close a second
      // one.
      EndDefinition(status);
      return;
    case kLevelBegin:
      break;
    case kLevelMenu:
      *status.Word(l.second) = status.CodeLength();
      l.second = status.CodeLength();
      break;
    case kLevelDo:
    case kLevelDoFor:
    case kLevelLoop:
    case kLevelOwnBlock:
      status.CodeInsert(kCellJump, l.first);
      // LOOP has no exit operand: its second is 0, and patching it would overwrite the first word
      // of the code.
      if (l.kind != kLevelLoop) {
        *status.Word(l.second) = status.CodeLength();
        // From here second is no longer an operand to patch but a code position: the word before
        // the exit operand for DOFOR, the first word after the loop for the others.
        l.second = l.kind == kLevelDoFor ? l.second - 1 : status.CodeLength();
      }
      break;
    // WHILE, UNTIL, IF, ELSE and CHOICE end with their one statement, so an END met while they are
    // innermost comes before that statement.
    default:
      syntaxError(msg::kEndBeforeStatement);
  }
  status.FinishLevel();
}

void CompileCards(CompilerStatus& status, TextSource& source) {
  CompileCardItems(status, source, kCellCards);
}

}  // namespace

int16_t BlockSkipBlanks(TextSource& source) {
  int16_t c = source.CharGetNext();
  while (CharIsBlank(c) || c == 0xA0) c = source.CharGetNext();
  source.CharPushBack(c);
  return c;
}

bool LineEnds(TextSource& source) {
  const int16_t c = BlockSkipBlanks(source);
  // The ending character stays unread, so asking again gives the same answer.
  return c == '\n' || c == ';' || c == kCharEnd;
}

void CompilerStatus::CompilerInstruction(TextSource& source) {
  switch (InstrCode) {
    case kInstrProcedure: CompileProcedure(*this, source); break;
    case kInstrFunction: CompileFunction(*this, source); break;
    case kInstrBeg:
      // BEG writes no cells and is taken out of the statement count, as definition headers are.
      OpenLevel(kLevelBegin, 0, 1, 0, 0);
      --statements;
      break;
    case kInstrMenu: CompileMenu(*this, source); break;
    case kInstrChoice: CompileChoice(*this, source); break;
    case kInstrDo: CompileDo(*this, source); break;
    case kInstrDofor: CompileDoFor(*this, source); break;
    case kInstrLoo: OpenLevel(kLevelLoop, 1, 1, CodeLength(), 0); break;
    case kInstrWhile: CompileWhile(*this, source); break;
    case kInstrUntil: CompileUntil(*this, source); break;
    case kInstrIf: CompileIf(*this, source); break;
    case kInstrEls: CompileElse(*this, source); break;
    case kInstrBranch: CompileBranch(*this, source); break;
    case kInstrNext: CompileLoopJump(*this, "__NEXT"); break;
    case kInstrBre: CompileLoopJump(*this, "__BREAK"); break;
    case kInstrRet: CodeInsert(kCellReturn); break;
    case kInstrEnd: CompileEnd(*this, source); break;
    case kInstrCar: CompileCards(*this, source); break;
    case kInstrOption: CompileOption(*this, source); break;
    case kInstrFix: CompileFix(*this, source); break;
    default: break;  // EXI and NOT compile nothing
  }
}

}  // namespace zota
