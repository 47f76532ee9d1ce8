// The report and spreadsheet windows: what the grid draws for each cell, the export pass
// with and without a selection, a pasted table at the focus row, the number-format dialog,
// the report window's copy, title, tools, menu and printing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QImage>
#include <QMainWindow>
#include <cstring>
#include <fstream>
#include <sstream>

#include "gui/dialogs/stepper.h"
#include "gui/framework/file_dialogs.h"
#include "gui/framework/key_codes.h"
#include "gui/platform/scroll_view.h"
#include "gui/framework/menu_table.h"
#include "gui/framework/menus.h"
#include "gui/framework/printing/appl_printer.h"
#include "base/devices_memory.h"
#include "datafiles/text/delimited_reader.h"
#include "gui/views/report/data_import_dialog.h"
#include "gui/views/report/report_window.h"
#include "gui_test.h"

namespace zota::testing {
namespace {

std::string Temp(const std::string& name) { return TestFile("zota_report_window", name); }

// Rows 0..rows-1: a label "rN" in column 0 and N + 0.5 in columns 1 to 3.
SPREADREPORT* Source(long rows) {
  SPREADREPORT* report = SPREADREPORT::Create(kPermanent, TRUE);
  report->SetTitle("Sample table");
  // Only columns 0 and 1 get a heading. Columns 2 and 3 are left without one, and the heading
  // checks on column 3 depend on that.
  report->SetBorder(0, 6, 'm', "name", kModCentre);
  report->SetBorder(1, 8, '0', "value", kModCentre);
  for (long r = 0; r < rows; ++r) {
    report->ReplaceCell(SPRDCELL::Text(r, 0, ("r" + std::to_string(r)).c_str()));
    // The value tells which row it came from but not which column: row 2 holds 2.5 in columns 1, 2
    // and 3 alike. The export, copy and print checks search their output for these numbers.
    for (long c = 1; c <= 3; ++c) report->ReplaceCell(SPRDCELL::Real(r, c, double(r) + 0.5));
  }
  return report;
}

// Gives the text the window would draw for a cell. The buffer starts zeroed, so a cell for which
// nothing is written reads as "". The status that Content returns is dropped, so "" does not tell
// an empty cell from one outside the table.
std::string Text(ESpreadSheetDocument& doc, long row, long column) {
  char text[CSTRING::kSize] = {};
  CELLFORMAT format;
  doc.Content(row, column, text, format);
  return text;
}

// Opens a report window on a fresh table and makes it the active document. source is declared
// before doc because doc's initializer reads it. doc is a bare pointer that this struct does not
// delete: the destructor closes the documents, and source is still alive then, since members are
// destroyed after the destructor's body.
struct Report {
  std::unique_ptr<SPREADREPORT> source;
  EReport* doc;
  explicit Report(long rows = 10) : source(Source(rows)), doc(new EReport(source.get())) {
    App().documents.SetActiveDoc(doc, FALSE);
  }
  ~Report() { CloseAllDocuments(); }
};

TEST(ReportWindow, CopiesItsReportAndTakesItsTitle) {
  Report w(3);
  // The change is made after the window was built, so finding "r0" below shows that the window
  // holds its own copy of the cells.
  w.source->ReplaceCell(SPRDCELL::Text(0, 0, "changed"));
  EXPECT_EQ(Text(*w.doc, 0, 0), "r0");
  EXPECT_EQ(w.doc->GetTitle(), "Sample table");
  EXPECT_EQ(w.doc->BoundRows(), 3);

  // A long title with a "/" is shown from the part after the first "/" of its last 71.
  std::string title = "A/" + std::string(30, 'x') + "/" + std::string(42, 'y');
  // 2 + 30 + 1 + 42 makes 75 characters. The last 71 begin at index 4, among the x's, and the
  // first "/" from there is at index 32, so the 42 y's are what remains. The check on the size
  // keeps this arithmetic true if the string is edited.
  ASSERT_EQ(title.size(), 75u);
  w.source->SetTitle(title.c_str());
  EReport titled(w.source.get());
  EXPECT_EQ(titled.GetDisplayTitle().rfind(std::string(42, 'y')), titled.GetDisplayTitle().size() - 42);
  EXPECT_EQ(titled.GetDisplayTitle(), AbbreviatedPath(title));
}

TEST(ReportWindow, ContentFlagsHeadingsAndColumnLooks) {
  Report w(2);
  SPRDCELL covered;
  // A superseded cell and an empty one are put in by hand because Source makes neither. The first
  // must be reported as distinct, and the second just like row 5, which lies outside this table of
  // two rows.
  covered.type = kCellSuperseded;
  covered.row = 1;
  covered.column = 2;
  w.doc->ReplaceCell(covered);
  SPRDCELL blank;
  blank.type = kCellEmpty2;
  blank.row = 1;
  blank.column = 3;
  w.doc->ReplaceCell(blank);
  char text[CSTRING::kSize];
  CELLFORMAT format;
  EXPECT_EQ(w.doc->Content(0, 0, text, format), kContentCell);
  EXPECT_EQ(w.doc->Content(1, 2, text, format), kContentDistinct);
  EXPECT_EQ(w.doc->Content(1, 3, text, format), kContentEmpty);
  EXPECT_EQ(w.doc->Content(5, 0, text, format), kContentEmpty);

  // Selected cells carry the mark the grid draws them with.
  SPREADPOSITION a{0, 1}, b{1, 1};
  w.doc->SelectRange(&a, &b, TRUE);
  // format is reset before each call, so a mark left by the previous cell cannot satisfy the next
  // check. The range covers column 1 of rows 0 and 1, so cell (1, 1) is marked and cell (1, 0) is
  // not.
  format = CELLFORMAT{};
  w.doc->Content(1, 1, text, format);
  EXPECT_EQ(format.selected, 1);
  format = CELLFORMAT{};
  w.doc->Content(1, 0, text, format);
  EXPECT_EQ(format.selected, 0);

  JSTATE just = kJustLeft;
  w.doc->HBorder(1, text, just);
  EXPECT_STREQ(text, "value");
  EXPECT_EQ(just, kJustCentre);
  EXPECT_GT(w.doc->HColumnWidth(1), 0);
  // text still holds "value" from column 1. Reading "" afterwards shows that a column without a
  // heading overwrites the buffer and does not leave it as it was.
  w.doc->HBorder(3, text, just);
  EXPECT_STREQ(text, "");

  format = CELLFORMAT{};
  w.doc->ExportColumnHeader(1, text, format);
  EXPECT_STREQ(text, "value");
  // Width 8 and fill '0' are what Source gave to SetBorder for column 1. Column 3 had no such call
  // and reports width 0 and fill 'm'.
  EXPECT_EQ(format.width, 8);
  EXPECT_EQ(format.fill, '0');
  format = CELLFORMAT{};
  w.doc->ExportColumnHeader(3, text, format);
  EXPECT_EQ(format.width, 0);
  EXPECT_EQ(format.fill, 'm');
  // Columns on either side of the table, -1 and 99, must be answered with 0.
  EXPECT_EQ(w.doc->ExportBlocking(-1), 0);
  EXPECT_EQ(w.doc->ExportBlocking(99), 0);
}

TEST(ReportWindow, ExportWritesTheSelectionOrTheWholeTable) {
  Report w(6);
  const std::string path = Temp("export.txt");
  // Exports to the same path each time and returns the file's lines. The old file is removed
  // first, so an export that writes nothing cannot pass on the lines of an earlier one. A newline
  // at the end of the file adds no extra line, because getline only yields what precedes it.
  const auto lines = [&](LOGICAL selectionOnly) {
    std::remove(path.c_str());
    EXPECT_TRUE(w.doc->ExportToFile(path.c_str(), FILEFTYPE(123), selectionOnly));
    std::vector<std::string> out;
    std::istringstream in(Slurp(path));
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  };
  // Selection only, but nothing selected: the whole report and its heading line.
  EXPECT_EQ(lines(TRUE).size(), 7u);
  SPREADPOSITION a{2, 1}, b{4, 2};
  w.doc->SelectRange(&a, &b, TRUE);
  const std::vector<std::string> some = lines(TRUE);
  ASSERT_EQ(some.size(), 4u);
  for (const std::string& line : some) EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 1) << line;
  EXPECT_NE(some[1].find("2.5"), std::string::npos);
  EXPECT_NE(some[3].find("4.5"), std::string::npos);
  // The selection is still set here. With selectionOnly FALSE it is ignored, and all six rows and
  // the heading are written.
  EXPECT_EQ(lines(FALSE).size(), 7u);
}

void PutText(const char* text) {
  QGuiApplication::clipboard()->setText(QString::fromUtf8(text));
  // Lets Qt deliver the clipboard change before the caller pastes.
  QApplication::processEvents();
}

TEST(ReportWindow, PasteOpensRowsAtTheFocusRow) {
  Report w(10);
  PutText("1\t2\n3\t4\n5\t6\n");
  w.doc->RowAxis().focus = 5;
  w.doc->ColAxis().focus = 1;
  ASSERT_TRUE(w.doc->DoPaste());
  // Three pasted lines open three rows, so 10 becomes 13. They take rows 5 to 7 from column 1 on,
  // which leaves column 0 blank there, and the old row 5 moves down to row 8.
  EXPECT_EQ(w.doc->BoundRows(), 13);
  EXPECT_EQ(Text(*w.doc, 5, 0), "");
  SPRDCELL cell;
  ASSERT_TRUE(w.doc->GetCell(5, 1, cell));
  // Adding the two number fields makes the check independent of which one the paste filled, as
  // long as the other is 0. The third line's second field, 6, lands at row 5 + 2 and column 1 + 1.
  EXPECT_EQ(cell.value + cell.integer, 1);
  ASSERT_TRUE(w.doc->GetCell(7, 2, cell));
  EXPECT_EQ(cell.value + cell.integer, 6);
  EXPECT_EQ(Text(*w.doc, 8, 0), "r5");
  EXPECT_EQ(Text(*w.doc, 4, 0), "r4");

  // An empty field keeps its column: what follows it stays where it was.
  PutText("a\t\tb\n");
  w.doc->RowAxis().focus = 0;
  w.doc->ColAxis().focus = 0;
  ASSERT_TRUE(w.doc->DoPaste());
  EXPECT_EQ(Text(*w.doc, 0, 0), "a");
  EXPECT_EQ(Text(*w.doc, 0, 1), "");
  EXPECT_EQ(Text(*w.doc, 0, 2), "b");
  EXPECT_EQ(Text(*w.doc, 1, 0), "r0");
}

// Runs the next modal dialog with the fields set and OK (or Cancel) pressed.
void AnswerLayout(const char* width, const char* decimals, bool ok, QString* shown = nullptr) {
  // Must be queued before the call that opens the dialog, since that call blocks until the dialog
  // closes. The timer then fires inside the dialog's own event loop. The lambda copies the
  // pointers and not the text, so the strings and shown have to live until then.
  QTimer::singleShot(0, [=] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (dialog == nullptr) return;
    auto* w = qobject_cast<QLineEdit*>(EDialog::SubViewWithTag(dialog, 4));
    auto* d = qobject_cast<QLineEdit*>(EDialog::SubViewWithTag(dialog, 7));
    // The fields are read before they are overwritten, so shown receives what the dialog opened
    // with, as "width,decimals".
    if (shown != nullptr && w != nullptr && d != nullptr) *shown = w->text() + "," + d->text();
    if (w != nullptr) w->setText(width);
    if (d != nullptr) d->setText(decimals);
    if (auto* button = qobject_cast<QPushButton*>(EDialog::SubViewWithTag(dialog, ok ? 1 : 2))) button->click();
  });
}

