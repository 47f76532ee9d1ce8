// The cells a table reader imports: numbers, missing values, blanks and texts in one grid of
// doubles, texts kept aside and marked in the grid by a not-a-number code of their own, so
// a file of ten million numbers costs no more than its values.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <string>
#include <vector>

#include "base/types.h"
#include "base/large_block.h"
#include "base/memory.h"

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

// Columns of cells, each in a block of its own that a series can take over where it lies
// (EMemoryManager::AllocLoose); a column handed on is null here.
class LooseColumns {
 public:
  LooseColumns() = default;
  LooseColumns(const LooseColumns&) = delete;
  LooseColumns& operator=(const LooseColumns&) = delete;
  LooseColumns(LooseColumns&& other) noexcept : blocks_(std::move(other.blocks_)), room_(other.room_) {
    other.blocks_.clear();
  }
  LooseColumns& operator=(LooseColumns&& other) noexcept {
    if (this != &other) {
      Clear();
      blocks_ = std::move(other.blocks_);
      room_ = other.room_;
      other.blocks_.clear();
    }
    return *this;
  }
  ~LooseColumns() { Clear(); }

  // count columns of room for rows cells each, not cleared; std::bad_alloc when refused.
  void Make(size_t count, size_t rows) {
    Clear();
    blocks_.reserve(count);
    for (size_t j = 0; j < count; ++j) {
      void* block = EMemoryManager::AllocLoose(Bytes(rows));
      if (block == nullptr) {
        Clear();
        throw std::bad_alloc();
      }
      blocks_.push_back(static_cast<double*>(block));
    }
    room_ = rows;
  }
  // Room for rows cells a column, the cells held kept; std::bad_alloc when refused.
  void Resize(size_t rows) {
    for (double*& block : blocks_) {
      void* moved = EMemoryManager::ResizeLoose(block, Bytes(rows));
      if (moved == nullptr) throw std::bad_alloc();
      block = static_cast<double*>(moved);
    }
    room_ = rows;
  }
  size_t Room() const { return room_; }
  void Clear() {
    for (double* block : blocks_) EMemoryManager::FreeLoose(block);
    blocks_.clear();
    room_ = 0;
  }
  size_t size() const { return blocks_.size(); }
  double* operator[](size_t j) const { return blocks_[j]; }
  // The column's block, no longer the table's.
  double* Release(size_t j) {
    double* block = blocks_[j];
    blocks_[j] = nullptr;
    return block;
  }

 private:
  static size_t Bytes(size_t rows) { return std::max<size_t>(rows, 1) * sizeof(double); }
  std::vector<double*> blocks_;
  size_t room_ = 0;
};

class DataTable {
 public:
  // Not-a-number codes outside the missing-value patterns.
  static constexpr uint64_t kTextTag = 0x7FF4000000000000ULL;
  static constexpr uint64_t kBlankBits = 0x7FF2000000000000ULL;
  static constexpr uint64_t kPayload = 0x0000FFFFFFFFFFFFULL;

  long rows = 0;
  long columns = 0;  // fixed by the first row
  // Row-major; or, when byColumns, in columnCells: a reader that fills columns lets
  // series in columns be handed on from where they lie.
  std::vector<double, UninitialisedAllocator<double>> cells;
  LooseColumns columnCells;
  // For each of columnCells, its cells that hold a text or a blank: how many, and the
  // first one's row (a column of numbers under a label can be read as it lies).
  struct Marks {
    size_t count = 0;
    size_t firstRow = 0;
  };
  std::vector<Marks> columnMarks;
  std::vector<std::string> texts;
  // Cells of the rows or the column a label line may lie in that were read as values from
  // words (NA, NaN, INF): their words, which such a line holds as names. By row, then column.
  struct Word {
    long row = 0, column = 0;
    std::string text;
  };
  std::vector<Word> words;
  bool byColumns = false;

  void Clear() {
    rows = columns = 0;
    cells.clear();
    columnCells.Clear();
    columnMarks.clear();
    texts.clear();
    words.clear();
    byColumns = false;
  }
  // The word a value cell was read from, or null.
  const std::string* WordAt(long row, long column) const {
    auto at = std::lower_bound(words.begin(), words.end(), std::pair(row, column), [](const Word& w, auto key) {
      return w.row < key.first || (w.row == key.first && w.column < key.second);
    });
    return at != words.end() && at->row == row && at->column == column ? &at->text : nullptr;
  }
  // A column handed on to a series reads as missing.
  double Cell(long row, long column) const {
    if (!byColumns) return cells[size_t(row * columns + column)];
    const double* cells = columnCells[size_t(column)];
    return cells != nullptr ? cells[row] : missing;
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
