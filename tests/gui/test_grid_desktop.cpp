// Under an X server (ZOTA_X11_GRID names the folder the screenshots and files go to): another
// program's pointer selects a 3 x 2 block of a grid window; the copy offers tab-separated text
// with CR LF and HTML to another program, and no type this desktop has no name for; the HTML
// it reads back converts, through the spreadsheet program, to the same six values.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QProcess>
#include <QTest>
#include <functional>
#include <string>

#include "gui/platform/scroll_view.h"
#include "gui/views/export/export_document.h"
#include "gui/views/grids/table_edit_document.h"
#include "gui/views/grids/table_select.h"
#include "gui_test.h"

namespace zota::testing {
namespace {

// A 6 x 6 grid window whose selection drives both what is drawn and what is exported. The
// pointer's clicks set the block in current, Content marks its cells, and DoCopy hands over to the
// clipboard export, which asks the Export methods below for the rows and columns of that same
// block.
class Sheet : public ETableEditDocument, public ETableRectSelect, public EExportDocument {
 public:
  Sheet() : ETableEditDocument(FALSE) {
    disabled = TRUE;
    App().documents.SetActiveDoc(this, FALSE);
  }
  // Row 1, column 2 gives "2.50" and row 3, column 3 gives "4.75". The trailing zero tells text
  // from number: the copied text keeps "2.50", while a program that reads a number writes 2.5.
  static std::string Cell(long row, long column) {
    return std::to_string(row + 1) + "." + std::to_string(column * 25);
  }
  void GetDimensions(SCROLLCOORD& rows, SCROLLCOORD& columns) override { rows = columns = 6; }
  CONTENTFLAG Content(SCROLLCOORD row, SCROLLCOORD column, char* text, CELLFORMAT& format) override {
    std::snprintf(text, kTextSize, "%s", Cell(long(row), long(column)).c_str());
    SPREADPOSITION cell{row, column};
    format.selected = IsItemSelected(&cell) ? 1 : 0;
    return kContentCell;
  }
  double HColumnWidth(SCROLLCOORD) override { return 70; }
  double VBorderWidth(SCROLLCOORD) override { return 30; }
  void OnLayoutChange() override {
    const QSizeF extent = Extent();
    SetTableRect({0, 0, extent.height(), extent.width()});
  }
  LOGICAL DoCopy() override { return DoCopyToClip(); }
  // The export takes the selected block without heads.
  LOGICAL ExportIncludeHeader() override { return FALSE; }
  // With s set, the counts must agree with the Include methods: a block of rows 1 to 3 counts 3,
  // and ExportIncludeRow lets in just 1, 2 and 3.
  long ExportCountRows(LOGICAL s) override { return s ? long(SelectionCountRows()) : 6; }
  long ExportCountFields(LOGICAL s) override { return s ? long(SelectionCountCols()) : 6; }
  LOGICAL ExportIncludeRow(LOGICAL s, long row) override {
    return !s || (row >= current.first.row && row <= current.last.row);
  }
  LOGICAL ExportIncludeColumn(LOGICAL s, long field) override {
    return !s || (field >= current.first.column && field <= current.last.column);
  }
  // Text and value come from the same Cell string, so the two forms of a copy cannot differ in
  // more than formatting.
  void ExportCellContents(long row, long field, CSTRING& text, double& value, TEXPORTFIELD& kind,
                          CELLFORMAT&) override {
    text.Set(Cell(row, field).c_str());
    value = std::stod(Cell(row, field));
    kind = kExportReal;
  }
};

// Waits by turning the event loop rather than blocking. A program that cannot start gives an empty
// result. At the deadline the output so far is returned, and the QProcess destructor ends the
// program.
QByteArray RunProgram(const QString& program, const QStringList& arguments, int ms = 10000) {
  QProcess process;
  process.start(program, arguments);
  QDeadlineTimer deadline(ms);
  // The X server asks this program for the clipboard while the other one waits.
  while (process.state() != QProcess::NotRunning && !deadline.hasExpired()) QTest::qWait(20);
  return process.readAllStandardOutput();
}

TEST(GridDesktop, OnTheDesktopASelectedBlockCopiesAsTextAndHtml) {
  const char* work = std::getenv("ZOTA_X11_GRID");
  if (work == nullptr) GTEST_SKIP() << "needs an X server";
  const QString folder = QString::fromUtf8(work);
  QDir().mkpath(folder);
  auto* sheet = new Sheet;
  sheet->SetTitle("Sheet", FALSE);
  sheet->DoActivate();
  sheet->ResetFrame(QRect(20, 20, 520, 320));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet->Window()));
  QTest::qWait(300);
  // Takes the scroll offset off the cell's document position, then maps to the screen, since
  // xdotool works in screen coordinates. The 8 and 4 put the point inside the cell, off its
  // border.
  auto global = [&](SCROLLCOORD row, SCROLLCOORD column) {
    const ERECT cell = sheet->DocumentCell(row, column);
    const QRectF vis = sheet->CurrentVisibleRect();
    return sheet->drawingView->mapToGlobal(QPoint(int(cell.left - vis.x()) + 8, int(cell.top - vis.y()) + 4));
  };
  const QPoint from = global(1, 2), to = global(3, 3);
  // The first click sets one corner and the click with shift held extends the block to the other:
  // rows 1 to 3 by columns 2 to 3.
  RunProgram("xdotool", {"mousemove", QString::number(from.x()), QString::number(from.y()), "click", "1", "sleep",
                  "0.3", "mousemove", QString::number(to.x()), QString::number(to.y()), "keydown", "shift",
                  "click", "1", "keyup", "shift"});
  // Clicks may still be queued here when xdotool has already ended.
  QTest::qWait(300);
  RunProgram("import", {"-window", "root", folder + "/grid_selection.png"});
  ASSERT_EQ(sheet->SelectionCountRows(), 3);
  ASSERT_EQ(sheet->SelectionCountCols(), 2);
  ASSERT_TRUE(sheet->DoCopy());

