// The grid offscreen over a fake model: layout on the axes, only the cells in view asked for,
// the focus moves that scroll by a row, a page or straight to a far cell, keys and the Enter
// modes, clicks and Shift-clicks, in-place editing with a refused entry, Escape and long
// entries, and the copy of rows as tab-delimited text.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QWidget>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "gui/framework/colours.h"
#include "gui/framework/key_codes.h"
#include "gui/platform/scroll_view.h"
#include "gui/views/grids/table_edit.h"
#include "gui/views/grids/table_select.h"
#include "gui_test.h"

namespace zota::testing {
namespace {

constexpr double kWidth = 60;
constexpr double kLabels = 40;

// A grid of numbers r.c with overrides; column widths 60, row labels 40 wide.
class NumberGrid : public ETableEdit, public ETableRectSelect {
 public:
  NumberGrid(SCROLLCOORD rows, SCROLLCOORD columns, bool editable = true, int width = 40 + 5 * 60)
      : rows_(rows), columns_(columns) {
    disabled = editable ? FALSE : TRUE;
    holder_ = std::make_unique<QWidget>();
    contentView = holder_.get();
    scrollView = CreateContent();
    HViewScroll::SetView(scrollView);
    VViewScroll::SetView(scrollView);
    FinalPrep();
    // Ten rows under the heads exactly fill the viewport.
    const int height = int(11 * RowHeight());
    // Laid out before it shows, as a window lays out its grid, then again at its size.
    SetTableRect({0, 0, double(height), double(width)});
    holder_->resize(width + 40, height + 40);
    holder_->show();
    QApplication::processEvents();
    holder_->resize(holder_->width() + width - scrollView->viewport()->width(),
                    holder_->height() + height - scrollView->viewport()->height());
    QApplication::processEvents();
    SetTableRect({0, 0, double(height), double(width)});
  }
  ~NumberGrid() override {
    DetachViews();
    contentView = nullptr;
    scrollView = nullptr;
    drawingView = nullptr;
  }

  void GetDimensions(SCROLLCOORD& rows, SCROLLCOORD& columns) override {
    rows = rows_;
    columns = columns_;
  }
  CONTENTFLAG Content(SCROLLCOORD row, SCROLLCOORD column, char* text, CELLFORMAT& format) override {
    asked.insert(row);
    auto at = texts.find({row, column});
    std::snprintf(text, kTextSize, "%s",
                  at != texts.end() ? at->second.c_str()
                                    : (std::to_string(row) + "." + std::to_string(column)).c_str());
    SPREADPOSITION cell{row, column};
    format.selected = IsItemSelected(&cell) ? 1 : 0;
    return kContentCell;
  }
  double HColumnWidth(SCROLLCOORD) override { return kWidth; }
  double VBorderWidth(SCROLLCOORD) override { return kLabels; }
  LOGICAL CheckFieldEdit(const char* text) override {
    char* end = nullptr;
    std::strtod(text, &end);
    if (*text == '\0' || *end != '\0') {
      FailedFieldEdit();
      return FALSE;
    }
    return TRUE;
  }
  void PostEditResults(const char* text) override { texts[{editRow, editColumn}] = text; posted = text; }
  LOGICAL CheckEntry(const char* text) { return CheckFieldEdit(text); }

  EPOINT At(SCROLLCOORD row, SCROLLCOORD column) {
    const ERECT box = DocumentCell(row, column);
    return {box.left + 5, box.top + 3};
  }
  void Click(SCROLLCOORD row, SCROLLCOORD column, unsigned long modifiers = 0) {
    DoMouseActivity(kMouseDown, modifiers, At(row, column));
    DoMouseActivity(kMouseUp, modifiers, At(row, column));
  }
  LOGICAL Key(int key, unsigned long modifiers = 0) { return DoKeyActivity(10, key, modifiers); }
  SPREADPOSITION Focus() { return {RowAxis().focus, ColAxis().focus}; }
  SPREADPOSITION Anchors() { return {RowAxis().anchor, ColAxis().anchor}; }
  void PaintNow() {
    asked.clear();
    drawingView->repaint();
  }

  std::set<SCROLLCOORD> asked;
  std::map<std::pair<SCROLLCOORD, SCROLLCOORD>, std::string> texts;
  std::string posted;
  SCROLLCOORD rows_, columns_;

