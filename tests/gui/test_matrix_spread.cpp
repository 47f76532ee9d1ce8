// The matrix editor document offscreen: the cell entry reader every number grid shares, the
// storage layouts (symmetric upper cells closed), labels, edits with undo and redo, export
// texts, the close protocol writing the copy back only when asked to, the selection windows'
// answers, and the user dialog's grids reading entries and answering the same way.
#include <gtest/gtest.h>

#include <QApplication>
#include <QVBoxLayout>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/types.h"
#include "gui/dialogs/dialog.h"
#include "gui/dialogs/matrix/cell_entry.h"
#include "gui/dialogs/matrix/matrix_spread.h"
#include "gui/dialogs/matrix/user_table.h"
#include "gui/framework/key_codes.h"
#include "gui/framework/toolbar.h"
#include "gui_test.h"

namespace zota::testing {
namespace {

// Feeds text, keys and picks to number grids and checks the values, labels, export texts and
// answers that come back. A matrix window takes its values through SetInfo and edits a copy, which
// reaches the caller through writeBack when the window closes and the user agrees. Spread collects
// what is written and types into the edit box the way a user would. The selection windows are
// marked by row or by cell, and Selection turns the marks into one-based numbers. The dialog grids
// at the end get the same entries and picks and have to give equal results.
TEST(CellEntry, PlainDecimalsMissingAndRefusals) {
  // Blanks around a number are dropped, but a blank inside refuses it. A lone "-" is the number 0
  // while a lone "." is missing, and "7." and "+.25" do with digits on one side of the point.
  // Exponents are not read, so "1e5" is refused and not taken as 100000.
  const struct {
    const char* text;
    CellEntry entry;
    double value;
  } cases[] = {
      {"12.5", CellEntry::kNumber, 12.5},   {" 12.5 ", CellEntry::kNumber, 12.5},
      {"-3", CellEntry::kNumber, -3},       {"+.25", CellEntry::kNumber, 0.25},
      {"-", CellEntry::kNumber, 0},         {"7.", CellEntry::kNumber, 7},
      {"na", CellEntry::kMissing, 0},       {".", CellEntry::kMissing, 0},
      {"NA", CellEntry::kMissing, 0},       {"", CellEntry::kEmpty, 0},
      {"   ", CellEntry::kEmpty, 0},        {"1e5", CellEntry::kRefused, 0},
      {"1 2", CellEntry::kRefused, 0},      {"1.2.3", CellEntry::kRefused, 0},
      {"- 1", CellEntry::kRefused, 0},      {"1-", CellEntry::kRefused, 0},
      {"abc", CellEntry::kRefused, 0},      {"n1", CellEntry::kRefused, 0},
  };
  for (const auto& c : cases) {
    // No case holds -99, so finding it afterwards proves that a refused or empty entry wrote
    // nothing.
    double value = -99;
    EXPECT_EQ(ReadCellEntry(c.text, value), c.entry) << '"' << c.text << '"';
    if (c.entry == CellEntry::kNumber) EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    if (c.entry == CellEntry::kMissing) EXPECT_TRUE(IsMissing(value)) << c.text;
    if (c.entry == CellEntry::kRefused || c.entry == CellEntry::kEmpty) EXPECT_EQ(value, -99) << c.text;
  }
}

class Spread : public MatrixDisplay {
 public:
  explicit Spread(LOGICAL readOnly = FALSE) : MatrixDisplay(readOnly, FALSE) {
    App().documents.SetActiveDoc(this, FALSE);
    writeBack = [this](const std::vector<double>& values) { written->push_back(values); };
  }
  // Null until a test points it at a vector. The write-back function dereferences it, so set it
  // before any close that may write back.
  std::vector<std::vector<double>>* written = nullptr;
  SPREADPOSITION Focus() { return {RowAxis().focus, ColAxis().focus}; }
  std::string Cell(SCROLLCOORD r, SCROLLCOORD c) {
    char text[kTextSize];
    CELLFORMAT format;
    Content(r, c, text, format);
    return text;
  }
  // Types text into the focus cell and presses Return.
  LOGICAL Type(const char* text) {
    // The box exists once the window is active, so activate first. The modified mark is set by
    // hand because the text is put in by the program, and Return then hands the entry to the cell.
    Box()->setText(text);
    Box()->modified = true;
    return DoKeyActivity(10, kKeyReturn, 0);
  }
};

TEST(MatrixSpread, StorageLayoutsAndTheClosedUpperTriangle) {
  std::vector<std::vector<double>> written;
  // Rectangular 2 x 3, column-major.
  auto* rect = new Spread;
  rect->written = &written;
  // Column by column, cell (1, 2) is index 2 * 2 + 1 = 5, the value 6, and cell (0, 1) is index 2,
  // the value 3.
  const double r[] = {1, 2, 3, 4, 5, 6};
  rect->SetInfo(2, 3, kStorageRectangular, r, 6);
  SCROLLCOORD rows = 0, columns = 0;
  rect->GetDimensions(rows, columns);
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(columns, 3);
  double value = 0;
  EXPECT_EQ(rect->CellValue(1, 2, value), 1);
  EXPECT_EQ(value, 6);
  EXPECT_EQ(rect->CellValue(0, 1, value), 1);
  EXPECT_EQ(value, 3);
  // Row 2 is past the end. Worked out blindly it would be index 2, a value of the next column, so
  // it must be reported as outside.
  EXPECT_EQ(rect->CellValue(2, 0, value), -2);
  delete rect;

  // Symmetric 3 x 3: six values, lower triangle by rows.
  auto* sym = new Spread;
  sym->written = &written;
  // Cell (i, j) with j <= i sits at i * (i + 1) / 2 + j, so (2, 1) is index 3 + 1 = 4, the value
  // 32.
  const double s[] = {11, 21, 22, 31, 32, 33};
  sym->SetInfo(3, 3, kStorageSymmetric, s, 6);
  sym->DoActivate();
  QApplication::processEvents();
  sym->GetDimensions(rows, columns);
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(columns, 3);
  int open = 0;
  for (SCROLLCOORD i = 0; i < 3; ++i) {
    for (SCROLLCOORD j = 0; j < 3; ++j) open += sym->CanMoveTo(i, j) ? 1 : 0;
  }
  // Of the nine cells those with j <= i are open: 1 + 2 + 3 = 6.
  EXPECT_EQ(open, 6);
  EXPECT_FALSE(sym->CanMoveTo(0, 2));
  EXPECT_EQ(sym->CellValue(2, 1, value), 1);
  EXPECT_EQ(value, 32);
  char text[ETable::kTextSize];
  CELLFORMAT format;
  // The mirror cell (2, 0) holds 31, but the closed cell shows no text for it.
  EXPECT_EQ(sym->Content(0, 2, text, format), kContentDistinct);
  EXPECT_STREQ(text, "");
  // Export: the closed cell is blank; a missing value reads NA.
  CSTRING cell;
  TEXPORTFIELD kind = kExportString;
  sym->ExportCellContents(0, 2, cell, value, kind, format);
  EXPECT_EQ(kind, kExportBlank);
  EXPECT_STREQ(cell.c_str(), "");
  // Writing an upper cell writes its mirror.
  double ninety = 90;
  sym->Replace(0, 2, &ninety);
  // The mirror of (0, 2) is (2, 0), index 3, so 31 has become 90 and the other five values stay.
  EXPECT_EQ(sym->Values(), (std::vector<double>{11, 21, 22, 90, 32, 33}));
  double gap = missing;
  sym->Replace(1, 1, &gap);
  sym->ExportCellContents(1, 1, cell, value, kind, format);
  // The kind stays real for a missing value; only the text says NA.
  EXPECT_EQ(kind, kExportReal);
  EXPECT_STREQ(cell.c_str(), "NA");
  CloseAllDocuments();

  // A vector, and a caller holding fewer values than the shape: the rest are missing.
  auto* vec = new Spread;
  vec->written = &written;
  // A 1 by 4 vector is shown as four rows in one column. Two values are handed over, so indexes 2
  // and 3 are filled up as missing.
  const double v[] = {1.5, 2.5};
  vec->SetInfo(1, 4, kStorageVector, v, 2);
  vec->GetDimensions(rows, columns);
  EXPECT_EQ(rows, 4);
  EXPECT_EQ(columns, 1);
  ASSERT_EQ(vec->Values().size(), 4u);
  EXPECT_EQ(vec->Values()[1], 2.5);
  EXPECT_TRUE(IsMissing(vec->Values()[3]));
  delete vec;
}

TEST(MatrixSpread, LabelsAreCutAndAShortListKeepsTheNumbers) {
  auto* doc = new Spread;
  const double r[] = {1, 2, 3, 4, 5, 6};
  doc->SetInfo(2, 3, kStorageRectangular, r, 6);
  // Labels are cut to 39 characters, and blanks and tabs at the end are dropped.
  const std::string long50(50, 'x');
  doc->LabelStrings({long50, "b  \t", "c"}, FALSE);
  char text[ETable::kTextSize];
  JSTATE justification = kJustLeft;
  doc->HBorder(0, text, justification);
  EXPECT_EQ(std::string(text), std::string(39, 'x'));
  doc->HBorder(1, text, justification);
  EXPECT_STREQ(text, "b");
  // The columns widen to hold their longest label, here the one cut to 39.
  EXPECT_GE(doc->ColumnChars(), 39);
  doc->LabelStrings({"first", "second"}, TRUE);
  doc->VBorder(1, text, justification);
  EXPECT_STREQ(text, "second");
  // "second" has six characters and the label column is one wider.
  EXPECT_EQ(doc->RowLabelChars(), 7);
  // Two labels for three columns: refused with a warning, the columns keep their numbers.
  TakeAlerts();
  doc->LabelStrings({"a", "b"}, FALSE);
  // Column 2 read "c" from the earlier list. The refused list leaves neither that label nor its
  // own, and the one-based number 3 shows.
  doc->HBorder(2, text, justification);
  EXPECT_STREQ(text, "3");
  delete doc;
}

TEST(MatrixSpread, EditsUndoRedoAndTheCloseProtocol) {
  // Runs the same edits twice, once answering the close question with 1, which writes back, and
  // once with 0, which does not.
  for (int answer : {1, 0}) {
    std::vector<std::vector<double>> written;
    auto* doc = new Spread;
    doc->written = &written;
    const double r[] = {1, 2, 3, 4};
    doc->SetInfo(2, 2, kStorageRectangular, r, 4);
    doc->DoActivate();
    QApplication::processEvents();
    ASSERT_NE(doc->Box(), nullptr);
    // Empties the alerts gathered so far, so that the next call returns only what the entry itself
    // raised.
    TakeAlerts();
    // Refused entries leave the cell and say so.
    for (const char* bad : {"1e5", "1 2"}) {
      // The key counts as taken even when the entry is refused; the alert tells the difference.
      EXPECT_TRUE(doc->Type(bad));
      EXPECT_EQ(TakeAlerts(), QStringList{"Bad number"}) << bad;
      // Escape gives up the refused text, so it is not still pending when the next entry is typed.
      doc->DoKeyActivity(10, kKeyEscape, 0);
    }
    EXPECT_EQ(doc->Values(), (std::vector<double>{1, 2, 3, 4}));
    EXPECT_FALSE(doc->HasBeenModified());
    // Two edits of (0, 0), then an empty entry that changes nothing.
    doc->Type(" 12.5 ");
    doc->Type("na");
    doc->Type("");
    EXPECT_TRUE(IsMissing(doc->Values()[0]));
    EXPECT_TRUE(doc->HasBeenModified());
    // Tool 7 undoes and tool 8 redoes. Cell (0, 0) went 1, 12.5, missing, so two undos give 12.5
    // and 1, and a redo gives 12.5. Had the empty entry made a step of its own, the first undo
    // would still show missing.
    doc->DoToolBar(7);
    EXPECT_EQ(doc->Values()[0], 12.5);
    doc->DoToolBar(7);
    EXPECT_EQ(doc->Values()[0], 1);
    doc->DoToolBar(8);
    EXPECT_EQ(doc->Values()[0], 12.5);
    // The missing-value tool on another cell.
    doc->ChangeFocus(1, 1, FALSE);
    doc->DoToolBar(MatrixSpread::kToolMissingValue);
    EXPECT_TRUE(IsMissing(doc->Values()[3]));
    // Edits stay in the window's copy until it closes.
    EXPECT_TRUE(written.empty());
    // Set before IsCloseOK, which asks its question at once. The alerts are emptied too, so the
    // single one counted afterwards is that question.
    answers = {answer};
    TakeAlerts();
    // Answering 0 drops the edits but does not stop the close, so both rounds expect TRUE.
    EXPECT_TRUE(doc->IsCloseOK());
    ASSERT_EQ(TakeAlerts().size(), 1);
    if (answer == 1) {
      ASSERT_EQ(written.size(), 1u);
      EXPECT_EQ(written[0][0], 12.5);
      EXPECT_TRUE(IsMissing(written[0][3]));
    } else {
      EXPECT_TRUE(written.empty());
    }
  }
  CloseAllDocuments();
}

TEST(MatrixSpread, ToolbarAndMenus) {
  auto* doc = new Spread(TRUE);
  const TOOLBARITEM* items = nullptr;
  const char* name = nullptr;
  ASSERT_TRUE(doc->ToolbarSpecs(items, name));
  EXPECT_STREQ(name, "MatrixEditor");
  // The table carries no length; an entry with tool -1 ends it.
  int count = 0;
  while (items[count].tool != -1) ++count;
  EXPECT_EQ(count, 11);
  EXPECT_STREQ(items[8].name, "MissingValue");
  // Read-only: the missing-value tool changes nothing.
  const double r[] = {1, 2};
  doc->SetInfo(2, 1, kStorageVector, r, 2);
  doc->DoToolBar(MatrixSpread::kToolMissingValue);
  EXPECT_EQ(doc->Values(), (std::vector<double>{1, 2}));
  EXPECT_FALSE(doc->HasBeenModified());
  delete doc;
}

}  // namespace
}  // namespace zota::testing

