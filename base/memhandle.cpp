// Growable arrays: linear growth while small, doubling once past four steps, and copies
// of very large arrays that let the user interface breathe every million elements.
#include "base/memhandle.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>

#include "base/messages.h"
#include "base/thread.h"

namespace zota {

namespace {

// Counted in elements, not bytes. 2,500,000 elements go as 1,000,000, 1,000,000 and 500,000, with
// a yield after the first two; exactly 1,000,000 go in one piece with no yield.
constexpr int64_t kCopyPiece = 1000000;

// Copies count elements in pieces, yielding after a piece whenever more than a piece
// remained before it.
void CopyElements(char* to, const char* from, int64_t count, int64_t elementSize) {
  int64_t done = 0;
  while (done < count) {
    int64_t remaining = count - done;
    int64_t piece = std::min(remaining, kCopyPiece);
    std::memcpy(to + done * elementSize, from + done * elementSize, size_t(piece * elementSize));
    done += piece;
    if (remaining > kCopyPiece) {
      YieldCheck(1);
    }
  }
}

// The product is checked because a wrapped one would ask for a small block that the later copy
// overruns. The message gets the size as a double, which can show a product too big for 64 bits.
uint64_t BlockBytes(int64_t elements, int64_t elementSize) {
  uint64_t bytes = 0;
  if (elements < 0 || elementSize < 0 ||
      __builtin_mul_overflow(uint64_t(elements), uint64_t(elementSize), &bytes)) {
    error(msg::kNoMemory, double(elements) * double(elementSize));
  }
  return bytes;
}

}  // namespace

// The class picked here also decides where the data block will come from. No data block is
// obtained yet, so capacity and count stay 0 and the first AllowFor gets one.
EMemoryHandle* EMemoryHandle::Create(long elementSize, MEMTYPE type) {
  EMemoryHandle* handle;
  size_t objectBytes;
  if (type == kPermanent) {
    handle = new EPermHandle;
    objectBytes = sizeof(EPermHandle);
  } else if (type == kLocked) {
    handle = new (kLocked) ELockedHandle;
    objectBytes = sizeof(ELockedHandle);
  } else {
    handle = new ETempHandle;
    objectBytes = sizeof(ETempHandle);
  }
  if (handle == nullptr) error(msg::kNoMemory, double(objectBytes));
  handle->elementSize = elementSize;
  handle->itemSize = uint64_t(elementSize);
  return handle;
}

EMemoryHandle* EMemoryHandle::Create(long elementSize, MEMTYPE type, long initialCapacity) {
  EMemoryHandle* handle = Create(elementSize, type);
  if (initialCapacity > 0) {
    uint64_t bytes = BlockBytes(initialCapacity, elementSize);
    void* block = handle->NewSubObject(bytes);
    if (block == nullptr) error(msg::kNoMemory, double(bytes));
    handle->data = block;
    handle->capacity = initialCapacity;
  }
  return handle;
}

EMemoryHandle* EMemoryHandle::Create(EMemoryHandle* source, MEMTYPE type) {
  EMemoryHandle* copy = Create(long(source->elementSize), type);
  copy->CopyFrom(source);
  return copy;
}

void EMemoryHandle::CopyFrom(const EMemoryHandle* source) {
  elementSize = source->elementSize;
  itemSize = source->itemSize;
  growthStep = source->growthStep;
  cursor = 0;
  // The block is sized by capacity, not count, so the copy can grow as far as the source before it
  // needs new storage. Only the elements in use are copied.
  uint64_t bytes = BlockBytes(source->capacity, source->elementSize);
  void* block = NewSubObject(bytes);
  if (block == nullptr) error(msg::kNoMemory, double(bytes));
  data = block;
  capacity = source->capacity;
  count = source->count;
  if (count > 0) {
    CopyElements(static_cast<char*>(data), static_cast<const char*>(source->data), count,
                 elementSize);
  }
}

EPermHandle::EPermHandle(EMemoryHandle* source) { CopyFrom(source); }

// Releases the data block with the array object. ETempHandle declares no such destructor.
EPermHandle::~EPermHandle() { KillSubObject(data); }

ELockedHandle::~ELockedHandle() { KillSubObject(data); }

// Growth moves the elements to a new block and releases the old one, so addresses taken into the
// array before a growing call are stale afterwards.
void* EMemoryHandle::AllowFor(long n) {
  if (capacity >= n) {
    if (count < n) count = n;
    return data;
  }
  int64_t wanted = std::max<int64_t>(n, capacity + growthStep);
  // The test amounts to capacity above four steps. With a step of 100, appending one by one gives
  // capacities 100, 200, 300, 400 and 500; the 501st element then asks for 2 * 501 = 1002.
  if (capacity + growthStep > 5 * growthStep) wanted = 2 * int64_t(n);
  uint64_t bytes = BlockBytes(wanted, elementSize);
  // The count rises only once the storage is there, so a refusal leaves the array intact
  // for the error recovery instead of handing out a null block.
  void* block = NewSubObject(bytes);
  if (block == nullptr) error(msg::kNoMemory, double(bytes));
  if (data != nullptr) {
    try {
      // All of the old capacity is copied, not just count elements, so bytes written beyond the
      // count survive a growth. Data and capacity still describe the old block here, which keeps
      // the array usable if the copy is interrupted.
      CopyElements(static_cast<char*>(block), static_cast<const char*>(data), capacity,
                   elementSize);
    } catch (...) {
      KillSubObject(block);  // a stop request during a huge copy
      throw;
    }
    KillSubObject(data);
  }
  data = block;
  capacity = wanted;
  if (count < n) count = n;
  return data;
}

void* EMemoryHandle::AddOne(EMemoryHandle* unused, ...) {
  // Taken before AllowFor, which raises the count itself.
  int64_t at = count;
  char* slot = static_cast<char*>(AllowFor(long(at + 1))) + at * elementSize;
  va_list arguments;
  va_start(arguments, unused);
  if (elementSize == 1) {
    *slot = char(va_arg(arguments, int));
  } else if (itemSize == 8) {
    int64_t value = va_arg(arguments, int64_t);
    std::memcpy(slot, &value, 8);
  } else if (itemSize == 2 || itemSize == 4) {
    int value = va_arg(arguments, int);
    // For an item size of 2, the value 70000 keeps only its low 16 bits and is stored as 4464.
    std::memcpy(slot, &value, itemSize);  // little-endian: the low bytes
  } else {
    const void* from = va_arg(arguments, const void*);
    // The smaller of the two sizes keeps the copy inside the slot when itemSize is larger than
    // elementSize.
    std::memcpy(slot, from, std::min<uint64_t>(itemSize, uint64_t(elementSize)));
  }
  va_end(arguments);
  return slot;
}

void* EMemoryHandle::AddOneStruct(const void* element) {
  int64_t at = count;
  char* slot = static_cast<char*>(AllowFor(long(at + 1))) + at * elementSize;
  std::memcpy(slot, element, size_t(elementSize));
  return slot;
}

void EMemoryHandle::Adjust(long n) {
  if (n < 0) n = 0;
  // AllowFor only ever raises the count, so shrinking is done by the assignment after it: from 10
  // elements, Adjust(3) leaves 10 here and 3 below, with the capacity unchanged.
  AllowFor(n);
  count = n;
}

}  // namespace zota
