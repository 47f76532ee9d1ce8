// Reading a symbol table as a whole: the texts of kinds and types, DEBUG SYMBOL's report of
// unused procedure locals, the listing of the global table, and the walk that the windows'
// variable lists use from the user-interface thread.
#include <cstring>
#include <mutex>

#include "base/fmt.h"
#include "language/workspace/symbol_table.h"
#include "language/workspace/symbol_table_internal.h"
#include "language/types/type_table.h"

namespace zota {

thread_local HASHWALK HashTableWalk = {};

char* HashTypeDescriptor(HASHTYPE kindtype, char* out) {
  switch (kindtype.kind) {
    case kSymbolProcedure:
      return std::strcpy(out, "PROCEDURE");
    case kSymbolBuiltin:
      return std::strcpy(out, "FUNCTION");
    case kSymbolUserFunction:
      return std::strcpy(out, "User Function");
    default:
      if (ttypes == nullptr) {
        out[0] = '\0';
        return out;
      }
      return ttypes->TypeDescriptor(kindtype.type, out);
  }
}

void HashTableLocalUsage(EHashTable* local) {
  if (!showGlobalVars || local == nullptr) return;
  char name[kSymbolNameLength + 1];
  char text[128];
  for (long i = 0; i < local->SlotCount(); ++i) {
    for (HASHENTRY* entry = &local->Slots()[i]; entry != nullptr; entry = entry->next) {
      if (entry->name[0] == ' ' || entry->line != 0) continue;
      if (entry->kind == kSymbolProcedure || entry->kind == kSymbolUserFunction) continue;
      if (entry->kind == kSymbolBuiltin) {
        std::strcpy(text, "FUNCTION");
      } else {
        ttypes->TypeDescriptor(entry->type, text);
      }
      symbols::EntryName(*entry, name);
      fmtOutput("%s, %28t%s Declared as %s. Not Used\n", symbolCompileContext.procedureName(),
                name, text);
    }
  }
}

void HashTableDump() {
  if (hashGlobal == nullptr) return;
  char name[kSymbolNameLength + 1];
  char text[128];
  for (long i = 0; i < hashGlobal->SlotCount(); ++i) {
    for (HASHENTRY* entry = &hashGlobal->Slots()[i]; entry != nullptr; entry = entry->next) {
      if (entry->name[0] == ' ') continue;
      symbols::EntryName(*entry, name);
      HashTypeDescriptor(HASHTYPE{entry->kind, entry->type}, text);
      fmtOutput("%s%18t%s\n", name, text);
    }
  }
}

void HashTableWalkStart(int16_t mode) {
  std::shared_lock<std::shared_mutex> hold(symbols::TableLock());
  HASHWALK& walk = HashTableWalk;
  walk = HASHWALK{};
  walk.table = hashGlobal;
  walk.slotCount = hashGlobal == nullptr ? 0 : hashGlobal->SlotCount();
  walk.mode = mode;
  walk.generation = symbols::GlobalGeneration();
  walk.removals = hashGlobal == nullptr ? 0 : hashGlobal->Removals();
}

namespace {

bool Admitted(const HASHENTRY& entry, int16_t mode) {
  if (entry.name[0] == ' ') return false;
  if (mode == 1) return entry.predefined != 0;
  if (mode == 2) return entry.predefined == 0;
  return true;
}

// After a Remove the remembered entry may be gone: find the place again by counting along
// the chain of the slot being walked. An entry may then be skipped or shown twice, never
// read after its storage went.
void Resynchronise(HASHWALK& walk) {
  walk.removals = walk.table->Removals();
  if (walk.current == nullptr) return;
  const long slot = walk.slot - 1;
  HASHENTRY* entry = &walk.table->Slots()[slot];
  for (long i = 0; i < walk.ordinal && entry != nullptr; ++i) entry = entry->next;
  walk.current = entry;
}

}  // namespace

LOGICAL HashTableDumpWalk(char* name, HASHTYPE* kindtype, void** value) {
  std::shared_lock<std::shared_mutex> hold(symbols::TableLock());
  HASHWALK& walk = HashTableWalk;
  if (walk.table == nullptr || walk.table != hashGlobal ||
      walk.generation != symbols::GlobalGeneration()) {
    return FALSE;
  }
  if (walk.removals != walk.table->Removals()) Resynchronise(walk);
  for (;;) {
    while (walk.current == nullptr) {
      if (walk.slot >= walk.slotCount) return FALSE;
      walk.current = &walk.table->Slots()[walk.slot++];
      walk.ordinal = 0;
    }
    HASHENTRY* entry = walk.current;
    walk.current = entry->next;
    ++walk.ordinal;
    if (!Admitted(*entry, walk.mode)) continue;
    symbols::EntryName(*entry, name);
    *kindtype = HASHTYPE{entry->kind, entry->type};
    *value = entry->value;
    return TRUE;
  }
}

}  // namespace zota
