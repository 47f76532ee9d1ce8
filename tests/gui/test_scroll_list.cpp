// The scrolling list offscreen, over a fake list of names: clicks, Shift and Ctrl, keys,
// type-ahead, activation, snapping of the scroll origin, and that only visible rows are asked
// for their text.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "gui/framework/key_codes.h"
#include "gui/platform/scroll_view.h"
#include "gui/views/lists/scroll_list.h"
#include "gui/views/selection/row_selection.h"

namespace zota::testing {
namespace {

class NameList : public EScrollList, public ERowSelection {
 public:
  NameList(SELECTSTYLE style, std::vector<std::string> names)
      : EScrollList(style), ERowSelection(&list_), list_(1), names_(std::move(names)) {
    // The base classes are constructed before list_, so ERowSelection's constructor may keep the
    // address it is given but must not use the list. Only here does the list get its size and its
    // count, one entry per name.
    list_.SizeCheck(long(names_.size()), FALSE);
    list_.count = int64_t(names_.size());
    list_.SetSimpleInfo();
    holder_ = std::make_unique<QWidget>();
    contentView = holder_.get();
    scrollView = CreateContent();
    SetView(scrollView);
    InitializeFontInfo();
    // Ten rows exactly fill the viewport, so the last page ends on the last row.
    holder_->resize(300, int(10 * scale + 40));
    holder_->show();
    QApplication::processEvents();
    // The first resize guesses 40 pixels for frame and heading. Once the layout has run, this one
    // corrects the height by the measured error. With a scale of 18 and a viewport of 204, the
    // holder goes from 220 to 220 + 180 - 204 = 196, and the viewport to 180.
    holder_->resize(300, holder_->height() + int(10 * scale) - scrollView->viewport()->height());
    QApplication::processEvents();
    SetListRect({0, 0, 10 * scale, 300});
  }
  ~NameList() override {
    // holder_ is destroyed after this body but before the base class destructors run. The views
    // are detached and the pointers cleared here so that the base classes are not left with
    // pointers to deleted widgets.
    DetachViews();
    contentView = nullptr;
    scrollView = nullptr;
    drawingView = nullptr;
  }
  SCROLLCOORD Rows() const override { return SCROLLCOORD(names_.size()); }
  LOGICAL GetText(SCROLLCOORD row, char* text, LOGICAL& selected) override {
    if (row < 0 || row >= Rows()) return FALSE;
    // Only rows that exist are recorded. The set is sorted, so its first and last elements are the
    // lowest and highest row asked for.
    asked.insert(row);
    std::snprintf(text, kTextSize, "%s", names_[size_t(row)].c_str());
    selected = RowSelected(row);
    return TRUE;
  }
  long ChangedAppearance(long row) override { return RowAppearance(row); }

  // Half a row is added so that the point falls in the middle of the row and rounding cannot move
  // it to a neighbour.
  EPOINT At(SCROLLCOORD row) const { return {5, viewRect.top + (double(row) + 0.5) * scale}; }
  LOGICAL Click(SCROLLCOORD row, unsigned long modifiers = 0) {
    // The result is that of the press alone. The release is still sent, because some styles change
    // the selection only then.
    LOGICAL used = DoMouseActivity(kMouseDown, modifiers, At(row));
    DoMouseActivity(kMouseUp, modifiers, At(row));
    return used;
  }
  LOGICAL Key(int key, unsigned long modifiers = 0) { return DoKeyActivity(10, key, modifiers); }
  std::string Picked() const {
    std::string s;
    // Shows the first ten rows at most, so selected rows further down do not appear in the
    // picture.
    for (SCROLLCOORD r = 0; r < std::min<SCROLLCOORD>(Rows(), 10); ++r) s += RowSelected(r) ? '#' : '.';
    return s;
  }

  std::set<SCROLLCOORD> asked;