TEST(ReportWindow, ChangeLayoutShowsTheWidestPictureAndSetsOne) {
  Report w(2);
  w.doc->FloatingFormatRectSet(0, 0, 1, 1, CFORMAT{"%10.4lf"});
  w.doc->FloatingFormatRectSet(1, 1, 1, 1, CFORMAT{"%8.2lf"});
  SPREADPOSITION a{0, 1}, b{1, 1};
  w.doc->SelectRange(&a, &b, TRUE);
  QString shown;
  // The two selected cells have pictures of width 10 and 8, and the dialog opens with the wider
  // one, "10,4". A blank width with 3 decimals then turns 0.5 into "0.500", with no leading
  // blanks.
  AnswerLayout("", "3", true, &shown);
  EXPECT_TRUE(w.doc->DoChangeLayout());
  EXPECT_EQ(shown, "10,4");
  EXPECT_EQ(Text(*w.doc, 0, 1), "0.500");
  EXPECT_EQ(Text(*w.doc, 1, 1), "1.500");
  EXPECT_EQ(Text(*w.doc, 0, 2), "0.5");  // outside the selection

  // Values are typed here too, but Cancel is pressed: the call returns FALSE and the cell keeps
  // its three decimals.
  AnswerLayout("12", "1", false);
  EXPECT_FALSE(w.doc->DoChangeLayout());
  EXPECT_EQ(Text(*w.doc, 0, 1), "0.500");
}

