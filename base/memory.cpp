// The permanent store: one doubly linked list of permanent and locked blocks, shared by
// every thread under one lock, plus the chunks that AllocSub carves small pieces from.
#include "base/memory.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/resource.h>
#include <unistd.h>

#include "base/large_block.h"
#include "base/memory_state.h"
#include "base/messages.h"

namespace zota {

namespace memstate {

// The block list and the current chunk change under mem.lock, the log pointer under mem.logLock.
// The byte total, the byte limit and the verbose flag are atomics, read without either lock.
MemoryRecord mem;

void LogLine(const char* format, ...) {
  // Held over both the null test and the write, so SetVerbose cannot take the log away between
  // them.
  std::lock_guard<std::mutex> hold(mem.logLock);
  if (mem.log == nullptr) return;
  va_list arguments;
  va_start(arguments, format);
  vfprintf(mem.log, format, arguments);
  va_end(arguments);
}

void FlushLog() {
  std::lock_guard<std::mutex> hold(mem.logLock);
  if (mem.log != nullptr) fflush(mem.log);
}

// The pattern is counted from p, so PatternIntact must be given the same starting address. It
// begins with 0x0F, so a single zero byte written just past the data already shows as damage.
void FillPattern(void* p, uint64_t bytes) {
  auto* out = static_cast<unsigned char*>(p);
  for (uint64_t i = 0; i < bytes; ++i) out[i] = (i & 1) ? 0xF0 : 0x0F;
}

bool PatternIntact(const void* p, uint64_t bytes) {
  const auto* in = static_cast<const unsigned char*>(p);
  for (uint64_t i = 0; i < bytes; ++i) {
    if (in[i] != ((i & 1) ? 0xF0 : 0x0F)) return false;
  }
  return true;
}

// A limit of 0 means the machine's physical memory, or no bound if the system does not tell it.
bool WithinLimit(uint64_t total) {
  static const uint64_t physical = [] {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageBytes = sysconf(_SC_PAGESIZE);
    return pages > 0 && pageBytes > 0 ? uint64_t(pages) * uint64_t(pageBytes) : UINT64_MAX;
  }();
  const uint64_t set = mem.byteLimit.load(std::memory_order_relaxed);
  const uint64_t limit = set != 0 ? set : physical;
  const int64_t used = mem.bytesInUse.load(std::memory_order_relaxed);
  // Testing total against the limit first keeps the subtraction from wrapping. With a limit of 100
  // and 70 in use, a request of 40 fails because 70 is more than 100 - 40.
  return total <= limit && uint64_t(used > 0 ? used : 0) <= limit - total;
}

}  // namespace memstate

using memstate::Log;
using memstate::mem;

namespace {

char* DataOf(PERMHEADER* header) { return reinterpret_cast<char*>(header + 1); }

// Valid only for the address that DataOf gave for a block. A piece that AllocSub carves from a
// chunk has no header of its own, so it must not be passed to the routines that free or resize
// single blocks.
PERMHEADER* HeaderOf(void* p) { return static_cast<PERMHEADER*>(p) - 1; }

bool GuardDamaged(PERMHEADER* header) {
  // The flag is kept per block, so blocks made before verbose mode was switched on, which have no
  // guard, are not checked.
  if (!header->guarded) return false;
  const char* guard = reinterpret_cast<char*>(header) + header->totalSize - kGuardBytes;
  return !memstate::PatternIntact(guard, kGuardBytes);
}

// Obtains and fills a block but does not link it; null when the system refuses it.
PERMHEADER* NewBlock(uint64_t dataBytes, bool guarded) {
  uint64_t total = 0;
  uint64_t extra = sizeof(PERMHEADER) + (guarded ? kGuardBytes : 0);
  // A request close to the 64-bit maximum would otherwise wrap to a tiny total once the header is
  // added.
  if (__builtin_add_overflow(dataBytes, extra, &total)) return nullptr;
  if (!memstate::WithinLimit(total)) return nullptr;
  void* raw = std::malloc(total);
  if (raw == nullptr) return nullptr;
  auto* header = static_cast<PERMHEADER*>(raw);
  header->blockStart = raw;
  header->next = nullptr;
  header->previous = nullptr;
  header->totalSize = total;
  header->locked = 0;
  header->guarded = guarded ? 1 : 0;
  if (guarded) memstate::FillPattern(DataOf(header) + dataBytes, kGuardBytes);
  // The total includes header and guard; FreePermRecord subtracts the same totalSize.
  mem.bytesInUse.fetch_add(int64_t(total), std::memory_order_relaxed);
  return header;
}

// Caller holds mem.lock.
void LinkNewest(PERMHEADER* header) {
  // The next link leads to the older block and previous to the newer one.
  header->previous = nullptr;
  header->next = mem.newest;
  if (mem.newest != nullptr) mem.newest->previous = header;
  mem.newest = header;
  if (mem.oldest == nullptr) mem.oldest = header;
}

// Caller holds mem.lock.
void Unlink(PERMHEADER* header) {
  PERMHEADER* older = header->next;
  PERMHEADER* newer = header->previous;
  if (older != nullptr) older->previous = newer;
  if (newer != nullptr) newer->next = older;
  if (mem.newest == header) mem.newest = older;
  if (mem.oldest == header) mem.oldest = newer;
  // The current chunk is leaving the list, so AllocSub must stop carving from it. The header's own
  // links are left as they were.
  if (mem.chunk == header) {
    mem.chunk = nullptr;
    mem.chunkLeft = 0;
    mem.chunkUsed = 0;
  }
}

void* AllocPermanent(uint64_t count, uint64_t size, bool locked) {
  Log("MemAllocPerm(%zd,%ld)", size_t(count), long(size));
  uint64_t bytes = 0;
  if (!memstate::RequestBytes(count, size, &bytes)) return nullptr;
  PERMHEADER* header = NewBlock(bytes, memstate::Verbose());
  if (header == nullptr) return nullptr;
  if (locked) {
    Log("MemLockPerm(%p)\n", static_cast<void*>(DataOf(header)));
    // Marked before the block is linked, so a FreePermAll that spares locked blocks, running in
    // another thread, cannot find it in the list still unlocked.
    header->locked = 1;
  }
  std::lock_guard<std::mutex> hold(mem.lock);
  LinkNewest(header);
  return DataOf(header);
}

}  // namespace

// The block must already be out of the list, or never have been in it, since nothing is unlinked
// here.
void MEMORYMANAGER::FreePermRecord(PERMHEADER* header) {
  if (GuardDamaged(header)) {
    memstate::FlushLog();
    OurBad(__FILE__, __LINE__);
  }
  // Both fields are read first because the fill below overwrites the header along with the data.
  uint64_t total = header->totalSize;
  void* start = header->blockStart;
  if (memstate::Verbose()) memstate::FillPattern(start, total);
  std::free(start);
  mem.bytesInUse.fetch_sub(int64_t(total), std::memory_order_relaxed);
}

void EMemoryManager::Initialize(uint64_t totalPageBytes) {
  {
    std::lock_guard<std::mutex> hold(mem.lock);
    mem.oldest = nullptr;
    mem.newest = nullptr;
    // Must be called with more than the size of a TEMPPAGE, or the subtraction wraps. The list is
    // reset without freeing anything, so this belongs before the first allocation.
    mem.pageSize = totalPageBytes - sizeof(TEMPPAGE);
    mem.chunk = nullptr;
    mem.chunkLeft = 0;
    mem.chunkUsed = 0;
    mem.bytesInUse.store(0);
  }
  Log("MemInitialize(%zd)\n", size_t(totalPageBytes));
}

void* EMemoryManager::AllocPerm(uint64_t count, uint64_t size) {
  return AllocPermanent(count, size, false);
}

void* EMemoryManager::AllocLocked(uint64_t count, uint64_t size) {
  return AllocPermanent(count, size, true);
}

// The block is in no list, so FreePermAll does not reach it. The caller owns it until it goes to
// FreeLoose or AdoptLoose.
void* EMemoryManager::AllocLoose(uint64_t bytes) {
  PERMHEADER* header = NewBlock(bytes, memstate::Verbose());
  if (header == nullptr) return nullptr;
  PreferLargePages(DataOf(header), size_t(bytes));
  return DataOf(header);
}

// From here on the block belongs to the list and is freed with FreePerm. ResizeLoose and FreeLoose
// no longer fit it, as they do not mend the links of its neighbours.
void EMemoryManager::AdoptLoose(void* p, LOGICAL locked) {
  PERMHEADER* header = HeaderOf(p);
  header->locked = locked ? 1 : 0;
  std::lock_guard<std::mutex> hold(mem.lock);
  LinkNewest(header);
}

void EMemoryManager::FreeLoose(void* p) {
  if (p != nullptr) MEMORYMANAGER::FreePermRecord(HeaderOf(p));
}

// On a null result the old block is untouched and still the caller's. On success the old address
// must be dropped, since the block may have moved.
void* EMemoryManager::ResizeLoose(void* p, uint64_t bytes) {
  PERMHEADER* header = HeaderOf(p);
  const uint64_t old = header->totalSize;
  uint64_t total = 0;
  const uint64_t extra = sizeof(PERMHEADER) + (header->guarded ? kGuardBytes : 0);
  if (__builtin_add_overflow(bytes, extra, &total)) return nullptr;
  if (total > old && !memstate::WithinLimit(total - old)) return nullptr;
  // A large block is moved by the system's page tables, not copied.
  void* raw = std::realloc(header->blockStart, total);
  if (raw == nullptr) return nullptr;
  header = static_cast<PERMHEADER*>(raw);
  header->blockStart = raw;
  header->totalSize = total;
  // The old guard now lies inside the data or has been cut off, so a new one is written at the new
  // end.
  if (header->guarded) memstate::FillPattern(DataOf(header) + bytes, kGuardBytes);
  // The difference is signed: shrinking from 1000 bytes to 400 adds -600.
  mem.bytesInUse.fetch_add(int64_t(total) - int64_t(old), std::memory_order_relaxed);
  if (total > old) PreferLargePages(DataOf(header), size_t(bytes));
  return DataOf(header);
}

void EMemoryManager::LockPerm(void* p) {
  if (p == nullptr) return;
  Log("MemLockPerm(%p)\n", p);
  std::lock_guard<std::mutex> hold(mem.lock);
  HeaderOf(p)->locked = 1;
}

void EMemoryManager::FreePerm(void* p) {
  if (p == nullptr) return;
  PERMHEADER* header = HeaderOf(p);
  Log("MemFreePerm(%p)\n", p);
  {
    std::lock_guard<std::mutex> hold(mem.lock);
    Unlink(header);
  }
  // Outside the lock: the block is no longer reachable, and a damaged guard ends the
  // program, which must not happen while holding the list.
  MEMORYMANAGER::FreePermRecord(header);
}

namespace {
// Rises once for each FreePermAll that also takes locked blocks. Code that keeps permanent
// pointers can compare a saved value to learn that they are gone.
std::atomic<uint64_t> permGeneration{0};
}  // namespace

uint64_t EMemoryManager::PermGeneration() {
  return permGeneration.load(std::memory_order_acquire);
}

void EMemoryManager::FreePermAll(LOGICAL all) {
  Log("MemFreePermAll\n");
  if (all) permGeneration.fetch_add(1, std::memory_order_acq_rel);
  PERMHEADER* doomed = nullptr;
  {
    std::lock_guard<std::mutex> hold(mem.lock);
    PERMHEADER* block = mem.newest;
    while (block != nullptr) {
      // Read before the next link is reused to chain the doomed blocks. The walk runs from newest
      // to oldest and pushes at the front, so the blocks are later freed oldest first, outside the
      // lock.
      PERMHEADER* older = block->next;
      if (all || !block->locked) {
        Unlink(block);
        block->next = doomed;
        doomed = block;
      }
      block = older;
    }
    mem.chunk = nullptr;
    mem.chunkLeft = 0;
    mem.chunkUsed = 0;
  }
  while (doomed != nullptr) {
    PERMHEADER* next = doomed->next;
    Log("MemFreePerm(%p)\n", static_cast<void*>(DataOf(doomed)));
    MEMORYMANAGER::FreePermRecord(doomed);
    doomed = next;
  }
}

void* EMemoryManager::AllocSub(uint64_t count, uint64_t size) {
  Log("MemAllocSub(%zd, %ld)\n", size_t(count), long(size));
  uint64_t bytes = 0;
  if (!memstate::RequestBytes(count, size, &bytes)) return nullptr;
  void* result = nullptr;
  std::unique_lock<std::mutex> hold(mem.lock);
  // With a page of 1000 bytes, a request of 600 gets a block of its own. One of 400 that finds 300
  // left starts a new chunk, and those 300 bytes stay unused.
  if (bytes > mem.pageSize / 2) {
    // AllocPermanent takes mem.lock itself, and a std::mutex must not be locked twice by one
    // thread.
    hold.unlock();
    result = AllocPermanent(count, size, false);
  } else if (mem.chunk != nullptr && uint64_t(mem.chunkLeft) >= bytes) {
    result = DataOf(mem.chunk) + mem.chunkUsed;
    mem.chunkUsed += int64_t(bytes);
    mem.chunkLeft -= int64_t(bytes);
  } else {
    PERMHEADER* chunk = NewBlock(mem.pageSize, memstate::Verbose());
    // A refused chunk leaves mem.chunk null with nothing left, so this call returns null and the
    // next one tries for a chunk again.
    mem.chunk = chunk;
    mem.chunkUsed = 0;
    mem.chunkLeft = 0;
    if (chunk != nullptr) {
      LinkNewest(chunk);
      mem.chunkUsed = int64_t(bytes);
      mem.chunkLeft = int64_t(mem.pageSize - bytes);
      result = DataOf(chunk);
    }
  }
  // The route for large requests has already unlocked, and unlocking again would throw.
  if (hold.owns_lock()) hold.unlock();
  Log("MemAllocSub = %p\n", result);
  return result;
}

void EMemoryManager::SetByteLimit(uint64_t bytes) {
  mem.byteLimit.store(bytes, std::memory_order_relaxed);
}

namespace {

// The system's estimate of the memory it can give without swapping, from /proc/meminfo,
// within what the process's own limit leaves; no bound where neither can be read.
uint64_t AvailableNow() {
  FILE* f = std::fopen("/proc/meminfo", "r");
  if (f == nullptr) return UINT64_MAX;
  char line[128];
  uint64_t available = UINT64_MAX;
  while (std::fgets(line, sizeof line, f) != nullptr) {
    unsigned long long kilobytes = 0;
    // Gives 1 only for the MemAvailable line; a kernel without that line leaves the value
    // unbounded.
    if (std::sscanf(line, "MemAvailable: %llu kB", &kilobytes) == 1) {
      available = uint64_t(kilobytes) * 1024;
      break;
    }
  }
  std::fclose(f);
  // A process run under an address-space limit (ulimit -v) has only what is left of it;
  // statm counts the system's pages, not the manager's.
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
    // Stays 0 when statm cannot be read, so the whole limit then counts as left. A limit of 8 GB
    // with 3 GB mapped leaves 5 GB, which wins over 12 GB available; a process already past its
    // limit gets 0.
    uint64_t mapped = 0;
    if (FILE* m = std::fopen("/proc/self/statm", "r")) {
      unsigned long long pages = 0;
      if (std::fscanf(m, "%llu", &pages) == 1) mapped = uint64_t(pages) * uint64_t(sysconf(_SC_PAGESIZE));
      std::fclose(m);
    }
    const uint64_t left = uint64_t(limit.rlim_cur) > mapped ? uint64_t(limit.rlim_cur) - mapped : 0;
    available = std::min(available, left);
  }
  return available;
}

}  // namespace

// Nothing is reserved, so a later allocation can still fail. The cheap test comes first, and the
// system files are read only when it passes.
bool EMemoryManager::CanHold(uint64_t bytes) { return memstate::WithinLimit(bytes) && bytes <= AvailableNow(); }

int64_t EMemoryManager::BytesInUse() { return mem.bytesInUse.load(std::memory_order_relaxed); }

uint64_t EMemoryManager::PageSize() { return mem.pageSize; }

void EMemoryManager::SetVerbose(LOGICAL on, FILE* log) {
  std::lock_guard<std::mutex> hold(mem.logLock);
  mem.log = on ? log : nullptr;
  // Verbose mode also gives new blocks a guard and overwrites freed ones, even with a null log.
  mem.verbose.store(on != 0);
}

LOGICAL EMemoryManager::Verbose() { return memstate::Verbose() ? TRUE : FALSE; }

}  // namespace zota
