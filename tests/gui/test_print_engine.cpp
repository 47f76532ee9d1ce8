// The printing engine on a page device that only records: page lists, line and page breaks
// through the printer unit, footers, cells, the font-size search and the series table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/dateinfo.h"
#include "base/unit.h"
#include "base/unit_manager.h"
#include "gui/framework/printing/base_printer.h"
#include "gui/framework/printing/print_device.h"

namespace zota::testing {
namespace {

// Characters are size * 2/3 points wide and lines 10 points high: at 9 points a line holds
// ten characters in 60 points, and a page of 50 points five lines.
class FakePrinter : public BasePrinter {
 public:
  struct Page {
    long number = 0;
    std::vector<std::string> texts;  // "text@x,y"; footer texts start with "footer:"
  };
  std::vector<Page> pages;  // the pages produced (selected ones only)
  double width = 60, height = 50;
  double portraitWidth = 60, landscapeWidth = 90, testWidth = 0;
  bool inFooter = false;

  short PrintJob() override { return job != nullptr ? job->Print() : 0; }
  short PrinterOpenBatch() override { return 1; }
  short PrinterCloseBatch() override { return 1; }
  short Setup(LOGICAL) override { return 1; }
  short PrinterOpenDoc(const char*, PRINTMODE) override {
    documentOpen = 1;
    return 1;
  }
  short PrinterCloseDoc() override {
    documentOpen = 0;
    return 1;
  }
  short PrinterOpenPage() override {
    lineHeight = GetFontHeight();
    linesPerPage = long(height / lineHeight);
    if (pageSelected) pages.push_back(Page{pageCount, {}});
    return 1;
  }
  short PrinterClosePage() override { return 1; }
  short PageFeed() override { return 1; }
  void PreFooter() override {
    inFooter = true;
    BasePrinter::PreFooter();
  }
  void PostFooter() override {
    BasePrinter::PostFooter();
    inFooter = false;
  }
  short TestOpen(PRINTMODE mode) override {
    testWidth = mode == kPrintPortrait ? portraitWidth : landscapeWidth;
    return 1;
  }
  double GetTestPageWidth() override { return testWidth; }
  void PlaceText(double x, double y, const char* text) override {
    ASSERT_FALSE(pages.empty());
    pages.back().texts.push_back((inFooter ? "footer:" : "") + std::string(text) + "@" +
                                 std::to_string(int(x)) + "," + std::to_string(int(y)));
  }
  double GetPageHeight() override { return height; }
  double GetPageWidth() override { return width; }
  double GetFontHeight() override { return 10; }
  double StringWidth(std::string_view text) const override { return double(text.size()) * size * 2 / 3; }
  void SetFont(const char* newFace, short newSize) override {
    if (newFace != nullptr) face = newFace;
    size = newSize;
  }
  void TestFont(const char* newFace, short newSize) override { SetFont(newFace, newSize); }
  void DrawRule(double, double, double, double) override {}

  std::vector<long> PageNumbers() const {
    std::vector<long> numbers;
    for (const Page& page : pages) numbers.push_back(page.number);
    return numbers;
  }
  // The body texts of a page, without their places.
  std::vector<std::string> Body(size_t page) const {
    std::vector<std::string> body;
    for (const std::string& text : pages.at(page).texts) {
      if (text.rfind("footer:", 0) != 0) body.push_back(text.substr(0, text.find('@')));
    }
    return body;
  }
};

short OneFooterLine(long page, char* buffer, void*, PRINTDATE*, short line) {
  if (line != 0) return 0;
  std::snprintf(buffer, kPrintLineSize, "foot %ld", page);
  return 1;
}

// A job on the fake printer, made the printer's job, its document open through the unit.
class PrintEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    job.printer = &printer;
    printer.job = &job;
    if (TheUnits().PrintUnit == nullptr) SetupUnits();
    savedPrinter = ThePrinter();
    UsePrinters(&printer, TheGraphPrinter());
    InstallPrinterUnit();
  }
  void TearDown() override { UsePrinters(savedPrinter, TheGraphPrinter()); }
  // Prints lines 1..n through the printer unit and closes the document.
  void PrintLines(int n) {
    TheUnits().PrintUnit->device->TextOutput(1, "test");
    for (int i = 1; i <= n; ++i) TheUnits().PrintUnit->device->TextOutput(5, ("l" + std::to_string(i) + "\n").c_str());
    TheUnits().PrintUnit->device->TextOutput(2, "");
  }
  FakePrinter printer;
  EPrinterJob job;
  BasePrinter* savedPrinter = nullptr;
};

