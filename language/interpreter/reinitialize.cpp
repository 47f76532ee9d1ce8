// The reinitialisation of the interpreter and the seeding of the global symbol table.
#include "language/interpreter/reinitialize.h"

#include <cstdint>
#include <cstring>

#include "base/dateinfo.h"
#include "language/code/interpreter_state.h"
#include "language/code/workspace_generation.h"
#include "language/code/interpreter_state.h"
#include "base/file_folders.h"
#include "base/fmt.h"
#include "base/unit_manager.h"
#include "base/memory.h"
#include "base/messages.h"
#include "base/user_interface.h"
#include "graphics/graph_parameters.h"
#include "language/eval/evaluator.h"
#include "language/parser/expression_parser.h"
#include "language/frontend/program_files.h"
#include "language/frontend/source_stack.h"
#include "language/frontend/supp_cards.h"
#include "language/workspace/cross_moment.h"
#include "language/workspace/instrument_list.h"
#include "language/workspace/symbol_table.h"
#include "language/types/type_table.h"
#include "language/workspace/variable_factory.h"
#include "language/workspace/range.h"
#include "language/workspace/series.h"

#include "language/workspace/equation.h"
#include "language/workspace/model.h"
#include "language/workspace/parmset.h"
#include "language/workspace/result_variable_hooks.h"
#include "reports/regression_info.h"
#include "numerics/optimisers/optimiser_record.h"

