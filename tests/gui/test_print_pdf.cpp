// The platform printer end to end: a report printed to PDF (read back with pdfinfo and
// pdftotext), the page-setup panel shown once, the print panel at every print, and the
// alerts of a failing printer and of a PDF that cannot be written.
#include <gtest/gtest.h>

#include <QPrinter>
#include <QTemporaryDir>
#include <cstdio>
#include <string>

#include "gui/framework/printing/appl_printer.h"
#include "gui_test.h"

namespace zota::testing {
namespace {

std::string Output(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

size_t Count(const std::string& text, const std::string& what) {
  size_t count = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

// A report of three pages of a few lines each, with the standard footer.
class ReportJob : public EPrinterJob {
 public:
  ReportJob() { footer = ChartFooter; }
  short Print() override {
    printer->PrinterOpenDoc("report", kPrintPortrait);
    for (int page = 1; page <= 3; ++page) {
      for (int line = 1; line <= 4; ++line) {
        printer->PrintLine(("Report page " + std::to_string(page) + " line " + std::to_string(line)).c_str());
        printer->CloseLine();
        printer->newLinePending = 1;
      }
      printer->EndPage();
    }
    printer->PrinterCloseDoc();
    return 1;
  }
};

// Runs a job in the order every print controller follows.
bool PrintJobOn(ApplPrinter& printer, EPrinterJob& job) {
  job.printer = &printer;
  printer.job = &job;
  if (!printer.Setup(FALSE) || !printer.PrinterOpenBatch()) return false;
  printer.PrintJob();
  printer.PrinterCloseBatch();
  return true;
}

class PrintPdf : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    TakeAlerts();
  }
  void TearDown() override { SetPrintPanelRunner(nullptr); }
  std::string Path(const char* name) const { return folder.filePath(name).toStdString(); }
  QTemporaryDir folder;
};

TEST_F(PrintPdf, AThreePageReportHasItsFooterOncePerPage) {
  ApplPrinter printer;
  const std::string pdf = Path("report.pdf");
  printer.SetOutputFile(pdf);
  ReportJob job;
  ASSERT_TRUE(PrintJobOn(printer, job));
  EXPECT_TRUE(TakeAlerts().isEmpty());
  // Four records a line's page: the recording holds three pages, each ending.
  ASSERT_EQ(printer.View().PageCount(), 3u);
  EXPECT_NE(Output("pdfinfo '" + pdf + "'").find("Pages:           3"), std::string::npos);
  const std::string text = Output("pdftotext -layout '" + pdf + "' -");
  EXPECT_EQ(Count(text, "Printed:"), 3u) << text;
  for (int page = 1; page <= 3; ++page) {
    EXPECT_EQ(Count(text, "Page " + std::to_string(page) + " of document"), 1u) << text;
  }
  EXPECT_EQ(Count(text, job.printDate.date), 3u) << text;
  EXPECT_EQ(Count(text, "Report page 2 line 4"), 1u);
  // Page by page: the body and its footer on the same sheet.
  const std::string second = Output("pdftotext -f 2 -l 2 '" + pdf + "' -");
  EXPECT_NE(second.find("Report page 2 line 1"), std::string::npos) << second;
  EXPECT_NE(second.find("Page 2 of document"), std::string::npos) << second;
}

TEST_F(PrintPdf, SetupIsAskedOnceAndEveryPrintShowsThePrintPanel) {
  int setups = 0, prints = 0;
  const std::string pdf = Path("panel.pdf");
  SetPrintPanelRunner([&](PrintPanel panel, QPrinter& qprinter) {
    if (panel == PrintPanel::kPageSetup) {
      ++setups;
    } else {
      ++prints;
      qprinter.setOutputFormat(QPrinter::PdfFormat);
      qprinter.setOutputFileName(QString::fromStdString(pdf));
    }
    return 1;
  });
  ApplPrinter printer;
  for (int i = 0; i < 2; ++i) {
    ReportJob job;
    ASSERT_TRUE(PrintJobOn(printer, job));
  }
  EXPECT_EQ(setups, 1);
  EXPECT_EQ(prints, 2);
  EXPECT_NE(Output("pdfinfo '" + pdf + "'").find("Pages:           3"), std::string::npos);
  // The page-setup command asks again.
  EXPECT_EQ(printer.Setup(TRUE), 1);
  EXPECT_EQ(setups, 2);
  // A cancelled setup prints nothing.
  SetPrintPanelRunner([&](PrintPanel panel, QPrinter&) { return panel == PrintPanel::kPageSetup ? 0 : 1; });
  EXPECT_EQ(printer.Setup(TRUE), 0);
  ReportJob job;
  EXPECT_FALSE(PrintJobOn(printer, job));
}

TEST_F(PrintPdf, FailuresAreNumberedAlertsAndLeaveNoFile) {
  {
    ApplPrinter printer;
    const std::string pdf = Path("missing/folder/report.pdf");
    printer.SetOutputFile(pdf);
    ReportJob job;
    ASSERT_TRUE(PrintJobOn(printer, job));
    const QStringList alerts = TakeAlerts();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts[0].startsWith("The printed copy could not be written to " + QString::fromStdString(pdf)))
        << alerts[0].toStdString();
    EXPECT_FALSE(QFile::exists(QString::fromStdString(pdf)));
  }
  {
    SetPrintPanelRunner([](PrintPanel, QPrinter& qprinter) {
      qprinter.setOutputFormat(QPrinter::NativeFormat);
      qprinter.setPrinterName(QStringLiteral("zota-no-such-printer"));
      return 1;
    });
    ApplPrinter printer;
    ReportJob job;
    ASSERT_TRUE(PrintJobOn(printer, job));
    const QStringList alerts = TakeAlerts();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts[0].startsWith("Printing failed")) << alerts[0].toStdString();
  }
}

}  // namespace
}  // namespace zota::testing
