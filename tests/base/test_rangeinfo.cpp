// SMPL lists: packing a mask into runs of skipped entries and unpacking it over any
// range.
#include <gtest/gtest.h>

#include <vector>

#include "base/memory.h"
#include "base/rangeinfo.h"
#include "calendar_test_util.h"

namespace zota {
namespace {

using test::RaisedError;

// A range over start..end whose mask skips the given entries.
struct MaskedRange {
  // range.smpl points into this buffer, so the MaskedRange has to outlive each use of its range.
  std::vector<int16_t> flags;
  RANGEINFO range;
  MaskedRange(int64_t start, int64_t end, std::vector<int64_t> skipped)
      : flags(size_t(end - start + 1), 1) {
    range.start = start;
    range.end = end;
    // The pointer is shifted so that the mask is indexed by the entry's own number: with a start
    // of 5, smpl[5] is flags[0].
    range.smpl = flags.data() - start;
    for (int64_t t : skipped) flags[size_t(t - start)] = 0;
  }
};

// Returns the list with its closing 0, and frees the original. The range must have a mask, since
// one without gives a null list.
std::vector<long> Compress(const RANGEINFO& range) {
  long* list = range.SMPLCompress();
  std::vector<long> out;
  for (const long* p = list;; ++p) {
    out.push_back(*p);
    if (*p == 0) break;
  }
  EMemoryManager::FreePerm(list);
  return out;
}

std::vector<int64_t> Skipped(const RANGEINFO& range) {
  std::vector<int64_t> out;
  for (int64_t t = range.start; t <= range.end; ++t)
    if (!range.InSample(t)) out.push_back(t);
  return out;
}

TEST(SmplList, CompressRuns) {
  // A single skipped entry is written as its number, a run as its first number and then its last
  // one negated. Skipping 3, 7, 8, 9 and 15 gives 3, 7, -9, 15, and a 0 to close the list.
  const struct { int64_t start, end; std::vector<int64_t> skipped; std::vector<long> list; } cases[] = {
      {1, 10, {}, {0}},
      {1, 10, {10}, {10, 0}},
      {1, 10, {8, 9, 10}, {8, -10, 0}},
      {1, 20, {3, 7, 8, 9, 15}, {3, 7, -9, 15, 0}},
      {5, 9, {5, 6, 7, 8, 9}, {5, -9, 0}},
      {-3, 6, {2, 3}, {2, -3, 0}},  // a range below 1 is fine while nothing there is skipped
  };
  for (const auto& c : cases) {
    MaskedRange masked(c.start, c.end, c.skipped);
    EXPECT_EQ(Compress(masked.range), c.list);
  }
  RANGEINFO unmasked;
  unmasked.end = 10;
  // No mask gives no list at all, which differs from the list {0} of a mask that skips nothing.
  EXPECT_EQ(unmasked.SMPLCompress(), nullptr);
}

// The minus sign marks the end of a run and 0 the end of the list, so neither 0 nor -2 could be
// told apart from those marks.
TEST(SmplList, SkippedEntryAtOrBelowZeroCannotBeWritten) {
  for (int64_t skipped : {0, -2}) {
    MaskedRange masked(-3, 6, {skipped, 4});
    EXPECT_EQ(RaisedError([&] { masked.range.SMPLCompress(); }), 511) << skipped;
  }
}

TEST(SmplList, ExpandOverOtherRanges) {
  const long list[] = {3, 7, -9, 15, 0};
  // The range 8..12 begins inside the run 7 to 9, so only 8 and 9 are skipped; 16..40 lies past
  // the whole list.
  const struct { int64_t start, end; std::vector<int64_t> skipped; } cases[] = {
      {5, 20, {7, 8, 9, 15}},
      {8, 12, {8, 9}},
      {1, 30, {3, 7, 8, 9, 15}},
      {16, 40, {}},
      {9, 9, {9}},
  };
  TempScope scope;
  for (const auto& c : cases) {
    RANGEINFO range;
    range.start = c.start;
    range.end = c.end;
    range.SMPLExpand(list);
    ASSERT_NE(range.smpl, nullptr);
    EXPECT_EQ(Skipped(range), c.skipped) << c.start << ".." << c.end;
  }
  RANGEINFO range;
  range.start = 1;
  range.end = 10;
  const long none[] = {0};
  range.SMPLExpand(none);
  EXPECT_TRUE(Skipped(range).empty());
  // A null list takes away the mask that the call before may have left.
  range.SMPLExpand(nullptr);
  EXPECT_EQ(range.smpl, nullptr);
  range.start = 10;
  range.end = 5;
  EXPECT_EQ(RaisedError([&] { range.SMPLExpand(list); }), 511);
}

TEST(SmplList, CompressExpandRoundTrip) {
  TempScope scope;
  uint32_t state = 12345;
  for (int trial = 0; trial < 50; ++trial) {
    // Trial 0 covers a single entry and trial 49 covers 148, with starts moving between 1 and 7.
    const int64_t start = 1 + trial % 7, end = start + trial * 3;
    std::vector<int64_t> skipped;
    for (int64_t t = start; t <= end; ++t) {
      state = state * 1103515245u + 12345u;
      // The higher bits are used because the low bits of such a generator repeat after a few
      // steps. About one entry in three is skipped.
      if ((state >> 16) % 3 == 0) skipped.push_back(t);
    }
    MaskedRange masked(start, end, skipped);
    long* list = masked.range.SMPLCompress();
    RANGEINFO rebuilt;
    rebuilt.start = start;
    rebuilt.end = end;
    rebuilt.SMPLExpand(list);
    // The list is freed before the comparison, so the rebuilt mask must not depend on it.
    EMemoryManager::FreePerm(list);
    ASSERT_EQ(Skipped(rebuilt), skipped) << "trial " << trial;
  }
}

}  // namespace
}  // namespace zota
