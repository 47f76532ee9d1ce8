// PROCEDURE and FUNCTION headers, the binding of a definition to its symbol, and the END
// that finishes a definition: value slots get their storage and a FUNCTION its type.
#include <cstring>

#include "base/memory.h"
#include "base/messages.h"
#include "language/interpreter/block_compiler.h"
#include "language/interpreter/block_compiler_internal.h"
#include "language/workspace/symbol_table.h"
#include "language/types/type_table.h"
#include "language/interpreter/user_functions.h"
#include "language/workspace/variable_factory.h"

namespace zota {

namespace {

void ReadName(TextSource& source, char* out, const char* usage) {
  if (LineEnds(source)) syntaxError(msg::kIncompleteInstruction, usage);
  BlockSkipBlanks(source);
  if (!source.CharCodeIdentifier(out)) syntaxError(msg::kInvalidProcedureName);
}

// Parameters until the line ends: each a local of the kind with a value slot.
int64_t ReadParameters(CompilerStatus& status, TextSource& source, ETYPECODE type,
                       int64_t slotType) {
  // Returns 0 when no names follow. The slot numbers go into the code in parameter order, and
  // EndDefinition later finds them by position right after the code header, so nothing else may be
  // written to the code in between.
  int64_t count = 0;
  while (!LineEnds(source)) {
    char name[kBlockNameLength + 1];
    if (!source.CharCodeIdentifier(name)) syntaxError(msg::kInvalidProcedureName);
    // Taken before the slot's four words are added, so it is the index of the first of them. The
    // symbol carries this index in place of a pointer.
    const int64_t slot = status.DataLength();
    HashTableIn(name, kSymbolParamValue, type, reinterpret_cast<void*>(slot), 2);
    status.CodeInsert(slot);
    status.DataInsert(slotType, 0, 0, 0);
    ++count;
    // The comma is optional: "X,Y" and "X Y" both give two parameters.
    int16_t c = BlockSkipBlanks(source);
    if (c == ',') source.CharGetNext();
  }
  return count;
}

// An annotated slot type carries the type of the value itself in its extra field; any other type
// is its own value type.
ETYPECODE ValueTypeOf(ETYPECODE slotType) {
  if (ttypes != nullptr && ttypes->Kind(slotType) == kKindAnnotated) {
    return ttypes->Extra(slotType);
  }
  return slotType;
}

// TRUE only for an annotated type whose mode is by address. EndDefinition gives such parameters no
// storage of their own.
bool ByAddress(ETYPECODE slotType) {
  return ttypes != nullptr && ttypes->Kind(slotType) == kKindAnnotated &&
         ttypes->Element(slotType) == kModeAddress;
}

// The argument list of a FUNCTION type: none, one type, or (14, first, rest).
ETYPECODE ArgumentList(const CompilerStatus& status, int64_t params) {
  // Built from the last parameter back, leaving out position 0, the function's result. With params
  // 3 (result, A, B) the list starts as B's type and becomes (argument, A, B); with params 2 it is
  // A's type alone, with params 1 it stays 0.
  ETYPECODE list = 0;
  for (int64_t i = params - 1; i >= 1; --i) {
    const int64_t slot = status.code->Words()[kCodeHeaderWords + i];
    const ETYPECODE type = ETYPECODE(status.data[size_t(slot)]);
    list = i == params - 1 ? type : ttypes->Install(kKindArgument, type, list);
  }
  return list;
}

}  // namespace

// Finds or makes the cell that will point to the code, and enters the name in the symbol table.
// The cell receives the new code only in EndDefinition.
void CompilerStatus::RegisterName(const char* blockName, ETYPECODE kind) {
  CodeStoreName(&data[kDataName], blockName);
  std::memset(name, 0, sizeof name);
  std::strncpy(name, blockName, kBlockNameLength);
  HASHENTRY entry{};
  const bool exists = HashTableOut(blockName, &entry, 1);
  // A symbol still marked as loading or not found may turn into a procedure; any other change of
  // kind is reported as a name in use.
  const bool loading = (entry.kind == kSymbolLoading || entry.kind == kSymbolNotFound) &&
                       kind == kSymbolProcedure;
  if (exists && entry.kind != kind && !loading) {
    char what[128];
    HashTypeDescriptor(HASHTYPE{entry.kind, entry.type}, what);
    error(msg::kNameInUse, blockName, what);
  }
  // An existing cell is kept, so its address stays the same when a definition is compiled again.
  if (exists && entry.value != nullptr) {
    symbolObject = static_cast<void**>(entry.value);
  } else {
    symbolObject = static_cast<void**>(EMemoryManager::AllocPerm(1, sizeof(void*)));
    *symbolObject = nullptr;
    HashTableIn(blockName, kind, entry.type, symbolObject, 1);
  }
  // The same kind keeps its recorded type, while a symbol that changes kind starts again with type
  // 0.
  if (exists && entry.kind == kind) HashTableIn(blockName, kind, entry.type, symbolObject, 1);
  if (entry.kind != kind && exists) HashTableIn(blockName, kind, 0, symbolObject, 1);
  ReleaseDefinitionCode(symbolObject);
}

void CompileProcedure(CompilerStatus& status, TextSource& source) {
  // Definitions do not nest: a header is accepted only while no level is open, which also makes
  // its level the outermost one.
  if (status.level != -1) syntaxError(msg::kProcedureInsideBlock);
  char name[kBlockNameLength + 1];
  ReadName(source, name, "PROCEDURE procname parameters");
  HashTableIn(name, kSymbolProcedure, 0, nullptr, 2);
  status.RegisterName(name, kSymbolProcedure);
  *status.Word(kCodeOwnedByProcedure) = 1;
  const int64_t n = ReadParameters(status, source, kTypeInteger, kSlotTypeProcedureParam);
  *status.Word(kCodeParamCount) = n;
  status.paramEnd = status.DataLength();
  status.OpenLevel(kLevelProcedure, 0, 1, 0, 0);
  // The header is taken out of the statement count; EndDefinition relies on this to recognize an
  // empty body.
  --status.statements;
}

void CompileFunction(CompilerStatus& status, TextSource& source) {
  if (status.level != -1) syntaxError(msg::kProcedureInsideBlock);
  char name[kBlockNameLength + 1];
  ReadName(source, name, "FUNCTION funcname parameters");
  const int64_t d = status.DataLength();
  // Inside the body the function's own name stands for its result slot. d stays right until the
  // slot is added below, because RegisterName writes the name into data that is already there.
  HashTableIn(name, kSymbolParamAddress, kTypeReal, reinterpret_cast<void*>(d), 2);
  status.RegisterName(name, kSymbolUserFunction);
  *status.Word(kCodeOwnedByProcedure) = 1;
  // The result takes position 0, ahead of the parameters, so the stored count is n + 1.
  status.CodeInsert(d);
  status.DataInsert(kSlotTypeFunctionResult, 0, 0, 0);
  const int64_t n = ReadParameters(status, source, kTypeReal, kSlotTypeFunctionParam);
  *status.Word(kCodeParamCount) = n + 1;
  status.paramEnd = status.DataLength();
  status.OpenLevel(kLevelFunction, 0, 1, 0, 0);
  --status.statements;
}

void EndDefinition(CompilerStatus& status) {
  // A count of 1 means that END is the only statement. The start then moves to the return cell
  // inserted next, past the slot numbers that lie directly after the header.
  if (status.statements == 1) status.codeStart = status.CodeLength();
  status.CodeInsert(kCellReturn);
  HashTableLocalUsage(status.localTable);
  const bool function = status.Level().kind == kLevelFunction;
  const int64_t params = *status.Word(kCodeParamCount);
  for (int64_t i = 0; i < params; ++i) {
    const int64_t slot = *status.Word(kCodeHeaderWords + i);
    // The type is read from the slot only now, so a change made to it while the body was compiled
    // is taken into account.
    const ETYPECODE slotType = ETYPECODE(status.data[size_t(slot)]);
    const ETYPECODE valueType = ValueTypeOf(slotType);
    if (valueType == kTypeSeriesReal) continue;
    // A parameter passed by address gets no object here, but a function's result does even when
    // its type is by address.
    if (ByAddress(slotType) && !(function && i == 0)) continue;
    void* object = Datum(valueType, kPermanent);
    status.data[size_t(slot) + 1] = ECoding::CodeWord(object);
    status.data[size_t(slot) + 3] = ECoding::CodeWord(object);
  }
  if (function) {
    const int64_t resultSlot = *status.Word(kCodeHeaderWords);
    const ETYPECODE result = ValueTypeOf(ETYPECODE(status.data[size_t(resultSlot)]));
    // The function's type can be built only at END, from the slot types as they stand now; the
    // symbol is then entered again with it.
    const ETYPECODE type = ttypes->Install(kKindFunction, result, ArgumentList(status, params));
    *status.Word(kCodeFunctionType) = type;
    HashTableIn(status.name, kSymbolUserFunction, type, status.symbolObject, 1);
  }
  *status.symbolObject = status.code;
  // The cell must hold the code before this call, since closing the outermost level finishes the
  // block.
  status.FinishLevel();
}

}  // namespace zota
