// The symbol tables: every name of the command language (variables, reserved variables,
// built-in functions, procedures, user FUNCTIONs, and the parameters, options and locals of
// a procedure being compiled) is an entry of the one global table or of the local table of
// the compiler level. Names are compared without regard to case on 16 characters.
#pragma once

#include <cstdint>

#include "base/memhandle.h"
#include "base/types.h"
#include "base/user_interface.h"
#include "language/code/interpreter_state.h"
#include "language/tables/token_codes.h"

namespace zota {

// Kinds of entries (kSymbol*, from language/tables/tokens.tbl: each is the code of the token
// the parser makes of the name). The value word holds: Variable, the variable's address
// (global); ParamAddress, ParamValue, Local, Option and ParamFunction, an offset in the
// compiled data area (local); Procedure and UserFunction, the address of the cell holding
// the compiled code; Builtin, the function number. Loading is a procedure being loaded from
// the library, NotFound one looked for and not found (it counts as absent).

constexpr int kSymbolNameLength = 16;
constexpr long kGlobalSlots = 500;
constexpr long kLocalSlots = 40;

// One entry. Head entries live in the table's slot array, the rest of a slot's chain in
// permanent storage of the table, linked in the order they were made.
struct HASHENTRY {
  char name[kSymbolNameLength];  // blank-padded, no terminator; a blank first: empty slot
  union {
    void* value;
    int64_t word;
  };
  ETYPECODE kind;
  ETYPECODE type;
  int16_t used;        // DEBUG SYMBOL has reported this global's first use
  int16_t predefined;  // entered or last redefined with tag 3
  int64_t line;        // 0 not used yet; see HashTableOut
  HASHENTRY* next;
};

struct HASHTYPE {
  ETYPECODE kind;
  ETYPECODE type;
};

// Which table HashTableOut searches and HashTableIn writes:
//   tag  HashTableOut                                 HashTableIn
//   0    local first while compiling, then global     global
//   1    global only                                  global, windows told
//   2    local only                                   local
//   3    local only                                   global, marked predefined
using HASHTAGS = int16_t;

// A name similar to a mistyped one, with its fstrcmp score.
struct HASHCLOSE {
  char name[24];
  double score;
  // Highest score first.
  static int Compare(void* a, void* b, void* context);
};

class EHashTable : public EPermHandle {
 public:
  explicit EHashTable(unsigned long slots);
  ~EHashTable() override;
  EHashTable(const EHashTable&) = delete;
  EHashTable& operator=(const EHashTable&) = delete;

  // The table object lives in permanent storage; a refusal is error 1504.
  static void* operator new(size_t bytes);
  static void operator delete(void* p);

  long SlotCount() const { return long(count); }
  HASHENTRY* Slots() const { return As<HASHENTRY>(); }
  int64_t EntryCount() const { return entries_; }

  // The entry of a name, or null. No side effects.
  HASHENTRY* Find(const char* name) const;
  // Enters or redefines a name; the new entry, or the redefined one.
  HASHENTRY* Enter(const char* name, ETYPECODE kind, ETYPECODE type, void* value,
                   LOGICAL predefined, bool* isNew);
  void Remove(const char* name);
  // Appends HASHCLOSE records of every name scoring above 0.8 against name.
  void CloseMatches(const char* name, EMemoryHandle* list) const;
  // Counts calls of Remove; a walk that sees it change re-finds its place.
  uint64_t Removals() const { return removals_; }

 private:
  struct IndexSlot {
    HASHENTRY* entry;
    uint64_t hash;
  };

  long SlotOf(const char* name) const;
  HASHENTRY* NewChainEntry();
  void ReleaseChainEntry(HASHENTRY* entry);
  void IndexInsert(HASHENTRY* entry, uint64_t hash);
  void IndexErase(HASHENTRY* entry, uint64_t hash);
  void IndexRepoint(HASHENTRY* from, HASHENTRY* to, uint64_t hash);
  void IndexGrow();

