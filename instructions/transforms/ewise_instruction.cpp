// EWISE A(I,J) = expression. The line is compiled in parts (the array, the addresses of the
// subscript variables, and the expression storing into one element), so that it runs the
// same now, compiled into a block, or from compiled code. The expression is evaluated once
// per element in storage order, its destination patched to each element in turn.
#include "instructions/transforms/ewise_instruction.h"

#include <cctype>
#include <cstring>
#include <string>

#include "base/memory.h"
#include "base/messages.h"
#include "base/textsource.h"
#include "language/code/rpn_code.h"
#include "language/eval/evaluator.h"
#include "language/frontend/instruction_code.h"
#include "language/frontend/source_stack.h"
#include "language/interpreter/exec_compiled.h"
#include "language/parser/expression_parser.h"
#include "language/types/type_table.h"
#include "language/workspace/matrix.h"
#include "language/workspace/symbol_table.h"

namespace zota {

namespace {

// The parts of a line, compiled.
struct EwiseCode {
  int64_t subscripts = 0;
  int64_t* array = nullptr;
  int64_t* index[2] = {nullptr, nullptr};
  int64_t* expression = nullptr;
};

bool NameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '%' || c == '_'; }

void SkipBlanks(const std::string& text, size_t& at) {
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
}

// A plain name at the position, or "" (then error 612 for a subscript).
std::string NameAt(const std::string& text, size_t& at) {
  SkipBlanks(text, at);
  const size_t from = at;
  while (at < text.size() && NameChar(text[at])) ++at;
  std::string name = text.substr(from, at - from);
  for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
  SkipBlanks(text, at);
  return name;
}

// The type a name has in the local table, else the global one; 0 when in neither.
ETYPECODE TypeOfName(const std::string& name) {
  for (EHashTable* table : {hashLocal, hashGlobal}) {
    if (table == nullptr) continue;
    if (const HASHENTRY* entry = table->Find(name.c_str())) return entry->type;
  }
  return 0;
}

// The rest of the line; the line end is left for the control loop.
std::string RestOfLine(TextSource& source) {
  std::string text;
  for (int16_t c = source.CharGetNext(); c >= 0 && c != kCharNewline; c = source.CharGetNext()) {
    text += char(c);
  }
  source.CharPushBack(kCharNewline);
  return text;
}

// A block of its own: the parser writes every field into the same buffer.
int64_t* Compile(const std::string& text, ETYPECODE type, int16_t mode) {
  StringSource source(text.c_str());
  const int64_t* block = CompileInstructionField(type, mode, &source);
  const int64_t length = block[kRpnLength];
  auto* copy = static_cast<int64_t*>(EMemoryManager::AllocTemp(uint64_t(length), sizeof(int64_t)));
  if (copy == nullptr) error(msg::kNoMemory, double(length) * 8.0);
  std::memcpy(copy, block, size_t(length) * sizeof(int64_t));
  return copy;
}

EwiseCode CompileLine(TextSource& source) {
  const std::string line = RestOfLine(source);
  size_t at = 0;
  const std::string arrayName = NameAt(line, at);
  if (arrayName.empty() || at >= line.size() || line[at] != '(') error(msg::kEwiseNeedsElement);
  ++at;
  std::string subscript[2];
  int count = 0;
  for (;;) {
    if (count == 2) error(msg::kEwiseNeedsElement);
    subscript[count] = NameAt(line, at);
    if (subscript[count].empty() || TypeOfName(subscript[count]) != kTypeInteger) {
      error(msg::kEwiseNeedsElement);
    }
    ++count;
    if (at < line.size() && line[at] == ',') {
      ++at;
      continue;
    }
    break;
  }
  if (at >= line.size() || line[at] != ')') error(msg::kEwiseNeedsElement);
  ++at;
  SkipBlanks(line, at);
  if (at >= line.size() || line[at] != '=') error(msg::kEwiseNeedsElement);
  ++at;
  const ETYPECODE arrayType = TypeOfName(arrayName);
  if (arrayType == 0) error(msg::kArrayUnusable);
  const ETYPECODE kind = ttypes->Kind(arrayType);
  const int need = kind == kKindVector ? 1 : kind >= kKindRectangular && kind <= kKindPacked ? 2 : 0;
  if (need != count) error(msg::kEwiseNeedsElement);

  EwiseCode code;
  code.subscripts = count;
  code.array = Compile(arrayName, kTypeAny, kParseLine);
  const ETYPECODE address = ttypes->Install(kKindAnnotated, kModeAddress, kTypeInteger);
  for (int i = 0; i < count; ++i) code.index[i] = Compile(subscript[i], address, kParseLeftSide);
  code.expression = Compile(line.substr(at), ttypes->Element(arrayType), kParseStore);
  return code;
}

// Restores the subscript variables when the loops end normally; after an error they keep
// the values of the element that failed.
struct SavedSubscripts {
  int64_t* variable[2] = {nullptr, nullptr};
  int64_t value[2] = {0, 0};
  void Restore() {
    for (int i = 0; i < 2; ++i) {
      if (variable[i] != nullptr) *variable[i] = value[i];
    }
  }
};

}  // namespace

