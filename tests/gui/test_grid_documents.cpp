// Grid documents offscreen: the display styles, the value searches over the cells, the Done
// tool, the context menu and scroller parts of the editable table document, and the hybrid
// document's rows activated, cleared and anchored by keys.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "gui/framework/key_codes.h"
#include "gui/framework/menus.h"
#include "gui/views/two_d/two_d_document.h"
#include "gui_test.h"

namespace zota::testing {
namespace {

// Values by row; NaN stands for a cell without a number.
class Matrix : public ETwoDDisplayDocument {
 public:
  Matrix(SPREADSTYLE style, std::vector<std::vector<double>> values)
      : ETwoDDisplayDocument(FALSE, style, 1), values_(std::move(values)) {
    App().documents.SetActiveDoc(this, FALSE);
  }
  // The column count comes from the first row, so every row must be at least that long. An empty
  // matrix gives 0 by 0 without touching values_[0].
  void GetDimensions(SCROLLCOORD& rows, SCROLLCOORD& columns) override {
    rows = SCROLLCOORD(values_.size());
    columns = values_.empty() ? 0 : SCROLLCOORD(values_[0].size());
  }
  CONTENTFLAG Content(SCROLLCOORD row, SCROLLCOORD column, char* text, CELLFORMAT&) override {
    std::snprintf(text, kTextSize, "%g", values_[size_t(row)][size_t(column)]);
    return kContentCell;
  }
  double HColumnWidth(SCROLLCOORD) override { return 50; }
  short HeaderCount() const override { return 2; }
  // A NaN returns -2 and anything else 1. An infinity therefore counts as a number here, and it is
  // left to the search to pass over it.
  int CellValue(SCROLLCOORD row, SCROLLCOORD column, double& value) override {
    value = values_[size_t(row)][size_t(column)];
    return std::isnan(value) ? -2 : 1;
  }
  // Saving and closing only leave their names in calls, so the test can check their order while
  // the document stays open.
  LOGICAL DoSave() override {
    calls.push_back("save");
    return TRUE;
  }
  LOGICAL DoClose() override {
    calls.push_back("close");
    return TRUE;
  }
  SPREADPOSITION Focus() { return {RowAxis().focus, ColAxis().focus}; }

  std::vector<std::string> calls;

