// The temporary pools: per-thread stacks of levels, each a list of pages carved from the
// front. Nothing is freed piece by piece; dropping a level returns its pages (a few kept for
// the next level).
#include <sys/mman.h>

#include <cstdlib>
#include <cstring>

#include <sanitizer/asan_interface.h>

#include "base/memory.h"
#include "base/memory_state.h"
#include "base/messages.h"
#include "base/thread.h"

namespace zota {

using memstate::Log;
using memstate::mem;

thread_local int16_t EMemoryManager::TempRequired = 0;

namespace {

void RaiseNoMemory(uint64_t bytes) { error(msg::kNoMemory, double(bytes)); }

// Verbose mode checks every guarded permanent block whenever a pool is released whole.
void CheckAllGuards() {
  bool damaged = false;
  {
    std::lock_guard<std::mutex> hold(mem.lock);
    for (PERMHEADER* block = mem.oldest; block != nullptr && !damaged; block = block->previous) {
      if (!block->guarded) continue;
      const char* guard = reinterpret_cast<char*>(block) + block->totalSize - kGuardBytes;
      damaged = !memstate::PatternIntact(guard, kGuardBytes);
    }
  }
  if (damaged) {
    memstate::FlushLog();
    OurBad(__FILE__, __LINE__);
  }
}

}  // namespace

MemoryErrorFunction MemoryError = RaiseNoMemory;

// A new page, linked nowhere: a spare of that size if the pool keeps one, else the system's;
// null when the limit or the system refuses it. A spare counts as in use only once taken.
// mapped: a fresh anonymous mapping, zero-filled by the system page by page as it is touched.
TEMPPAGE* ETempManager::NewPage(uint64_t bytes, int level, bool mapped) {
  uint64_t total = 0;
  if (__builtin_add_overflow(bytes, uint64_t(sizeof(TEMPPAGE)), &total)) return nullptr;
  if (!memstate::WithinLimit(total)) return nullptr;
  TEMPPAGE* page = nullptr;
  if (mapped) {
    void* raw = mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    page = static_cast<TEMPPAGE*>(raw);
  }
  for (int k = 0; k < spareCount && page == nullptr; ++k) {
    if (spare[k]->size != bytes) continue;
    page = spare[k];
    spare[k] = spare[--spareCount];
    ASAN_UNPOISON_MEMORY_REGION(page->Data(), bytes);
    break;
  }
  if (page == nullptr) {
    void* raw = std::malloc(total);
    if (raw == nullptr) return nullptr;
    page = static_cast<TEMPPAGE*>(raw);
  }
  mem.bytesInUse.fetch_add(int64_t(total), std::memory_order_relaxed);
  if (memstate::Verbose() && !mapped) memstate::FillPattern(page, total);
  page->blockStart = page;
  page->next = nullptr;
  page->size = bytes;
  page->free = bytes;
  page->level = level;
  page->mapped = mapped ? 1 : 0;
  return page;
}

// Kept as a spare when it is of the pool's usual size and there is room, else given back.
void ETempManager::ReturnPage(TEMPPAGE* page) {
  const uint64_t bytes = page->size, total = bytes + sizeof(TEMPPAGE);
  if (page->mapped) {
    munmap(page, total);
  } else {
    if (memstate::Verbose()) memstate::FillPattern(page, total);
    if (bytes == levels[0].pageSize && spareCount < kSpareTempPages) {
      page->size = bytes;  // the pattern covered the header too
      // Poisoned while spare, so a pointer kept past its level's end is still caught.
      ASAN_POISON_MEMORY_REGION(page->Data(), bytes);
      spare[spareCount++] = page;
    } else {
      std::free(page);
    }
  }
  mem.bytesInUse.fetch_sub(int64_t(total), std::memory_order_relaxed);
  Log("MemFreeTemp(%p)\n", static_cast<void*>(page));
}

LOGICAL ETempManager::Start(uint64_t pageSize) {
  firstPage = NewPage(pageSize, 0, false);
  level = 0;
  levels[0] = TEMPLEVEL{firstPage, firstPage, pageSize, 0, 0};
  return firstPage != nullptr ? TRUE : FALSE;
}

TEMPPAGE* ETempManager::GetPage(uint64_t bytes, bool mapped) {
  Log("GetPage(%zd)=", size_t(bytes));
  TEMPPAGE* page = NewPage(bytes, level, mapped);
  if (page == nullptr) {
    Log("\n");
    MemoryError(bytes);
    return nullptr;
  }
  Log(" %p\n", static_cast<void*>(page));
  return page;
}

void* ETempManager::AllocAtLevel(uint64_t count, uint64_t size, int at, bool zeroed) {
  Log("MemAllocTemp(%zd,%ld)\n", size_t(count), long(size));
  // A level above the current one has had its pages returned: writing there would
  // corrupt whatever now owns them.
  if (at < 0 || at > level) OurBad(__FILE__, __LINE__);
  uint64_t bytes = 0;
  if (!memstate::RequestBytes(count, size, &bytes)) {
    MemoryError(UINT64_MAX);
    return nullptr;
  }
  EMemoryManager::TempRequired = 1;
  TEMPLEVEL& record = levels[at];
  char* result;
  bool fresh = false;  // zeros already
  if (bytes > record.pageSize / 2) {
    // A mapping is worth its system calls only for a block of many pages.
    fresh = zeroed && bytes >= kMappedTempBytes && !memstate::Verbose();
    TEMPPAGE* page = GetPage(bytes, fresh);
    if (page == nullptr) return nullptr;
    page->free = 0;
    page->next = record.pages;
    record.pages = page;
    result = page->Data();
  } else if (record.current != nullptr && record.current->free >= bytes) {
    TEMPPAGE* page = record.current;
    result = page->Data() + (page->size - page->free);
    page->free -= bytes;
  } else {
    TEMPPAGE* page = GetPage(record.pageSize);
    if (page == nullptr) OurBad(__FILE__, __LINE__);
    page->next = record.pages;
    record.pages = page;
    record.current = page;
    page->free = page->size - bytes;
    result = page->Data();
  }
  if (zeroed && !fresh) std::memset(result, 0, bytes);
  Log("MemAllocTemp=%p\n", static_cast<void*>(result));
  record.bytes += int64_t(bytes);
  record.count += 1;
  return result;
}

void ETempManager::FreeAtLevel(int at) {
  TEMPPAGE* page = levels[at].pages;
  while (page != nullptr && page != firstPage) {
    TEMPPAGE* next = page->next;
    ReturnPage(page);
    page = next;
  }
  if (at != 0) return;
  level = 0;
  if (firstPage != nullptr) firstPage->free = firstPage->size;
  levels[0].pages = firstPage;
  levels[0].current = firstPage;
  levels[0].bytes = 0;
  levels[0].count = 0;
}

void ETempManager::Free() {
  Log("MemFreeTemp Begin\n");
  for (int at = level; at >= 0; --at) FreeAtLevel(at);
  if (memstate::Verbose()) CheckAllGuards();
  Log("MemFreeTemp\n");
}

void ETempManager::Release() {
  Free();
  if (firstPage != nullptr) ReturnPage(firstPage);
  firstPage = nullptr;
  while (spareCount > 0) {
    TEMPPAGE* page = spare[--spareCount];
    ASAN_UNPOISON_MEMORY_REGION(page->Data(), page->size);
    std::free(page);
  }
  levels[0] = TEMPLEVEL{nullptr, nullptr, levels[0].pageSize, 0, 0};
}

ETempManager* EMemoryManager::CurrentPool() { return &EThreadManager::CallingThread()->pool; }

int EMemoryManager::CurrentLevel() { return CurrentPool()->level; }

void* EMemoryManager::AllocTemp(uint64_t count, uint64_t size) {
  Log("MemAllocTemp(%zd,%ld)\n", size_t(count), long(size));
  ETempManager* pool = CurrentPool();
  return pool->AllocAtLevel(count, size, pool->level);
}

void* EMemoryManager::AllocTempZeroed(uint64_t count, uint64_t size) {
  Log("MemAllocTempZeroed(%zd,%ld)\n", size_t(count), long(size));
  ETempManager* pool = CurrentPool();
  return pool->AllocAtLevel(count, size, pool->level, true);
}

void* OurTemp(uint64_t bytes) { return EMemoryManager::AllocTemp(1, bytes); }

int EMemoryManager::PushTemp(uint64_t pageSize) {
  ETempManager* pool = CurrentPool();
  Log("EMemoryManager::PushTemp %d\n", pool->level);
  if (pool->level >= kTempLevels - 1) error(msg::kStackOverflow);  // no room above the deepest
  int old = pool->level;
  pool->level = old + 1;
  pool->levels[old + 1] = TEMPLEVEL{nullptr, nullptr, pageSize != 0 ? pageSize : mem.pageSize, 0, 0};
  return old;
}

int EMemoryManager::PopTemp() {
  ETempManager* pool = CurrentPool();
  if (pool->level == 0) OurBad(__FILE__, __LINE__);
  Log("MemPopTemp %d\n", pool->level);
  pool->FreeAtLevel(pool->level);
  pool->level -= 1;
  return pool->level;
}

void EMemoryManager::PopToLevel(int target) {
  ETempManager* pool = CurrentPool();
  if (target < 0) target = 0;
  while (pool->level > target) {
    pool->FreeAtLevel(pool->level);
    pool->level -= 1;
  }
}

void ETempManager::EmptyToLevel(int target) {
  if (target < 0) target = 0;
  if (level < target) return;
  while (level > target) {
    FreeAtLevel(level);
    level -= 1;
  }
  FreeAtLevel(target);
  if (target == 0) return;
  TEMPLEVEL& record = levels[target];
  record.pages = nullptr;
  record.current = nullptr;
  record.bytes = 0;
  record.count = 0;
}

void EMemoryManager::FreeToLevel(int target) { CurrentPool()->FreeToLevel(target < 0 ? 0 : target); }

void EMemoryManager::FreeTemp() { CurrentPool()->Free(); }

}  // namespace zota
