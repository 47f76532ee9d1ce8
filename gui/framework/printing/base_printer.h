// The text printing engine: lines and formatted cells onto pages, with the line and page
// count, page breaks, the header and footer of every page, the job's page list, field
// widths and the largest font size at which a table's columns fit. It is written against
// an abstract page device; the platform printer supplies pages, fonts, measuring and marks.
//
// A print job's calling order: make the job; set its printer and make it the printer's
// job; set the selection and page-list flags; Setup(FALSE); when that succeeds
// PrinterOpenBatch(); when that succeeds PrintJob() (which runs the job's Print); then
// PrinterCloseBatch(). Print opens a document, writes through PrintLine, PrintCell,
// fmtCell, the rules or the printer unit, and closes the document.
//
// A printer is used by one thread at a time: the one running the job.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/types.h"
#include "datafiles/cell_format.h"
#include "gui/views/tab_stops.h"

namespace zota {

class BasePrinter;
struct DATEINFO;

enum PRINTMODE : int16_t {
  kPrintPortrait = 1,
  kPrintLandscape = 2,
  kPrintAutomatic = 3,  // FindFontSize chooses
};

// Where a column rule stands on its line: bit 0 set, the rule reaches only half a line up.
using VERTPOSITION = int16_t;

// Marks of a page list: between two numbers the range between them; directly before the end
// every page from the number before it on; the end of the list.
constexpr int64_t kPageRange = -32000;
constexpr int64_t kPageListEnd = -32001;

// The print date and time of a job as texts ("%02d/%02d/%04d" month, day, year and
// "%02d:%02d" in 24 hours).
struct PRINTDATE {
  char date[21] = {};
  char time[21] = {};
};

// Room of the buffer a header or footer callback writes its line into.
constexpr size_t kPrintLineSize = 512;

// A header or footer callback: called with line 0, 1, ... for the current page; it writes
// one line into buffer (at most kPrintLineSize bytes, terminator included) and returns
// non-zero, or returns 0 when it has no more lines.
using PRINTCALLBACK = short (*)(long page, char* buffer, void* data, PRINTDATE* date, short line);

class EPrinterJob {
 public:
  // Takes the print date and time from the local clock.
  EPrinterJob();
  virtual ~EPrinterJob() = default;
  EPrinterJob(const EPrinterJob&) = delete;
  EPrinterJob& operator=(const EPrinterJob&) = delete;

  // Produces the job's pages on its printer; the default does nothing.
  virtual short Print() { return 0; }

  // Whether a page (counted from 1) is in the page list; every page when the list is off
  // or empty.
  bool PageInList(long page) const;
  // Sets the page list from numbers and marks (a missing end mark is added) and turns it on.
  void SetPageList(const std::vector<int64_t>& entries);

  PRINTDATE printDate;
  BasePrinter* printer = nullptr;
  int16_t selectionAvailable = 0;  // the window has a selection that could be printed alone
  int16_t selectionOnly = 0;       // the user asked for the selection alone
  long currentPage = 0;            // the page being produced
  int16_t usePageList = 0;
  std::vector<int64_t> pageList;   // numbers and marks, ending with kPageListEnd
  PRINTCALLBACK header = nullptr;
  PRINTCALLBACK footer = nullptr;
  void* headerData = nullptr;
  void* footerData = nullptr;
};

// The standard footer: the program's name and version, "Printed:" with the job's date and
// time, and "Page" n "of document"; one line.
short ChartFooter(long page, char* buffer, void* data, PRINTDATE* date, short line);

class BasePrinter : public ETabStops {
 public:
  BasePrinter() = default;
  ~BasePrinter() override = default;
  BasePrinter(const BasePrinter&) = delete;
  BasePrinter& operator=(const BasePrinter&) = delete;

  // The width of chars + 1 fill characters: a column with its separator.
  double TabFieldWidth(char fill, short chars) const override;

