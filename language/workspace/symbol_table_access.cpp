// The symbol tables as the interpreter reaches them: the global and local tables, lookup
// with the tags' choice of table, entering names, and the global variables made on demand.
#include <atomic>
#include <cstring>
#include <mutex>

#include "base/fmt.h"
#include "base/messages.h"
#include "language/workspace/symbol_table.h"
#include "language/code/interpreter_state.h"
#include "language/workspace/symbol_table_internal.h"
#include "language/workspace/variable_factory.h"

namespace zota {

namespace {

const char* NoProcedure() { return ""; }
int64_t NoLine() { return 0; }
constinit ConsoleDocumentWindows consoleDocuments;
constinit InterfaceSlot<DocumentWindows> documentSlot{&consoleDocuments};

std::atomic<uint64_t> globalGeneration{1};

}  // namespace

SymbolCompileContext symbolCompileContext = {NoProcedure, NoLine};

void InstallDocumentWindows(DocumentWindows* windows) { documentSlot.Install(windows); }
DocumentWindows& TheDocumentWindows() { return documentSlot.Get(); }

namespace symbols {

std::shared_mutex& TableLock() {
  static std::shared_mutex lock;
  return lock;
}

uint64_t GlobalGeneration() { return globalGeneration.load(std::memory_order_acquire); }

}  // namespace symbols

EHashTable* HashTableCreate(long slots) { return new EHashTable((unsigned long)slots); }

EHashTable* HashTableLocalCreate() {
  hashLocal = HashTableCreate(kLocalSlots);
  return hashLocal;
}

EHashTable* HashTableGlobalReplace(long slots) {
  EHashTable* table = HashTableCreate(slots);
  EHashTable* old = nullptr;
  {
    std::unique_lock<std::shared_mutex> hold(symbols::TableLock());
    old = hashGlobal;
    hashGlobal = table;
    globalGeneration.fetch_add(1, std::memory_order_acq_rel);
  }
  // No walk can reach the old table any more: walks check the generation under the lock.
  delete old;
  return table;
}

void HashTableForget() {
  std::unique_lock<std::shared_mutex> hold(symbols::TableLock());
  hashGlobal = nullptr;
  hashLocal = nullptr;
  globalGeneration.fetch_add(1, std::memory_order_acq_rel);
}

namespace {

// A global's first use inside a procedure, reported once by DEBUG SYMBOL.
void ReportGlobalUse(HASHENTRY* entry, const char* name, int64_t line) {
  if (!showGlobalVars) return;
  if (entry->kind == kSymbolProcedure || entry->kind == kSymbolBuiltin ||
      entry->kind == kSymbolUserFunction) {
    return;
  }
  if (entry->used || entry->predefined || entry->name[0] == '%') return;
  char text[128];
  HashTypeDescriptor(HASHTYPE{entry->kind, entry->type}, text);
  fmtOutput("%s, line %ld%28tUsing %s as %s\n", symbolCompileContext.procedureName(),
            long(line), name, text);
  entry->line = line;
  entry->used = 1;
}

}  // namespace

LOGICAL HashTableOut(const char* name, HASHENTRY* out, HASHTAGS tag) {
  const bool compiling = ExecMode == kModeCompile;
  if (tag == 0 && compiling && hashLocal != nullptr) {
    if (HASHENTRY* local = hashLocal->Find(name)) {
      if (out != nullptr) *out = *local;
      local->line = symbolCompileContext.procedureLine();
      return TRUE;
    }
  }
  EHashTable* table = tag <= 1 ? hashGlobal : hashLocal;
  if (table == nullptr) return FALSE;
  HASHENTRY* entry = table->Find(name);
  if (entry == nullptr) return FALSE;
  if (out != nullptr) *out = *entry;
  if (compiling) {
    const int64_t line = symbolCompileContext.procedureLine();
    if (table == hashLocal) {
      entry->line = line;
    } else {
      ReportGlobalUse(entry, name, line);
    }
  }
  return entry->kind != kSymbolNotFound;
}

LOGICAL HashTableIn(const char* name, ETYPECODE kind, ETYPECODE type, void* value, HASHTAGS tag) {
  EHashTable* table = tag == 2 ? hashLocal : hashGlobal;
  // A caller that enters a name before the tables exist, or an empty name (which would
  // read as an empty slot), breaks the table's invariants.
  if (table == nullptr || name[0] == '\0' || name[0] == ' ') OurBad(__FILE__, __LINE__);
  bool isNew = false;
  table->Enter(name, kind, type, value, tag == 3 ? TRUE : FALSE, &isNew);
  if (isNew && kind == kSymbolVariable) LabelTransfer(value, type, name);
  // After the name is in: a window that re-reads the table at once must find it.
  if (tag == 1) TheDocumentWindows().Notice(517);
  return TRUE;
}

void* HashTableAddGlobal(const char* name, ETYPECODE type) {
  HASHENTRY entry;
  if (!HashTableOut(name, &entry, 1)) {
    void* value = Datum(type, kPermanent);
    HashTableIn(name, kSymbolVariable, type, value, 1);
    return value;
  }
  const bool variable = entry.kind == kSymbolVariable ||
                        (entry.kind >= kSymbolParamAddress && entry.kind <= kSymbolOption);
  if (variable && entry.type == type) return entry.value;
  char what[128];
  HashTypeDescriptor(HASHTYPE{entry.kind, entry.type}, what);
  error(msg::kNameInUse, name, what);
}

}  // namespace zota