TEST(ReportWindow, LayoutSteppersHaveTheirFloors) {
  // The dialog is given the addresses of these two and writes to them on acceptance. A value of -1
  // stands for a blank field, in both directions: decimals opens as "", and a blank width comes
  // back as -1.
  int32_t width = 4, decimals = -1;
  ReportFormatDialogClass dialog(&width, &decimals);
  dialog.Prepare();
  EXPECT_EQ(dialog.GetText(4), "4");
  EXPECT_EQ(dialog.GetText(7), "");
  const struct {
    short spin;
    const char* before;
    int direction;
    const char* after;
  } steps[] = {{5, "4", -1, ""}, {5, "", 1, "4"}, {5, "9", 1, "10"}, {5, "9", -1, "8"},
               {8, "0", -1, ""}, {8, "", 1, "0"}, {8, "", -1, ""},   {8, "2", 1, "3"}};
  // Each stepper's tag is one above that of its field, so stepper 5 drives field 4 and stepper 8
  // drives field 7. The stepper's value carries the direction, 1 or -1. Width goes no lower than 4
  // and decimals no lower than 0: a step below the floor blanks the field, and a step up from
  // blank returns to the floor.
  for (const auto& s : steps) {
    dialog.SetText(short(s.spin - 1), s.before);
    qobject_cast<EStepper*>(dialog.Reference(s.spin))->setValue(s.direction);
    dialog.ItemAction(s.spin);
    EXPECT_EQ(dialog.GetText(short(s.spin - 1)), s.after) << s.spin << " " << s.before;
  }
  dialog.SetText(4, "3");
  EXPECT_FALSE(dialog.Verify());
  // A width of 3 is under the floor of 4 and is refused. Any alert from that is taken off here, so
  // it is not left for a later check.
  TakeAlerts();
  dialog.SetText(4, "");
  dialog.SetText(7, "2");
  EXPECT_TRUE(dialog.Verify());
  dialog.OnAcceptance();
  EXPECT_EQ(width, -1);
  EXPECT_EQ(decimals, 2);
}

