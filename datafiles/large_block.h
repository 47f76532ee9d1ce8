// Storage for blocks of many megabytes (a data file's bytes, a table's cells), asked of the
// system in large pages where it has them: touching a fresh block page by page costs more
// than filling it, and a large page is one touch for 512 small ones. A large file is read
// where the system already holds it, mapped.
#pragma once

#include <cstddef>
#include <cstdio>

namespace zota {

// Uninitialised storage of the given size; throws std::bad_alloc when there is none.
void* LargeAllocate(size_t bytes);
// Gives back a block of LargeAllocate, of the size it was asked for.
void LargeRelease(void* block, size_t bytes) noexcept;

// The bytes of a regular file from the stream's position to its end, mapped read-only. Not
// mapped (size 0) where the system cannot map the file or it is too small to gain: the
// caller reads it instead.
class MappedFile {
 public:
  explicit MappedFile(FILE* stream);
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  bool Mapped() const { return size_ > 0; }
  const char* Data() const { return data_; }
  size_t Size() const { return size_; }

 private:
  void* base_ = nullptr;
  size_t length_ = 0;
  const char* data_ = nullptr;
  size_t size_ = 0;
};

}  // namespace zota