 private:
  EList list_;
  std::vector<std::string> names_;
  std::unique_ptr<QWidget> holder_;
};

std::vector<std::string> Names(int n) {
  std::vector<std::string> names;
  for (int i = 0; i < n; ++i) names.push_back("S" + std::to_string(i));
  return names;
}

TEST(ScrollList, ClicksAndKeysFollowTheStyle) {
  struct Step {
    char what;  // c click, s Shift-click, k Ctrl-click, or a key: d down, D Shift-down, e Escape, p Space
    SCROLLCOORD row;
    bool used;
    const char* picked;
    SCROLLCOORD focusAfter;
  };
  struct Case {
    const char* name;
    SELECTSTYLE style;
    std::vector<Step> steps;
  };
  // The steps of a case build on each other. In the second case Shift-click extends from row 2 to
  // 6, Ctrl-click takes row 4 out, and Down moves only the focus. Shift-Down then selects 4 to 6,
  // because the Ctrl-click made row 4 the start of the range. Escape clears the selection but
  // keeps the focus, and Space selects the focus row.
  const Case cases[] = {
      {"single selection follows the focus", 0,
       {{'c', 4, true, "....#.....", 4}, {'d', 0, true, ".....#....", 5},
        {'e', 0, false, ".....#....", 5}}},
      {"multiple: Shift, Ctrl, keys, Escape and Space", kSelectMultiple,
       {{'c', 2, true, "..#.......", 2}, {'s', 6, true, "..#####...", 6},
        {'k', 4, true, "..##.##...", 4}, {'d', 0, true, "..##.##...", 5},
        {'D', 0, true, "....###...", 6}, {'e', 0, true, "..........", 6},
        {'p', 0, true, "......#...", 6}}},
      {"Escape passes", kSelectMultiple | kSelectEscapePasses,
       {{'c', 1, true, ".#........", 1}, {'e', 0, false, ".#........", 1}}},
      {"focus without selection", kSelectMultiple | kSelectFocusOnly,
       {{'c', 3, true, "..........", 3}, {'s', 5, true, "...###....", 5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NameList list(c.style, Names(30));
    for (const Step& step : c.steps) {
      LOGICAL used = FALSE;
      switch (step.what) {
        case 'c': used = list.Click(step.row); break;
        case 's': used = list.Click(step.row, kModShift); break;
        case 'k': used = list.Click(step.row, kModCommand); break;
        case 'd': used = list.Key(kKeyDown); break;
        case 'D': used = list.Key(kKeyDown, kModShift); break;
        case 'e': used = list.Key(kKeyEscape); break;
        case 'p': used = list.Key(kKeySpace); break;
      }
      EXPECT_EQ(bool(used), step.used) << step.what << step.row;
      EXPECT_EQ(list.Picked(), step.picked) << step.what << step.row;
      EXPECT_EQ(list.focus, step.focusAfter) << step.what << step.row;
    }
  }
}

TEST(ScrollList, EndHomeAndPagesKeepTheFocusOnThePage) {
  NameList list(kSelectMultiple, Names(100));
  ASSERT_EQ(list.page, 10);
  // The anchor is the first row on the page, so its largest value is 100 - 10 = 90.
  EXPECT_EQ(list.maximum, 90);
  list.Key(kKeyEnd);
  EXPECT_EQ(list.focus, 99);
  EXPECT_EQ(list.anchor, 90);
  list.Key(kKeyPageUp);
  // One page up from 99 is 89. The anchor is not fixed to one value: it only has to keep row 89 on
  // the page.
  EXPECT_EQ(list.focus, 89);
  EXPECT_LE(list.anchor, 89);
  EXPECT_GT(list.anchor + list.page, 89);
  list.Key(kKeyHome);
  EXPECT_EQ(list.focus, 0);
  EXPECT_EQ(list.anchor, 0);
  // A row far below: one row of context above it.
  list.SetFocusItem(50, kScreenContext);
  EXPECT_EQ(list.anchor, 49);
}

TEST(ScrollList, TypeAheadFindsTheFirstRowStartingWithTheKeys) {
  NameList list(kSelectMultiple, {"ABC", "GARY", "gdp\tx", "GD", "GDPQ", "Z"});
  EXPECT_TRUE(list.Key('g'));
  EXPECT_EQ(list.focus, 1);
  EXPECT_TRUE(list.Key('d'));
  // The keys add up to "gd" and case is ignored. Row 2, "gdp", comes before the exact "GD" in row
  // 3, so the first match wins and not the closest.
  EXPECT_EQ(list.focus, 2);
  EXPECT_FALSE(list.Key('x', kModCommand));  // not a type-ahead key, and no movement
  // Without this the next key would extend "gd" to "gdz", which no row starts with.
  list.NavigatorClear();
  EXPECT_TRUE(list.Key('z'));
  EXPECT_EQ(list.focus, 5);
  list.Click(0);  // a click starts the keys afresh
  EXPECT_TRUE(list.Key('q'));  // nothing starts with q: the focus stays
  EXPECT_EQ(list.focus, 0);
  EXPECT_STREQ(list.keyBuffer, "q");
}

TEST(ScrollList, ADoubleClickOnTheFocusRowActivatesOnce) {
  struct Case {
    SELECTSTYLE style;
    int key;
    bool keyUsed;
    int afterKey;
    int activations;
  };
  const Case cases[] = {
      {kSelectActivate, kKeyReturn, true, kActivationDone, 1},
      {0, kKeyReturn, false, kActivationSeen, 0},
  };
  for (const Case& c : cases) {
    NameList list(c.style, Names(20));
    int activations = 0;
    // Called after each of the four mouse events. A total of 1 therefore means that the state read
    // as done after exactly one of them and did not linger into the next.
    auto count = [&] { activations += list.activation == kActivationDone; };
    list.DoMouseActivity(kMouseDown, 0, list.At(3));
    count();
    list.DoMouseActivity(kMouseUp, 0, list.At(3));
    count();
    LOGICAL used = list.DoMouseActivity(kMouseDownAgain, 0, list.At(3));
    EXPECT_EQ(bool(used), c.style != 0);
    count();
    list.DoMouseActivity(kMouseUp, 0, list.At(3));
    count();
    EXPECT_EQ(activations, c.activations);
    EXPECT_EQ(bool(list.Key(c.key)), c.keyUsed);
    EXPECT_EQ(list.activation, c.afterKey);
  }
}

TEST(ScrollList, DragSourceDefersTheClickOnASelectedRow) {
  NameList list(kSelectMultiple | kSelectDragSource, Names(20));
  list.Click(2);
  list.Click(5, kModShift);
  ASSERT_EQ(list.Picked(), "..####....");
  // A press on a selected row could be the start of a drag, so the whole selection is kept until
  // the button comes up. Released in place, it counts as a plain click and leaves only row 3.
  list.DoMouseActivity(kMouseDown, 0, list.At(3));
  EXPECT_EQ(list.Picked(), "..####....");
  list.DoMouseActivity(kMouseUp, 0, list.At(3));
  EXPECT_EQ(list.Picked(), "...#......");
}

TEST(ScrollList, OnlyVisibleRowsAreAskedAndTheOriginSnapsToRows) {
  NameList list(0, Names(1000000));
  list.asked.clear();
  // repaint() draws at once, so asked is filled when it returns. Ten rows fit, 0 to 9, and the
  // limit of 11 leaves room for two more.
  list.drawingView->repaint();
  ASSERT_FALSE(list.asked.empty());
  EXPECT_LE(*list.asked.rbegin(), 11);
  EXPECT_EQ(list.maximum, 1000000 - 10);

  const double pitch = list.scale;
  // An origin between rows goes down to the row above, here from 2.5 to 2 rows, and x goes to 0. A
  // negative y is passed through unchanged, together with its x.
  EXPECT_EQ(list.ConstrainScroll(QPointF(7, 2.5 * pitch)), QPointF(0, 2 * pitch));
  EXPECT_EQ(list.ConstrainScroll(QPointF(7, -3)), QPointF(7, -3));
  list.SetFocusItem(500000, kScreenContext);
  // Lets any drawing caused by the scroll happen before asked is cleared, so that only the repaint
  // below is measured. The page starts one row above the focus, at 499999.
  QApplication::processEvents();
  list.asked.clear();
  list.drawingView->repaint();
  ASSERT_FALSE(list.asked.empty());
  EXPECT_GE(*list.asked.begin(), 499999);
  EXPECT_LE(*list.asked.rbegin(), 500011);
}

TEST(ScrollList, AnEmptyListTakesKeysAndClicksQuietly) {
  NameList list(kSelectMultiple, {});
  EXPECT_EQ(list.last, -1);
  EXPECT_FALSE(list.Key(kKeyDown));
  EXPECT_FALSE(list.Key('a'));
  // There is no row under this point, and the click must leave the selection empty.
  list.Click(2);
  EXPECT_EQ(list.SelectionCount(), 0);
  // Nothing is checked after this: drawing with no rows only has to finish.
  list.drawingView->repaint();
}

}  // namespace
}  // namespace zota::testing
