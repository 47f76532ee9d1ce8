// The session's walk over the global table, shared by its snapshots (interpreter thread).
#pragma once

#include "language/workspace/symbol_table.h"

namespace zota {

// visit(name, kindtype, value) for each entry the table's walk of that mode gives
// (HashTableWalkStart's modes), in the table's order.
template <class Visit>
void WalkGlobals(int16_t mode, Visit visit) {
  HashTableWalkStart(mode);
  char name[kSymbolNameLength + 1];
  HASHTYPE kindtype{};
  void* value = nullptr;
  while (HashTableDumpWalk(name, &kindtype, &value)) visit(name, kindtype, value);
}

}  // namespace zota
