// Growable arrays: the growth rule, appends, copies in every storage class, and refusal
// of storage.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/memhandle.h"
#include "base/memory.h"

namespace zota {
namespace {

// Frees an array of any class the way its owner would.
void Drop(EMemoryHandle* h) {
  // Permanent and locked arrays have a negative memType and must be deleted. A temporary array
  // carries its pool level there and is released with that level, so deleting it here would be
  // wrong.
  if (h->memType < 0) delete h;
}

TEST(MemHandleGrowth, StepsWhileSmallThenDoubles) {
  // The expected capacities fit one rule: take the larger of the request and capacity + step while
  // that is at most five steps, otherwise twice the request. With step 20, a request for 51 at
  // capacity 50 gives 70; a request for 92 at capacity 90 would give 110, past 100, so it gives
  // 184.
  struct Case {
    int64_t step;
    std::vector<std::pair<long, int64_t>> allowAndCapacity;
  } cases[] = {
      {100, {{1, 100}, {100, 100}, {101, 200}, {300, 300}, {500, 500}, {501, 1002}, {1003, 2006}}},
      {1, {{1, 1}, {2, 2}, {4, 4}, {5, 5}, {6, 12}, {13, 26}}},
      {20, {{50, 50}, {51, 70}, {71, 90}, {92, 184}, {185, 370}}},
  };
  for (const Case& c : cases) {
    EMemoryHandle* h = EMemoryHandle::Create(8, kPermanent);
    h->growthStep = c.step;
    for (auto [n, capacity] : c.allowAndCapacity) {
      // The requests run on one array in ascending order, so each expected capacity depends on the
      // one before it.
      h->AllowFor(n);
      EXPECT_EQ(h->capacity, capacity) << "step " << c.step << ", AllowFor(" << n << ")";
      EXPECT_EQ(h->count, n);
    }
    Drop(h);
  }
}

TEST(MemHandleGrowth, NoGrowthWithinCapacityAndCountNeverFalls) {
  EMemoryHandle* h = EMemoryHandle::Create(4, kPermanent);
  EXPECT_EQ(h->data, nullptr);
  EXPECT_EQ(h->itemSize, 4u);
  EXPECT_EQ(h->growthStep, 100);
  // With the default step of 100 this first request already provides 100 items, so the later
  // request for 80 must neither move the block nor allocate.
  void* data = h->AllowFor(50);
  int64_t bytes = EMemoryManager::BytesInUse();
  EXPECT_EQ(h->AllowFor(80), data);
  EXPECT_EQ(h->count, 80);
  EXPECT_EQ(h->AllowFor(10), data);
  EXPECT_EQ(h->count, 80);
  EXPECT_EQ(EMemoryManager::BytesInUse(), bytes);
  Drop(h);
}

TEST(MemHandleGrowth, ContentsSurviveGrowthInEveryClass) {
  for (MEMTYPE type : {kPermanent, kLocked, MEMTYPE(0)}) {
    // Class 0 takes its storage from the current temporary level. A level of its own lets
    // PopToLevel release that array, while Drop handles the other two classes.
    int saved = EMemoryManager::PushTemp(0);
    EMemoryHandle* h = EMemoryHandle::Create(sizeof(double), type);
    // A step of 3 forces many reallocations within 1000 appends, so the contents are moved again
    // and again.
    h->growthStep = 3;
    for (int i = 0; i < 1000; ++i) {
      double v = i * 0.5;
      h->AddOneStruct(&v);
    }
    EXPECT_EQ(h->count, 1000);
    bool same = true;
    for (int i = 0; i < 1000; ++i) same = same && h->As<double>()[i] == i * 0.5;
    EXPECT_TRUE(same) << "class " << type;
    if (type == kLocked) {
      // The header lies directly before the data. Checking it after growth shows that the
      // replacement blocks are locked too, not just the first.
      EXPECT_EQ((static_cast<PERMHEADER*>(h->data) - 1)->locked, 1);
    }
    Drop(h);
    EMemoryManager::PopToLevel(saved);
  }
}

TEST(MemHandleAppend, AddOneTakesTheArgumentByItemSize) {
  EMemoryHandle* bytes = EMemoryHandle::Create(1, kPermanent);
  // With an item size of 1 the argument is the value itself, and only its low byte is stored:
  // 0x1234 leaves 0x34.
  auto* at = static_cast<unsigned char*>(bytes->AddOne(nullptr, 0x1234));
  EXPECT_EQ(*at, 0x34);
  EXPECT_EQ(at, bytes->data);
  EXPECT_EQ(bytes->count, 1);

  EMemoryHandle* pointers = EMemoryHandle::Create(8, kPermanent);
  int target = 0;
  pointers->AddOne(nullptr, &target);
  // 2^40 does not fit in 32 bits, so a value narrowed on its way through the argument would be
  // noticed.
  pointers->AddOne(nullptr, int64_t(1) << 40);
  EXPECT_EQ(pointers->As<int*>()[0], &target);
  EXPECT_EQ(pointers->As<int64_t>()[1], int64_t(1) << 40);

  EMemoryHandle* ints = EMemoryHandle::Create(4, kPermanent);
  ints->AddOne(nullptr, -5);
  EXPECT_EQ(ints->As<int32_t>()[0], -5);

  struct Triple {
    int32_t a, b, c;
  } t{1, 2, 3};
  EMemoryHandle* triples = EMemoryHandle::Create(sizeof(Triple), kPermanent);
  // At 12 bytes the item is no plain value, so the argument is the address of the item to copy.
  auto* placed = static_cast<Triple*>(triples->AddOne(nullptr, &t));
  EXPECT_EQ(placed->c, 3);
  EXPECT_EQ(static_cast<Triple*>(triples->Address(0)), placed);

  for (EMemoryHandle* h : {bytes, pointers, ints, triples}) Drop(h);
}

TEST(MemHandleAppend, AdjustSetsTheCountAndKeepsStorage) {
  EMemoryHandle* h = EMemoryHandle::CreateNew(16);
  EXPECT_EQ(h->memType, kLocked);
  h->Adjust(30);
  EXPECT_EQ(h->count, 30);
  void* data = h->data;
  // Unlike AllowFor, Adjust can lower the count. The block stays for reuse.
  h->Adjust(0);
  EXPECT_EQ(h->count, 0);
  EXPECT_EQ(h->data, data);
  Drop(h);
}

TEST(MemHandleCreate, InitialCapacityIsReallyThere) {
  EMemoryHandle* h = EMemoryHandle::Create(sizeof(double), kPermanent, 25);
  h->growthStep = 25;
  EXPECT_EQ(h->capacity, 25);
  EXPECT_EQ(h->count, 0);
  void* data = h->data;
  ASSERT_NE(data, nullptr);
  // A request for exactly the initial capacity must return the same block; the memset then writes
  // to all 25 items.
  EXPECT_EQ(h->AllowFor(25), data);
  std::memset(data, 0, 25 * sizeof(double));
  Drop(h);
}

TEST(MemHandleCreate, CopiesKeepShapeAndContentsInTheRequestedClass) {
  EMemoryHandle* source = EMemoryHandle::Create(sizeof(int64_t), kPermanent);
  source->growthStep = 7;
  for (int64_t i = 0; i < 10; ++i) source->AddOne(nullptr, i * i);
  // A nonzero cursor is needed here to show that a copy starts again at 0 instead of inheriting
  // it.
  source->cursor = 4;
  for (MEMTYPE type : {kPermanent, kLocked, MEMTYPE(0)}) {
    int saved = EMemoryManager::PushTemp(0);
    EMemoryHandle* copy = EMemoryHandle::Create(source, type);
    EXPECT_EQ(copy->capacity, source->capacity);
    EXPECT_EQ(copy->count, 10);
    EXPECT_EQ(copy->growthStep, 7);
    EXPECT_EQ(copy->cursor, 0);
    EXPECT_NE(copy->data, source->data);
    EXPECT_EQ(std::memcmp(copy->data, source->data, 10 * sizeof(int64_t)), 0);
    // A temporary copy records the level it was made on, which is one above the level saved before
    // the push.
    EXPECT_EQ(copy->memType, type == kPermanent || type == kLocked ? type : saved + 1);
    Drop(copy);
    EMemoryManager::PopToLevel(saved);
  }
  EPermHandle direct(source);
  EXPECT_EQ(direct.As<int64_t>()[9], 81);
  Drop(source);
}

TEST(MemHandleCreate, CopyOfAnEmptyArrayHasAnEmptyBlock) {
  EMemoryHandle* empty = EMemoryHandle::Create(8, kPermanent);
  EMemoryHandle* copy = EMemoryHandle::Create(empty, kPermanent);
  EXPECT_EQ(copy->capacity, 0);
  EXPECT_EQ(copy->count, 0);
  Drop(copy);
  Drop(empty);
}

// An array whose storage class refuses every request.
class RefusingHandle : public EPermObject, public virtual EMemoryHandle {
 public:
  // AllowFor obtains its storage through this virtual call, so returning null simulates exhaustion
  // without using up memory.
  void* NewSubObject(unsigned long) override { return nullptr; }
};

TEST(MemHandleRefusal, RefusedStorageIsAnErrorAndLeavesTheArrayAlone) {
  RefusingHandle h;
  // The object is built directly and not through Create, so its sizes have to be set by hand
  // before storage is requested.
  h.elementSize = h.itemSize = 8;
  EXPECT_THROW(h.AllowFor(1), int);
  EXPECT_EQ(h.data, nullptr);
  EXPECT_EQ(h.count, 0);
  EXPECT_EQ(h.capacity, 0);
  EMemoryHandle* huge = EMemoryHandle::Create(long(1) << 40, kPermanent);
  // 2^30 items of 2^40 bytes make 2^70, beyond 64 bits. The product must be refused, not wrapped
  // to a small size.
  EXPECT_THROW(huge->AllowFor(long(1) << 30), int);  // the byte count overflows
  Drop(huge);
}

}  // namespace
}  // namespace zota
