// The memory manager: permanent and locked blocks on one shared list, and a temporary
// pool per registered thread whose storage is released only by dropping whole levels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "base/types.h"

namespace zota {

struct PERMHEADER {
  void* blockStart;
  PERMHEADER* next;      // next older block
  PERMHEADER* previous;  // next newer block
  uint64_t totalSize;
  int16_t locked;
  int16_t guarded;
};

struct TEMPPAGE {
  void* blockStart;
  TEMPPAGE* next;
  uint64_t size;
  uint64_t free;
  int32_t level;
  char* Data() { return reinterpret_cast<char*>(this) + sizeof(TEMPPAGE); }
};

constexpr int kTempLevels = 100;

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
  int32_t level = 0;
  TEMPLEVEL levels[kTempLevels];
  TEMPPAGE* firstPage = nullptr;

  TEMPPAGE* GetPage(uint64_t bytes);
  void* AllocAtLevel(uint64_t count, uint64_t size, int level);
  void FreeAtLevel(int level);
  void Free();
};

class EMemoryManager {
 public:
  static void Initialize(uint64_t totalPageBytes);
  static void* AllocPerm(uint64_t count, uint64_t size);
  static void* AllocLocked(uint64_t count, uint64_t size);
  static void LockPerm(void* p);
  static void FreePerm(void* p);
  static void FreePermAll(LOGICAL all);
  static void* AllocSub(uint64_t count, uint64_t size);
  static void* AllocTemp(uint64_t count, uint64_t size);
  static int PushTemp(uint64_t pageSize);
  static int PopTemp();
  static void PopToLevel(int level);
  static void FreeToLevel(int level);
  static void FreeTemp();  // releases the calling thread's whole pool
  static void FreeNull(void*) {}
  static int CurrentLevel();
  static ETempManager* CurrentPool();
  static int64_t BytesInUse();
  static uint64_t PageSize();
  static void SetVerbose(LOGICAL on, FILE* log);
  static LOGICAL Verbose();

  // Set by every temporary allocation; the derivative evaluator clears and reads it.
  static int16_t TempRequired;
};

void* OurTemp(uint64_t bytes);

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
