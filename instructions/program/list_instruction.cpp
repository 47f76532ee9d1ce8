// LIST: the index variable and its values for a following CARDS line. The items are read
// first and evaluated afterwards, in the order written; ranges "a TO b" are expanded.
#include "instructions/program/list_instruction.h"

#include <cstring>

#include "base/memhandle.h"
#include "base/memory.h"
#include "base/messages.h"
#include "language/code/coding.h"
#include "language/eval/evaluator.h"
#include "language/parser/expression_parser.h"
#include "language/frontend/field_scan.h"
#include "language/tables/option_table.h"
#include "language/code/rpn_code.h"
#include "language/frontend/source_stack.h"
#include "language/frontend/supp_cards.h"
#include "language/frontend/tolist.h"

namespace zota {

namespace {

constexpr char kListUsage[] = "LIST index = list of values";

void ParseInto(ECoding* code, ETYPECODE type, int16_t mode, TextSource& source) {
  if (FieldParser().DoExpression(type, mode, &source) == 0) syntaxError(msg::kInvalidNumber);
  code->InsertWords(long(RPNCode[kRpnLength]), RPNCode);
}

// Writes the index reference's block, the item blocks and a word 0 (steps 3 and 4).
void CompileListText(ECoding* code, TextSource& source) {
  if (IsStatementEnd(source, SkipBlanksPeek(source)))
    syntaxError(msg::kIncompleteInstruction, kListUsage);
  ParseInto(code, argtype::kIntegerTarget, kParseLeftSide, source);
  if (SkipBlanksPeek(source) == '=') source.CharGetNext();
  while (!IsStatementEnd(source, SkipBlanksPeek(source))) {
    ParseInto(code, argtype::kIntegerElements, kParseParameter, source);
  }
  code->Insert(1, 0);
}

// Evaluates the item blocks up to their word 0 and makes the list (steps 5 to 7). Returns
// the position after the word 0.
const int64_t* EvaluateItems(const int64_t* items, int64_t* index) {
  EMemoryHandle* values = EMemoryHandle::Create(8, kTemporary, 20);
  values->growthStep = 20;
  const int64_t* block = items;
  for (; block[0] != 0; block += block[kRpnLength]) {
    const ETYPECODE t = evaluateRPN(const_cast<int64_t*>(block));
    if (t == kSeveralValues) {
      EVALSTACKTYPE element{};
      while (evalState.iterate.Next(&element)) values->AddOneStruct(&element.integer);
    } else {
      values->AddOneStruct(&evalState.eStack->integer);
    }
  }
  long length = 0;
  const int64_t* expanded = TOListExpand(kTypeInteger, static_cast<int64_t*>(values->data),
                                         long(values->count), &length, FALSE);
  EMemoryManager::FreePerm(ListValues);
  ListValues = static_cast<int64_t*>(EMemoryManager::AllocPerm(length > 0 ? length : 1, 8));
  ListLength = 0;
  // A list too long for memory (a huge TO range) is refused, leaving an empty list.
  if (ListValues == nullptr) error(msg::kNoMemory, double(length) * 8.0);
  if (length > 0) std::memcpy(ListValues, expanded, sizeof(int64_t) * size_t(length));
  ListLength = length;
  ListIndex = index;
  return block + 1;
}

int64_t* IndexAddress(const int64_t* block) {
  evaluateRPN(const_cast<int64_t*>(block));
  return static_cast<int64_t*>(evalState.eStack->address);
}

}  // namespace

// The compiled form, for the block compiler: the same text as program code.
void ListCompile(ECoding* code, TextSource& source) { CompileListText(code, source); }

void ListInstruction() {
  if (ExecMode == kModeExecute && ExecuteCode != nullptr) {
    int64_t* index = IndexAddress(ExecuteCode);
    ExecuteCode += ExecuteCode[kRpnLength];
    ListIndex = nullptr;
    ExecuteCode = const_cast<int64_t*>(EvaluateItems(ExecuteCode, index));
    return;
  }
  ListIndex = nullptr;
  TextSource& source = *EUnitSource::isource;
  ECoding* code = ECoding::Create(50, kTemporary);
  CompileListText(code, source);
  const int64_t* words = code->Words();
  int64_t* index = IndexAddress(words);
  EvaluateItems(words + words[kRpnLength], index);
}

}  // namespace zota
