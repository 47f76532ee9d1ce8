// Shared by the symbol-table files only: the lock that keeps walks on another thread away
// from entries being linked, unlinked or freed, and the name helpers.
#pragma once

#include <shared_mutex>

#include "language/workspace/symbol_table.h"

namespace zota::symbols {

// Taken exclusively by every change of a table's chains and by the replacement of the
// global table; shared by the walk. Lookups on the interpreter thread need no lock: only
// that thread changes the tables.
std::shared_mutex& TableLock();

// Bumped whenever the global table is replaced or forgotten.
uint64_t GlobalGeneration();

// The name as compared: upper-cased, cut at 16 characters, padded with blanks. A blank and
// the end of a name compare equal, so padding is the same as ending.
void NameKey(const char* name, char key[kSymbolNameLength]);
uint64_t KeyHash(const char key[kSymbolNameLength]);
// The stored name as a C string (17 bytes): trailing blanks dropped.
void EntryName(const HASHENTRY& entry, char out[kSymbolNameLength + 1]);

}  // namespace zota::symbols