// A report window whose commands are recorded instead of run.
class ToolReport : public EReport {
 public:
  std::vector<std::string> calls;
  LOGICAL DoPrint() override { calls.push_back("Print"); return TRUE; }
  LOGICAL DoSelectAll() override { calls.push_back("SelectAll"); return TRUE; }
  LOGICAL DoCopy() override { calls.push_back("Copy"); return TRUE; }
  LOGICAL DoCopySpecial() override { calls.push_back("CopyTeX"); return TRUE; }
  LOGICAL DoChangeLayout() override { calls.push_back("ChangeLayout"); return TRUE; }
};

TEST(ReportWindow, ToolsContextMenuAndMenuStates) {
  auto* doc = new ToolReport;
  App().documents.SetActiveDoc(doc, FALSE);
  std::vector<QString> prompts;
  // The runner stands in for the file dialog. It notes the prompt and returns an empty answer,
  // without the true and the path that the import test gives, so only the prompt is checked.
  SetFileDialogRunner([&](const FILEDIALOGREQUEST& request) {
    prompts.push_back(request.prompt);
    return FILEDIALOGANSWER{};
  });
  // Every tool must report itself handled. Five calls reach the recording overrides in the order
  // listed, and the remaining three tools together bring up two export dialogs.
  for (int tool = 1; tool <= 8; ++tool) EXPECT_TRUE(doc->DoToolBar(tool));
  const std::vector<std::string> expected = {"Print", "SelectAll", "Copy", "CopyTeX", "ChangeLayout"};
  EXPECT_EQ(doc->calls, expected);
  EXPECT_EQ(prompts, (std::vector<QString>{"Export Report", "Export Report"}));
  prompts.clear();
  EXPECT_TRUE(doc->DoSaveAs());
  EXPECT_EQ(prompts, (std::vector<QString>{"Save Report As"}));
  // The runner holds prompts by reference, so it is removed before that vector goes out of scope.
  SetFileDialogRunner(nullptr);

  const TOOLBARITEM* items = nullptr;
  const char* name = nullptr;
  ASSERT_TRUE(doc->ToolbarSpecs(items, name));
  EXPECT_STREQ(name, "StdReport");
  EXPECT_STREQ(items[4].name, "CopyTeX");
  EXPECT_EQ(items[7].tool, -1);

  // The caller owns the returned popup, and the unique_ptr deletes it at the end of the test.
  std::unique_ptr<EPopupMenu> menu(doc->DoContextualMenu({}));
  QStringList titles;
  for (QAction* action : menu->Menu()->actions()) titles << (action->isSeparator() ? "-" : action->text());
  EXPECT_EQ(titles.join("|"), "Copy|Copy->TeX|Select All|-|Print|Export|Reformat");

  EMenu& menus = App().menus;
  std::vector<std::pair<int, bool>> before;
  // Has to run before AdjustStandardMenus, which changes the enabled states being recorded.
  // Numbers without a menu item are skipped.
  for (int command = 10000; command <= 10100; ++command) {
    if (QAction* item = menus.Item(command)) before.emplace_back(command, item->isEnabled());
  }
  doc->AdjustStandardMenus();
  for (int command : {cmd::kPrint, cmd::kExport, cmd::kImport, cmd::kChangeLayout})
    EXPECT_TRUE(menus.Item(command)->isEnabled()) << command;
  for (int command : {cmd::kSave, cmd::kFind, cmd::kFindNext, cmd::kReplace})
    EXPECT_FALSE(menus.Item(command)->isEnabled()) << command;
  EXPECT_EQ(menus.Item(cmd::kChangeLayout)->text(), "Change Layout");
  EXPECT_EQ(menus.Item(cmd::kCopySpecial)->text(), "Copy as TeX");
  EXPECT_FALSE(doc->ShowWaiting());
  // The menus are the program's: the next tests find them as they were.
  for (const auto& [command, on] : before) menus.MenuItemActivate(command, on ? TRUE : FALSE);
  CloseAllDocuments();
}