  // A fast path beside the slot chains: the chains keep the order that listings and walks
  // show, while lookups go through this open-addressing index of entry addresses, so that
  // tables of many names do not pay for the short slot function's long chains.
  IndexSlot* index_ = nullptr;
  uint64_t indexMask_ = 0;
  HASHENTRY** tails_ = nullptr;  // last entry of each slot's chain, for appends
  // Chain entries are carved from permanent blocks of many entries (a block per entry
  // costs an allocation and a list link each); removed ones wait for reuse.
  void* blocks_ = nullptr;       // first word of each block: the next block
  HASHENTRY* carve_ = nullptr;   // the unused part of the newest block
  long carveLeft_ = 0;
  long blockEntries_ = 0;
  HASHENTRY* spare_ = nullptr;   // removed entries, linked through next
  int64_t entries_ = 0;
  uint64_t removals_ = 0;
};

// What the symbol tables need of the procedure compiler while ExecMode says it compiles.
// The compiler fills it in; until then the name is empty and lines count as 0.
struct SymbolCompileContext {
  const char* (*procedureName)();  // name of the procedure being compiled
  int64_t (*procedureLine)();      // current input line counted from the procedure's first (1)
};
extern SymbolCompileContext symbolCompileContext;

// The documents notice of the user interface: Notice sends special function code to every
// open document and then tells the document manager that the special messages ended (516
// the set of series changed, 517 a global name was entered). A shell derives from
// DocumentWindows and installs it once at start-up (null: the console, which does nothing).
// Called on the interpreter thread; it must return without waiting for the windows.
class DocumentWindows {
 public:
  virtual ~DocumentWindows() = default;
  virtual void Notice(short code) = 0;
};
class ConsoleDocumentWindows : public DocumentWindows {
 public:
  void Notice(short code) override {}
};
void InstallDocumentWindows(DocumentWindows* windows);
DocumentWindows& TheDocumentWindows();

// The tables, hashGlobal and hashLocal: language/code/interpreter_state.h.
// DEBUG SYMBOL's switch, showGlobalVars: language/code/interpreter_state.h.

EHashTable* HashTableCreate(long slots);
EHashTable* HashTableLocalCreate();
// Replaces the global table by an empty one of the given size (the reinitialisation's
// step); walks in progress on other threads end.
EHashTable* HashTableGlobalReplace(long slots);
// Forgets the global and local tables before their storage is released.
void HashTableForget();

LOGICAL HashTableOut(const char* name, HASHENTRY* out, HASHTAGS tag);
LOGICAL HashTableIn(const char* name, ETYPECODE kind, ETYPECODE type, void* value, HASHTAGS tag);
void* HashTableAddGlobal(const char* name, ETYPECODE type);

// "PROCEDURE", "FUNCTION", "User Function" or the type's text; out holds 128 bytes.
char* HashTypeDescriptor(HASHTYPE kindtype, char* out);
// DEBUG SYMBOL's report of a procedure's locals that were never used.
void HashTableLocalUsage(EHashTable* local);
// Lists the global table: name and kind or type.
void HashTableDump();

// The walk over the global table. Each thread has its own, so the variable lists of the
// windows and the interpreter cannot restart each other's walks.
struct HASHWALK {
  EHashTable* table;
  HASHENTRY* current;  // the next entry to look at; null: the next slot's head
  long slot;           // index of the next slot
  long slotCount;      // slots in the table
  int16_t mode;        // 1 predefined entries only, 2 the others only, else all
  // Where the walk stands, to find its place again after a Remove.
  uint64_t generation;
  uint64_t removals;
  long ordinal;        // entries of the current chain already passed
};
extern thread_local HASHWALK HashTableWalk;

// Starts a walk over the global table.
void HashTableWalkStart(int16_t mode);
// The next entry of the walk: its name as a C string (17 bytes), kind and type, value.
// FALSE at the end, or when the global table was replaced since the walk began.
LOGICAL HashTableDumpWalk(char* name, HASHTYPE* kindtype, void** value);

}  // namespace zota
