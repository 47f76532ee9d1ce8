// A tabular window printed to PDF through its hooks and read back with pdftotext: the title
// and page number on every page, the blank line under them, the heads repeated, a left-out
// field not printed, rows kept together by their blocking, rows with no printed text.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "gui/framework/printing/appl_printer.h"
#include "gui/views/export/export_document.h"
#include "gui_test.h"

namespace zota::testing {
namespace {

class PrintTable : public EExportDocument {
 public:
  explicit PrintTable(long n) : rows(n) {
    SetTitle("Table", FALSE);
    App().documents.SetActiveDoc(this, FALSE);
  }
  long rows;
  long skip = 1;          // this field is not printed
  long blockRow = -1;     // the row that wants lines kept with it
  long block = 0;
  bool text = true;       // FALSE from GetPrinterText: empty lines
  long selected = 0;      // rows 0 .. selected-1 are the selection

  long SelectionCount() override { return selected; }
  long Available() override { return rows; }
  long ExportCountRows(LOGICAL s) override { return s ? selected : rows; }
  long ExportCountFields(LOGICAL) override { return 2; }
  LOGICAL ExportIncludeRow(LOGICAL s, long row) override { return row < rows && (!s || row < selected); }
  LOGICAL ExportIncludeColumn(LOGICAL, long field) override { return field != skip; }
  void ExportColumnHeader(long field, char* out, CELLFORMAT& format) override {
    std::snprintf(out, 64, "%s", field == 0 ? "name" : field == 1 ? "skipped" : "count");
    format.width = 12;
  }
  LOGICAL GetPrinterText(long row, long field, CSTRING& out, CELLFORMAT& format) override {
    if (!text || field > 2) return FALSE;
    out.Set(("r" + std::to_string(row) + "c" + std::to_string(field)).c_str());
    format.width = 12;
    return TRUE;
  }
  long ExportBlocking(long row) override { return row == blockRow ? block : 0; }
};

std::string Output(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class ExportPrint : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    TakeAlerts();
  }
  void TearDown() override { CloseAllDocuments(); }
  // Prints the table to a new PDF and gives the text of each page.
  std::vector<std::string> Print(PrintTable& table) {
    const std::string pdf = folder.filePath(QString::number(++prints) + ".pdf").toStdString();
    ApplPrinter printer;
    printer.SetOutputFile(pdf);
    EXPECT_TRUE(table.PrintOn(printer));
    EXPECT_EQ(printer.job, nullptr);
    linesPerPage = printer.linesPerPage;
    std::vector<std::string> pages;
    for (size_t page = 1; page <= printer.View().PageCount(); ++page) {
      pages.push_back(Output("pdftotext -layout -f " + std::to_string(page) + " -l " + std::to_string(page) +
                             " '" + pdf + "' -"));
    }
    return pages;
  }
  // Rows on a page: lines less the title, its blank line, the heads and the footer's reserve.
  long RowsPerPage() const { return linesPerPage - 6; }
  QTemporaryDir folder;
  int prints = 0;
  long linesPerPage = 0;
};

TEST_F(ExportPrint, EveryPageHasTheTitlePageNumberAndHeads) {
  PrintTable probe(1);
  ASSERT_EQ(Print(probe).size(), 1u);
  ASSERT_GT(RowsPerPage(), 10);
  for (bool withText : {true, false}) {
    SCOPED_TRACE(withText ? "text" : "no printed text");
    PrintTable table(2 * RowsPerPage() + 5);
    table.text = withText;
    const std::vector<std::string> pages = Print(table);
    ASSERT_EQ(pages.size(), 3u);
    for (size_t p = 0; p < pages.size(); ++p) {
      const std::vector<std::string> lines = Lines(pages[p]);
      ASSERT_GE(lines.size(), 3u) << pages[p];
      const std::string number = "Page " + std::to_string(p + 1);
      EXPECT_EQ(lines[0].rfind("Table", 0), 0u) << lines[0];
      EXPECT_NE(lines[0].find(number), std::string::npos) << lines[0];
      EXPECT_EQ(lines[0].find(number + " of"), std::string::npos) << "the header's number, not the footer's";
      EXPECT_TRUE(lines[1].find_first_not_of(' ') == std::string::npos) << lines[1];
      EXPECT_NE(lines[2].find("name"), std::string::npos) << lines[2];
      EXPECT_NE(lines[2].find("count"), std::string::npos) << lines[2];
      EXPECT_EQ(pages[p].find("skipped"), std::string::npos);
      EXPECT_NE(pages[p].find(number + " of document"), std::string::npos) << "the footer";
    }
    if (withText) {
      // Rows in order, the left-out field not printed, the last row on page 3.
      EXPECT_NE(pages[0].find("r0c0"), std::string::npos);
      EXPECT_NE(pages[0].find("r0c2"), std::string::npos);
      EXPECT_EQ(pages[0].find("r0c1"), std::string::npos);
      EXPECT_NE(pages[2].find("r" + std::to_string(table.rows - 1) + "c2"), std::string::npos);
    } else {
      EXPECT_EQ(pages[0].find("r0c"), std::string::npos);
    }
  }
}

TEST_F(ExportPrint, ABlockedRowStartsTheNextPageAndTheSelectionPrintsAlone) {
  PrintTable probe(1);
  Print(probe);
  const long last = RowsPerPage() - 1;  // the last row that fits on page 1
  const std::string row = "r" + std::to_string(last) + "c0";
  struct Case {
    long block;
    size_t page;
  };
  for (const Case c : {Case{0, 0}, Case{1, 0}, Case{2, 1}, Case{-5, 0}}) {
    SCOPED_TRACE(c.block);
    PrintTable table(RowsPerPage() + 3);
    table.blockRow = last;
    table.block = c.block;
    const std::vector<std::string> pages = Print(table);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_NE(pages[c.page].find(row), std::string::npos);
    EXPECT_EQ(pages[1 - c.page].find(row), std::string::npos);
  }
  // With part of the table selected the print asks, and a yes prints the selection alone.
  PrintTable table(40);
  table.selected = 2;
  table.hasSelection = TRUE;
  answers = {1};
  const std::vector<std::string> pages = Print(table);
  answers.clear();
  EXPECT_TRUE(TakeAlerts().contains("Selection Only?"));
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_NE(pages[0].find("r1c0"), std::string::npos);
  EXPECT_EQ(pages[0].find("r2c0"), std::string::npos);
  // A tab in the title: its second part goes before the page number.
  table.selected = 0;
  table.hasSelection = FALSE;
  table.SetTitle("Left\tQ3 ", FALSE);
  const std::vector<std::string> titled = Print(table);
  ASSERT_EQ(titled.size(), 1u);
  const std::string first = Lines(titled[0])[0];
  EXPECT_EQ(first.rfind("Left", 0), 0u) << first;
  EXPECT_NE(first.find("Q3 Page 1"), std::string::npos) << first;
}

}  // namespace
}  // namespace zota::testing
