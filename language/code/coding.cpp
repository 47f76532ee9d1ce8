// The compiled-code buffer's creation and appends; growth is the growable array's.
#include "language/code/coding.h"

#include <cstring>

namespace zota {

namespace {
}

// The storage class picks the concrete handle type; its size is noted only for the error message.
// A capacity of zero creates the buffer without a data block.
ECoding* ECoding::Create(unsigned long capacity, MEMTYPE type) {
  ECoding* code;
  size_t objectBytes;
  if (type == kPermanent) {
    code = new ECodingPerm;
    objectBytes = sizeof(ECodingPerm);
  } else if (type == kLocked) {
    code = new (kLocked) ECodingLocked;
    objectBytes = sizeof(ECodingLocked);
  } else {
    code = new ECodingTemp;
    objectBytes = sizeof(ECodingTemp);
  }
  if (code == nullptr) error(msg::kNoMemory, double(objectBytes));
  code->elementSize = sizeof(int64_t);
  code->itemSize = sizeof(int64_t);
  code->growthStep = int64_t(capacity);
  if (capacity > 0) {
    uint64_t bytes = 0;
    // Checked because a wrapped product would obtain a small block while capacity recorded a large
    // one.
    if (__builtin_mul_overflow(uint64_t(capacity), uint64_t(sizeof(int64_t)), &bytes)) {
      error(msg::kNoMemory, double(capacity) * double(sizeof(int64_t)));
    }
    void* block = code->NewSubObject(bytes);
    if (block == nullptr) error(msg::kNoMemory, double(bytes));
    code->data = block;
    code->capacity = int64_t(capacity);
  }
  return code;
}

int64_t* ECoding::InsertWords(long n, const int64_t* words) {
  const int64_t at = count;
  // Nothing is appended, and the result is null while the buffer has no block yet.
  if (n <= 0) return data == nullptr ? nullptr : Words() + at;
  AllowFor(long(at + n));
  // Computed after AllowFor, since growth can move the block; the position was taken from count
  // beforehand.
  int64_t* first = Words() + at;
  std::memcpy(first, words, size_t(n) * sizeof(int64_t));
  return first;
}

}  // namespace zota