  // TARGETS is the X selection request that lists the types the owner offers.
  const QStringList targets =
      QString::fromUtf8(RunProgram("xclip", {"-selection", "clipboard", "-o", "-t", "TARGETS"})).split('\n', Qt::SkipEmptyParts);
  EXPECT_TRUE(targets.contains("text/plain")) << targets.join(' ').toStdString();
  EXPECT_TRUE(targets.contains("text/html")) << targets.join(' ').toStdString();
  for (const QString& t : targets) EXPECT_FALSE(t.startsWith("application/x-qt-windows-mime")) << t.toStdString();
  EXPECT_EQ(RunProgram("xclip", {"-selection", "clipboard", "-o", "-t", "text/plain"}).toStdString(),
            "2.50\t2.75\r\n3.50\t3.75\r\n4.50\t4.75\r\n");

  // The HTML, as another program saved it, read by the spreadsheet program.
  const QByteArray html = RunProgram("xclip", {"-selection", "clipboard", "-o", "-t", "text/html"});
  QFile file(folder + "/copied.html");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(html);
  file.close();
  // A file left by an earlier run would otherwise pass for this conversion's result.
  QFile::remove(folder + "/copied.csv");
  // A profile of its own keeps the run apart from an office program already open under the user's
  // default profile.
  RunProgram("soffice", {"--headless", "-env:UserInstallation=file://" + folder + "/lo", "--infilter=HTML (StarCalc)", "--convert-to", "csv",
                  "--outdir", folder, folder + "/copied.html"},
      120000);
  QFile csv(folder + "/copied.csv");
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
  // Trimming drops the last line end, and the replacement makes the comparison independent of the
  // line ends the converter writes.
  QString values = QString::fromUtf8(csv.readAll()).trimmed();
  values.replace("\r\n", "\n");
  EXPECT_EQ(values.toStdString(), "2.5,2.75\n3.5,3.75\n4.5,4.75");
  CloseAllDocuments();
}

}  // namespace
}  // namespace zota::testing