TEST(ReportWindow, SelectAllCopiesEveryCellAsText) {
  Report w(3);
  ASSERT_TRUE(w.doc->DoSelectAll());
  EXPECT_EQ(w.doc->SelectionCountRows(), 3);
  // Four columns: the label and the three values.
  EXPECT_EQ(w.doc->SelectionCountCols(), 4);
  ASSERT_TRUE(w.doc->DoCopy());
  const QString copied = QGuiApplication::clipboard()->text();
  EXPECT_TRUE(copied.contains("r2")) << copied.toStdString();
  EXPECT_TRUE(copied.contains("2.5")) << copied.toStdString();
}

TEST(ReportWindow, PrintsEveryRowOverPages) {
  Report w(150);
  const std::string pdf = Temp("report.pdf");
  std::remove(pdf.c_str());
  {
    // The printer lives in its own block so that it is destroyed, and done with the file, before
    // pdftotext opens it.
    ApplPrinter printer;
    printer.SetOutputFile(pdf);
    ASSERT_TRUE(w.doc->PrintOn(printer));
  }
  EXPECT_TRUE(TakeAlerts().isEmpty());
  FILE* info = popen(("pdftotext -layout '" + pdf + "' -").c_str(), "r");
  // popen starts a shell, so this succeeds even when pdftotext is not installed. The text would
  // then be empty and the searches below would fail.
  ASSERT_NE(info, nullptr);
  std::string printed;
  char block[4096];
  while (size_t got = std::fread(block, 1, sizeof block, info)) printed.append(block, got);
  pclose(info);
  // No other label contains "r0", because no later row number begins with 0. Finding it means that
  // the first row was printed, just as "r149" and 149.5 stand for the last.
  EXPECT_NE(printed.find("r0"), std::string::npos);
  EXPECT_NE(printed.find("r149"), std::string::npos);
  EXPECT_NE(printed.find("149.5"), std::string::npos);
  // pdftotext ends each page with a form feed, so two of them mean at least two pages.
  EXPECT_GE(std::count(printed.begin(), printed.end(), '\f'), 2);
}

}  // namespace
}  // namespace zota::testing

