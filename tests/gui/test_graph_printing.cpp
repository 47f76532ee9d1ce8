// Windows printed as the desktop prints them: graphs through the graph printer the application
// set up, by the Print command on the front graph window and by automatic printing when a
// graph is finished; a matrix window through the text printer. The printers write PDF files
// here; each must hold one page with what the window shows.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <fstream>
#include <memory>
#include <string>

#include "base/filetype.h"
#include "graphics/graph_files.h"
#include "graphics/graph_parameters.h"
#include "gui/framework/menu_codes.h"
#include "gui/framework/printing/appl_printer.h"
#include "gui/dialogs/matrix/matrix_spread.h"
#include "gui/graph_window/graph_window.h"
#include "gui_test.h"

namespace zota::testing {
namespace {

QString Output(const QString& program, const QStringList& arguments) {
  QProcess run;
  run.start(program, arguments);
  run.waitForFinished(60000);
  return QString::fromUtf8(run.readAllStandardOutput());
}

// The page count pdfinfo reads, and the longest run of dark pixels along a row of the first
// page drawn at 72 dots an inch: a graph's frame is a long line, a blank page has none.
struct Printed {
  int pages = 0;
  int longestLine = 0;
};

Printed ReadPdf(const QString& pdf, const QString& folder) {
  Printed printed;
  if (!QFile::exists(pdf)) return printed;
  const QString info = Output(QStringLiteral("pdfinfo"), {pdf});
  for (const QString& line : info.split('\n')) {
    if (line.startsWith(QStringLiteral("Pages:"))) printed.pages = line.mid(6).trimmed().toInt();
  }
  const QString stem = folder + "/page";
  Output(QStringLiteral("pdftoppm"), {"-r", "72", "-png", "-singlefile", "-f", "1", pdf, stem});
  const QImage page(stem + ".png");
  for (int y = 0; y < page.height(); ++y) {
    int run = 0;
    for (int x = 0; x < page.width(); ++x) {
      run = qGray(page.pixel(x, y)) < 128 ? run + 1 : 0;
      printed.longestLine = std::max(printed.longestLine, run);
    }
  }
  QFile::remove(stem + ".png");
  return printed;
}

class GraphPrinting : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    const std::string dir = folder_.path().toStdString();
    std::ofstream(dir + "/g.zpf") << "GSAVE(FORMAT=ZGFZ) \"" << dir << "/g*.zgfz\"\n"
                                  << "CALENDAR(M) 2000:1\nALLOCATE 48\nSET X = 10-0.3*ABS(T-30)\nGRAPH\n# X\n";
    QProcess run;
    run.setWorkingDirectory(folder_.path());
    run.start(QStringLiteral(ZOTA_BINARY_DIR "/bin/zotapro"), {"RUN", folder_.filePath("g.zpf")});
    run.waitForFinished(60000);
    printer_ = dynamic_cast<ApplPrinter*>(TheGraphPrinter());
    ASSERT_NE(printer_, nullptr) << "the application sets up a graph printer";
    settings_ = TheGraphSettings().autoSettings;
    TakeAlerts();
  }
  void TearDown() override {
    if (printer_ != nullptr) printer_->SetOutputFile("");
    TheGraphSettings().autoSettings = settings_;
  }
  std::shared_ptr<EGraphDoc> Graph() const {
    auto doc = std::make_shared<EGraphDoc>();
    doc->source = OpenGraphFile(folder_.filePath("g1.zgfz").toUtf8().constData(), kFileTypeGraph);
    doc->ready = doc->source != nullptr ? TRUE : FALSE;
    return doc;
  }

  QTemporaryDir folder_;
  ApplPrinter* printer_ = nullptr;
  GraphAutoSettings settings_;
};

// The Print command reaches the front graph window, whose page holds the graph; automatic
// printing prints a finished graph before (or without) its window.
TEST_F(GraphPrinting, PrintCommandAndAutomaticPrintingWriteTheGraph) {
  std::shared_ptr<EGraphDoc> graph = Graph();
  ASSERT_TRUE(graph->ready) << "the batch run made no graph file";
  DesktopGraphWindows windows;
  const QString byCommand = folder_.filePath("command.pdf"), automatic = folder_.filePath("automatic.pdf"),
                hidden = folder_.filePath("hidden.pdf");

  TheGraphSettings().autoSettings.autoPrint = 0;
  TheGraphSettings().autoSettings.autoShow = 1;
  windows.GraphFinished(graph);
  EGraphWindow* window = windows.LastWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(QFile::exists(automatic));
  printer_->SetOutputFile(byCommand.toStdString());
  window->DoActivate();
  App().DoMenuCommand(cmd::kPrint);

  TheGraphSettings().autoSettings.autoPrint = 1;
  printer_->SetOutputFile(automatic.toStdString());
  windows.GraphFinished(graph);
  TheGraphSettings().autoSettings.autoShow = 0;
  printer_->SetOutputFile(hidden.toStdString());
  windows.GraphFinished(graph);

  for (const QString& pdf : {byCommand, automatic, hidden}) {
    const Printed printed = ReadPdf(pdf, folder_.path());
    EXPECT_EQ(printed.pages, 1) << pdf.toStdString();
    // The frame spans most of the printed width (540 of 612 points).
    EXPECT_GT(printed.longestLine, 300) << pdf.toStdString();
  }
  EGraphWindow* second = windows.LastWindow();
  if (second != nullptr && second != window) second->DoClose();
  window->DoClose();
  EXPECT_EQ(TakeAlerts(), QStringList{});
}

TEST_F(GraphPrinting, PrintCommandPrintsTheFrontMatrixWindow) {
  auto* printer = dynamic_cast<ApplPrinter*>(ThePrinter());
  ASSERT_NE(printer, nullptr) << "the application sets up a text printer";
  const QString pdf = folder_.filePath("matrix.pdf");
  auto* matrix = new MatrixDisplay(TRUE, FALSE);
  const double values[] = {1234.5, 2, 3, 6789.25};
  matrix->SetInfo(2, 2, kStorageRectangular, values, 4);
  matrix->DoActivate();
  printer->SetOutputFile(pdf.toStdString());
  App().DoMenuCommand(cmd::kPrint);
  printer->SetOutputFile("");
  delete matrix;
  EXPECT_EQ(ReadPdf(pdf, folder_.path()).pages, 1);
  const QString text = Output(QStringLiteral("pdftotext"), {pdf, "-"});
  EXPECT_TRUE(text.contains("1234.5") && text.contains("6789.25")) << text.toStdString();
  EXPECT_EQ(TakeAlerts(), QStringList{});
}

}  // namespace
}  // namespace zota::testing
