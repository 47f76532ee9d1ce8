// Storage for blocks of many megabytes (a data file's bytes, a table's cells), asked of the
// system in large pages where it has them: touching a fresh block page by page costs more
// than filling it, and a large page is one touch for 512 small ones.
#pragma once

#include <cstddef>

namespace zota {

// Uninitialised storage of the given size; throws std::bad_alloc when there is none.
void* LargeAllocate(size_t bytes);
// Gives back a block of LargeAllocate, of the size it was asked for.
void LargeRelease(void* block, size_t bytes) noexcept;

// Asks the system to back the whole large pages within a block of the heap with large
// pages; nothing for a small block or where the system has none.
void PreferLargePages(void* block, size_t bytes) noexcept;

}  // namespace zota
