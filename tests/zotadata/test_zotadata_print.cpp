// Print Selected: two series of a data-file window printed to a PDF, whose text holds their
// names, dates and values.
#include <gtest/gtest.h>

#include <QTableView>
#include <QTemporaryDir>
#include <cstdio>
#include <string>

#include "app/zotadata/data_menu_codes.h"
#include "app/zotadata/zota_file_document.h"
#include "gui/framework/menus.h"
#include "gui/framework/printing/appl_printer.h"
#include "zotadata_test.h"

namespace zota::testing {
namespace {

// Runs the command through the shell and returns its standard output, read in chunks until the
// end. It returns an empty string if the pipe cannot be opened, and the command's exit status is
// not reported.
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

TEST(DataEditorPrint, TwoSelectedSeriesPrintToPdf) {
  CloseAllDocuments();
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const std::string pdf = folder.filePath("series.pdf").toStdString();
  // The output file is set through ApplPrinter, so the shared printer has to be of that type.
  auto* printer = dynamic_cast<ApplPrinter*>(ThePrinter());
  ASSERT_NE(printer, nullptr);
  printer->SetOutputFile(pdf);
  auto* doc = new ZOTAFileDocument;
  doc->DoNew();
  DATALISTELEMENT a, b;
  a.SetName("REVENUE");
  a.dates.dateClass = kCalendarPerYear;
  a.dates.startYear = 1995;
  // Three yearly values from 1995 end in 1997, so finding 1997 in the text shows that the dates
  // advance row by row.
  a.values = {11.25, 12.5, 13.75};
  b.SetName("OUTLAYS");
  b.values = {7, 8.5};
  doc->AddSeries(a);
  doc->AddSeries(b);
  doc->Select();
  doc->view->selectAll();
  TakeAlerts();
  MenuRespond(data_menu::cmd::kPrintSelected);
  EXPECT_TRUE(TakeAlerts().isEmpty());
  // The final dash sends the text to standard output, where Output reads it. The quotes keep a
  // path with spaces in one piece.
  const std::string text = Output("pdftotext -layout '" + pdf + "' -");
  for (const char* expected : {"REVENUE", "OUTLAYS", "1995", "1997", "11.25", "13.75", "8.5"}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  }
  // The printer outlives this test but the temporary folder does not, so the path must not stay
  // set.
  printer->SetOutputFile("");
  CloseAllDocuments();
}

}  // namespace
}  // namespace zota::testing
