// OPTION and FIX inside a procedure being compiled: an OPTION record in the code with a
// value slot in the data area, and an array of fixed values read from the lines after FIX.
// Objects a compiled block owns are made in permanent storage and only their addresses
// are kept in the data area, which moves while it grows.
#include <cctype>
#include <cstring>

#include "base/messages.h"
#include "language/interpreter/block_compiler.h"
#include "language/interpreter/block_compiler_internal.h"
#include "language/parser/expression_parser.h"
#include "language/workspace/matrix.h"
#include "language/interpreter/procedure_call.h"
#include "language/workspace/symbol_table.h"
#include "language/types/type_table.h"
#include "language/workspace/variable_factory.h"

namespace zota {

namespace {

constexpr char kOptionUsage[] = "OPTION  type  name  default  (list of choices)";

int64_t ThreeLetterWord(const char* name) {
  int64_t word = 0;
  std::memcpy(&word, name, std::min<size_t>(3, std::strlen(name)));
  return word;
}

// Choice names to the end of the line, as three-letter words; their count.
int64_t ReadChoices(CompilerStatus& status, TextSource& source) {
  int64_t count = 0;
  while (!LineEnds(source)) {
    char name[kBlockNameLength + 1] = {};
    ReadBlockWord(source, name);
    status.CodeInsert(ThreeLetterWord(name));
    ++count;
  }
  return count;
}

void LinkRecord(CompilerStatus& status, int64_t r) {
  int64_t* first = status.Word(kCodeFirstOption);
  if (*first == 0) {
    *first = r;
    return;
  }
  const int64_t name = *status.Word(r + kRecordName);
  int64_t last = *first;
  for (int64_t at = last; at != 0; at = *status.Word(at + kRecordNext)) {
    if (*status.Word(at + kRecordName) == name) {
      char abbreviation[9] = {};
      std::memcpy(abbreviation, &name, 8);
      warn(msg::kAmbiguousProcedureOptions, abbreviation, status.name);
    }
    last = at;
  }
  *status.Word(last + kRecordNext) = r;
}

}  // namespace

namespace {

// The rest of a SWITCH or CHOICE option: its kind word, default and choice names.
void CompileSwitchOrChoice(CompilerStatus& status, TextSource& source, bool isSwitch,
                           bool byAddress, const char* name, int64_t d) {
  if (byAddress) warn(msg::kSwitchDefaultStar);
  const int64_t kindAt = status.CodeLength();
  status.CodeInsert(0);
  if (isSwitch) {
    if (LineEnds(source)) {
      status.CodeInsert(0);
    } else {
      status.CompileExpression(kTypeInteger, kParseLine, source);
    }
  } else {
    if (LineEnds(source)) syntaxError(msg::kIncompleteInstruction, kOptionUsage);
    status.CompileExpression(kTypeInteger, kParseParameter, source);
    const int64_t choices = ReadChoices(status, source);
    if (choices == 0) syntaxError(msg::kIncompleteInstruction, kOptionUsage);
    *status.Word(kindAt) = -choices;
  }
  HashTableIn(name, kSymbolOption, kTypeInteger, reinterpret_cast<void*>(d + 1), 2);
}

// The rest of a typed option: its value type, default and, by value, its own storage.
void CompileTypedOption(CompilerStatus& status, TextSource& source, ETYPECODE declared,
                        bool byAddress, const char* name, int64_t d) {
  const bool function = ttypes->Kind(declared) == kKindFunction;
  ETYPECODE valueType;
  ETYPECODE kind;
  if (byAddress && !function) {
    valueType = declared == kTypeSeriesReal ? ttypes->Install(kKindAnnotated, 1, 24)
                                            : ttypes->Install(kKindAnnotated, 3, declared);
    kind = kSymbolParamAddress;
  } else {
    valueType = ttypes->Install(kKindAnnotated, 0, declared);
    kind = function ? kSymbolParamFunction : kSymbolParamValue;
  }
  status.CodeInsert(valueType);
  if (LineEnds(source)) {
    status.CodeInsert(0);
  } else {
    status.CompileExpression(valueType, kParseLine, source);
  }
  if (!byAddress && declared != kTypeSeriesReal && !function) {
    void* object = Datum(declared, kPermanent);
    status.data[size_t(d) + 1] = ECoding::CodeWord(object);
    status.data[size_t(d) + 3] = ECoding::CodeWord(object);
  }
  HashTableIn(name, kind, declared, reinterpret_cast<void*>(d), 2);
}

}  // namespace

void CompileOption(CompilerStatus& status, TextSource& source) {
  const int64_t r = status.CodeLength();
  const int64_t d = status.DataLength();
  if (status.outerKind != kLevelProcedure) syntaxError(msg::kOnlyInProcedure, "OPTION");
  if (status.statements-- >= 2) syntaxError(msg::kOptionNotFirst);
  if (LineEnds(source)) syntaxError(msg::kIncompleteInstruction, kOptionUsage);
  char word[4] = {};
  source.WordCodeAndLeave(3, word);
  const bool isSwitch = std::strcmp(word, "SWI") == 0;
  const bool isChoice = std::strcmp(word, "CHO") == 0;
  ETYPECODE declared = 0;
  if (isSwitch || isChoice) {
    while (std::isalnum(source.CharTestNext()) || source.CharTestNext() == '_') source.CharGetNext();
  } else {
    ttypes->source = &source;
    declared = ttypes->DeclareTypeValue();
  }
  if (LineEnds(source)) syntaxError(msg::kIncompleteInstruction, kOptionUsage);
  const bool byAddress = source.CharTestNext() == '*';
  if (byAddress) source.CharGetNext();
  char name[kBlockNameLength + 1];
  if (!source.CharCodeIdentifier(name)) syntaxError(msg::kNameRequired);
  status.DataInsert(0, 0, 0, 0);
  status.CodeInsert(0, d, 0, ThreeLetterWord(name));
  if (isSwitch || isChoice) {
    CompileSwitchOrChoice(status, source, isSwitch, byAddress, name, d);
  } else {
    CompileTypedOption(status, source, declared, byAddress, name, d);
  }
  LinkRecord(status, r);
}

namespace {

// The FIX array's object: an object slot of this compilation of the same type, or a new one.
MATRIX* FixedArray(CompilerStatus& status, const char* name, ETYPECODE type) {
  HASHENTRY entry{};
  if (HashTableOut(name, &entry, 2)) {
    if (entry.kind == kSymbolLocal && entry.type == type) {
      return reinterpret_cast<MATRIX*>(status.data[size_t(entry.word)]);
    }
    char what[ETypeTable::kDescriptorSize];
    HashTypeDescriptor(HASHTYPE{entry.kind, entry.type}, what);
    error(msg::kNameInUse, name, what);
  }
  void* object = Datum(type, kPermanent);
  LabelTransfer(object, type, name);
  const int64_t index = status.DataLength();
  status.DataInsert(object);
  HashTableIn(name, kSymbolLocal, type, reinterpret_cast<void*>(index), 2);
  return static_cast<MATRIX*>(object);
}

long ReadDimension(TextSource& source) {
  double value = 0;
  long integer = 0;
  BlockSkipBlanks(source);
  const int kind = source.ProcessNumber(value, integer, kNumberCompile);
  if (kind == kNumberFailed) syntaxError(msg::kExpectedDimensions);
  return kind == kNumberInteger ? integer : long(value);
}

// Dimensions in parentheses: one, or two for RECTANGULAR, SYMMETRIC and PACKED.
void FixedMatrixSetup(MATRIX* matrix, ETYPECODE type, TextSource& source) {
  if (BlockSkipBlanks(source) != '(') syntaxError(msg::kExpectedDimensions);
  source.CharGetNext();
  const long rows = ReadDimension(source);
  long columns = 1;
  const ETYPECODE kind = ttypes->Kind(type);
  if (kind >= kKindRectangular && kind <= kKindPacked) {
    if (BlockSkipBlanks(source) != ',') syntaxError(msg::kMissing, ",");
    source.CharGetNext();
    columns = ReadDimension(source);
  }
  if (BlockSkipBlanks(source) != ')') syntaxError(msg::kMissing, ")");
  source.CharGetNext();
  matrix->Write(rows, columns);
}

// The values on the lines after FIX, row by row: for RECTANGULAR, whose storage is by
// columns, the k-th value read goes to element (k / columns, k % columns); the lower
// triangle of SYMMETRIC and PACKED is stored by rows already.
void FixedMatrixInput(MATRIX* matrix, TextSource& source) {
  const int64_t n = MatrixElementCount(matrix->shape, matrix->rows, matrix->columns);
  const bool integers = matrix->elementType == kTypeInteger;
  for (int64_t i = 0; i < n; ++i) {
    int16_t c = source.CharGetNext();
    while (CharIsBlank(c) || c == '\n' || c == ',') c = source.CharGetNext();
    if (c == kCharEnd) syntaxError(msg::kMissing, "values");
    source.CharPushBack(c);
    double value = 0;
    long integer = 0;
    const int kind = source.ProcessNumber(value, integer, kNumberCompile);
    if (kind == kNumberFailed) syntaxError(msg::kInvalidInstructionStart);
    if (kind == kNumberInteger) value = double(integer);
    int64_t at = i;
    if (matrix->shape == kShapeRectangular && matrix->columns > 0) {
      at = (i / matrix->columns) + (i % matrix->columns) * matrix->rows;
    }
    if (integers) {
      static_cast<int64_t*>(matrix->data)[at] = int64_t(value);
    } else {
      static_cast<double*>(matrix->data)[at] = value;
    }
  }
}

}  // namespace

void CompileFix(CompilerStatus& status, TextSource& source) {
  --status.statements;
  if (LineEnds(source)) return;
  ttypes->source = &source;
  const ETYPECODE type = ttypes->DeclareTypeValue();
  const ETYPECODE kind = ttypes->Kind(type);
  if (kind < kKindVector || kind > kKindMatrix || LineEnds(source)) return;
  char name[kBlockNameLength + 1];
  BlockSkipBlanks(source);
  if (!source.CharCodeIdentifier(name)) syntaxError(msg::kNameRequired);
  MATRIX* matrix = FixedArray(status, name, type);
  const ETYPECODE element = ttypes->Element(type);
  // Arrays of arrays would need a template per element: not read here.
  if (element != kTypeReal && element != kTypeInteger)
    syntaxError(msg::kInstructionNotAvailable, "FIX");
  FixedMatrixSetup(matrix, type, source);
  if (matrix->data == nullptr &&
      MatrixElementCount(matrix->shape, matrix->rows, matrix->columns) != 0) {
    error(msg::kArrayNotDimensioned, name);
  }
  // The values run over lines: a line end read must not stay in place.
  const int16_t saved = source.continuation;
  const int16_t hold = source.hold;
  source.continuation = FALSE;
  source.hold = FALSE;
  for (int16_t c = source.CharGetNext(); c != '\n' && c != kCharEnd && c != kCharNotYet;) {
    c = source.CharGetNext();
  }
  FixedMatrixInput(matrix, source);
  source.continuation = saved;
  source.hold = hold;
  source.CharPushBack(kCharNewline);
}

}  // namespace zota