TEST_F(PrintEngine, PageListsChooseThePagesProduced) {
  struct Case {
    std::vector<int64_t> list;
    bool on;
    std::vector<long> pages;
  };
  const Case cases[] = {
      {{2, kPageRange, 4, kPageListEnd}, true, {2, 3, 4}},
      {{3, kPageRange, kPageListEnd}, true, {3, 4, 5, 6}},
      {{1, 5, kPageListEnd}, true, {1, 5}},
      {{2, kPageRange, 4, kPageListEnd}, false, {1, 2, 3, 4, 5, 6}},
  };
  for (const Case& c : cases) {
    printer.pages.clear();
    job.currentPage = 0;
    job.pageList = c.list;
    job.usePageList = c.on;
    PrintLines(30);  // five lines a page: six pages
    EXPECT_EQ(printer.PageNumbers(), c.pages);
  }
  // The second page holds lines 6 to 10.
  job.usePageList = 0;
  printer.pages.clear();
  PrintLines(12);
  EXPECT_EQ(printer.Body(1), (std::vector<std::string>{"l6", "l7", "l8", "l9", "l10"}));
  EXPECT_EQ(printer.Body(2), (std::vector<std::string>{"l11", "l12"}));
}

// Text with no document open starts the unit's own; the end of the run prints it and gives
// the printer its job back, and so does a device replaced while that document is open.
TEST_F(PrintEngine, TheUnitsOwnDocumentEndsWithTheRunOrWithItsDevice) {
  TheUnits().PrintUnit->device->TextOutput(5, "a\n");
  EXPECT_NE(printer.job, &job);
  FinishPrinterUnit();
  EXPECT_EQ(printer.job, &job);
  ASSERT_EQ(printer.pages.size(), 1u);
  EXPECT_EQ(printer.Body(0), std::vector<std::string>{"a"});
  TheUnits().PrintUnit->device->TextOutput(5, "b\n");
  EXPECT_NE(printer.job, &job);
  InstallPrinterUnit();  // a new device in place of the one whose document is open
  EXPECT_EQ(printer.job, &job);
  EXPECT_EQ(printer.pages.size(), 2u);
  FinishPrinterUnit();
  EXPECT_EQ(printer.pages.size(), 2u);
}

TEST_F(PrintEngine, LineEndsAndFormFeeds) {
  struct Case {
    const char* text;
    std::vector<std::vector<std::string>> pages;
  };
  const Case cases[] = {
      {"a\r\nb", {{"a", "b"}}},
      {"a\rb\n\nc", {{"a", "b", "", "c"}}},
      {"a\fb", {{"a"}, {"b"}}},
      {"no delimiter", {{"no delimiter"}}},
  };
  for (const Case& c : cases) {
    printer.pages.clear();
    TheUnits().PrintUnit->device->TextOutput(1, "test");
    TheUnits().PrintUnit->device->TextOutput(5, c.text);
    TheUnits().PrintUnit->device->TextOutput(2, "");
    ASSERT_EQ(printer.pages.size(), c.pages.size()) << c.text;
    for (size_t p = 0; p < c.pages.size(); ++p) EXPECT_EQ(printer.Body(p), c.pages[p]) << c.text;
  }
  // Every printer text whole, however long.
  printer.pages.clear();
  const std::string longLine(5000, 'x');
  TheUnits().PrintUnit->device->TextOutput(1, "test");
  TheUnits().PrintUnit->device->TextOutput(5, (longLine + "\n").c_str());
  TheUnits().PrintUnit->device->TextOutput(2, "");
  EXPECT_EQ(printer.Body(0), std::vector<std::string>{longLine});
}

TEST_F(PrintEngine, OneFooterLinePerPage) {
  job.footer = OneFooterLine;
  PrintLines(12);  // three pages, the last closed by the document's end
  ASSERT_EQ(printer.pages.size(), 3u);
  for (size_t p = 0; p < 3; ++p) {
    std::vector<std::string> footers;
    for (const std::string& text : printer.pages[p].texts) {
      if (text.rfind("footer:", 0) == 0) footers.push_back(text.substr(0, text.find('@')));
    }
    EXPECT_EQ(footers, std::vector<std::string>{"footer:foot " + std::to_string(p + 1)});
  }
  // The footer is printed in 8 points and the body's size comes back.
  EXPECT_EQ(printer.size, 9);
}