void EWiseInstruction() {
  EwiseCode code;
  if (InstructionExecuting()) {
    code.subscripts = TakeWord();
    code.array = TakeBlock();
    for (int64_t i = 0; i < code.subscripts; ++i) code.index[i] = TakeBlock();
    code.expression = TakeBlock();
  } else {
    code = CompileLine(*EUnitSource::isource);
    if (InstructionCompiling()) {
      AppendWords(&code.subscripts, 1);
      AppendBlock(code.array);
      for (int64_t i = 0; i < code.subscripts; ++i) AppendBlock(code.index[i]);
      AppendBlock(code.expression);
      return;
    }
  }

  if (evaluateRPN(code.array) == 0) error(msg::kArrayUnusable);
  auto* array = static_cast<MATRIX*>(ExecResult()->address);
  if (array == nullptr || MATRIX::IsFreed(array)) error(msg::kArrayUnusable);
  if (array->data == nullptr) error(msg::kArrayNotDimensioned, array->name);
  SavedSubscripts saved;
  for (int64_t i = 0; i < code.subscripts; ++i) {
    if (evaluateRPN(code.index[i]) == 0) error(msg::kEwiseNeedsElement);
    saved.variable[i] = static_cast<int64_t*>(ExecResult()->address);
    if (saved.variable[i] == nullptr) error(msg::kEwiseNeedsElement);
    saved.value[i] = *saved.variable[i];
  }
  int64_t* destination = EvalDestinationCell(code.expression);
  if (destination == nullptr) OurBad(__FILE__, __LINE__);
  code.expression[kRpnMode] = kRpnModeTempLevel;
  // The target cell goes back to its empty form, so compiled code finds it on its next run.
  struct ClearTarget {
    int64_t* cell;
    ~ClearTarget() { *cell = 0; }
  } clear{destination};

  char* element = static_cast<char*>(array->data);
  const int64_t size = array->elementSize;
  auto run = [&](int64_t i, int64_t j) {
    *saved.variable[0] = i;
    if (saved.variable[1] != nullptr) *saved.variable[1] = j;
    *destination = reinterpret_cast<intptr_t>(element);
    evaluateRPN(code.expression);
    element += size;
  };
  switch (array->shape) {
    case kShapeVector:
      for (int64_t i = 1; i <= array->count; ++i) run(i, 0);
      break;
    case kShapeRectangular:
      for (int64_t j = 1; j <= array->columns; ++j) {
        for (int64_t i = 1; i <= array->rows; ++i) run(i, j);
      }
      break;
    case kShapeSymmetric:
    case kShapePacked:
      for (int64_t i = 1; i <= array->rows; ++i) {
        for (int64_t j = 1; j <= i; ++j) run(i, j);
      }
      break;
    default:
      break;
  }
  saved.Restore();
}

}  // namespace zota
