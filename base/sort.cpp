// Heap sort over elements of any width, with a progress display for large inputs:
// J. W. J. Williams, "Algorithm 232: Heapsort", CACM 7 (1964) 347-348, with the heap
// built as in R. W. Floyd, "Algorithm 245: Treesort 3", CACM 7 (1964) 701.
#include "base/sort.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "base/user_interface.h"

namespace zota {

namespace {

// The width travels with the sort rather than in a shared variable, so that two threads
// may sort at once.
struct Heap {
  char* base;
  long width;
  SortCompare compare;
  void* context;

  void* At(long i) const { return base + i * width; }

  void Swap(long i, long j) const {
    char* a = base + i * width;
    char* b = base + j * width;
    if (width == 8) {
      uint64_t x, y;
      std::memcpy(&x, a, 8);
      std::memcpy(&y, b, 8);
      std::memcpy(a, &y, 8);
      std::memcpy(b, &x, 8);
      return;
    }
    char chunk[64];
    for (long done = 0; done < width; done += long(sizeof chunk)) {
      const size_t n = size_t(width - done) < sizeof chunk ? size_t(width - done) : sizeof chunk;
      std::memcpy(chunk, a + done, n);
      std::memcpy(a + done, b + done, n);
      std::memcpy(b + done, chunk, n);
    }
  }

  // Moves element i down the heap of n elements until its children are not above it.
  void SiftDown(long i, long n) const {
    for (long child = 2 * i + 1; child < n; i = child, child = 2 * i + 1) {
      if (child + 1 < n && compare(At(child), At(child + 1), context) < 0) ++child;
      if (compare(At(i), At(child), context) >= 0) return;
      Swap(i, child);
    }
  }
};

// Closes the progress display however the sort ends: a comparison may raise an error.
class ProgressScope {
 public:
  explicit ProgressScope(long count) : shown_(count > 1000 && TheUserInterface().HaveProgressBox()) {
    if (!shown_) return;
    TheUserInterface().BeginWorking(nullptr);
    TheUserInterface().BeginProgress(1, std::pow(double(count), 1.5));
  }
  ~ProgressScope() {
    if (shown_) TheUserInterface().EndWorking();
  }
  void Report(long done) const {
    if (shown_) TheUserInterface().AlterProgress(std::pow(double(done), 1.5));
  }
  ProgressScope(const ProgressScope&) = delete;
  ProgressScope& operator=(const ProgressScope&) = delete;

 private:
  bool shown_;
};

}  // namespace

void SortArray(void* base, long count, long width, SortCompare compare, void* context) {
  if (count < 2 || width <= 0) return;
  const Heap heap{static_cast<char*>(base), width, compare, context};
  ProgressScope progress(count);
  for (long i = count / 2 - 1; i >= 0; --i) heap.SiftDown(i, count);
  for (long last = count - 1; last > 0; --last) {
    heap.Swap(0, last);
    heap.SiftDown(0, last);
    progress.Report(count - last + 1);
  }
}

int DoubleCompare(void* a, void* b, void*) {
  const double d = *static_cast<double*>(a) - *static_cast<double*>(b);
  if (d < 0) return -1;
  return d != 0 ? 1 : 0;
}

int IntegerPtrCompare(void* a, void* b, void*) {
  const int64_t x = **static_cast<int64_t**>(a), y = **static_cast<int64_t**>(b);
  return x < y ? -1 : (x > y ? 1 : 0);
}

}  // namespace zota
