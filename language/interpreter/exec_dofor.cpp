// DOFOR loops: the compiled set-up, step and exit cells, and their compile form. The values
// of a loop are gathered into a list held apart from the code (the code only names it), so
// that the list is released at the loop's exit or, when an error leaves the loop, by the
// error recovery.
#include <algorithm>
#include <cstring>
#include <vector>

#include "base/messages.h"
#include "language/code/interpreter_state.h"
#include "language/interpreter/block_compiler.h"
#include "language/interpreter/block_compiler_internal.h"
#include "language/eval/evaluator.h"
#include "language/interpreter/exec_compiled.h"
#include "language/interpreter/exec_internal.h"
#include "language/parser/expression_parser.h"
#include "language/frontend/source_stack.h"
#include "language/workspace/symbol_table.h"
#include "language/frontend/tolist.h"
#include "language/types/type_table.h"
#include "language/workspace/variable_factory.h"

namespace zota {

// Named in the interpreter's state, which holds the live ones.
struct DoForList {
  // Values lie back to back as raw bytes, one every kValueSize bytes. The step cell keeps pointers
  // into this buffer, so it must not grow or move once DoForSetup has stored them.
  std::vector<unsigned char> elements;
};

namespace {

// Looked up afresh at each loop set-up. When %DOFORPASS is missing or not an INTEGER variable,
// passVariable stays null and DoForStep updates only DOFORPass.
void FindPassVariable() {
  HASHENTRY entry{};
  passVariable = nullptr;
  if (HashTableOut("%DOFORPASS", &entry, 1) && entry.kind == kSymbolVariable &&
      entry.type == kTypeInteger) {
    passVariable = static_cast<int64_t*>(entry.value);
  }
}

std::vector<DoForList*>& LiveLists() { return liveDoForLists; }

// The list leaves the live set before it is deleted, so ExecAbandonLoops cannot free it a second
// time.
void ReleaseList(DoForList* list) {
  auto& live = LiveLists();
  live.erase(std::remove(live.begin(), live.end(), list), live.end());
  delete list;
}

// Word positions inside the 9 cell, counted from its code word.
enum : int {
  // The exit cell is embedded in the step cell: its code is word 2 and its target word 3. Words
  // from kSaved on hold the bytes the index had before the loop.
  kBody = 1, kExitWord = 2, kExitTarget = 3, kType = 4, kValueSize = 5, kStorage = 6,
  kIndirect = 7, kIndex = 8, kList = 9, kStrings = 10, kRemaining = 11, kNumber = 12,
  kCurrent = 13, kSave = 14, kSaved = 15,
};

void AppendResult(DoForList& list, const EVALSTACKTYPE& r, size_t valueSize) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(r.words);
  list.elements.insert(list.elements.end(), bytes, bytes + valueSize);
}

// Runs while the list is still being gathered, because expansion can change both the number of
// elements and the address of the buffer. Types outside the four tested keep their values exactly
// as evaluated.
void ExpandRanges(DoForList& list, ETYPECODE type) {
  if (type != kTypeInteger && type != kTypeEquation && type != kTypeSeriesReal &&
      type != kTypeSeriesComplex) {
    return;
  }
  const long count = long(list.elements.size() / sizeof(int64_t));
  long expanded = 0;
  const int64_t* items = TOListExpand(type, reinterpret_cast<const int64_t*>(list.elements.data()),
                                      count, &expanded, FALSE);
  const auto* bytes = reinterpret_cast<const unsigned char*>(items);
  list.elements.assign(bytes, bytes + size_t(expanded) * sizeof(int64_t));
}

}  // namespace

int64_t DoForStorageSize(ETYPECODE type) { return ElementSize(type); }

// True for types whose value is more than plain bytes in the index variable; CompileDoFor refuses
// them, since the loop moves values with memcpy.
bool DoForIndirect(ETYPECODE type) {
  if (type == kTypeString) return true;
  const ETYPECODE kind = ttypes->Kind(type);
  // Arrays, series, formulas, lists and hashes, and the basic types held by reference.
  if (kind >= kKindVector && kind <= kKindHash) return true;
  return kind == kKindBasic && (type == kTypeEquation || type == kTypeModel || type == kTypeParmset ||
                                type == kTypeRegression || type == kTypeReport);
}