 private:
  std::vector<std::vector<double>> values_;
};

TEST(GridDocument, StylesGiveEditingTheEditAreaAndTheEnterMode) {
  // Styles 7 and 0x41 are read-only with 2 lines above the table; 6 and 0x60 can be edited and
  // have 4. The enter mode differs between the two editable styles, so it is checked separately.
  struct Case {
    SPREADSTYLE style;
    bool readOnly;
    double linesAbove;
    uint32_t enterMode;
  } cases[] = {{7, true, 2, 0}, {6, false, 4, 0}, {0x60, false, 4, 1}, {0x41, true, 2, 2}};
  for (const Case& c : cases) {
    auto* doc = new Matrix(c.style, {{1, 2}, {3, 4}});
    doc->DoActivate();
    QApplication::processEvents();
    EXPECT_EQ(doc->disabled != FALSE, c.readOnly) << c.style;
    // Measured in the document's own line height, so the check holds whatever font is in use.
    EXPECT_DOUBLE_EQ(doc->aboveTable, c.linesAbove * doc->lineHeight) << c.style;
    EXPECT_EQ(doc->enterMode, c.enterMode) << c.style;
    CloseAllDocuments();
  }
}

TEST(GridDocument, ValueSearchesSkipCellsWithoutANumber) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // The largest finite value, 9, stands at (0,3) and again at (2,1). Expecting (0,3) fixes the
  // order as row by row, as going down the columns would meet (2,1) first. The infinities at (0,2)
  // and (2,3) would win both searches if they were not skipped.
  auto* doc = new Matrix(7, {{nan, 1, inf, 9}, {missing, 1 + 1e-8, -3, 2}, {4, 9, 1 + 1e-13, -inf}});
  doc->DoActivate();
  QApplication::processEvents();
  doc->FindExtreme(TRUE);
  EXPECT_EQ(doc->Focus(), (SPREADPOSITION{0, 3}));
  doc->FindExtreme(FALSE);
  EXPECT_EQ(doc->Focus(), (SPREADPOSITION{1, 2}));
  // Empties the alerts so that the later check sees just the message of the failed search.
  TakeAlerts();
  // The plain 1 at (0,1) comes earlier in row order, so a difference of 1e-8 must be enough to
  // tell two values apart.
  EXPECT_TRUE(doc->FindValue(1 + 1e-8));
  EXPECT_EQ(doc->Focus(), (SPREADPOSITION{1, 1}));
  // The focus is at (1,1) by now, and the match lies above it: the search is not limited to the
  // cells after the focus.
  EXPECT_TRUE(doc->FindValue(1.0));
  EXPECT_EQ(doc->Focus(), (SPREADPOSITION{0, 1}));
  // A search that fails reports it and leaves the focus where the last one put it.
  EXPECT_FALSE(doc->FindValue(7));
  EXPECT_EQ(TakeAlerts(), QStringList{"Not found"});
  EXPECT_EQ(doc->Focus(), (SPREADPOSITION{0, 1}));
  CloseAllDocuments();
}

TEST(GridDocument, DoneToolContextMenuAndScrollerParts) {
  std::vector<std::vector<double>> rows(200, std::vector<double>(3, 1.0));
  auto* doc = new Matrix(6, rows);
  doc->DoActivate();
  QApplication::processEvents();
  EXPECT_FALSE(doc->inPlace);
  // Tool 5 is accepted too, but neither saves nor closes.
  EXPECT_TRUE(doc->DoToolBar(5));
  EXPECT_TRUE(doc->calls.empty());
  EXPECT_TRUE(doc->DoToolBar(ETableEditDocument::kDoneTool));
  EXPECT_EQ(doc->calls, (std::vector<std::string>{"save", "close"}));

  // The caller owns the returned menu, hence the unique_ptr. Separators are listed as "-" so that
  // their place is checked along with the titles.
  std::unique_ptr<EPopupMenu> menu(doc->DoContextualMenu({0, 0}));
  QStringList titles;
  for (QAction* action : menu->Menu()->actions()) titles << (action->isSeparator() ? "-" : action->text());
  EXPECT_EQ(titles, (QStringList{"Copy", "Copy->TeX", "Select All", "-", "Export"}));

  VViewScroll& v = doc->RowAxis();
  ASSERT_GT(v.page, 1);
  for (short part : {short(0), short(6)}) {
    // Moving the knob to 50 first gives both parts the same start away from the top; a part that
    // did nothing would leave the anchor at 50.
    doc->DoVScroll(kPartKnob, 50);
    QApplication::processEvents();
    EXPECT_EQ(v.anchor, 50);
    doc->DoVScroll(part, 0);
    QApplication::processEvents();
    EXPECT_EQ(v.anchor, 0) << part;
  }
  CloseAllDocuments();
}

class Variables : public EHybridDocument {
 public:
  // The base gets the address of list before that member is constructed, so its constructor may
  // keep the pointer but must not read through it. The list is filled in the body, with the same 6
  // rows that GetDimensions reports.
  Variables() : EHybridDocument(FALSE, 15, 7, &list) {
    App().documents.SetActiveDoc(this, FALSE);
    list.SizeCheck(6, FALSE);
    list.count = 6;
    list.SetSimpleInfo();
  }
  void GetDimensions(SCROLLCOORD& rows, SCROLLCOORD& columns) override {
    rows = 6;
    columns = 2;
  }
  CONTENTFLAG Content(SCROLLCOORD row, SCROLLCOORD, char* text, CELLFORMAT& format) override {
    std::snprintf(text, kTextSize, "V%lld", static_cast<long long>(row));
    format.selected = RowSelected(row) ? 1 : 0;
    return kContentCell;
  }
  double HColumnWidth(SCROLLCOORD) override { return 80; }
  // Return and a double click both end up here, so activated shows which row either of them chose.
  void DoDoubleClick(SCROLLCOORD row, SCROLLCOORD) override { activated.push_back(row); }
  LOGICAL Key(int key) { return DoKeyActivity(10, key, 0); }

  EList list{1};
  std::vector<SCROLLCOORD> activated;
};

TEST(GridDocument, HybridRowsActivateClearAndAnchorByKeys) {
  auto* doc = new Variables;
  doc->DoActivate();
  QApplication::processEvents();
  doc->ChangeFocus(2, 0, FALSE);
  EXPECT_TRUE(doc->Key(kKeyReturn));
  EXPECT_EQ(doc->activated, std::vector<SCROLLCOORD>{2});
  // SelectRange takes its bounds by address and includes both, so 1 to 3 makes three rows.
  SCROLLCOORD a = 1, b = 3;
  doc->SelectRange(&a, &b, TRUE);
  EXPECT_EQ(doc->SelectionCount(), 3);
  // Space: a new anchor at the focus row, no row's selection changed.
  doc->ChangeFocus(4, 0, FALSE);
  EXPECT_TRUE(doc->Key(kKeySpace));
  EXPECT_EQ(doc->SelectionCount(), 3);
  EXPECT_EQ(doc->anchorRow, 4);
  // Escape drops the three selected rows and the anchor that Space has just set.
  EXPECT_TRUE(doc->Key(kKeyEscape));
  EXPECT_EQ(doc->SelectionCount(), 0);
  EXPECT_EQ(doc->anchorState, 0);
  // A double click on the focus row activates it.
  const ERECT cell = doc->DocumentCell(4, 0);
  const EPOINT at{cell.left + 3, cell.top + 3};
  // Removes the 2 that Return left, so that what follows shows the mouse's work alone.
  doc->activated.clear();
  doc->DoMouseActivity(kMouseDown, 0, at);
  doc->DoMouseActivity(kMouseUp, 0, at);
  EXPECT_TRUE(doc->activated.empty());
  // The second press activates the row at once, without waiting for its release; the single click
  // before it activated nothing.
  doc->DoMouseActivity(kMouseDownAgain, 0, at);
  EXPECT_EQ(doc->activated, std::vector<SCROLLCOORD>{4});
  CloseAllDocuments();
}

}  // namespace
}  // namespace zota::testing