namespace zota::testing {
namespace {

// Counts the cells the grid asks for while it draws.
class CountingReport : public EReport {
 public:
  using EReport::EReport;
  long asked = 0;
  int Content(SCROLLCOORD row, SCROLLCOORD column, char* text, CELLFORMAT& format) override {
    ++asked;
    // Keeps the highest row asked for, not the latest, and stays at -1 if no cell was asked for.
    lastRow = std::max(lastRow, long(row));
    return EReport::Content(row, column, text, format);
  }
  long lastRow = -1;
};

TEST(ReportWindow, DrawsOnlyTheVisibleCellsWhereverItIsScrolled) {
  std::unique_ptr<SPREADREPORT> source(Source(100000));
  auto* doc = new CountingReport(source.get());
  doc->DoActivate();
  doc->Window()->resize(600, 400);
  doc->Window()->show();
  QApplication::processEvents();
  ASSERT_NE(doc->drawingView, nullptr);
  // Showing the window may already have drawn the grid, so the count restarts here. grab() paints
  // before it returns, which makes the counters valid right after it.
  doc->asked = 0;
  const QImage top = doc->drawingView->grab().toImage();
  top.save(QString::fromStdString(Temp("report_top.png")));
  // An upper limit: the whole window height in rows, plus two for rows cut off at the edges. With
  // a row height of 20 that is 22 rows, or 88 cells over the four columns.
  const long visibleRows = long(400 / doc->RowHeight()) + 2;
  EXPECT_GT(doc->asked, 0);
  EXPECT_LE(doc->asked, visibleRows * 4);
  EXPECT_LT(doc->lastRow, visibleRows);

  // Near the end: still one screen of cells, and the last rows among them.
  doc->scrollView->scrollToPoint(QPointF(0, doc->scrollView->documentSize().height()));
  QApplication::processEvents();
  doc->asked = 0;
  doc->lastRow = -1;
  const QImage bottom = doc->drawingView->grab().toImage();
  EXPECT_LE(doc->asked, visibleRows * 4);
  EXPECT_EQ(doc->lastRow, 99999);
  EXPECT_NE(top, bottom);

  // Keys move the focus and keep it in view.
  doc->DoKeyActivity(10, kKeyEnd, 0);
  EXPECT_EQ(doc->FocusCell(), (SPREADPOSITION{99999, 0}));
  doc->DoKeyActivity(10, kKeyHome, 0);
  EXPECT_EQ(doc->FocusCell(), (SPREADPOSITION{0, 0}));
  EXPECT_EQ(doc->scrollView->origin().y(), 0);
  // Shift extends the selection from row 0, where Home left the focus, to row 1, which makes two
  // rows.
  doc->DoKeyActivity(10, kKeyDown, kModShift);
  EXPECT_EQ(doc->SelectionCountRows(), 2);
  CloseAllDocuments();
}

}  // namespace
}  // namespace zota::testing

