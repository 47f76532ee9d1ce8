// Running procedures and user FUNCTIONs: argument binding, the run itself and the guard
// against calls of a definition that is already running.
#include "language/interpreter/user_functions.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/messages.h"
#include "language/eval/evaluator.h"
#include "language/interpreter/exec_compiled.h"
#include "language/workspace/matrix.h"
#include "language/workspace/string_object.h"
#include "language/code/interpreter_state.h"
#include "language/code/program_code.h"
#include "language/frontend/source_stack.h"
#include "language/types/type_table.h"
#include "language/workspace/variable_factory.h"

namespace zota {

namespace {

std::vector<const ECoding*>& Running() { return runningFunctions; }

// Replaced definitions whose code was still in use: freed once nothing runs or reads it.
std::vector<ECoding*>& Replaced() { return replacedFunctions; }

// Whether a compiled source on the stack still reads the code (a procedure that SOURCEd a
// file goes on after the file, which may have redefined it).
bool OnSourceStack(const ECoding* code) {
  if (execmode == nullptr) return false;
  for (ESource* s = execmode->top; s != nullptr; s = s->below) {
    auto* compiled = dynamic_cast<ECompiledSource*>(s);
    if (compiled != nullptr && compiled->code == code) return true;
  }
  return false;
}

// Both tests are needed: a definition can have left the running list while a compiled source on
// the stack still points at its code.
bool InUse(const ECoding* code) { return DefinitionActive(code) || OnSourceStack(code); }

void NameOf(const ECoding* code, char* out) {
  ProgramCode(code->Words()).Name(out);
}

// Strips one annotation layer, so an annotated type is judged by the type it wraps; other types
// come back unchanged.
ETYPECODE Unwrapped(ETYPECODE type) {
  if (ttypes != nullptr && ttypes->Kind(type) == kKindAnnotated) return ttypes->Extra(type);
  return type;
}

// True for types whose slot holds the object's own address; for the rest the slot points at
// storage that receives a copy of the value.
bool IsObjectType(ETYPECODE type) {
  if (ttypes == nullptr) return false;
  const ETYPECODE kind = ttypes->Kind(type);
  if (kind >= kKindVector && kind <= kKindHash) return true;
  return kind == kKindBasic && (type == kTypeEquation || type == kTypeModel ||
                                type == kTypeParmset || type == kTypeRegression ||
                                type == kTypeReport);
}

bool IsArrayType(ETYPECODE type) {
  const ETYPECODE kind = ttypes != nullptr ? ttypes->Kind(type) : -1;
  return kind >= kKindVector && kind <= kKindMatrix;
}

// A temporary array given for an array slot is copied into the slot's own array, so the
// procedure's changes never reach storage the caller's expression is about to free.
void* CopyIntoOwnArray(int64_t* slot, MATRIX* given) {
  auto* own = reinterpret_cast<MATRIX*>(slot[3]);
  // With no own array, or a negative memType, the given pointer is passed on uncopied and the
  // procedure works on the caller's array.
  if (own == nullptr || given == nullptr || given->memType < 0) return given;
  void* target = own->Write(long(given->rows), long(given->columns));
  const int64_t n = MatrixElementCount(given->shape, given->rows, given->columns);
  if (n > 0 && target != nullptr && given->data != nullptr) {
    std::memcpy(target, given->data, size_t(n) * size_t(given->elementSize));
  }
  return own;
}

}  // namespace

// Lists the code as running for this object's lifetime. Indirect recursion is refused too: if A
// calls B and B calls A, A is still listed.
ActiveDefinition::ActiveDefinition(ECoding* code) : code_(code) {
  if (DefinitionActive(code)) {
    char name[kBlockNameLength + 1];
    NameOf(code, name);
    code_ = nullptr;
    error(msg::kRecursiveCall, name);
  }
  Running().push_back(code);
}

ActiveDefinition::~ActiveDefinition() {
  auto& running = Running();
  auto it = std::find(running.rbegin(), running.rend(), code_);
  // A reverse iterator's base() is one element further on, hence the next(). With {A, B} and it at
  // B, it.base() is the end, while next(it).base() is B itself.
  if (it != running.rend()) running.erase(std::next(it).base());
}

bool DefinitionActive(const ECoding* code) {
  const auto& running = Running();
  return std::find(running.begin(), running.end(), code) != running.end();
}

// Empties the cell first, then parks the old code and sweeps, so idle code is freed at once and
// busy code waits for a later sweep.
void ReleaseDefinitionCode(void** cell) {
  auto* old = static_cast<ECoding*>(*cell);
  *cell = nullptr;
  if (old != nullptr) Replaced().push_back(old);
  ReleaseIdleDefinitions();
}

void ReleaseIdleDefinitions() {
  auto& replaced = Replaced();
  // Runs from the back so that an erase shifts only entries already visited; an empty list ends
  // the loop at once.
  for (size_t i = replaced.size(); i-- > 0;) {
    if (InUse(replaced[i])) continue;
    delete replaced[i];
    replaced.erase(replaced.begin() + long(i));
  }
}

// Fills one parameter slot: word 0 is the declared type, 1 an address or function value, 2 the
// given type, 3 the slot's own array. A null value or type 0 means the argument was omitted.
void BindValueSlot(int64_t* slot, ETYPECODE declared, const EVALSTACKTYPE* value,
                   bool copyTemporaryArrays) {
  const ETYPECODE given = value != nullptr ? value->type : 0;
  const ETYPECODE g = Unwrapped(given);
  slot[2] = g;
  const bool byAddress = ttypes != nullptr && ttypes->Kind(declared) == kKindAnnotated &&
                         ttypes->Element(declared) != kModeValue;
  if (byAddress) {
    slot[1] = given != 0 ? value->integer : 0;
    return;
  }
  // An omitted object becomes null, but an omitted scalar or string leaves its storage as it was.
  if (given == 0) {
    if (IsObjectType(Unwrapped(declared))) slot[1] = 0;
    return;
  }
  if (IsObjectType(g)) {
    void* object = value->address;
    if (copyTemporaryArrays && IsArrayType(Unwrapped(declared))) {
      object = CopyIntoOwnArray(slot, static_cast<MATRIX*>(object));
    }
    slot[1] = reinterpret_cast<intptr_t>(object);
    return;
  }
  if (ttypes != nullptr && ttypes->Kind(g) == kKindFunction) {
    slot[1] = value->integer;
    return;
  }
  // Here slot[1] already points at the parameter's storage, so the value is copied in and the
  // pointer stays unchanged.
  auto* storage = reinterpret_cast<int64_t*>(slot[1]);
  if (storage == nullptr) return;
  if (g == kTypeInteger || g == kTypeReal) {
    storage[0] = value->words[0];
  } else if (g == kTypeComplex || g == kTypeLabel) {
    storage[0] = value->words[0];
    storage[1] = value->words[1];
  } else if (g == kTypeString) {
    const char* text = static_cast<const char*>(value->address);
    reinterpret_cast<STRING*>(storage)->Assign(text != nullptr ? text : "");
  }
}

void RunDefinition(ECoding* code) {
  int64_t* base = code->Words();
  int64_t* data = base + base[kCodeDataArea];
  // Each link holds the next link, a type and the index of the slot with the variable's address.
  // If data[12] is 40 for link 10, the address is data[40]; link 0 ends the chain.
  for (int64_t link = data[kDataLocalChain]; link != 0; link = data[link]) {
    VariableRegister(ETYPECODE(data[link + 1]), reinterpret_cast<void*>(data[data[link + 2]]));
  }
  execmode->PushExec(code);
  ExecCompiled(TRUE);
}

// The function argument points at a cell holding the code. The result overwrites args[0], so args
// needs room for one entry even when count is 0.
void UserFunctionCallImpl(void* function, int count, EVALSTACKTYPE* args) {
  auto* code = function != nullptr ? static_cast<ECoding*>(*static_cast<void**>(function))
                                   : nullptr;
  if (code == nullptr) error(msg::kProcedureHasNoCode, "FUNCTION");
  // Stays listed until the return, so a redefinition during the run cannot free the code before
  // the result is read.
  ActiveDefinition running(code);
  int64_t* base = code->Words();
  int64_t* data = base + base[kCodeDataArea];
  // The count includes the result slot, which comes first: a count of 3 means two parameters, and
  // further arguments are ignored.
  const int64_t params = base[kCodeParamCount] - 1;
  for (int i = 0; i < count && i < params; ++i) {
    int64_t* slot = data + base[kCodeHeaderWords + 1 + i];
    BindValueSlot(slot, ETYPECODE(slot[0]), &args[i], false);
  }
  RunDefinition(code);
  // Fetched again after the run, so the result is not read through pointers taken before it.
  base = code->Words();
  data = base + base[kCodeDataArea];
  const int64_t* result = data + base[kCodeHeaderWords];
  const ETYPECODE type = ttypes->Element(ETYPECODE(base[kCodeFunctionType]));
  args[0].type = type;
  const auto* value = reinterpret_cast<const int64_t*>(result[1]);
  // An object result is handed back by address, not copied; other results are copied out of the
  // slot's storage, two words for complex and label.
  if (IsObjectType(type) || value == nullptr) {
    args[0].address = const_cast<int64_t*>(value);
  } else {
    args[0].words[0] = value[0];
    if (type == kTypeComplex || type == kTypeLabel) args[0].words[1] = value[1];
  }
}

}  // namespace zota