// Reads what CompileDoFor laid down: type, value size, number of value blocks, the index address
// block, the value blocks, then the step cell. It gathers all values before the first pass, so a
// body that changes a variable used in the list does not alter the passes.
void DoForSetup() {
  const ETYPECODE type = ETYPECODE(*ExecuteCode++);
  const size_t valueSize = size_t(*ExecuteCode++);
  const int64_t blocks = *ExecuteCode++;
  ExecEvaluateNext();
  void* index = ExecResult()->address;
  auto* list = new DoForList;
  // Registered before any value is evaluated: an error thrown by an expression then leaves the
  // list where the recovery can free it.
  LiveLists().push_back(list);
  for (int64_t i = 0; i < blocks; ++i) {
    // One block can yield several values, each of which becomes a pass of its own, so blocks is
    // not the number of passes.
    if (ExecEvaluateNext() == kSeveralValues) {
      EVALSTACKTYPE value{};
      while (evalState.iterate.Next(&value)) AppendResult(*list, value, valueSize);
    } else {
      AppendResult(*list, *ExecResult(), valueSize);
    }
  }
  ExpandRanges(*list, type);
  FindPassVariable();
  int64_t* cell = ExecuteCode;
  if (cell[kList] != 0) ReleaseList(reinterpret_cast<DoForList*>(cell[kList]));
  // Counted in bytes after expansion: 24 bytes of 8-byte values give 3 passes. No values give 0,
  // and the step below goes straight to the exit.
  const int64_t count = int64_t(list->elements.size() / valueSize);
  cell[kIndex] = reinterpret_cast<intptr_t>(index);
  cell[kList] = reinterpret_cast<intptr_t>(list);
  cell[kStrings] = 0;
  cell[kRemaining] = cell[kNumber] = count;
  cell[kCurrent] = reinterpret_cast<intptr_t>(list->elements.data());
  // The first step writes the index back through kSave before loading a value. Pointing it at the
  // saved copy makes that write harmless, so the step needs no special first pass.
  cell[kSave] = reinterpret_cast<intptr_t>(cell + kSaved);
  std::memcpy(cell + kSaved, index, size_t(cell[kStorage]));
  ExecuteCode = cell + 1;
  DoForStep();
}

// Expects ExecuteCode one word past the step cell's code. With values 10 20 30 and an index of 5,
// the first step stores 5 in the saved area and loads 10; the second writes the index back over
// the 10 and loads 20. After the third pass kRemaining is 0 and the exit puts 5 back.
void DoForStep() {
  int64_t* cell = ExecuteCode - 1;
  if (cell[kRemaining] == 0) {
    // DoForExit finds the cell by stepping back from its target word, so ExecuteCode must stand
    // there, as it does after the embedded exit code is read.
    ExecuteCode = cell + kExitTarget;
    DoForExit();
    return;
  }
  --cell[kRemaining];
  // Taken after the decrement, so passes count from 1: with 3 values, 3 - 2 = 1 on the first.
  DOFORPass = cell[kNumber] - cell[kRemaining];
  if (passVariable != nullptr) *passVariable = DOFORPass;
  auto* index = reinterpret_cast<void*>(cell[kIndex]);
  auto* next = reinterpret_cast<unsigned char*>(cell[kCurrent]);
  const size_t storage = size_t(cell[kStorage]);
  // Changes the body made through the index reach the element it stood for.
  std::memcpy(reinterpret_cast<void*>(cell[kSave]), index, storage);
  std::memcpy(index, next, storage);
  cell[kSave] = reinterpret_cast<intptr_t>(next);
  cell[kCurrent] += cell[kValueSize];
  ExecuteCode = ExecuteBase + cell[kBody];
}

// Serves both the exhausted loop and the embedded exit cell. The order matters: the last element
// receives the body's changes while the list still exists, then the index regains its value from
// before the loop, and only then is the list freed.
void DoForExit() {
  int64_t* cell = ExecuteCode - kExitTarget;
  auto* index = reinterpret_cast<void*>(cell[kIndex]);
  const size_t storage = size_t(cell[kStorage]);
  if (index != nullptr) {
    std::memcpy(reinterpret_cast<void*>(cell[kSave]), index, storage);
    std::memcpy(index, cell + kSaved, storage);
  }
  if (cell[kList] != 0) ReleaseList(reinterpret_cast<DoForList*>(cell[kList]));
  cell[kList] = 0;
  ExecuteCode = ExecuteBase + cell[kExitTarget];
}

