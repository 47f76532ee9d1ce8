// Select lists over a foreign item list and list documents: text of the items, the display
// after the list changed, Select All and the rows an export takes, and activation by Return.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <string>
#include <vector>

#include "gui/framework/key_codes.h"
#include "gui/views/lists/line_document.h"
#include "gui/views/lists/select_list.h"
#include "gui_test.h"

namespace zota::testing {
namespace {

// Drives the select list and the list document directly and checks the row text, selection counts,
// focus and scroll anchor they leave behind. The select list tests own the item list themselves
// and change its count without telling the view, which takes up the new length when it is asked to
// reinitialize. The document tests fill the items a document holds, then activate it and let
// events run before sending keys, selections or scroll parts. None of them deletes its document;
// each ends in CloseAllDocuments.
const char* const kNames[] = {"GDP", "CONS", "INV", "GOV", "EXPORTS", "IMPORTS"};

// The six names repeat, so row i reads kNames[i % 6], and the items are added after those already
// in the list.
void Fill(EList& list, long n) {
  for (long i = 0; i < n; ++i) list.AddOne(ELISTINFO(kNames[i % 6]), TRUE);
}

TEST(SelectList, RowsAreTheForeignItemsAndRedisplayClampsTheFocus) {
  EList items(0);
  Fill(items, 6);
  items.AddOne(ELISTINFO(), TRUE);  // a null item shows an empty row
  ESelectList list(kSelectMultiple, &items);
  list.Initialize();
  EXPECT_EQ(list.focus, 0);
  EXPECT_EQ(list.enabled, 1);
  char text[EScrollList::kTextSize];
  // Starts TRUE so that the check after GetText proves the flag was written, not just left alone.
  LOGICAL selected = TRUE;
  ASSERT_TRUE(list.GetText(1, text, selected));
  EXPECT_STREQ(text, "CONS");
  EXPECT_FALSE(selected);
  // Seven items make rows 0 to 6, so row 6 is the null item and row 7 the first one past the end.
  ASSERT_TRUE(list.GetText(6, text, selected));
  EXPECT_STREQ(text, "");
  EXPECT_FALSE(list.GetText(7, text, selected));
  EXPECT_FALSE(list.GetText(-1, text, selected));
  for (SCROLLCOORD bad : {SCROLLCOORD(-1), SCROLLCOORD(7)}) EXPECT_FALSE(list.ToggleItem(&bad));
  EXPECT_EQ(items.selectedCount, 0);

  // Focus 6 is valid for seven items. With the count cut to 3 the last row is 2, and Reinitialize
  // has to bring the focus back there.
  list.focus = 6;
  items.count = 3;
  list.Reinitialize();
  EXPECT_EQ(list.focus, 2);
  // An empty list has no last row: the focus goes to 0, not -1, and the list turns disabled.
  items.count = 0;
  list.Reinitialize();
  EXPECT_EQ(list.focus, 0);
  EXPECT_EQ(list.enabled, 0);
}

TEST(SelectList, ARangeKeepsItsPickNumbersAndUnselectingStopsEarly) {
  EList items(0);
  Fill(items, 1000);
  ESelectList list(kSelectMultiple, &items);
  // The ends are given backwards on purpose: 7 to 3 covers rows 3, 4, 5, 6 and 7, five picks.
  SCROLLCOORD a = 7, b = 3;
  list.SelectRange(&a, &b, TRUE);
  EXPECT_EQ(items.selectedCount, 5);
  // Row 5 lies inside the range. Selecting the same range again must not renumber it, or the order
  // of the picks would be lost.
  const int64_t pick = items.items[5].mark.sequence;
  list.SelectRange(&a, &b, TRUE);
  EXPECT_EQ(items.items[5].mark.sequence, pick);
  list.SelectAll(FALSE);
  EXPECT_EQ(items.selectedCount, 0);
  // Unselecting all with one pick stops after it: later marks are never touched.
  items.items[500].mark.flags = ELISTMARK::kKept;
  // Row 3 is the only pick, so the count reaches zero long before row 500, whose flag was set by
  // hand without being counted.
  SCROLLCOORD three = 3;
  list.ToggleItem(&three);
  list.SelectAll(FALSE);
  EXPECT_EQ(items.items[500].mark.flags, ELISTMARK::kKept);
}

class Names : public EListDocument {
 public:
  explicit Names(int style) : EListDocument(style) {
    App().documents.SetActiveDoc(this, FALSE);
    Fill(items, 6);
  }
  std::vector<SCROLLCOORD> activated;
  // Row 3 reads "GOV", a tab and "3". A row outside the list returns FALSE and leaves text and
  // selected as they were.
  LOGICAL GetText(SCROLLCOORD row, char* text, LOGICAL& selected) override {
    if (row < 0 || row >= Rows()) return FALSE;
    std::snprintf(text, kTextSize, "%s\t%lld", static_cast<const char*>(items.GetItemInfo(long(row)).Pointer()),
                  static_cast<long long>(row));
    selected = RowSelected(row);
    return TRUE;
  }
  // Keeps the row so that a test can see which one Return activated.
  void DoDoubleClick(SCROLLCOORD row) override { activated.push_back(row); }
};

TEST(ListDocument, ReturnActivatesOnlyWhenTheStyleAllowsAndEveryKeyIsTaken) {
  // Style 7 lets Return activate the focus row and style 0 does not, yet the key counts as taken
  // under both.
  for (int style : {7, 0}) {
    auto* doc = new Names(style);
    doc->DoActivate();
    QApplication::processEvents();
    doc->EScrollList::SetFocusItem(3, kScreenStay);
    EXPECT_TRUE(doc->DoKeyActivity(10, kKeyReturn, 0));
    EXPECT_EQ(doc->activated, style == 7 ? std::vector<SCROLLCOORD>{3} : std::vector<SCROLLCOORD>{});
    EXPECT_TRUE(doc->DoKeyActivity(10, kKeyLeft + 100, 0));
    CloseAllDocuments();
  }
}

TEST(ListDocument, SelectAllExportRowsAndTheListShrinking) {
  auto* doc = new Names(3);
  doc->DoActivate();
  QApplication::processEvents();
  EXPECT_EQ(doc->ExportCountRows(TRUE), 0);
  for (long r = 0; r < 6; ++r) EXPECT_FALSE(doc->ExportIncludeRow(TRUE, r));
  EXPECT_EQ(doc->ExportCountRows(FALSE), 6);
  EXPECT_TRUE(doc->ExportIncludeRow(FALSE, 4));

  // Cleared so that a TRUE further down can come only from the selection made in between.
  doc->menusDirty = FALSE;
  doc->SaveSelections();
  EXPECT_TRUE(doc->DoSelectAll());
  EXPECT_EQ(doc->ExportCountRows(TRUE), 6);
  EXPECT_TRUE(doc->menusDirty);  // the selection turned non-empty
  EXPECT_TRUE(doc->CanCopy());
  EXPECT_EQ(doc->ChangedAppearance(2), 1);  // DoSelectAll saved before it marked
  doc->SaveSelections();
  SCROLLCOORD two = 2;
  doc->ToggleItem(&two);
  // Row 2 was selected when saved and is not now, which gives 2; the opposite change gave 1 above.
  EXPECT_EQ(doc->ChangedAppearance(2), 2);
  EXPECT_FALSE(doc->ExportIncludeRow(TRUE, 2));

  doc->EScrollList::SetFocusItem(5, kScreenStay);
  doc->items.count = 4;
  // Cutting the count by hand unselects nothing, so the selected count has to be set to match the
  // four rows left.
  doc->items.selectedCount = 3;  // items 0, 1, 3 stay selected
  doc->ResetAfterListChange();
  EXPECT_EQ(doc->VViewScroll::focus, 3);
  doc->items.count = 0;
  doc->items.selectedCount = 0;
  doc->ResetAfterListChange();
  EXPECT_EQ(doc->enabled, 0);
  EXPECT_EQ(doc->VViewScroll::focus, 0);
  CloseAllDocuments();
}

TEST(ListDocument, ScrollerPartsMoveTheRows) {
  auto* doc = new Names(3);
  for (int i = 0; i < 200; ++i) doc->items.AddOne(ELISTINFO(kNames[i % 6]), TRUE);
  doc->DoActivate();
  QApplication::processEvents();
  doc->ResetAfterListChange();
  VViewScroll& v = *doc;
  // With a page of one row, a page step could not be told from a line step.
  ASSERT_GT(v.page, 1);
  struct Case {
    short part;
    long value;
    SCROLLCOORD anchor;
  };
  const SCROLLCOORD page = v.page;
  // The cases run in order on one view, each from the anchor the last one left: 50, 51, 50, a page
  // on, 50 again, then 0.
  const Case cases[] = {{kPartKnob, 50, 50},       {kPartLineDown, 0, 51},  {kPartLineUp, 0, 50},
                        {kPartPageDown, 0, 50 + page}, {kPartPageUp, 0, 50}, {9, 0, 0}};
  for (const Case& c : cases) {
    doc->DoVScroll(c.part, c.value);
    QApplication::processEvents();
    EXPECT_EQ(v.anchor, c.anchor) << c.part;
  }
  CloseAllDocuments();
}

}  // namespace
}  // namespace zota::testing
