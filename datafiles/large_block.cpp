// Below a few megabytes the ordinary heap serves best; above, on Linux, a mapping of its own
// that the system is asked to back with large pages (it may decline; nothing changes then),
// and a file is mapped rather than copied.
#include "datafiles/large_block.h"

#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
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

MappedFile::MappedFile(FILE* stream) {
#if defined(__linux__)
  if (stream == nullptr) return;
  const int fd = fileno(stream);
  struct stat file;
  const long at = std::ftell(stream);
  if (fd < 0 || at < 0 || fstat(fd, &file) != 0 || !S_ISREG(file.st_mode)) return;
  if (file.st_size < at || size_t(file.st_size - at) < kLargeBytes) return;
  // A mapping starts on a page: the bytes before the position within it are skipped.
  const long page = sysconf(_SC_PAGESIZE);
  const off_t start = page > 0 ? off_t(at - at % page) : 0;
  const size_t length = size_t(file.st_size - start);
  // Every page is entered at once: a fault per page would cost more than the scan.
  void* base = mmap(nullptr, length, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, start);
  if (base == MAP_FAILED) return;
  base_ = base;
  length_ = length;
  data_ = static_cast<const char*>(base) + (at - start);
  size_ = size_t(file.st_size - at);
#else
  (void)stream;
#endif
}

MappedFile::~MappedFile() {
#if defined(__linux__)
  if (base_ != nullptr) munmap(base_, length_);
#endif
}

}  // namespace zota
