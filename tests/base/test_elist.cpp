// The item list: block-sized storage, duplicates, removal under the walk cursor, the
// selected-item walk and the moves of the selected items.
#include "base/elist.h"

#include <gtest/gtest.h>

#include <string>

namespace zota {
namespace {

// Items named by letters; upper case marks a selected item.
void Load(EList& list, const std::string& pattern) {
  // Resetting the counts lets the same list be loaded again. The storage stays and is reused.
  list.count = 0;
  list.selectedCount = 0;
  for (char c : pattern) {
    // With FALSE a value already in the list is refused, so a pattern must not repeat a letter,
    // not even in the other case: "aA" would fail here.
    ASSERT_TRUE(list.AddOne(ELISTINFO(int64_t(std::tolower(c))), FALSE));
    if (std::isupper(c)) {
      list.items[list.count - 1].mark.flags |= ELISTMARK::kSelected;
      // selectedCount has to match the number of items flagged as selected. The flag is set
      // directly here, so the count must be raised along with it.
      ++list.selectedCount;
    }
  }
}

// The reverse of Load: it writes the list as letters, so order and selection are compared in one
// string.
std::string Shape(const EList& list) {
  std::string s;
  for (long i = 0; i < list.count; ++i) {
    const char c = char(list.items[i].info.value);
    s += (list.items[i].mark.flags & ELISTMARK::kSelected) ? char(std::toupper(c)) : c;
  }
  return s;
}

// Storage grows in blocks of 1000 items, so 1001 items take 2000 places, and an empty list has no
// storage at all. A list built with a count is filled with the values 0 to n - 1.
TEST(EList, CapacityInWholeBlocks) {
  const struct {
    long n, capacity;
  } cases[] = {{0, 0}, {1, 1000}, {1000, 1000}, {1001, 2000}};
  for (const auto& c : cases) {
    EList list(c.n);
    EXPECT_EQ(list.capacity, c.capacity);
    EXPECT_EQ(list.count, c.n);
    EXPECT_EQ(list.items == nullptr, c.n == 0);
    for (long i = 0; i < c.n; ++i) ASSERT_EQ(list.GetItemInfo(i), ELISTINFO(i));
  }
  EList list(0);
  // SizeCheck makes room but adds no items: 2500 is rounded up to 3000 and the count stays 0.
  list.SizeCheck(2500, TRUE);
  EXPECT_EQ(list.capacity, 3000);
  EXPECT_EQ(list.count, 0);
}

TEST(EList, AddGrowsAndRefusesDuplicates) {
  // The list starts exactly full and already holds 5. The refused duplicate leaves the count
  // alone, while the accepted one forces a second block.
  EList list(1000);
  EXPECT_FALSE(list.AddOne(ELISTINFO(5), FALSE));
  EXPECT_EQ(list.count, 1000);
  EXPECT_TRUE(list.AddOne(ELISTINFO(5), TRUE));
  EXPECT_EQ(list.count, 1001);
  EXPECT_EQ(list.capacity, 2000);
  EXPECT_EQ(list.GetItemInfo(999), ELISTINFO(999));  // kept across the new block
  EXPECT_EQ(list.GetItemInfo(1000), ELISTINFO(5));
  int x = 0;
  EXPECT_TRUE(list.AddOne(ELISTINFO(&x), FALSE));
  EXPECT_EQ(list.GetItemInfo(1001).Pointer(), &x);
  EXPECT_EQ(list.GetItemInfo(0), ELISTINFO::ZERO);
  EXPECT_EQ(ELISTINFO(0), ELISTINFO::ZERO);
}

TEST(EList, SizeCheckWithoutKeepClearsSelection) {
  EList list(0);
  Load(list, "aBcD");
  list.SizeCheck(10, TRUE);
  EXPECT_EQ(Shape(list), "aBcD");
  // FALSE drops the selection marks and their count, but the items and their order remain.
  list.SizeCheck(10, FALSE);
  EXPECT_EQ(Shape(list), "abcd");
  EXPECT_EQ(list.selectedCount, 0);
}

TEST(EList, RemoveMovesCursorBack) {
  EList list(0);
  Load(list, "abcd");
  // The cursor stands on the item about to go. Moving it back to 1 means the next step of a walk
  // reaches 'd', which has slid into place 2. Removing the first item under the cursor gives -1
  // for the same reason.
  list.currentItem = 2;
  EXPECT_TRUE(list.RemoveOne(ELISTINFO('c')));
  EXPECT_EQ(Shape(list), "abd");
  EXPECT_EQ(list.currentItem, 1);
  list.currentItem = 0;
  EXPECT_TRUE(list.RemoveOne(ELISTINFO('a')));
  EXPECT_EQ(list.currentItem, -1);
  EXPECT_FALSE(list.RemoveOne(ELISTINFO('z')));
  EXPECT_EQ(Shape(list), "bd");
}

TEST(EList, WalkOfSelectedItems) {
  EList list(0);
  Load(list, "aBcDe");
  // Initialising returns the number of selected items and restarts the walk. FindNextInfo and
  // FindNextIndex advance the same walk, so after 'b' the next index is 3, for 'd', and then -1
  // for the end.
  EXPECT_EQ(list.FindChoiceInitialize(), 2);
  EXPECT_EQ(list.FindNextInfo(), ELISTINFO('b'));
  EXPECT_EQ(list.FindNextIndex(), 3);
  EXPECT_EQ(list.FindNextIndex(), -1);
  // The result compares the selected and kept flags: 1 for selected but not kept, 2 for kept but
  // not selected, 0 when both are set. An empty list also gives 0.
  EXPECT_EQ(list.ChangedAppearance(1), 1);
  list.items[2].mark.flags = ELISTMARK::kKept;
  EXPECT_EQ(list.ChangedAppearance(2), 2);
  list.items[2].mark.flags = ELISTMARK::kKept | ELISTMARK::kSelected;
  EXPECT_EQ(list.ChangedAppearance(2), 0);
  EXPECT_EQ(EList(0).ChangedAppearance(0), 0);
}

// Moving up puts the first selected item one place higher and gathers the others behind it; moving
// down mirrors this from the last one. In "aBcDeFg", B goes to the front and D and F follow,
// giving "BDFaceg". If the leading item is already at the edge, nothing moves, not even to close
// gaps.
TEST(EList, ShiftGathersSelectedItems) {
  const struct {
    const char* before;
    const char* up;
    const char* down;
  } cases[] = {
      {"abCdE", "aCEbd", "abCdE"},   // U U S U S up gives U S S U U; last selected stays
      {"aBcDeFg", "BDFaceg", "acegBDF"},
      {"Abc", "Abc", "bAc"},         // first selected: no move up
      {"abC", "aCb", "abC"},         // last selected: no move down
      {"abc", "abc", "abc"},         // nothing selected
      {"aBCd", "BCad", "adBC"},
  };
  for (const auto& c : cases) {
    EList list(0);
    Load(list, c.before);
    // The cursor is set so that its reset to -1 can be seen, which is expected even when no item
    // moves.
    list.currentItem = 1;
    EXPECT_EQ(list.ShiftUp() == TRUE, std::string(c.up) != c.before) << c.before;
    EXPECT_EQ(Shape(list), c.up) << c.before;
    EXPECT_EQ(list.currentItem, -1);
    Load(list, c.before);
    EXPECT_EQ(list.ShiftDown() == TRUE, std::string(c.down) != c.before) << c.before;
    EXPECT_EQ(Shape(list), c.down) << c.before;
  }
}

// One item is selected, so the second FindNextInfo has nothing to return and stops the program.
// FindNextIndex differs: it answers -1 at the end. The failing call runs in a child process, so
// the other tests go on.
TEST(EListDeathTest, WalkPastTheLastSelectedIsAnInternalError) {
  EList list(0);
  Load(list, "aB");
  list.FindChoiceInitialize();
  list.FindNextInfo();
  EXPECT_DEATH(list.FindNextInfo(), "Program Bug");
}

}  // namespace
}  // namespace zota