  // Batches and documents (the platform's).
  virtual short PrintJob() = 0;
  virtual short PrinterOpenBatch() = 0;  // 0: cancelled
  virtual short PrinterCloseBatch() = 0;
  virtual short Setup(LOGICAL force) = 0;  // 0: cancelled
  virtual short PrinterOpenDoc(const char* title, PRINTMODE mode) = 0;
  virtual short PrinterCloseDoc() = 0;
  virtual short GetPrintRange() { return 1; }
  // Begins a page: sets the page size, the line height and the lines per page.
  virtual short PrinterOpenPage() = 0;
  virtual short PrinterClosePage() = 0;
  virtual short PageFeed() = 0;
  // Before every new line: a page full (with the footer's reserve) gets its footer and the
  // next page begins; a page's header runs before its first line.
  virtual void PageBreakHandler();
  virtual void OpenLine();
  virtual void CloseLine() {}
  virtual void PreHeader();
  virtual void PrintHeader();
  virtual void PostHeader() { inHeader = 0; }
  virtual void PreFooter();
  virtual void PrintFooter();
  virtual void PostFooter();
  // A measuring pass in an orientation (0: cancelled) and its printable width.
  virtual short TestOpen(PRINTMODE mode) = 0;
  virtual short TestClose() { return 1; }
  virtual double GetTestPageWidth() = 0;
  // Text at the pen; the pen moves right by its width.
  virtual void PrintString(const char* text);
  // One formatted cell at the pen: justified in its field, then the pen moves past the
  // field and one fill character.
  virtual short PrintCell(const char* text, const CELLFORMAT& format);
  virtual short PrintCell(short width, char fill, JSTATE justification, short decimals,
                          const char* text);
  // A column rule ('|' draws one; the pen moves by the width of ch in every case) and a
  // horizontal rule from x from to x to (the pen ends at to).
  virtual void PrintVertLine(char ch, VERTPOSITION position, char style);
  virtual void PrintHorzLine(double from, double to);
  virtual double HorzPosition(char ch);
  // One footer line at the pen in 8 points; the pen stays.
  virtual void ShowFooter(const char* text);
  // The width of n fill characters (0 for n < 1).
  virtual double FieldWidth(long n, char fill) const;
  virtual void PlaceText(double x, double y, const char* text) = 0;
  virtual double GetPageHeight() = 0;
  virtual double GetPageWidth() = 0;
  virtual double GetFontHeight() = 0;
  virtual double StringWidth(std::string_view text) const = 0;
  virtual void FixFont() {}
  virtual void UnfixFont(long) {}
  // Changes the font for printing (null face: keep it) and for measuring.
  virtual void SetFont(const char* face, short size) = 0;
  virtual void TestFont(const char* face, short size) = 0;
  // Marks drawn by the rules (points of the printable area).
  virtual void DrawRule(double x1, double y1, double x2, double y2) = 0;

  // Prints text on the current line, opening a page and a line first when pending.
  void PrintLine(const char* text);
  // Formats the arguments with the program's formatter and prints them as a cell of the
  // width, fill and justification with 0 decimals.
  short fmtCell(short width, char fill, JSTATE justification, const char* format, ...);
  // The largest size up to maxSize at which the tab stops fit the printable width, 0 when
  // none does; automatic mode stays portrait when that size is maxSize or maxSize - 1 and
  // else tries landscape. The stops keep the positions of the last size tried.
  short FindFontSize(const char* face, PRINTMODE& mode, short maxSize);

  // What the printer unit's kinds do: open a document (page count and footer reserve
  // cleared), close it, begin a page, end a page, print text (form feeds end pages,
  // carriage returns and line feeds end lines, CR LF ending one).
  void UnitOpenDocument(const char* title);
  void UnitCloseDocument();
  void UnitNewPage() { OpenPage(); }
  void UnitEndPage();
  void UnitText(std::string_view text);
  // Ends the page under way with its footer.
  void EndPage();
  // Begins a page: page-list test, count, the device's page, line state.
  void OpenPage();

  // State of the page under way.
  long currentLine = 0;   // lines printed on the page, from 0
  long linesPerPage = 0;
  double penX = 0, penY = 0;  // points from the printable area's top left
  int16_t newPagePending = 1;
  int16_t newLinePending = 1;
  int16_t setupResult = 0;  // non-zero once the page setup was confirmed
  std::string face = "Monaco";
  double size = 9;
  PRINTCALLBACK printerFooter = nullptr;  // set by the series print controller
  void* printerFooterData = nullptr;
  int16_t headerPrinted = 0;
  EPrinterJob* job = nullptr;  // not owned
  long pageCount = 0;
  int16_t pageSelected = 1;
  int16_t inHeader = 0;
  double footerReserve = 0;  // lines kept free for the footer
  double lineHeight = 12;    // of the current font, set when a page opens
  int16_t documentOpen = 0;  // between opening and closing a document

 private:
  void LineIfPending();
  double FindAtOrientation(const char* face, PRINTMODE mode, short maxSize, short& found);
};

// Prints entries first..last (1-based entries of the calendar) of a series on the printer
// unit as a dated table; returns 1.
short SeriesPrint(const double* values, int first, int last, const char* name, const DATEINFO* dates,
                  const char* comment1, const char* comment2);

// The two printers of the program (text, tables and series; graphs), the application's;
// null before it is set up. Read from the interpreter thread too: they change only at set-up
// and in tests.
BasePrinter* ThePrinter();
BasePrinter* TheGraphPrinter();
// Puts these printers in use (a test's own; the application's at set-up).
void UsePrinters(BasePrinter* text, BasePrinter* graph);

}  // namespace zota