namespace zota {

ReinitializeHooks reinitializeHooks = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
void (*commandLineDefinitions)() = nullptr;

namespace {

constexpr double kPi = 3.141592653589793;

// The reserved variables bound to storage that exists already, or to a number.
LOGICAL StandardObject(const char* name, ETYPECODE type, void** object) {
  struct Binding {
    const char* name;
    void* object;
  };
  const Binding bindings[] = {
      {"CONSTANT", nullptr},  // series number 0, the Constant
      {"%MVGAVGE", reinterpret_cast<void*>(intptr_t(kSeriesMovingAverage))},
      {"%GARCHV", reinterpret_cast<void*>(intptr_t(kSeriesGARCHVariance))},
      {"TO", reinterpret_cast<void*>(intptr_t(kEntryNotGiven))},
      {"%RESIDS", resSeries},
      {"T", &evaltime},
      // The seeding runs on the interpreter thread: this is that thread's message number.
      {"%ERRCODE", &ErrorCode},
      {"%NULL", nullptr},
  };
  for (const Binding& binding : bindings) {
    if (std::strcmp(name, binding.name) == 0) {
      *object = binding.object;
      return TRUE;
    }
  }
  return FALSE;
}

const SymbolSeed kStandardSeed = {FuncInfo, kFunctionCount, IdentInfo, kIdentCount,
                                  StandardObject};

// A second row of a name already entered makes the name's type an overload set: the new
// row's signature and opcode first, then the earlier type; the value stays the first
// row's opcode.
void EnterFunction(const FUNCINFO& row) {
  char name[kSymbolNameLength + 1];
  std::memcpy(name, row.name, kSymbolNameLength);
  name[kSymbolNameLength] = '\0';
  const HASHENTRY* earlier = hashGlobal->Find(name);
  if (earlier != nullptr && earlier->kind == kSymbolBuiltin) {
    const ETYPECODE overload = ttypes->Install(kKindOverload, row.signature, row.opcode);
    const ETYPECODE set = ttypes->Install(kKindOverloads, overload, earlier->type);
    HashTableIn(name, kSymbolBuiltin, set, earlier->value, 3);
  } else {
    HashTableIn(name, kSymbolBuiltin, row.signature,
                reinterpret_cast<void*>(intptr_t(row.opcode)), 3);
  }
}

void EnterReserved(const SymbolSeed& seed, const IDENTINFO& row) {
  char name[kSymbolNameLength + 1];
  std::memcpy(name, row.name, kSymbolNameLength);
  name[kSymbolNameLength] = '\0';
  void* object = nullptr;
  if (seed.specialObject == nullptr || !seed.specialObject(name, row.type, &object)) {
    object = Datum(row.type, kPermanent);
  }
  HashTableIn(name, kSymbolVariable, row.type, object, 3);
}

void SetReservedNumber(const char* name, double value) {
  const HASHENTRY* entry = hashGlobal->Find(name);
  if (entry == nullptr) {
    char text[64];
    fmtStringN(text, sizeof text, "Program Error - %s not Defined", name);
    ShowAlert(text);
    return;
  }
  if (entry->kind != kSymbolVariable || entry->value == nullptr) return;
  if (entry->type == kTypeReal) {
    std::memcpy(entry->value, &value, sizeof value);
  } else if (entry->type == kTypeInteger && !IsMissing(value)) {
    *static_cast<int64_t*>(entry->value) = int64_t(value);
  }
}

}  // namespace

const SymbolSeed& DefaultSymbolSeed() { return kStandardSeed; }

LOGICAL StandardReservedObject(const char* name, ETYPECODE type, void** object) {
  return StandardObject(name, type, object);
}

void HashInitialize(const SymbolSeed& seed) {
  HashTableGlobalReplace(kGlobalSlots);
  for (long i = 0; i < seed.functionCount; ++i) EnterFunction(seed.functions[i]);
  for (long i = 0; i < seed.identCount; ++i) EnterReserved(seed, seed.idents[i]);
  SetReservedNumber("%PI", kPi);
  SetReservedNumber("%NA", missing);
}

void HashInitialize() { HashInitialize(DefaultSymbolSeed()); }

void Reinitialize(LOGICAL keepInput) {
  if (!keepInput && reinitializeHooks.popToInput != nullptr) reinitializeHooks.popToInput();
  if (reinitializeHooks.discardDataFile != nullptr) reinitializeHooks.discardDataFile();
  if (reinitializeHooks.endEquationEditing != nullptr) reinitializeHooks.endEquationEditing();
  // Its items point at variables the new tables no longer hold.
  if (reinitializeHooks.endUserDialog != nullptr) reinitializeHooks.endUserDialog();
  // The tables go with the permanent storage: nobody may read them from here on.
  HashTableForget();
  EMemoryManager::FreePermAll(FALSE);
  REGRESSIONINFO::ForgetOnReset();
  InstrumentListForget();
  CMomentForget();
  EQUATION::ForgetTable();
  MODEL::ForgetTable();
  LinearSystemStateReset();  // the system and THEIL's record point into that storage
  PARMSET::ForgetBase();
  baseNonlin = NONLINSETTINGS{};  // NLPAR's changes last until the reset
  x11Settings = X11SETTINGS{};
  ClearGraphMonthLabels();        // GRPARM's month labels, unlike its other settings
  InstallResultVariableHooks();
  TypeTableInitialize();
  // A new parser: its buffers hold nothing that refers to the storage just released.
  delete parser;
  parser = new EParser();
  RPNCode = nullptr;
  SeriesWorkspaceReset();
  BaseDate() = DATEINFO();
  EvalReset();
  EvalInstallFormulaHooks();
  ReinstallBuiltins();
  if (reinitializeHooks.resetState != nullptr) reinitializeHooks.resetState();
  ListStateReset();
  // A fresh parameter block, once the instruction reader has installed its blocks.
  if (sourceHooks.newParams != nullptr) ParamInitializeBlock();
  HashInitialize(reinitializeHooks.seed != nullptr ? *reinitializeHooks.seed
                                                   : DefaultSymbolSeed());
  ProceduresArentLoaded = TRUE;
  workspaceGeneration = workspaceGeneration + 1;
}

void LoadProcLibrary() {
  if (ProcedureLibrary.empty() || execmode == nullptr || TheUnits().Manager == nullptr) return;
  char unitName[kUnitNameLength + 1];
  fmtStringN(unitName, sizeof unitName, "SOURCE(%ld)", long(execmode->depth));
  UNITDEVICE::DIRECTORY dir;
  std::strncpy(dir.path, Folders().DefaultPath, sizeof dir.path - 1);
  const int64_t before = ErrorCode;
  ErrorCode = 0;
  UNIT* unit = SourceFileTry(unitName, ProcedureLibrary.c_str(), dir);
  const bool reported = ErrorCode != 0;
  if (!reported) ErrorCode = before;
  if (unit == nullptr || unit->device == nullptr || unit->device->OpenStatus() <= 0) {
    // A library that cannot be read would leave its procedures undefined without a word.
    if (!reported) warn(msg::kCannotOpenFile, ProcedureLibrary.c_str());
    return;
  }
  execmode->PushUnit(unit, ESource::kStyleInput | ESource::kStylePopAtEnd);
}

}  // namespace zota
