// LOCAL and TYPE inside a procedure or function being compiled: a local variable's object,
// and the passing mode of a parameter. The list of names is read by the declarations; each
// name comes here. A local object is made in permanent storage and its data-area word holds
// its address, since the data area moves while it grows.
#include <cstring>

#include "base/messages.h"
#include "language/interpreter/block_compiler.h"
#include "language/frontend/declarations.h"
#include "language/workspace/matrix.h"
#include "language/workspace/series.h"
#include "language/workspace/symbol_table.h"
#include "language/types/type_table.h"
#include "language/workspace/variable_factory.h"

namespace zota {

namespace {

// The dereference relies on syntaxError not returning when no block is being compiled.
CompilerStatus& Compiling() {
  if (compiler == nullptr) syntaxError(msg::kOnlyInsideBlock);
  return *compiler;
}

// Adds a three-word record {next, type, object's index} to the data area and links it at the tail.
// Links are data indexes, since addresses would go stale when the area grows. With 40 words in use
// and the object at 39, the record {0, type, 39} starts at 40, and 40 goes into the last link.
// ProcedureCall::Run walks this chain to register the objects.
void AppendToLocalChain(CompilerStatus& status, int64_t objectIndex) {
  const int64_t record = status.DataLength();
  status.DataInsert(0, kTypeSeriesReal, objectIndex);
  // The head word is itself a link, so an empty chain needs no case of its own.
  int64_t link = kDataLocalChain;
  while (status.data[size_t(link)] != 0) link = status.data[size_t(link)];
  status.data[size_t(link)] = record;
}

void MarkLocal(ETYPECODE type, void* object) {
  const ETYPECODE kind = ttypes->Kind(type);
  if (kind >= kKindVector && kind <= kKindMatrix) static_cast<MATRIX*>(object)->local = 1;
  if (kind == kKindSeries) static_cast<SERIES*>(object)->local = 1;
}

void LocalName(const char* name, ETYPECODE type) {
  CompilerStatus& status = Compiling();
  HASHENTRY entry{};
  // A repeated declaration with the same type keeps the existing variable; another type, or a name
  // that is no variable, is an error.
  if (HashTableOut(name, &entry, 2)) {
    const bool variable = entry.kind == kSymbolVariable ||
                          (entry.kind >= kSymbolParamAddress && entry.kind <= kSymbolOption);
    if (variable && entry.type == type) return;
    char what[ETypeTable::kDescriptorSize];
    HashTypeDescriptor(HASHTYPE{entry.kind, entry.type}, what);
    error(msg::kNameInUse, name, what);
  }
  void* object = Datum(type, kPermanent);
  LabelTransfer(object, type, name);
  MarkLocal(type, object);
  const int64_t index = status.DataLength();
  status.DataInsert(object);
  if (type == kTypeSeriesReal) AppendToLocalChain(status, index);
  // The symbol carries the word's data index cast to a pointer, not the object's address.
  HashTableIn(name, kSymbolLocal, type, reinterpret_cast<void*>(index), 2);
}

// Typed options enter the symbol table with the same kinds as parameters (CompileTypedOption), so
// the slot indexes listed after the code header tell the two apart.
bool IsParameterSlot(const CompilerStatus& status, int64_t slot) {
  const int64_t params = status.code->Words()[kCodeParamCount];
  for (int64_t i = 0; i < params; ++i) {
    if (status.code->Words()[kCodeHeaderWords + i] == slot) return true;
  }
  return false;
}

void ParameterType(const char* name, ETYPECODE type, LOGICAL byAddress) {
  CompilerStatus& status = Compiling();
  HASHENTRY entry{};
  const bool found = HashTableOut(name, &entry, 2) &&
                     (entry.kind == kSymbolParamAddress || entry.kind == kSymbolParamValue) &&
                     IsParameterSlot(status, entry.word);
  if (!found) syntaxError(msg::kNotAParameter, name);
  // The block's own name is passed by address even when byAddress is false, unless its type is a
  // function.
  const bool own = LabelNamesEqual(name, status.name);
  ETYPECODE kind;
  ETYPECODE requested;
  if (ttypes->Kind(type) == kKindFunction) {
    kind = kSymbolParamFunction;
    requested = ttypes->Install(kKindAnnotated, kModeValue, type);
  } else if (!byAddress && !own) {
    kind = kSymbolParamValue;
    requested = ttypes->Install(kKindAnnotated, kModeValue, type);
  } else {
    kind = kSymbolParamAddress;
    requested = type == kTypeSeriesReal ? ttypes->Install(kKindAnnotated, kModeHandle, type)
                                        : ttypes->Install(kKindAnnotated, kModeAddress, type);
  }
  HashTableIn(name, kind, type, entry.value, 2);
  // BindParameter later reads the passing mode and type from this first word of the slot.
  status.data[size_t(entry.word)] = requested;
}

}  // namespace

void InstallLocalAndType() {
  declareNameHooks.local = LocalName;
  declareNameHooks.parameterType = ParameterType;
}

}  // namespace zota