namespace zota::testing {
namespace {

// Opens a matrix window of the given size with 1.0 in each cell. The shape is set before
// activation, so the window comes up with its rows and columns. The values are a local vector gone
// on return, so the window must hold its own copy. The caller gets its own window type back and
// can reach the methods of that type.
template <class Window>
Window* Opened(Window* window, long rows, long columns) {
  App().documents.SetActiveDoc(window, FALSE);
  std::vector<double> values(size_t(rows * columns), 1.0);
  window->SetInfo(rows, columns, kStorageRectangular, values.data(), values.size());
  window->DoActivate();
  QApplication::processEvents();
  return window;
}

// A range whose two ends are the same cell picks just that cell and leaves earlier picks alone,
// which lets a test pick several in turn.
void PickCell(ESelectCells& window, SCROLLCOORD row, SCROLLCOORD column) {
  SPREADPOSITION cell{row, column};
  window.SelectRange(&cell, &cell, TRUE);
}

TEST(MatrixSelection, RowsAreAnsweredInAscendingOrder) {
  auto* rows = Opened(new MatrixSelect, 4, 2);
  EXPECT_TRUE(rows->Selection({}).empty());
  EXPECT_FALSE(rows->CanCopy());
  rows->SetRow(2, true);
  rows->SetRow(0, true);
  // Rows 2 and 0 were picked in that order and answer as 1 and 3: one-based and ascending. The
  // vector passed in plays no part here.
  EXPECT_EQ(rows->Selection({7, 7, 7}), (std::vector<int64_t>{1, 3}));
  EXPECT_TRUE(rows->CanCopy());
  EXPECT_EQ(rows->ExportCountRows(TRUE), 2);
  EXPECT_FALSE(rows->ExportIncludeRow(TRUE, 1));
  EXPECT_TRUE(rows->ExportIncludeRow(FALSE, 1));
  // The answer is read as the window closes.
  std::vector<int64_t> answer;
  rows->onClose = [&](MatrixSpread& window) { answer = window.Selection({}); };
  EXPECT_TRUE(rows->IsCloseOK());
  EXPECT_EQ(answer, (std::vector<int64_t>{1, 3}));
  CloseAllDocuments();
}

TEST(MatrixSelection, ScatteredCellsByRuleAndTheirStart) {
  using S = MatrixSelectScattered;
  // By row, entry i of the answer is the one-based column picked in row i; by column it is the row
  // picked in that column; one cell answers as row and column. In the first case (0, 2) puts 3 in
  // entry 0 and (2, 0) puts 1 in entry 2. With one cell and no pick the previous vector comes back
  // whole.
  const struct {
    S::Rule rule;
    long rows, columns;
    std::vector<SPREADPOSITION> cells;
    std::vector<int64_t> previous, answer;
  } cases[] = {
      // By row on 3 x 4: rows 1 and 3 answer, row 2 keeps the vector's value.
      {S::kByRow, 3, 4, {{0, 2}, {2, 0}}, {9, 9, 9}, {3, 9, 1}},
      // A vector of another length starts from zeros.
      {S::kByRow, 3, 4, {{0, 2}}, {9}, {3, 0, 0}},
      {S::kByColumn, 3, 3, {{1, 0}, {1, 2}}, {5, 5, 5}, {2, 5, 2}},
      {S::kOneCell, 3, 3, {{2, 1}}, {}, {3, 2}},
      {S::kOneCell, 3, 3, {}, {4, 4}, {4, 4}},
  };
  for (const auto& c : cases) {
    auto* window = Opened(new S(c.rule, {}), c.rows, c.columns);
    for (const SPREADPOSITION& cell : c.cells) PickCell(*window, cell.row, cell.column);
    EXPECT_EQ(window->Selection(c.previous), c.answer) << c.rule;
    // Picks in these windows are answers and not data to take away, so copying and exporting a
    // selection stay off even with cells picked.
    EXPECT_FALSE(window->CanCopy());
    EXPECT_FALSE(window->ExportCheckForSelections());
    CloseAllDocuments();
  }
  // The start selection, in the answer's form; values outside the table pick nothing.
  auto* window = Opened(new S(S::kByColumn, {2, 1, 3}), 3, 3);
  EXPECT_EQ(window->SelectionCount(), 3);
  // The start 2, 1, 3 by column means row 1 in column 0, row 0 in column 1 and row 2 in column 2,
  // counted from zero.
  for (SPREADPOSITION cell : {SPREADPOSITION{1, 0}, SPREADPOSITION{0, 1}, SPREADPOSITION{2, 2}}) {
    EXPECT_TRUE(window->IsItemSelected(&cell)) << cell.row << cell.column;
  }
  CloseAllDocuments();
  // By row: 0 stands for no pick and 5 is beyond the three columns, so only the last entry marks a
  // cell, (2, 1).
  window = Opened(new S(S::kByRow, {0, 5, 2}), 3, 3);
  EXPECT_EQ(window->SelectionCount(), 1);
  CloseAllDocuments();
}

TEST(MatrixSelection, DisplayExportsTheSelectedRectangle) {
  auto* window = Opened(new MatrixDisplay(TRUE, FALSE), 4, 3);
  EXPECT_FALSE(window->CanCopy());
  // With nothing selected, an export of the selection falls back to all four rows.
  EXPECT_EQ(window->ExportCountRows(TRUE), 4);
  // The corners run from lower left to upper right; the rectangle still covers rows 1 and 2 and
  // columns 1 and 2.
  SPREADPOSITION from{2, 1}, to{1, 2};
  window->SelectRange(&from, &to, TRUE);
  EXPECT_TRUE(window->CanCopy());
  EXPECT_EQ(window->ExportCountRows(TRUE), 2);
  EXPECT_EQ(window->ExportCountFields(TRUE), 2);
  EXPECT_FALSE(window->ExportIncludeRow(TRUE, 0));
  EXPECT_TRUE(window->ExportIncludeRow(TRUE, 1));
  EXPECT_FALSE(window->ExportIncludeColumn(TRUE, 0));
  EXPECT_TRUE(window->ExportIncludeColumn(FALSE, 0));
  CloseAllDocuments();
}

}  // namespace
}  // namespace zota::testing

