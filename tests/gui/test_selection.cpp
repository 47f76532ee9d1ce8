// The selection machinery of lists and grids: anchored and unanchored row selection, the
// marks' pick order and appearance codes, and the rectangular and scattered cell models.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/views/selection/cell_selection.h"
#include "gui/views/selection/row_selection.h"

namespace zota::testing {
namespace {

// Rows selected through a focus the test sets.
struct FocusRows : ERowSelection {
  using ERowSelection::ERowSelection;
  // The row the next select call acts on. Tests set it before calling, because the selection asks
  // for its row through CopyFocus instead of taking it as an argument.
  SCROLLCOORD focus = 0;
  void CopyFocus(void* item) override { *static_cast<SCROLLCOORD*>(item) = focus; }
};

// The list is declared before the selection, so it is constructed before sel receives its address
// and destroyed after sel.
struct Rows {
  EList list{20};
  FocusRows sel{&list};
  explicit Rows(long n = 10) {
    list.SizeCheck(n, FALSE);
    list.count = n;
    list.SetSimpleInfo();
  }
  // One character per row, '#' for selected: rows 3 to 5 of 10 give "...###....".
  std::string Picked() const {
    std::string s;
    for (SCROLLCOORD r = 0; r < list.count; ++r) s += sel.RowSelected(r) ? '#' : '.';
    return s;
  }
  // Shift chooses between extending from the anchor and starting a new one. Ctrl is passed
  // inverted: a plain click passes TRUE and drops the other rows, a Ctrl click passes FALSE and
  // keeps them. The focus must be set first.
  void Click(SCROLLCOORD row, bool shift = false, bool ctrl = false) {
    sel.focus = row;
    if (shift) {
      sel.AnchoredSelect(!ctrl);
    } else {
      sel.UnAnchoredSelect(!ctrl, FALSE);
    }
  }
};

TEST(Selection, ClicksShiftAndCtrlOverRows) {
  struct Step {
    SCROLLCOORD row;
    bool shift, ctrl;
    const char* picked;
  };
  // Each picture shows the state after all steps of its case so far. In the third case rows 2 to 5
  // are selected, the Ctrl click takes out 4 and moves the anchor there, and Ctrl-Shift on 3
  // selects 3 to 4 again, which gives 2 to 5.
  const std::vector<std::vector<Step>> cases = {
      // Shift 3 -> 7 -> 5: the range is taken back and drawn again to 5.
      {{3, false, false, "...#......"}, {7, true, false, "...#####.."}, {5, true, false, "...###...."}},
      // Ctrl keeps rows outside; a Ctrl-Shift range keeps them too.
      {{1, false, false, ".#........"}, {4, false, true, ".#..#....."},
       {6, true, true, ".#..###..."}},
      // A Ctrl click on a selected row unselects it; a range from it selects again.
      {{2, false, false, "..#......."}, {5, true, false, "..####...."}, {4, false, true, "..##.#...."},
       {3, true, true, "..####...."}},
      // A plain click after a range keeps only the clicked row; a range turns over the anchor.
      {{6, false, false, "......#..."}, {8, true, false, "......###."}, {4, true, false, "....###..."}},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    Rows rows;
    for (const Step& step : cases[i]) {
      rows.Click(step.row, step.shift, step.ctrl);
      EXPECT_EQ(rows.Picked(), step.picked) << "case " << i << " row " << step.row;
      std::string picked = rows.Picked();
      // The selection's own count is compared with the marks counted from the picture, so the two
      // cannot drift apart.
      EXPECT_EQ(rows.sel.SelectionCount(), std::count(picked.begin(), picked.end(), '#'));
    }
  }
}

// The first click turns an empty selection into a filled one, notice 1. Extending it to row 4
// changes the rows but not the status, so no notice follows. Clearing it gives notice 2.
TEST(Selection, NotifiedOnlyWhenTheSelectionTurnsEmptyOrNot) {
  struct Counting : FocusRows {
    using FocusRows::FocusRows;
    int notices = 0;
    void NotifyOfSelectionStatus() override { ++notices; }
  };
  EList list(20);
  list.SizeCheck(5, FALSE);
  list.count = 5;
  Counting sel(&list);
  sel.focus = 2;
  sel.UnAnchoredSelect(TRUE, FALSE);
  sel.focus = 4;
  sel.AnchoredSelect(TRUE);
  EXPECT_EQ(sel.notices, 1);
  sel.focus = 2;
  sel.UnAnchoredSelect(TRUE, TRUE);  // the focus left alone: nothing is selected
  EXPECT_EQ(sel.SelectionCount(), 0);
  EXPECT_EQ(sel.notices, 2);
}

// The sequence number of a mark holds the pick order. Marking a marked row again leaves its number
// alone, while unmarking and marking it takes a new, higher one, which puts row 0 after row 1.
TEST(Selection, MarksTakeThePickOrderAndShowWhatChanged) {
  Rows rows(4);
  rows.sel.SetRow(0, true);
  rows.sel.SetRow(1, true);
  const auto& items = rows.list.items;
  EXPECT_EQ(items[1].mark.sequence, items[0].mark.sequence + 1);
  int64_t first = items[0].mark.sequence;
  rows.sel.SetRow(0, true);  // already marked: keeps its number
  EXPECT_EQ(items[0].mark.sequence, first);
  rows.sel.SetRow(0, false);
  rows.sel.SetRow(0, true);
  EXPECT_GT(items[0].mark.sequence, items[1].mark.sequence);

  // The saved state is the baseline of the appearance codes: 0 for unchanged, 1 for newly
  // selected, 2 for newly unselected. Row 3 is switched on and off twice and ends as it began, so
  // it reads 0.
  rows.sel.SaveSelections();  // 0 and 1 selected
  rows.sel.SetRow(2, true);
  rows.sel.SetRow(1, false);
  rows.sel.SetRow(3, true);
  rows.sel.SetRow(3, false);
  rows.sel.SetRow(3, true);
  rows.sel.SetRow(3, false);
  EXPECT_EQ(rows.sel.RowAppearance(0), 0);
  EXPECT_EQ(rows.sel.RowAppearance(1), 2);
  EXPECT_EQ(rows.sel.RowAppearance(2), 1);
  EXPECT_EQ(rows.sel.RowAppearance(3), 0);
  EXPECT_EQ(rows.list.selectedCount, 2);
}

// Grids of 10 x 10 whose focus is set by the test.
template <typename Model>
struct Grid : Model {
  using Model::Model;
  SPREADPOSITION focusAt;
  SCROLLCOORD rows = 10, columns = 10;
  // Both corners are inclusive, hence the minus one: the last cell of a 10 x 10 grid is (9,9).
  void GetFullRange(SPREADPOSITION& first, SPREADPOSITION& last) override {
    first = {0, 0};
    last = {rows - 1, columns - 1};
  }
  void GetFocusCoords(SPREADPOSITION& focus) override { focus = focusAt; }
  // Scans row by row, so the cells come out in grid order and not in the order they were picked.
  // The base depends on the template argument, so its members are reached through this->.
  std::string Picked() {
    std::string s;
    for (SCROLLCOORD r = 0; r < rows; ++r) {
      for (SCROLLCOORD c = 0; c < columns; ++c) {
        SPREADPOSITION cell{r, c};
        if (this->IsItemSelected(&cell)) s += "(" + std::to_string(r) + "," + std::to_string(c) + ")";
      }
    }
    return s;
  }
  // Sets the anchor at the first cell, dropping earlier picks, then extends to the second. The
  // focus is left on the second cell.
  void Drag(SPREADPOSITION from, SPREADPOSITION to) {
    focusAt = from;
    this->UnAnchoredSelect(TRUE, FALSE);
    focusAt = to;
    this->AnchoredSelect(TRUE);
  }
};

TEST(Selection, RectangleCountsAndUnselects) {
  Grid<ERectSelect> grid;
  EXPECT_FALSE(grid.HasSelection());
  EXPECT_EQ(grid.Available(), 100);
  grid.Drag({2, 1}, {4, 4});
  // SelectionCount counts rows here, 2 to 4, and not the 12 cells; SelectionCountCols counts
  // columns 1 to 4.
  EXPECT_EQ(grid.SelectionCount(), 3);
  EXPECT_EQ(grid.SelectionCountCols(), 4);

  grid.Drag({2, 1}, {5, 3});
  grid.SaveSelections();
  SPREADPOSITION lo{4, 0}, hi{9, 9};
  grid.SelectRange(&lo, &hi, FALSE);  // the last corner moves to (4, 0): columns out of order
  // The rectangle now runs from column 1 to column 0, which counts as empty although its rows 2 to
  // 4 are still in order. Cell (3,2) was in the saved rectangle and reads 2; (7,7) was in neither
  // and reads 0.
  EXPECT_FALSE(grid.HasSelection());
  EXPECT_EQ(grid.SelectionCount(), 0);
  EXPECT_EQ(grid.ChangedAppearance(3, 2), 2);
  EXPECT_EQ(grid.ChangedAppearance(7, 7), 0);

  grid.Drag({1, 1}, {2, 2});
  grid.SaveSelections();
  grid.focusAt = {3, 3};
  grid.AnchoredSelect(FALSE);
  EXPECT_EQ(grid.ChangedAppearance(3, 3), 1);
  EXPECT_EQ(grid.ChangedAppearance(1, 1), 0);
  grid.SelectAll(FALSE);
  EXPECT_FALSE(grid.HasSelection());
  EXPECT_EQ(grid.SelectionCount(), 0);
}

// The line kinds keep one mark per row or per column. A path over rows 2 to 5 replaces the mark at
// (3,9) but leaves (9,2), as row 9 is not on it; a path over columns 1 to 4 does the reverse.
TEST(Selection, ScatteredKindsFollowTheirPathsAndCountTheirMarks) {
  struct Case {
    ESSTYPE kind;
    SPREADPOSITION anchor, focus;
    const char* picked;
  };
  const Case cases[] = {
      // (3,9) and (9,2) were picked first; the path clears them only on its own lines.
      {kScatterOnePerRow, {2, 1}, {5, 4}, "(2,1)(3,2)(4,3)(5,4)(9,2)"},
      {kScatterOnePerRow, {5, 4}, {2, 1}, "(2,1)(3,2)(4,3)(5,4)(9,2)"},
      {kScatterOnePerRow, {2, 4}, {5, 1}, "(2,4)(3,3)(4,2)(5,1)(9,2)"},
      {kScatterOnePerColumn, {5, 1}, {2, 4}, "(2,1)(3,2)(3,9)(4,3)(5,4)"},
      {kScatterOnePerColumn, {2, 1}, {3, 4}, "(2,1)(3,2)(3,3)(3,4)(3,9)"},
      {kScatterFree, {1, 1}, {2, 3}, "(1,1)(1,2)(1,3)(2,1)(2,2)(2,3)"},
  };
  for (const Case& c : cases) {
    Grid<EScatteredSelect> grid(c.kind);
    grid.SetDimensions(10, 10);
    grid.focusAt = {3, 9};
    grid.UnAnchoredSelect(FALSE, FALSE);
    grid.focusAt = {9, 2};
    grid.UnAnchoredSelect(FALSE, FALSE);
    EXPECT_EQ(grid.SelectionCount(), 2);
    grid.focusAt = c.anchor;
    // Only the free kind drops the two earlier picks here. The line kinds keep them, so that the
    // drag shows which ones its path clears.
    grid.UnAnchoredSelect(c.kind == kScatterFree, FALSE);
    grid.focusAt = c.focus;
    grid.AnchoredSelect(FALSE);
    std::string picked = grid.Picked();
    EXPECT_EQ(picked, c.picked);
    EXPECT_EQ(grid.SelectionCount(), long(std::count(picked.begin(), picked.end(), '(')))
        << c.picked;
    EXPECT_EQ(grid.HasSelection(), !picked.empty());
  }
}

TEST(Selection, ScatteredLinesIgnoreSelectAllAndUnselecting) {
  for (ESSTYPE kind : {kScatterOnePerRow, kScatterOnePerColumn}) {
    Grid<EScatteredSelect> grid(kind);
    grid.SetDimensions(10, 10);
    grid.Drag({2, 1}, {5, 4});
    std::string before = grid.Picked();
    grid.SelectAll(TRUE);
    grid.SelectAll(FALSE);
    SPREADPOSITION a{0, 0}, b{9, 9};
    grid.SelectRange(&a, &b, FALSE);
    EXPECT_EQ(grid.Picked(), before);
    // The drag covers rows 2 to 5 and columns 1 to 4, so both kinds hold four marks.
    EXPECT_EQ(grid.SelectionCount(), 4);
  }
  Grid<EScatteredSelect> grid(kScatterFree);
  grid.SetDimensions(10, 10);
  grid.SelectAll(TRUE);
  EXPECT_EQ(grid.SelectionCount(), 100);
  grid.SaveSelections();
  SPREADPOSITION a{0, 0}, b{1, 9};
  grid.SelectRange(&a, &b, FALSE);
  // Two full rows of ten are taken out of 100. Cell (1,5) lies in them and reads as newly
  // unselected; (2,5) is untouched.
  EXPECT_EQ(grid.SelectionCount(), 80);
  EXPECT_EQ(grid.ChangedAppearance(1, 5), 2);
  EXPECT_EQ(grid.ChangedAppearance(2, 5), 0);
}

}  // namespace
}  // namespace zota::testing
