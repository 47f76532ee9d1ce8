// Managed objects: where each storage base puts the object and its companion storage.
#include <gtest/gtest.h>

#include "base/memory.h"
#include "base/object.h"

namespace zota {
namespace {

struct PermThing : EPermObject {
  int value = 7;
};
struct LockedThing : ELockedObject {
  int value = 8;
};
struct TempThing : ETempObject {
  int value = 9;
};

// Steps back one PERMHEADER from the block's address. This holds for permanent and locked blocks
// only, so the tests never use it on temporary storage.
PERMHEADER* HeaderOf(void* p) { return static_cast<PERMHEADER*>(p) - 1; }

TEST(ObjectStorage, EachBaseRecordsItsClassAndFunctions) {
  PermThing* perm = new PermThing;
  LockedThing* locked = new LockedThing;
  // PushTemp returns the level that was current before, so the new level is saved + 1 and
  // PopToLevel(saved) undoes the push.
  int saved = EMemoryManager::PushTemp(0);
  TempThing* temp = new TempThing;
  EXPECT_EQ(perm->memType, kPermanent);
  EXPECT_EQ(perm->allocFunction, &EMemoryManager::AllocPerm);
  EXPECT_EQ(perm->releaseFunction, &EMemoryManager::FreePerm);
  EXPECT_EQ(locked->memType, kLocked);
  EXPECT_EQ(locked->allocFunction, &EMemoryManager::AllocLocked);
  EXPECT_EQ(locked->releaseFunction, &EMemoryManager::FreePerm);
  EXPECT_EQ(temp->memType, saved + 1);
  EXPECT_EQ(temp->allocFunction, &EMemoryManager::AllocTemp);
  EXPECT_EQ(temp->releaseFunction, &EMemoryManager::FreeNull);
  EXPECT_EQ(HeaderOf(perm)->locked, 0);
  EXPECT_EQ(HeaderOf(locked)->locked, 1);
  // 7 + 8 + 9 = 24: the recorded storage fields and the members do not overwrite each other.
  EXPECT_EQ(perm->value + locked->value + temp->value, 24);
  delete perm;
  delete locked;
  // Releases temp, which is not deleted above because its level owns it.
  EMemoryManager::PopToLevel(saved);
}

TEST(ObjectStorage, DeletingPermanentAndLockedObjectsReleasesTheirBlocks) {
  // Compared again at the end, so any byte that a delete failed to give back would show.
  int64_t before = EMemoryManager::BytesInUse();
  PermThing* perm = new PermThing;
  LockedThing* locked = new (kPermanent) LockedThing;  // the class argument is not consulted
  EXPECT_EQ(HeaderOf(locked)->locked, 1);
  EXPECT_GT(EMemoryManager::BytesInUse(), before);
  delete perm;
  delete locked;
  PermThing* none = nullptr;
  delete none;
  EXPECT_EQ(EMemoryManager::BytesInUse(), before);
}

TEST(ObjectStorage, CompanionStorageFollowsTheObjectsClass) {
  PermThing perm;  // on the stack: only its companion storage is managed
  LockedThing locked;
  void* p = perm.NewSubObject(40);
  void* l = locked.NewSubObject(40);
  EXPECT_EQ(HeaderOf(p)->locked, 0);
  EXPECT_EQ(HeaderOf(l)->locked, 1);
  // Taken after both allocations, so releasing them must bring the figure below it.
  int64_t before = EMemoryManager::BytesInUse();
  perm.KillSubObject(p);
  locked.KillSubObject(l);
  EXPECT_LT(EMemoryManager::BytesInUse(), before);
  perm.KillSubObject(nullptr);  // ignored
  locked.KillSubObject(nullptr);
}

TEST(ObjectStorage, TemporaryCompanionStorageStaysAtTheObjectsLevel) {
  int saved = EMemoryManager::PushTemp(0);
  EMemoryManager::PushTemp(0);
  EMemoryManager::PushTemp(0);
  // The level the object will belong to. One more push follows its creation, so made + 1 is then
  // current, and storage wrongly taken from the current level would show in that count.
  int made = EMemoryManager::CurrentLevel();
  TempThing* temp = new TempThing;
  EXPECT_EQ(temp->memType, made);
  EMemoryManager::PushTemp(0);
  ETempManager* pool = EMemoryManager::CurrentPool();
  int64_t atMade = pool->levels[made].count;
  int64_t atTop = pool->levels[made + 1].count;
  void* sub = temp->NewSubObject(64);
  EXPECT_NE(sub, nullptr);
  EXPECT_EQ(pool->levels[made].count, atMade + 1);
  EXPECT_EQ(pool->levels[made + 1].count, atTop);
  temp->KillSubObject(sub);  // nothing happens
  delete temp;               // nor here: the level owns the storage
  // Still one more than before: neither call above lowered the count, and the storage goes only
  // when the level is popped.
  EXPECT_EQ(pool->levels[made].count, atMade + 1);
  EMemoryManager::PopToLevel(saved);
}

}  // namespace
}  // namespace zota