// The user dialog's grids: the same entries as the matrix windows, and the same answers.
namespace zota::testing {
namespace {

// A dialog without a layout to load: the window is built by hand and its one placeholder is
// entered as item 3, the number a test then gives to DialogTableSetup. The window is shown and
// events run here, so the placeholder has its size before a grid is put in.
class GridDialog : public EDialog {
 public:
  GridDialog() : EDialog("no such layout", 4) {
    window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window.get());
    placeholder = new QWidget;
    layout->addWidget(placeholder);
    itemInfo[3].view = placeholder;
    window->resize(400, 300);
    window->show();
    QApplication::processEvents();
  }
  std::unique_ptr<QWidget> window;
  // Belongs to the window through its layout and is destroyed with it, so it is not deleted here.
  QWidget* placeholder;
};

TEST(UserTable, EntriesReadAsInTheMatrixWindows) {
  GridDialog dialog;
  // Declared after the dialog, so it is destroyed first, while the dialog and its widgets still
  // exist.
  UserTableEditMatrix grid;
  grid.SetMatrix(2, 2, {1, 2, 3, 4}, "%8.2lf");
  dialog.DialogTableSetup(3, &grid);
  QApplication::processEvents();
  ASSERT_NE(grid.Box(), nullptr);
  const auto type = [&](const char* text) {
    grid.Box()->setText(text);
    grid.Box()->modified = true;
    grid.DoKeyActivity(10, kKeyReturn, 0);
  };
  TakeAlerts();
  type("1e5");
  EXPECT_EQ(TakeAlerts(), QStringList{"Bad number"});
  grid.DoKeyActivity(10, kKeyEscape, 0);
  type(" 12.5 ");
  EXPECT_EQ(grid.Values()[0], 12.5);
  type("");  // unchanged, as in the matrix windows
  EXPECT_EQ(grid.Values()[0], 12.5);
  type("na");
  EXPECT_TRUE(IsMissing(grid.Values()[0]));
  char text[ETable::kTextSize];
  CELLFORMAT format;
  // Cell (1, 1) is the last of the four values, and the format pads "4.00" with blanks to eight
  // characters.
  grid.Content(1, 1, text, format);
  EXPECT_STREQ(text, "    4.00");
}

TEST(UserTable, SelectionGridsAnswerAsTheWindowsDo) {
  UserTableSelect rows;
  // Only the shape is given; picking rows works with no values and outside any dialog.
  rows.SetMatrix(4, 2, {}, "");
  rows.SetSpecialInfo({});
  rows.SetRow(3, true);
  rows.SetRow(1, true);
  EXPECT_EQ(rows.Selection({}), (std::vector<int64_t>{2, 4}));
  EXPECT_TRUE(rows.disabled);

  UserTableSelectScattered cells(2);
  cells.SetMatrix(3, 3, {}, "");
  cells.SetSpecialInfo({2, 1, 3});
  EXPECT_EQ(cells.SelectionCount(), 3);
  // The start picks come back in the form they went in, although the previous vector is empty.
  EXPECT_EQ(cells.Selection({}), (std::vector<int64_t>{2, 1, 3}));
  // Two labels for three columns: numbers stay.
  cells.SetLabels({"a", "b"}, {"r1", "r2", std::string(45, 'z') + "  "});
  char text[ETable::kTextSize];
  JSTATE justification = kJustLeft;
  cells.HBorder(2, text, justification);
  EXPECT_STREQ(text, "3");
  // The row labels of the same call are taken although the column labels were refused: each list
  // is checked on its own.
  cells.VBorder(2, text, justification);
  EXPECT_EQ(std::string(text), std::string(39, 'z'));
}

}  // namespace
}  // namespace zota::testing
