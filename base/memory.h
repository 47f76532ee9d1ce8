// The memory manager: permanent and locked blocks on one shared list, and a temporary
// pool per registered thread whose storage is released only by dropping whole levels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "base/types.h"

namespace zota {

// Sits in front of every permanent or locked block, in the same system allocation.
struct PERMHEADER {
  void* blockStart;
  PERMHEADER* next;      // next older block
  PERMHEADER* previous;  // next newer block
  uint64_t totalSize;
  int16_t locked;
  int16_t guarded;
};

// Sits in front of every temporary page; carving proceeds from the front of the data.
struct TEMPPAGE {
  void* blockStart;
  TEMPPAGE* next;
  uint64_t size;
  uint64_t free;
  int32_t level;
  int32_t mapped;  // a fresh mapping of the system's, given back as such
  char* Data() { return reinterpret_cast<char*>(this) + sizeof(TEMPPAGE); }
};

constexpr int kTempLevels = 100;
// Pages a pool keeps when a level drops them, for the next level to take: a loop pushes
// and pops a level a pass, and a page from the system each time costs far more than its use.
constexpr int kSpareTempPages = 4;
// A zeroed temporary block at least this large is a mapping of its own.
constexpr uint64_t kMappedTempBytes = uint64_t(1) << 20;
constexpr uint64_t kGuardBytes = 4096;
constexpr uint32_t kMemPattern = 0xF00FF00FU;  // the bytes 0x0F, 0xF0 repeated

struct TEMPLEVEL {
  TEMPPAGE* pages = nullptr;
  TEMPPAGE* current = nullptr;
  uint64_t pageSize = 0;
  int64_t bytes = 0;
  int64_t count = 0;
};

// One thread's temporary pool; lives in the thread record and is used by that thread only.
class ETempManager {
 public:
  ETempManager() = default;
  ETempManager(const ETempManager&) = delete;  // its pages and spares are its own
  ETempManager& operator=(const ETempManager&) = delete;
  int32_t level = 0;
  TEMPLEVEL levels[kTempLevels];
  TEMPPAGE* firstPage = nullptr;
  TEMPPAGE* spare[kSpareTempPages] = {};
  int spareCount = 0;

  // Obtains the first page of level 0; FALSE (and no page) when the system refuses it.
  LOGICAL Start(uint64_t pageSize);
  TEMPPAGE* GetPage(uint64_t bytes, bool mapped = false);
  // zeroed: the bytes read as 0, a large request in a fresh mapping that costs nothing
  // until its pages are touched.
  void* AllocAtLevel(uint64_t count, uint64_t size, int level, bool zeroed = false);
  void FreeAtLevel(int level);
  // Drops every level above `at` and empties `at`, which becomes the current level. A loop
  // calls it once a pass: a level nothing was taken from is left as it is, unwalked.
  void FreeToLevel(int at) {
    if (level == at && levels[at].count == 0) return;
    EmptyToLevel(at);
  }
  void Free();
  // Returns every page, the first one included; only for a record that is going away.
  void Release();

 private:
  void EmptyToLevel(int at);
  TEMPPAGE* NewPage(uint64_t bytes, int level, bool mapped);
  void ReturnPage(TEMPPAGE* page);
};

// Called when a temporary page cannot be had, with the bytes asked for. The default raises
// error 1504; a program may install one that shows an alert and abandons the work instead.
using MemoryErrorFunction = void (*)(uint64_t bytes);
extern MemoryErrorFunction MemoryError;

class EMemoryManager {
 public:
  static void Initialize(uint64_t totalPageBytes);
  static void* AllocPerm(uint64_t count, uint64_t size);
  static void* AllocLocked(uint64_t count, uint64_t size);
  static void LockPerm(void* p);
  static void FreePerm(void* p);
  static void FreePermAll(LOGICAL all);
  // A block made like a permanent one but in no list, so FreePermAll leaves it alone until
  // AdoptLoose links it: storage a reader fills before it knows whether a series will take
  // it over. Null when refused. Large ones are asked for in large pages.
  static void* AllocLoose(uint64_t bytes);
  // From now on a permanent block (locked when asked), released by FreePerm.
  static void AdoptLoose(void* p, LOGICAL locked);
  // Gives back a block AllocLoose made and nobody adopted.
  static void FreeLoose(void* p);
  // Gives such a block a new size, its bytes kept up to the smaller size; the block's new
  // place, or null (the block untouched) when refused.
  static void* ResizeLoose(void* p, uint64_t bytes);
  // Counts the calls of FreePermAll that release locked blocks too: a cache of locked blocks
  // kept for reuse is stale once it changes.
  static uint64_t PermGeneration();
  static void* AllocSub(uint64_t count, uint64_t size);
  static void* AllocTemp(uint64_t count, uint64_t size);
  // A temporary block of zeros; a large one's pages nobody touches are never made.
  static void* AllocTempZeroed(uint64_t count, uint64_t size);
  static int PushTemp(uint64_t pageSize);
  static int PopTemp();
  static void PopToLevel(int level);
  static void FreeToLevel(int level);
  static void FreeTemp();  // releases the calling thread's whole pool
  static void FreeNull(void*) {}
  static int CurrentLevel();
  static ETempManager* CurrentPool();
  static int64_t BytesInUse();
  // Caps the storage in use; a request past it fails as the system's refusal would. 0 (the
  // default) is the machine's physical memory.
  static void SetByteLimit(uint64_t bytes);
  // Whether bytes more would stay within the limit and within the memory the system has
  // available now (a machine shared with other work has less than its physical size): a
  // request that cannot is refused before any of it is made.
  static bool CanHold(uint64_t bytes);
  static uint64_t PageSize();
  // Verbose mode: one log line per primitive and guard zones behind new permanent blocks.
  static void SetVerbose(LOGICAL on, FILE* log);
  static LOGICAL Verbose();

  // Set by every temporary allocation of the calling thread; the derivative evaluator
  // clears and reads it. Per thread, so the user-interface thread cannot disturb it.
  static thread_local int16_t TempRequired;
};

// Checks the guard zone and returns one block to the system; the block must already be
// unlinked from the permanent list (use EMemoryManager::FreePerm otherwise).
struct MEMORYMANAGER {
  static void FreePermRecord(PERMHEADER* header);
};

void* OurTemp(uint64_t bytes);

// A few locked blocks of one kind kept by one thread for reuse instead of going back to the
// system (the blocks of every procedure call, for one). FreePermAll releases them with every
// other locked block, so the cache is then emptied unread.
template <typename T, int N = 8>
class SpareBlocks {
 public:
  T* Take() {
    if (generation_ != EMemoryManager::PermGeneration()) count_ = 0;
    return count_ > 0 ? items_[--count_] : nullptr;
  }
  // FALSE when the cache is full: the caller frees the block.
  bool Keep(T* block) {
    const uint64_t now = EMemoryManager::PermGeneration();
    if (generation_ != now) {
      count_ = 0;
      generation_ = now;
    }
    if (count_ == N) return false;
    items_[count_++] = block;
    return true;
  }

 private:
  T* items_[N] = {};
  int count_ = 0;
  uint64_t generation_ = 0;
};

// Keeps a temporary level open for a scope: PushTemp on entry, PopToLevel on exit,
// so an integer thrown by error() still releases what the scope made.
class TempScope {
 public:
  TempScope() : saved_(EMemoryManager::PushTemp(0)) {}
  ~TempScope() { EMemoryManager::PopToLevel(saved_); }
  TempScope(const TempScope&) = delete;
  TempScope& operator=(const TempScope&) = delete;

 private:
  int saved_;
};

}  // namespace zota
