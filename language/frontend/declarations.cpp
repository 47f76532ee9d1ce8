// The reading of a declaration's name list that DECLARE, LOCAL and TYPE share, and of the
// name(dimensions) fields of DECLARE and DIMENSION, from the rest of the current line.
#include "language/frontend/declarations.h"

#include "base/messages.h"
#include "base/textsource.h"
#include "language/eval/evaluator.h"
#include "language/parser/expression_parser.h"
#include "language/frontend/instruction_code.h"
#include "language/workspace/matrix.h"
#include "language/code/program_code.h"
#include "language/frontend/source_stack.h"
#include "language/workspace/symbol_table.h"
#include "language/types/type_table.h"
#include "language/workspace/variable_factory.h"

namespace zota {

DeclareNameHooks declareNameHooks;

namespace {

bool IsBlank(int16_t c) { return CharIsWordBlank(c); }

// The type written at the head of the line; FALSE when the line ends first (type 0: the
// name list is then empty).
LOGICAL ReadDeclaredType(TextSource* source, ETYPECODE* type) {
  *type = kTypeVoid;
  const int16_t c = SkipDeclarationBlanks(source);
  if (IsDeclarationLineEnd(c)) return FALSE;
  source->CharPushBack(c);
  ttypes->source = source;
  *type = ttypes->DeclareTypeValue();
  return TRUE;
}

// Whether variables of the type can be made in this program.
bool TypeAvailable(ETYPECODE type, int depth) {
  const TYPETRIPLE& row = ttypes->Row(type);
  switch (row.kind) {
    case kKindBasic:
    case kKindConstant:
      return true;
    case kKindFunction:
    case kKindPointer:
      return true;
    case kKindVector:
    case kKindRectangular:
    case kKindSymmetric:
    case kKindPacked:
    case kKindMatrix:
    case kKindSeries:
    case kKindList:
    case kKindHash:
      return depth < ETypeTable::kMaxNesting && TypeAvailable(row.element, depth + 1);
    case kKindFrml:
      return true;
    default:
      return false;
  }
}

// DECLARE of one name: a new permanent variable in the global table. Declaring a name
// again with the same type leaves it as it is.
void DeclareGlobal(const char* name, ETYPECODE type) {
  HASHENTRY entry;
  if (HashTableOut(name, &entry, 1)) {
    const bool variable = entry.kind == kSymbolVariable ||
                          (entry.kind >= kSymbolParamAddress && entry.kind <= kSymbolOption);
    if (variable && entry.type == type) return;
    char description[ETypeTable::kDescriptorSize];
    HashTypeDescriptor(HASHTYPE{entry.kind, entry.type}, description);
    error(msg::kNameInUse, name, description);
  }
  if (!TypeAvailable(type, 0)) {
    char text[ETypeTable::kDescriptorSize + 16] = "DECLARE ";
    ttypes->TypeDescriptor(type, text + 8);
    error(msg::kInstructionNotAvailable, text);
  }
  void* object = Datum(type, kPermanent);
  LabelTransfer(object, type, name);
  HashTableIn(name, kSymbolVariable, type, object, 1);
}

void DeclareOne(DECINSTR which, const char* name, ETYPECODE type, LOGICAL byAddress) {
  switch (which) {
    case kDeclareGlobal:
      return DeclareGlobal(name, type);
    case kDeclareLocal:
      if (declareNameHooks.local == nullptr) syntaxError(msg::kOnlyInsideBlock);
      return declareNameHooks.local(name, type);
    case kDeclareParameterType:
      if (declareNameHooks.parameterType == nullptr) syntaxError(msg::kOnlyInsideBlock);
      return declareNameHooks.parameterType(name, type, byAddress);
  }
}

// The kind of the value a result type stands for: references show what they refer to.
ETYPECODE ValueKind(ETYPECODE type) {
  const TYPETRIPLE& row = ttypes->Row(type);
  if (row.kind == kKindAnnotated) return ttypes->Kind(row.extra);
  if (row.kind == kKindPointer) return ttypes->Kind(row.element);
  return row.kind;
}

}  // namespace

bool IsDeclarationLineEnd(int16_t c) {
  return c == kCharNewline || c == kCharEnd || c == kCharNotYet;
}

int16_t SkipDeclarationBlanks(TextSource* source) {
  int16_t c = source->CharGetNext();
  while (IsBlank(c) || c == '\r') c = source->CharGetNext();
  return c;
}

void DeclareInstructions(DECINSTR which) {
  if (InstructionCompiling())
    RemoveOwnCell();
  else if (which != kDeclareGlobal)
    syntaxError(msg::kOnlyInsideBlock);
  TextSource* source = EUnitSource::isource;
  ETYPECODE type;
  if (!ReadDeclaredType(source, &type)) return;
  for (;;) {
    int16_t c = SkipDeclarationBlanks(source);
    if (IsDeclarationLineEnd(c)) return;
    LOGICAL byAddress = FALSE;
    if (c == '*') {
      byAddress = TRUE;
    } else {
      source->CharPushBack(c);
    }
    char name[kSymbolNameLength + 8];
    if (!source->CharCodeIdentifier(name)) syntaxError(msg::kNameRequired);
    DeclareOne(which, name, type, byAddress);
    c = source->CharGetNext();
    if (IsDeclarationLineEnd(c)) return;
    if (IsBlank(c) || c == '\r' || c == ';') continue;
    if (c != '(') syntaxError(msg::kUnexpectedCharacter);
    if (which == kDeclareParameterType) syntaxError(msg::kTypeTakesNoDimensions);
    source->CharPushBack(c);
    source->CharPushBackText(name);
    DoOneDimensionField();
  }
}

void DoOneDimensionField() {
  int64_t* block;
  if (InstructionExecuting()) {
    block = TakeBlock();
  } else {
    block = CompileInstructionField(kDimensionReferenceType, kParseParameter,
                                    EUnitSource::isource);
    if (InstructionCompiling()) return AppendCell(kCellDimension, block);
  }
  // The element record must name the array to dimension, an entry of a series too.
  struct EntryObjects {
    bool was = evalState.entryObjects;
    EntryObjects() { evalState.entryObjects = true; }
    ~EntryObjects() { evalState.entryObjects = was; }
  } entryObjects;
  const ETYPECODE type = evaluateRPN(block);
  const EVALSTACKTYPE* result = evalState.eStack;
  if (ValueKind(type) == kKindSeries) return warn(msg::kSeriesNotDimensioned);
  if (result == nullptr || result->element.object == nullptr) return warn(msg::kDimensionWithoutArray);
  MATRIX* array = MATRIX::Check(static_cast<MATRIX*>(result->element.object));
  const bool square = array->shape == kShapeRectangular || array->shape == kShapeSymmetric ||
                      array->shape == kShapePacked;
  array->Write(long(result->element.sub1), square ? long(result->element.sub2) : 1);
}

}  // namespace zota