namespace zota::testing {
namespace {

// A CSV of 5 rows and 3 columns read into a report, with the dialog over it.
struct Imported {
  // The order of the members matters: reader is given the address of unit, and being declared
  // later it is destroyed first.
  MEMORYUNIT unit{"csv"};
  DataPRN reader{DataPRN::kComma};
  std::unique_ptr<SPREADREPORT> report{SPREADREPORT::Create(kPermanent, TRUE)};
  Imported() {
    const char* text = "a,b,c\n1,2,3\n4,5,6\n7,8,9\n10,11,12\n";
    unit.Write(text, 1, std::strlen(text));
    // Writing leaves the position at the end of the text, so the unit is rewound before the reader
    // starts.
    unit.Seek(0, SEEK_SET);
    reader.SetUnit(&unit);
    reader.ImportToTable(report.get());
  }
};

TEST(ReportImportDialog, StepsClampToTheFileAndTheRangeGoesToTheReader) {
  Imported in;
  ASSERT_EQ(in.reader.recordedRows, 5);
  DataImportDialogClass dialog(&in.reader, in.report.get());
  dialog.Prepare();
  EXPECT_EQ(dialog.GetText(9), "5");
  EXPECT_EQ(dialog.GetText(12), "3");
  EXPECT_EQ(dialog.GetText(3), "0");
  EXPECT_FALSE(dialog.itemInfo[16].enabled);
  EXPECT_EQ(dialog.range.endRow, 5);
  const struct {
    short spin;
    const char* before;
    int direction;
    const char* after;
  } steps[] = {
      {10, "5", 1, "5"}, {10, "1", -1, "1"}, {10, "", 1, "5"}, {10, "3", 1, "4"},
      {13, "3", 1, "3"}, {4, "4", 1, "4"},   {4, "0", -1, "0"}, {4, "", 1, "0"},
      {7, "1", 1, "2"},  {7, "2", 1, "2"},
  };
  // Again a field's tag is one below its stepper's. The start fields count from 0 and stop one
  // short of the file's size, at row 4 of 5 and column 2 of 3. The end fields stop at the size
  // itself, 5 and 3. A step from blank gives 5 for the end row and 0 for the start row.
  for (const auto& s : steps) {
    dialog.SetText(short(s.spin - 1), s.before);
    qobject_cast<EStepper*>(dialog.Reference(s.spin))->setValue(s.direction);
    dialog.ItemAction(s.spin);
    EXPECT_EQ(dialog.GetText(short(s.spin - 1)), s.after) << s.spin << " " << s.before;
  }

  // The preview button toggles its title and the dialog's height.
  dialog.ItemAction(17);
  EXPECT_TRUE(dialog.previewShown);
  EXPECT_EQ(dialog.GetText(17), "Hide Preview");
  // The height is read only after pending events have been handled, so that the resize has taken
  // effect.
  QApplication::processEvents();
  EXPECT_EQ(dialog.Window()->height(), 546);
  dialog.ItemAction(17);
  EXPECT_EQ(dialog.GetText(17), "Show Preview");
  QApplication::processEvents();
  EXPECT_EQ(dialog.Window()->height(), 325);

  // Out of range is refused with the field's message; a range in the file is handed over.
  dialog.SetText(9, "6");
  EXPECT_FALSE(dialog.Verify());
  EXPECT_EQ(TakeAlerts().size(), 1);
  for (auto [item, text] : {std::pair<short, const char*>{3, "1"}, {6, "0"}, {9, "4"}, {12, "3"}})
    dialog.SetText(item, text);
  ASSERT_TRUE(dialog.Verify());
  dialog.OnAcceptance();
  // The dialog's end row is exclusive and the reader's bottom is inclusive: start 1 and end 4
  // become top 1 and bottom 3. End column 3 is the full width of the file, so right is left open
  // and not fixed at a number.
  EXPECT_EQ(in.reader.top, 1);
  EXPECT_EQ(in.reader.skipLines, 1);
  EXPECT_EQ(in.reader.bottom, 3);
  EXPECT_EQ(in.reader.right, kOpenBound);
}

TEST(ReportImportDialog, ImportFillsTheWindowAndRunsTheRangeDialog) {
  const std::string path = Temp("import.csv");
  {
    std::ofstream out(path);
    out << "x,y\n1,2\n3,4\n";
  }
  SetFileDialogRunner([&](const FILEDIALOGREQUEST& request) {
    EXPECT_EQ(request.prompt, "Import Data");
    return FILEDIALOGANSWER{true, QString::fromStdString(path), 0};
  });
  auto* doc = new EReport;
  App().documents.SetActiveDoc(doc, FALSE);
  // Presses OK in the range dialog that DoImport opens. It is queued beforehand because DoImport
  // does not return while that dialog is up. The fields stay as offered, so all three lines come
  // in and "x,y" becomes row 0.
  QTimer::singleShot(0, [] {
    if (QWidget* dialog = QApplication::activeModalWidget()) {
      if (auto* ok = qobject_cast<QPushButton*>(EDialog::SubViewWithTag(dialog, 1))) ok->click();
    }
  });
  EXPECT_TRUE(doc->DoImport());
  SetFileDialogRunner(nullptr);
  EXPECT_EQ(doc->BoundRows(), 3);
  EXPECT_EQ(Text(*doc, 0, 1), "y");
  EXPECT_EQ(Text(*doc, 2, 1), "4");
  EXPECT_EQ(DataImportInitType(), FILEFTYPE(122));
  CloseAllDocuments();
}

}  // namespace
}  // namespace zota::testing
