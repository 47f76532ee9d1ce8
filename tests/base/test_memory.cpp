// The memory manager: block sizes, the permanent list across threads, sub-allocation,
// the temporary pool's levels and pages, and the guard zones of verbose mode.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "base/memory.h"
#include "base/thread.h"

namespace zota {
namespace {

constexpr uint64_t kPage = 1048536;  // data bytes of a default page

bool FailedExit(int status) { return !(WIFEXITED(status) && WEXITSTATUS(status) == 0); }

// Runs a body on a thread of its own, so it starts from a fresh, unshared pool.
template <typename Body>
void OnFreshThread(Body body) {
  std::thread worker(body);
  worker.join();
}

TEST(MemoryPermanent, RequestsArePaddedToEightBytes) {
  struct Case {
    uint64_t count, size, dataBytes;
  } cases[] = {{1, 1, 8}, {3, 12, 48}, {2, 8, 16}, {0, 5, 0}, {5, 0, 0}, {1, 17, 24}};
  for (const Case& c : cases) {
    int64_t before = EMemoryManager::BytesInUse();
    void* p = EMemoryManager::AllocPerm(c.count, c.size);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 8, 0u);
    EXPECT_EQ(EMemoryManager::BytesInUse() - before, int64_t(sizeof(PERMHEADER) + c.dataBytes))
        << c.count << " x " << c.size;
    EMemoryManager::FreePerm(p);
    EXPECT_EQ(EMemoryManager::BytesInUse(), before);
  }
}

TEST(MemoryPermanent, OverflowingRequestIsRefusedWithNull) {
  EXPECT_EQ(EMemoryManager::AllocPerm(uint64_t(1) << 62, 64), nullptr);
  EXPECT_EQ(EMemoryManager::AllocLocked(UINT64_MAX, 8), nullptr);
  EXPECT_EQ(EMemoryManager::AllocSub(UINT64_MAX, UINT64_MAX), nullptr);
}

TEST(MemoryPermanent, NullPointersAreIgnored) {
  int64_t before = EMemoryManager::BytesInUse();
  EMemoryManager::FreePerm(nullptr);
  EMemoryManager::LockPerm(nullptr);
  EXPECT_EQ(EMemoryManager::BytesInUse(), before);
}

TEST(MemoryPermanent, LockedFlagIsInTheHeader) {
  void* locked = EMemoryManager::AllocLocked(1, 32);
  void* plain = EMemoryManager::AllocPerm(1, 32);
  EXPECT_EQ((static_cast<PERMHEADER*>(locked) - 1)->locked, 1);
  EXPECT_EQ((static_cast<PERMHEADER*>(plain) - 1)->locked, 0);
  EMemoryManager::LockPerm(plain);
  EXPECT_EQ((static_cast<PERMHEADER*>(plain) - 1)->locked, 1);
  EMemoryManager::FreePerm(locked);
  EMemoryManager::FreePerm(plain);
}

// Frees blocks from the middle and both ends of the list, then lets FreePermAll walk what
// is left: a broken link would free a block twice or lose one.
TEST(MemoryPermanent, FreePermAllKeepsLockedBlocksAndDropsChunks) {
  EXPECT_EXIT(
      {
        int64_t base = EMemoryManager::BytesInUse();
        std::vector<void*> blocks;
        for (int i = 0; i < 6; ++i) blocks.push_back(EMemoryManager::AllocPerm(1, 100));
        void* locked = EMemoryManager::AllocLocked(1, 64);
        void* lockedLater = EMemoryManager::AllocPerm(1, 64);
        EMemoryManager::LockPerm(lockedLater);
        void* sub = EMemoryManager::AllocSub(1, 16);
        EMemoryManager::FreePerm(blocks[0]);  // the oldest
        EMemoryManager::FreePerm(blocks[3]);  // a middle one
        EMemoryManager::FreePerm(blocks[5]);  // newest of the plain ones
        EMemoryManager::FreePermAll(FALSE);
        int64_t kept = EMemoryManager::BytesInUse() - base;
        bool ok = kept == int64_t(2 * (sizeof(PERMHEADER) + 64));
        std::memset(locked, 1, 64);  // still ours
        std::memset(lockedLater, 1, 64);
        // The next piece comes from a fresh chunk, not the released one.
        void* again = EMemoryManager::AllocSub(1, 16);
        ok = ok && again != nullptr && EMemoryManager::BytesInUse() - base - kept ==
                                           int64_t(sizeof(PERMHEADER) + kPage);
        (void)sub;
        EMemoryManager::FreePerm(locked);
        EMemoryManager::FreePerm(lockedLater);
        EMemoryManager::FreePermAll(FALSE);
        std::exit(ok && EMemoryManager::BytesInUse() == base ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(MemorySub, SmallPiecesShareAChunkAndLargeOnesGetABlock) {
  EXPECT_EXIT(
      {
        EMemoryManager::FreePermAll(FALSE);  // no chunk current
        int64_t base = EMemoryManager::BytesInUse();
        auto* a = static_cast<char*>(EMemoryManager::AllocSub(1, 5));
        auto* b = static_cast<char*>(EMemoryManager::AllocSub(2, 12));
        bool ok = b == a + 8 && EMemoryManager::BytesInUse() - base ==
                                    int64_t(sizeof(PERMHEADER) + kPage);
        int64_t mid = EMemoryManager::BytesInUse();
        void* big = EMemoryManager::AllocSub(1, kPage / 2 + 8);
        ok = ok && big != nullptr &&
             EMemoryManager::BytesInUse() - mid == int64_t(sizeof(PERMHEADER) + kPage / 2 + 12);  // padded to 8
        auto* c = static_cast<char*>(EMemoryManager::AllocSub(1, 8));
        ok = ok && c == b + 32;  // two 12-byte elements padded to 16
        // A piece that does not fit what is left starts a new chunk.
        const uint64_t half = kPage / 2 - 4;  // the largest piece still carved
        auto* d = static_cast<char*>(EMemoryManager::AllocSub(1, half));
        auto* e = static_cast<char*>(EMemoryManager::AllocSub(1, half));
        ok = ok && d == c + 8 && e != d + half;
        EMemoryManager::FreePermAll(FALSE);
        std::exit(ok && EMemoryManager::BytesInUse() == base ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(MemoryPermanent, ConcurrentAllocationsKeepTheListIntact) {
  int64_t before = EMemoryManager::BytesInUse();
  std::vector<std::thread> workers;
  for (int t = 0; t < 4; ++t) {
    workers.emplace_back([t] {
      std::vector<void*> mine;
      for (int i = 0; i < 5000; ++i) {
        mine.push_back(t % 2 ? EMemoryManager::AllocLocked(1, 24 + i % 40)
                             : EMemoryManager::AllocPerm(1, 24 + i % 40));
        if (i % 3 == 0) {
          EMemoryManager::FreePerm(mine.back());
          mine.pop_back();
        }
      }
      for (void* p : mine) EMemoryManager::FreePerm(p);
    });
  }
  for (auto& w : workers) w.join();
  // The workers registered themselves on first use of nothing temporary: only permanent
  // storage was touched, so the count is back where it was.
  EXPECT_EQ(EMemoryManager::BytesInUse(), before);
}

TEST(MemoryTemp, HalfPageBoundaryDecidesBetweenCarvingAndOwnPage) {
  int saved = EMemoryManager::PushTemp(0);
  auto* a = static_cast<char*>(EMemoryManager::AllocTemp(1, 8));
  auto* b = static_cast<char*>(EMemoryManager::AllocTemp(1, 524264));  // largest carved
  EXPECT_EQ(b, a + 8);
  int64_t before = EMemoryManager::BytesInUse();
  auto* c = static_cast<char*>(EMemoryManager::AllocTemp(1, 524272));  // a page of its own
  EXPECT_EQ(EMemoryManager::BytesInUse() - before, int64_t(524272 + sizeof(TEMPPAGE)));
  auto* d = static_cast<char*>(EMemoryManager::AllocTemp(1, 8));
  EXPECT_EQ(d, b + 524264) << "the big page must not become current";
  EXPECT_NE(c, nullptr);
  EXPECT_EQ(EMemoryManager::TempRequired, 1);
  EMemoryManager::PopToLevel(saved);
}

TEST(MemoryTemp, LevelsAreReleasedWhole) {
  OnFreshThread([] {
    EXPECT_EQ(EMemoryManager::CurrentLevel(), 0);  // registers the thread and its first page
    int64_t start = EMemoryManager::BytesInUse();
    EXPECT_EQ(EMemoryManager::PushTemp(0), 0);
    EXPECT_EQ(EMemoryManager::CurrentLevel(), 1);
    for (int i = 0; i < 5; ++i) EMemoryManager::AllocTemp(1, 400000);  // several pages
    EXPECT_EQ(EMemoryManager::PushTemp(4096), 1);
    EXPECT_EQ(EMemoryManager::CurrentPool()->levels[2].pageSize, 4096u);
    OurTemp(100);
    EXPECT_GT(EMemoryManager::BytesInUse(), start);
    EXPECT_EQ(EMemoryManager::PopTemp(), 1);
    EMemoryManager::PopToLevel(0);
    EXPECT_EQ(EMemoryManager::CurrentLevel(), 0);
    EXPECT_EQ(EMemoryManager::BytesInUse(), start);
  });
}

TEST(MemoryTemp, FreeToLevelEmptiesButKeepsTheLevel) {
  OnFreshThread([] {
    ETempManager* pool = EMemoryManager::CurrentPool();
    TEMPPAGE* first = pool->firstPage;
    ASSERT_NE(first, nullptr);
    int64_t start = EMemoryManager::BytesInUse();
    for (int i = 0; i < 4; ++i) EMemoryManager::AllocTemp(1, 500000);  // past the first page
    EMemoryManager::PushTemp(0);
    EMemoryManager::PushTemp(0);
    EMemoryManager::AllocTemp(1, 64);
    EMemoryManager::FreeToLevel(1);
    EXPECT_EQ(pool->level, 1);
    EXPECT_EQ(pool->levels[1].pages, nullptr);
    EXPECT_EQ(pool->levels[1].count, 0);
    EMemoryManager::FreeToLevel(5);  // above the current level: nothing happens
    EXPECT_EQ(pool->level, 1);
    EMemoryManager::FreeToLevel(0);
    EXPECT_EQ(pool->level, 0);
    EXPECT_EQ(pool->levels[0].pages, first);
    EXPECT_EQ(pool->levels[0].current, first);
    EXPECT_EQ(first->free, first->size);
    EXPECT_EQ(EMemoryManager::BytesInUse(), start);
    // The emptied first page is carved again from its start.
    EXPECT_EQ(EMemoryManager::AllocTemp(1, 8), static_cast<void*>(first->Data()));
  });
}

TEST(MemoryTemp, WholePoolReleaseReturnsToTheFirstPage) {
  OnFreshThread([] {
    ETempManager* pool = EMemoryManager::CurrentPool();
    int64_t start = EMemoryManager::BytesInUse();
    EMemoryManager::AllocTemp(1, 900000);
    EMemoryManager::PushTemp(0);
    EMemoryManager::AllocTemp(1, 900000);
    EMemoryManager::PushTemp(0);
    EMemoryManager::FreeTemp();
    EXPECT_EQ(pool->level, 0);
    EXPECT_EQ(pool->levels[0].pages, pool->firstPage);
    EXPECT_EQ(EMemoryManager::BytesInUse(), start);
  });
}

// A level's dropped page is kept for the next level, for requests of its own size only, and
// (under AddressSanitizer) stays out of bounds while it waits.
TEST(MemoryTemp, DroppedPagesAreTakenAgainByTheirSizeOnly) {
  OnFreshThread([] {
    ETempManager* pool = EMemoryManager::CurrentPool();
    int64_t start = EMemoryManager::BytesInUse();
    // The thread's record may be an earlier one's, spares and all: a level takes them first.
    EMemoryManager::PushTemp(0);
    for (int k = 0; k < 2 * kSpareTempPages + 2; ++k) EMemoryManager::AllocTemp(1, 524264);
    ASSERT_EQ(pool->spareCount, 0);
    EMemoryManager::PushTemp(0);
    auto* kept = static_cast<char*>(EMemoryManager::AllocTemp(1, 100));
    TEMPPAGE* page = pool->levels[2].pages;
    EMemoryManager::PopTemp();
    EXPECT_EQ(pool->spareCount, 1);
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_TRUE(__asan_address_is_poisoned(kept));
#endif
    EMemoryManager::PushTemp(0);
    int64_t before = EMemoryManager::BytesInUse();
    auto* big = static_cast<char*>(EMemoryManager::AllocTemp(1, 900000));  // a page of its own size
    EXPECT_NE(pool->levels[2].pages, page);
    std::memset(big, 1, 900000);
    auto* again = static_cast<char*>(EMemoryManager::AllocTemp(1, 100));
    EXPECT_EQ(again, kept);
    EXPECT_EQ(pool->levels[2].current, page);
    std::memset(again, 2, page->size);  // all of it usable again
    EXPECT_EQ(EMemoryManager::BytesInUse() - before, int64_t(900000 + page->size + 2 * sizeof(TEMPPAGE)));
    EMemoryManager::PopToLevel(0);
    // Pages past the spares' room go back to the system.
    EXPECT_EQ(pool->spareCount, kSpareTempPages);
    EXPECT_EQ(EMemoryManager::BytesInUse(), start);
  });
}

// A zeroed block reads as zeros whatever it is carved from or taken as: a dirtied carved
// piece, a dirtied spare of the pool's size, a large block of its own (a mapping, counted in
// use while it lives and given back whole with its level).
TEST(MemoryTemp, ZeroedBlocksAreZerosWhereverTheyComeFrom) {
  OnFreshThread([] {
    ETempManager* pool = EMemoryManager::CurrentPool();
    const uint64_t pageSize = pool->levels[0].pageSize;
    auto allZero = [](const void* p, uint64_t bytes) {
      const auto* c = static_cast<const unsigned char*>(p);
      return std::all_of(c, c + bytes, [](unsigned char b) { return b == 0; });
    };
    int64_t start = EMemoryManager::BytesInUse();
    EMemoryManager::PushTemp(0);
    std::memset(EMemoryManager::AllocTemp(1, 4096), 0xFF, 4096);
    std::memset(EMemoryManager::AllocTemp(1, pageSize), 0xFF, pageSize);
    EMemoryManager::PopToLevel(0);
    ASSERT_GT(pool->spareCount, 0);
    EMemoryManager::PushTemp(0);
    EXPECT_TRUE(allZero(EMemoryManager::AllocTempZeroed(512, 8), 4096));
    const int spares = pool->spareCount;
    EXPECT_TRUE(allZero(EMemoryManager::AllocTempZeroed(1, pageSize), pageSize));
    EXPECT_EQ(pool->spareCount, spares - 1) << "the dirtied spare serves, cleared";
    const uint64_t big = 3 * kMappedTempBytes + 8;
    for (int round = 0; round < 2; ++round) {
      EMemoryManager::PushTemp(0);
      int64_t before = EMemoryManager::BytesInUse();
      auto* b = static_cast<char*>(EMemoryManager::AllocTempZeroed(1, big));
      EXPECT_EQ(EMemoryManager::BytesInUse() - before, int64_t(big + sizeof(TEMPPAGE)));
      EXPECT_TRUE(allZero(b, big));
      std::memset(b, 0xFF, big);
      EMemoryManager::PopTemp();
      EXPECT_EQ(EMemoryManager::BytesInUse(), before);
    }
    EMemoryManager::PopToLevel(0);
    EXPECT_EQ(EMemoryManager::BytesInUse(), start);
  });
}

TEST(MemoryTemp, PushingPastTheLastLevelIsAnErrorNotAnOverrun) {
  OnFreshThread([] {
    for (int i = 0; i < kTempLevels - 1; ++i) EMemoryManager::PushTemp(0);
    EXPECT_EQ(EMemoryManager::CurrentLevel(), kTempLevels - 1);
    EXPECT_THROW(EMemoryManager::PushTemp(0), int);
    EXPECT_EQ(EMemoryManager::CurrentLevel(), kTempLevels - 1);
    EMemoryManager::PopToLevel(0);
    EXPECT_EQ(EMemoryManager::CurrentLevel(), 0);
  });
}

TEST(MemoryTemp, OverflowingRequestCallsTheOutOfMemoryRoutine) {
  static std::atomic<uint64_t> asked{0};
  MemoryErrorFunction saved = MemoryError;
  MemoryError = [](uint64_t bytes) {
    asked = bytes;
    throw int(-1504);
  };
  EXPECT_THROW(EMemoryManager::AllocTemp(uint64_t(1) << 62, 64), int);
  EXPECT_EQ(asked.load(), UINT64_MAX);
  MemoryError = saved;
  EXPECT_THROW(EMemoryManager::AllocTemp(UINT64_MAX, 16), int);  // the default raises 1504
}

TEST(MemoryLimit, RequestsPastTheLimitFailBeforeTheSystemIsAsked) {
  // Room for 1 MiB more: a 1 GiB request is refused at once, however much address space
  // the system would promise.
  const uint64_t limit = uint64_t(EMemoryManager::BytesInUse()) + (uint64_t(1) << 20);
  EMemoryManager::SetByteLimit(limit);
  EXPECT_EQ(EMemoryManager::AllocPerm(uint64_t(1) << 30, 1), nullptr);
  EXPECT_THROW(EMemoryManager::AllocTemp(uint64_t(1) << 30, 1), int);
  void* small = EMemoryManager::AllocPerm(1024, 1);
  EXPECT_NE(small, nullptr);
  EMemoryManager::FreePerm(small);
  EMemoryManager::SetByteLimit(0);
  // By default the limit is the machine's memory: a petabyte is refused too.
  EXPECT_EQ(EMemoryManager::AllocPerm(uint64_t(1) << 50, 1), nullptr);
}

// Under an address-space limit, what is left is the limit less what the process has mapped
// (statm's count of system pages): with 512 MiB left, 6 KB fits and 1 GiB does not.
TEST(MemoryLimit, AnAddressSpaceLimitLeavesWhatIsNotMapped) {
  rlimit kept{};
  ASSERT_EQ(getrlimit(RLIMIT_AS, &kept), 0);
  unsigned long long pages = 0;
  FILE* statm = std::fopen("/proc/self/statm", "r");
  ASSERT_NE(statm, nullptr);
  ASSERT_EQ(std::fscanf(statm, "%llu", &pages), 1);
  std::fclose(statm);
  const uint64_t mapped = uint64_t(pages) * uint64_t(sysconf(_SC_PAGESIZE));
  rlimit tight = kept;
  tight.rlim_cur = rlim_t(mapped + (uint64_t(512) << 20));
  if (kept.rlim_max != RLIM_INFINITY && tight.rlim_cur > kept.rlim_max) GTEST_SKIP() << "hard limit too low";
  ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
  const bool small = EMemoryManager::CanHold(6051);
  const bool large = EMemoryManager::CanHold(uint64_t(1) << 30);
  ASSERT_EQ(setrlimit(RLIMIT_AS, &kept), 0);
  EXPECT_TRUE(small);
  EXPECT_FALSE(large);
}

TEST(MemoryTemp, EachThreadHasItsOwnPool) {
  ETempManager* mainPool = EMemoryManager::CurrentPool();
  ETempManager* otherPool = nullptr;
  void* other = nullptr;
  OnFreshThread([&] {
    otherPool = EMemoryManager::CurrentPool();
    other = EMemoryManager::AllocTemp(1, 64);
  });
  EXPECT_NE(otherPool, mainPool);
  EXPECT_NE(otherPool, nullptr);
  EXPECT_NE(other, nullptr);
}

TEST(MemoryDeath, PopTempAtLevelZeroIsAnInternalError) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        EMemoryManager::PopToLevel(0);
        EMemoryManager::PopTemp();
      },
      FailedExit, "");
}

TEST(MemoryDeath, GuardZoneCatchesAnOverrunAtFree) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        EMemoryManager::SetVerbose(TRUE, nullptr);
        auto* p = static_cast<char*>(EMemoryManager::AllocPerm(1, 16));
        p[16] = 0;
        EMemoryManager::FreePerm(p);
        std::exit(0);
      },
      FailedExit, "");
}

TEST(MemoryDeath, GuardZoneCatchesAnOverrunAtPoolRelease) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        EMemoryManager::SetVerbose(TRUE, nullptr);
        auto* p = static_cast<char*>(EMemoryManager::AllocLocked(2, 8));
        p[16] = 0;
        EMemoryManager::FreeTemp();
        std::exit(0);
      },
      FailedExit, "");
}

TEST(MemoryVerbose, IntactGuardsPassAndTheLogRecordsEachPrimitive) {
  FILE* log = std::tmpfile();
  ASSERT_NE(log, nullptr);
  EMemoryManager::SetVerbose(TRUE, log);
  auto* p = static_cast<char*>(EMemoryManager::AllocPerm(2, 12));
  std::memset(p, 0, 24);  // all of the data, none of the guard
  int saved = EMemoryManager::PushTemp(0);
  EMemoryManager::AllocTemp(3, 4);
  EMemoryManager::PopTemp();
  EMemoryManager::FreePerm(p);
  EMemoryManager::SetVerbose(FALSE, nullptr);
  EMemoryManager::PopToLevel(saved);
  std::rewind(log);
  std::string text;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, log) != nullptr) text += buffer;
  std::fclose(log);
  for (const char* expected :
       {"MemAllocPerm(2,12)", "EMemoryManager::PushTemp", "MemAllocTemp(3,4)\n", "GetPage(1048536)=",
        "MemAllocTemp=0x", "MemPopTemp", "MemFreeTemp(0x", "MemFreePerm(0x"}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected << " missing from\n" << text;
  }
}

}  // namespace
}  // namespace zota
