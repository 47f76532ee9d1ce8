// Below a few megabytes the ordinary heap serves best; above, on Linux, a mapping of its own
// that the system is asked to back with large pages (it may decline; nothing changes then).
#include "base/large_block.h"

#include <cstdint>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace zota {

namespace {

constexpr size_t kLargeBytes = size_t(4) << 20;

}  // namespace

void* LargeAllocate(size_t bytes) {
#if defined(__linux__)
  if (bytes >= kLargeBytes) {
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) throw std::bad_alloc();
    madvise(block, bytes, MADV_HUGEPAGE);
    return block;
  }
#endif
  return ::operator new(bytes);
}

void PreferLargePages(void* block, size_t bytes) noexcept {
#if defined(__linux__)
  constexpr uintptr_t kPage = uintptr_t(2) << 20;
  if (bytes < kLargeBytes) return;
  const uintptr_t first = (reinterpret_cast<uintptr_t>(block) + kPage - 1) & ~(kPage - 1);
  const uintptr_t last = (reinterpret_cast<uintptr_t>(block) + bytes) & ~(kPage - 1);
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
  (void)block;
  (void)bytes;
#endif
}

void LargeRelease(void* block, size_t bytes) noexcept {
  if (block == nullptr) return;
#if defined(__linux__)
  if (bytes >= kLargeBytes) {
    munmap(block, bytes);
    return;
  }
#endif
  ::operator delete(block);
}

}  // namespace zota
