// The cells a table reader imports: numbers, missing values, blanks and texts in one grid of
// doubles, texts kept aside and marked in the grid by a not-a-number code of their own, so
// a file of ten million numbers costs no more than its values.
#pragma once

#include <bit>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <string>
#include <vector>

#include "base/types.h"
#include "base/large_block.h"

namespace zota {

// Leaves new elements uninitialised when a vector grows, so a table sized before it is
// filled (by several threads) is not first cleared by one; large tables take large pages.
template <typename T>
struct UninitialisedAllocator : std::allocator<T> {
  using value_type = T;
  template <typename U>
  struct rebind {
    using other = UninitialisedAllocator<U>;
  };
  UninitialisedAllocator() = default;
  template <typename U>
  UninitialisedAllocator(const UninitialisedAllocator<U>&) {}
  T* allocate(size_t n) {
    if (n > size_t(-1) / sizeof(T)) throw std::bad_alloc();
    return static_cast<T*>(LargeAllocate(n * sizeof(T)));
  }
  void deallocate(T* p, size_t n) noexcept { LargeRelease(p, n * sizeof(T)); }
  template <typename U>
  void construct(U* p) {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... A>
  void construct(U* p, A&&... a) {
    ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
  }
};

class DataTable {
 public:
  // Not-a-number codes outside the missing-value patterns.
  static constexpr uint64_t kTextTag = 0x7FF4000000000000ULL;
  static constexpr uint64_t kBlankBits = 0x7FF2000000000000ULL;
  static constexpr uint64_t kPayload = 0x0000FFFFFFFFFFFFULL;

  long rows = 0;
  long columns = 0;  // fixed by the first row
  // Row-major, or column after column when byColumns: a reader that fills columns lets
  // series in columns be handed on from where they lie.
  std::vector<double, UninitialisedAllocator<double>> cells;
  std::vector<std::string> texts;
  bool byColumns = false;

  void Clear() {
    rows = columns = 0;
    cells.clear();
    texts.clear();
    byColumns = false;
  }
  double Cell(long row, long column) const {
    return cells[size_t(byColumns ? column * rows + row : row * columns + column)];
  }
  static double Blank() { return std::bit_cast<double>(kBlankBits); }
  double Text(std::string text) {
    texts.push_back(std::move(text));
    return std::bit_cast<double>(kTextTag | uint64_t(texts.size() - 1));
  }
  static bool IsBlank(double x) { return std::bit_cast<uint64_t>(x) == kBlankBits; }
  static bool IsText(double x) { return (std::bit_cast<uint64_t>(x) & ~kPayload) == kTextTag; }
  const std::string& TextOf(double x) const {
    return texts[size_t(std::bit_cast<uint64_t>(x) & kPayload)];
  }
};

}  // namespace zota