// Frees lists only. An index keeps the value of the interrupted pass, since restoring it is the
// exit's work.
void ExecAbandonLoops() {
  for (DoForList* list : LiveLists()) delete list;
  LiveLists().clear();
}

namespace {

ETYPECODE ReadElementType(TextSource& source) {
  if (BlockSkipBlanks(source) != '[') return kTypeInteger;
  source.CharGetNext();
  ttypes->source = &source;
  const ETYPECODE type = ttypes->DeclareTypeValue();
  if (source.CharGetNext() != ']') syntaxError(msg::kMissingBracketInType);
  return type;
}

// An existing variable, parameter or option keeps its own type, whatever the brackets said; the
// type read applies only to a name not yet known. A name used for anything else is an error.
ETYPECODE IndexType(const char* name, ETYPECODE type) {
  HASHENTRY entry{};
  if (!HashTableOut(name, &entry, 0)) return type;
  if (entry.kind == kSymbolVariable ||
      (entry.kind >= kSymbolParamAddress && entry.kind <= kSymbolOption)) {
    return entry.type;
  }
  char what[128];
  HashTypeDescriptor(HASHTYPE{entry.kind, entry.type}, what);
  error(msg::kNameInUse, name, what);
}

}  // namespace

void CompileDoFor(CompilerStatus& status, TextSource& source) {
  if (LineEnds(source)) syntaxError(msg::kIncompleteInstruction, "DOFOR index = list of values");
  ETYPECODE type = ReadElementType(source);
  BlockSkipBlanks(source);
  char name[kBlockNameLength + 1];
  if (!source.CharCodeIdentifier(name)) syntaxError(msg::kNameRequired);
  type = IndexType(name, type);
  // Values are copied into the index variable as plain bytes: objects and texts need
  // copies of their own, which this loop does not make yet.
  if (DoForIndirect(type)) {
    char what[128];
    syntaxError(msg::kDoforTypeNotAvailable, ttypes->TypeDescriptor(type, what));
  }
  // The name was read only to settle the type; it goes back so that the expression parser can
  // compile it as the target of an assignment, yielding the address DoForSetup reads.
  source.CharPushBackText(name);
  const int64_t* index = blockCompilerHooks.expression(
      ttypes->Install(kKindAnnotated, kModeAddress, type), kParseLeftSide, source);
  if (index == nullptr) syntaxError(msg::kNameRequired);
  const std::vector<int64_t> indexBlock(index, index + index[0]);
  BlockSkipBlanks(source);
  source.CharGetNext();  // =
  const int64_t s = status.CodeLength();
  // The two zeros hold the value size and the number of value blocks, which are filled in at s + 2
  // and s + 3 once the list has been compiled.
  status.CodeInsert(kCellDoForSetup, type, 0, 0);
  status.CodeInsertBlock(indexBlock.data());
  const ETYPECODE valueType = ttypes->Install(kKindAnnotated, 8, type);
  int64_t count = 0;
  while (!LineEnds(source)) {
    status.CompileExpression(valueType, kParseParameter, source);
    ++count;
  }
  *status.Word(s + 3) = count;
  *status.Word(s + 2) = DoForValueSize(type);
  const int64_t storage = DoForStorageSize(type);
  const int64_t b = status.CodeLength();
  const int64_t words = DoForStepWords(storage);
  // The body starts right after the cell, at b + words. The rest of the cell is filled with zeros,
  // and kList must start as zero because DoForSetup takes anything else for a list to release.
  status.CodeInsert(kCellDoForStep, b + words, kCellDoForExit, 0, type, DoForValueSize(type),
                    storage, 0);
  while (status.CodeLength() < b + words) status.CodeInsert(0);
  // A finished pass returns to the step cell at b. Word b + 3 is kExitTarget, still zero here, and
  // must hold the index of the code after the loop before the loop can exit.
  status.OpenLevel(kLevelDoFor, 1, 1, b, b + 3);
}

}  // namespace zota