 private:
  std::unique_ptr<QWidget> holder_;
};

TEST(Grid, ColumnAxisSumsWidthsAndRowsComeFromTheirHeight) {
  NumberGrid grid(100, 12);
  HViewScroll& c = grid.ColAxis();
  EXPECT_EQ(c.PageSizeDown(0), 5);
  EXPECT_EQ(c.PageSizeUp(12), 5);
  EXPECT_EQ(c.maximum, 7);
  EXPECT_DOUBLE_EQ(c.DeltaX(5, 2), -3 * kWidth);
  EXPECT_DOUBLE_EQ(c.Position(3), 3 * kWidth);
  EXPECT_EQ(grid.RowAxis().page, 10);
  EXPECT_EQ(grid.RowAxis().maximum, 90);
  EXPECT_EQ(grid.FieldPointToHScroll({-1, 0}), -1);
  EXPECT_EQ(grid.FieldPointToHScroll({12 * kWidth + 1, 0}), -2);
  EXPECT_EQ(grid.FieldPointToVScroll({0, 100 * grid.RowHeight()}), -2);
  EXPECT_EQ(grid.FieldPointToVScroll({0, 2.5 * grid.RowHeight()}), 2);
  // Every column fits: no horizontal scrolling at all.
  NumberGrid narrow(5, 3);
  EXPECT_EQ(narrow.ColAxis().maximum, 0);
  narrow.DoHScroll(kPartPageDown, 0);
  EXPECT_EQ(narrow.ColAxis().anchor, 0);
}

// Flags and spans of row 0: a selected cell spanning columns 0-1 over a covered cell, a
// distinct box, and a cell spanning to the field's right edge from column 3 (without the span
// the rest of the row would be filled in header colours).
class Painted : public NumberGrid {
 public:
  Painted() : NumberGrid(4, 5, false) {}
  CONTENTFLAG Content(SCROLLCOORD row, SCROLLCOORD column, char* text, CELLFORMAT& format) override {
    text[0] = '\0';
    if (row != 0) return kContentCell;
    switch (column) {
      case 0: format.spanEnd = 1; format.selected = 1; return kContentCell;
      case 1: return kContentCovered;
      case 2: return kContentDistinct;
      case 3: format.spanEnd = kSpanToLast; return kContentCell;
      default: return kContentCovered;
    }
  }
};

TEST(Grid, FlagsAndSpansDecideWhatEachCellPaints) {
  Painted grid;
  const QImage image = grid.drawingView->grab().toImage();
  auto colourAt = [&](SCROLLCOORD row, SCROLLCOORD column) {
    const ERECT box = grid.DocumentCell(row, column);
    return image.pixelColor(int(box.left + box.right) / 2, int(box.top + box.bottom) / 2);
  };
  EXPECT_EQ(colourAt(0, 0), UnpackColour(grid.HighlightBackgroundColor()));
  EXPECT_EQ(colourAt(0, 1), UnpackColour(grid.HighlightBackgroundColor()));  // covered: the span shows
  EXPECT_EQ(colourAt(0, 2), UnpackColour(grid.DistinctBackgroundColor()));
  EXPECT_EQ(colourAt(0, 4), UnpackColour(grid.StdBackgroundColor()));  // the span to the right edge
  EXPECT_EQ(colourAt(1, 1), UnpackColour(grid.StdBackgroundColor()));
}

TEST(Grid, AMillionRowsAskOnlyTheRowsInView) {
  NumberGrid grid(1000000, 4);
  grid.PaintNow();
  ASSERT_FALSE(grid.asked.empty());
  EXPECT_LE(*grid.asked.rbegin(), 11);
  grid.ChangeFocus(500000, 0, FALSE);
  QApplication::processEvents();
  grid.PaintNow();
  ASSERT_FALSE(grid.asked.empty());
  EXPECT_GE(*grid.asked.begin(), 500000);
  EXPECT_LE(*grid.asked.rbegin(), 500011);
  // The knob in the middle of a row snaps to that row's top.
  const QPointF snapped = grid.ConstrainScroll(QPointF(0, 7.5 * grid.RowHeight()));
  EXPECT_DOUBLE_EQ(snapped.y(), 7 * grid.RowHeight());
}

TEST(Grid, FocusMovesScrollByARowAPageOrStraightToAFarCell) {
  NumberGrid grid(100, 12);
  grid.ChangeFocus(9, 0, FALSE);
  EXPECT_EQ(grid.Anchors(), (SPREADPOSITION{0, 0}));
  // b) the row leaves the page by one: one step.
  grid.Key(kKeyDown);
  QApplication::processEvents();
  EXPECT_EQ(grid.Anchors(), (SPREADPOSITION{1, 0}));
  // b) Page Down from there: a page.
  grid.Key(kKeyPageDown);
  QApplication::processEvents();
  EXPECT_EQ(grid.Focus(), (SPREADPOSITION{20, 0}));
  EXPECT_EQ(grid.Anchors(), (SPREADPOSITION{11, 0}));
  // a) the column leaves the page by one: it becomes the last one shown.
  grid.ChangeFocus(15, 4, FALSE);
  grid.Key(kKeyRight);
  QApplication::processEvents();
  EXPECT_EQ(grid.Anchors(), (SPREADPOSITION{11, 1}));
  // c) both off the page: the anchors go straight to the cell.
  grid.ChangeFocus(60, 9, FALSE);
  EXPECT_EQ(grid.Anchors(), (SPREADPOSITION{60, 7}));
  // c) near the start on both axes: the first row and column.
  grid.ChangeFocus(3, 2, FALSE);
  EXPECT_EQ(grid.Focus(), (SPREADPOSITION{3, 2}));
  EXPECT_EQ(grid.Anchors(), (SPREADPOSITION{0, 0}));
}

TEST(Grid, EnterModesHomeAndEndAndAnEmptyGrid) {
  struct Case {
    uint32_t mode;
    int key;
    SPREADPOSITION expect;
  } cases[] = {
      {0, kKeyReturn, {4, 2}}, {1, kKeyReturn, {5, 2}}, {2, kKeyEnter, {4, 3}},
      {0, kKeyHome, {0, 2}},   {0, kKeyEnd, {99, 2}},   {2, kKeyHome, {4, 0}},
      {2, kKeyEnd, {4, 11}},
  };
  NumberGrid grid(100, 12, false);
  for (const Case& c : cases) {
    grid.ChangeFocus(4, 2, FALSE);
    grid.enterMode = c.mode;
    EXPECT_TRUE(grid.Key(c.key));
    EXPECT_EQ(grid.Focus(), c.expect) << c.mode << " " << c.key;
  }
  EXPECT_FALSE(grid.Key('x'));
  NumberGrid empty(0, 0);
  EXPECT_TRUE(empty.Key(kKeyDown));
  EXPECT_EQ(empty.Focus(), (SPREADPOSITION{0, 0}));
  empty.Click(0, 0);
  EXPECT_FALSE(empty.HasSelection());
}

TEST(Grid, ClicksShiftClicksAndShiftMovesSelectABlock) {
  NumberGrid grid(20, 4, false);
  grid.Click(2, 1);
  EXPECT_EQ(grid.Focus(), (SPREADPOSITION{2, 1}));
  EXPECT_EQ(grid.SelectionCount(), 1);
  grid.Click(4, 3, kModShift);
  EXPECT_EQ(grid.SelectionCountRows(), 3);
  EXPECT_EQ(grid.SelectionCountCols(), 3);
  grid.Key(kKeyDown, kModShift);
  EXPECT_EQ(grid.SelectionCountRows(), 4);
  // A plain move leaves the block; a plain click starts a new one.
  grid.Key(kKeyLeft);
  EXPECT_EQ(grid.SelectionCountRows(), 4);
  grid.Click(0, 0);
  EXPECT_EQ(grid.SelectionCountRows(), 1);
  // Clicks on the column heads do nothing.
  EXPECT_FALSE(grid.DoMouseActivity(kMouseDown, 0, {kLabels + 5, 2}));
  EXPECT_EQ(grid.Focus(), (SPREADPOSITION{0, 0}));
  // A drag source leaves a press on a selected cell to the release.
  grid.dragSource = TRUE;
  grid.Click(3, 2, kModShift);
  EXPECT_EQ(grid.SelectionCountRows(), 4);
  EXPECT_TRUE(grid.DoMouseActivity(kMouseDown, 0, grid.At(1, 1)));
  EXPECT_EQ(grid.SelectionCountRows(), 4);
  EXPECT_EQ(grid.Focus(), (SPREADPOSITION{1, 1}));
  EXPECT_TRUE(grid.DoMouseActivity(kMouseUp, 0, grid.At(1, 1)));
  EXPECT_EQ(grid.SelectionCountRows(), 1);
}

class Scattered : public ETableScatteredSelect {
 public:
  Scattered() : ETableScatteredSelect(kScatterFree) {}
  void GetDimensions(SCROLLCOORD& rows, SCROLLCOORD& columns) override { rows = columns = 4; }
  CONTENTFLAG Content(SCROLLCOORD, SCROLLCOORD, char* text, CELLFORMAT&) override {
    text[0] = '\0';
    return kContentCell;
  }
  LOGICAL Key(int key) { return DoKeyActivity(10, key, 0); }
};

class Rows : public ETableLinearSelect {
 public:
  void GetDimensions(SCROLLCOORD& rows, SCROLLCOORD& columns) override {
    rows = 10;
    columns = 2;
  }
  CONTENTFLAG Content(SCROLLCOORD, SCROLLCOORD, char* text, CELLFORMAT&) override {
    text[0] = '\0';
    return kContentCell;
  }
  LOGICAL Key(int key) { return DoKeyActivity(10, key, 0); }
};

TEST(Grid, SpaceTogglesOneScatteredCellAndRowsSelectInOrder) {
  Scattered grid;
  grid.SetTableRect({0, 0, 200, 400});
  grid.SetDimensions(4, 4);
  grid.ChangeFocus(1, 2, FALSE);
  grid.Key(kKeySpace);
  EXPECT_EQ(grid.SelectionCount(), 1);
  grid.Key(kKeyDown);
  EXPECT_EQ(grid.SelectionCount(), 1);
  grid.Key(kKeySpace);
  grid.Key(kKeySpace);
  EXPECT_EQ(grid.SelectionCount(), 1);

  Rows rows;
  rows.SetTableRect({0, 0, 200, 400});
  rows.SetRowCount(10);
  SCROLLCOORD from = 7, to = 3;
  rows.SelectRange(&from, &to, TRUE);
  EXPECT_EQ(rows.SelectionCount(), 5);
  for (SCROLLCOORD r = 3; r < 7; ++r) {
    EXPECT_LT(rows.SelectList()->items[r].mark.sequence, rows.SelectList()->items[r + 1].mark.sequence);
  }
  EXPECT_TRUE(rows.Key(kKeyEscape));
  EXPECT_EQ(rows.SelectionCount(), 0);
}

TEST(Grid, EditorChecksCommitsAndRestores) {
  NumberGrid grid(20, 4);
  grid.enterMode = 1;
  ASSERT_NE(grid.Box(), nullptr);
  EXPECT_TRUE(grid.active);
  EXPECT_EQ(grid.EntryText(), "0.0");
  // A refused entry says "Bad number" and the focus stays.
  TakeAlerts();
  grid.Box()->setText("1.2.3");
  grid.Box()->modified = true;
  grid.Key(kKeyDown);
  EXPECT_EQ(TakeAlerts(), QStringList{"Bad number"});
  EXPECT_EQ(grid.Focus(), (SPREADPOSITION{0, 0}));
  EXPECT_TRUE(grid.active);
  // Escape puts the stored text back.
  EXPECT_TRUE(grid.Key(kKeyEscape));
  EXPECT_EQ(grid.EntryText(), "0.0");
  EXPECT_FALSE(grid.EditFieldHasChanged());
  // Enter on a changed entry commits it and stays; on an unchanged one it moves down.
  grid.Box()->setText("2.5");
  grid.Box()->modified = true;
  EXPECT_TRUE(grid.Key(kKeyReturn));
  EXPECT_EQ(grid.posted, "2.5");
  EXPECT_EQ(grid.Focus(), (SPREADPOSITION{0, 0}));
  EXPECT_TRUE(grid.Key(kKeyReturn));
  EXPECT_EQ(grid.Focus(), (SPREADPOSITION{1, 0}));
  EXPECT_EQ(grid.editRow, 1);
  // Typed keys go to the box, replacing its selected text.
  EXPECT_TRUE(grid.Key('7'));
  EXPECT_EQ(grid.EntryText(), "7");
  EXPECT_FALSE(grid.Key('a', kModCommand));
  // An entry longer than a cell's buffer reaches the hooks whole.
  const std::string longEntry = "1" + std::string(400, '0');
  grid.Box()->setText(QString::fromStdString(longEntry));
  grid.Box()->modified = true;
  grid.Key(kKeyDown);
  EXPECT_EQ(grid.posted, longEntry);
  EXPECT_EQ(grid.Focus(), (SPREADPOSITION{2, 0}));
}

TEST(Grid, CopyPutsRowsAsTabbedLines) {
  NumberGrid grid(5, 3);
  grid.texts[{1, 0}] = "café";
  grid.texts[{1, 1}] = "";
  grid.DoCopyTextToClip(0, 1);
  EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->data("text/plain").toStdString(),
            "0.0\t0.1\t0.2\r\ncafé\t\t1.2\r\n");
  // No rows: the clipboard is still emptied.
  grid.DoCopyTextToClip(2, 1);
  EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
}

}  // namespace
}  // namespace zota::testing