TEST_F(PrintEngine, CellsAreJustifiedInTheirFields) {
  // A 5-character field at 9 points is 30 points wide; a dot 6.
  struct Case {
    JSTATE justification;
    const char* text;
    std::vector<std::string> placed;
  };
  const Case cases[] = {
      {kJustLeaderDots, "abcd", {"abcd@0,0"}},           // 6 points free: one dot width, no dots
      {kJustLeaderDots, "abc", {"abc@0,0", ".@24,0"}},    // two dot widths: one dot at the end
      {kJustLeaderDots, "a", {"a@0,0", "...@12,0"}},
      {kJustRight, "ab", {"ab@18,0"}},
      {kJustCentre, "ab", {"ab@9,0"}},
      {kJustPageRight, "ab", {"ab@48,0"}},
  };
  for (const Case& c : cases) {
    printer.pages.clear();
    printer.UnitOpenDocument("cells");
    printer.PrintCell(5, ' ', c.justification, 0, c.text);
    EXPECT_EQ(printer.pages.at(0).texts, c.placed) << c.text;
    EXPECT_DOUBLE_EQ(printer.penX, 36.0) << "the pen passes the field and one fill character";
    printer.UnitCloseDocument();
  }
  // On the decimal point: two places kept right of it.
  printer.pages.clear();
  printer.UnitOpenDocument("cells");
  printer.PrintCell(8, ' ', kJustDecimal, 2, "1.5");
  printer.PrintCell(8, ' ', kJustDecimal, 2, "12.25");
  printer.UnitCloseDocument();
  EXPECT_EQ(printer.pages.at(0).texts, (std::vector<std::string>{"1.5@24,0", "12.25@72,0"}));
}

TEST_F(PrintEngine, FontSizeSearchKeepsPortraitUnlessTheTableNeedsLess) {
  // Three stops of ten characters: 22 points a size unit.
  printer.ClearStops();
  for (int i = 0; i < 3; ++i) printer.AddStop(' ', 10, kJustLeft);
  struct Case {
    double portrait, landscape;
    short maxSize;
    short size;
    PRINTMODE mode;
  };
  const Case cases[] = {
      {22 * 10, 22 * 12, 10, 10, kPrintPortrait},   // fits at the largest size
      {22 * 9, 22 * 12, 10, 9, kPrintPortrait},     // maxSize - 1 stays portrait
      {22 * 8, 22 * 10, 10, 10, kPrintLandscape},   // needs less: landscape is tried
      {22 * 8, 21, 10, 8, kPrintLandscape},         // nothing fits landscape: portrait's size
      {10, 10, 10, 0, kPrintLandscape},             // fits nowhere
  };
  for (const Case& c : cases) {
    printer.portraitWidth = c.portrait;
    printer.landscapeWidth = c.landscape;
    PRINTMODE mode = kPrintAutomatic;
    EXPECT_EQ(printer.FindFontSize("Monaco", mode, c.maxSize), c.size) << c.portrait;
    EXPECT_EQ(mode, c.mode) << c.portrait;
  }
  // The stops keep the layout of the last size tried.
  printer.portraitWidth = 22 * 9;
  PRINTMODE mode = kPrintPortrait;
  EXPECT_EQ(printer.FindFontSize("Monaco", mode, 12), 9);
  EXPECT_DOUBLE_EQ(printer.Stop(1).position, 66.0);
  EXPECT_DOUBLE_EQ(printer.Resolve(), 22 * 9.0);
}

TEST_F(PrintEngine, SeriesTablesStartTheirRowsAtTheCalendarsBoundaries) {
  DATEINFO monthly;
  monthly.dateClass = kCalendarPerYear;
  monthly.periods = 12;
  monthly.startYear = 2001;
  monthly.startPeriod = 4;  // April
  const double values[] = {1.5, 2.5, 3.5, 4.5, 5.5};
  printer.height = 200;
  printer.UnitOpenDocument("series");
  SeriesPrint(values, 1, 5, "gdp", &monthly, "first comment", nullptr);
  printer.UnitCloseDocument();
  const std::vector<std::string> body = printer.Body(0);
  ASSERT_GE(body.size(), 7u);
  EXPECT_EQ(body[1], "gdp");
  EXPECT_NE(body[2].find(" Data From "), std::string::npos);
  EXPECT_EQ(body[3], "first comment");
  // The first row is January's: three blank cells, then April to June.
  const std::string& row = body[5];
  ASSERT_GE(row.size(), 10u + 3 * 13) << row;
  EXPECT_EQ(row.substr(10, 3 * 13), std::string(3 * 13, ' ')) << row;
  EXPECT_NE(row.find("1.5"), std::string::npos) << row;
  EXPECT_NE(row.find("3.5"), std::string::npos) << row;
  EXPECT_EQ(row.find("4.5"), std::string::npos) << "July begins the next row: " << row;
  EXPECT_NE(body[6].find("4.5"), std::string::npos) << body[6];
}

}  // namespace
}  // namespace zota::testing
