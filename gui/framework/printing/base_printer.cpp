// The text printing engine over an abstract page device.
#include "gui/framework/printing/base_printer.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <ctime>

#include "base/cformat.h"
#include "base/dateinfo.h"
#include "base/fmt.h"
#include "base/unit_manager.h"
#include "gui/framework/gui_application.h"

namespace zota {

BasePrinter* ThePrinter() { return theGui != nullptr ? theGui->printerInUse_ : nullptr; }
BasePrinter* TheGraphPrinter() { return theGui != nullptr ? theGui->graphPrinterInUse_ : nullptr; }

// Needs theGui to exist, whereas the two getters above answer null without it.
void UsePrinters(BasePrinter* text, BasePrinter* graph) {
  theGui->printerInUse_ = text;
  theGui->graphPrinterInUse_ = graph;
}

EPrinterJob::EPrinterJob() {
  // Taken once, when the job is made, so all its headers and footers are given the same date and
  // time.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // Month, day and four-digit year; hour and minute on the 24-hour clock.
  std::strftime(printDate.date, sizeof printDate.date, "%m/%d/%Y", &local);
  std::strftime(printDate.time, sizeof printDate.time, "%H:%M", &local);
}

// With entries 2, kPageRange, 5, 9 and the end mark, pages 2 to 5 and page 9 are chosen: single
// pages match by value, and a range mark takes its bounds from its two neighbours. Without a list,
// every page is chosen.
bool EPrinterJob::PageInList(long page) const {
  if (!usePageList || pageList.empty()) return true;
  for (size_t i = 0; i < pageList.size(); ++i) {
    const int64_t entry = pageList[i];
    if (entry == kPageListEnd) return false;
    if (entry == kPageRange) {
      if (i == 0) continue;  // a range with no low end
      const int64_t low = pageList[i - 1];
      // A range with no high end runs to the last page.
      if (i + 1 >= pageList.size() || pageList[i + 1] == kPageListEnd) return page >= low;
      const int64_t high = pageList[i + 1];
      if (page >= low && page <= high) return true;
      continue;
    }
    if (entry == page) return true;
  }
  return false;
}

void EPrinterJob::SetPageList(const std::vector<int64_t>& entries) {
  pageList = entries;
  // An empty list becomes the end mark alone, which chooses no page; that differs from having no
  // list, which chooses all.
  if (pageList.empty() || pageList.back() != kPageListEnd) pageList.push_back(kPageListEnd);
  usePageList = 1;
}

short ChartFooter(long page, char* buffer, void*, PRINTDATE* date, short line) {
  // PrintFooter asks for line after line until it gets 0, so this footer has exactly one line.
  if (line != 0) return 0;
  std::string program = QCoreApplication::applicationName().toStdString();
  const std::string version = QCoreApplication::applicationVersion().toStdString();
  if (program.empty()) program = "zotapro";
  if (!version.empty()) program += " " + version;
  std::snprintf(buffer, kPrintLineSize, "%s   Printed: %s %s   Page %ld of document", program.c_str(),
                date != nullptr ? date->date : "", date != nullptr ? date->time : "", page);
  return 1;
}

// One character more than asked, leaving room for the gap PrintCell adds behind each cell.
double BasePrinter::TabFieldWidth(char fill, short chars) const { return FieldWidth(long(chars) + 1, fill); }

double BasePrinter::FieldWidth(long n, char fill) const {
  if (n < 1) return 0;
  return StringWidth(std::string(size_t(n), fill));
}

void BasePrinter::OpenPage() {
  // Decided before PrinterOpenPage, which reads it to know whether to record. currentPage still
  // holds the previous page here, so with 2 the list is asked about page 3.
  pageSelected = job == nullptr || job->PageInList(job->currentPage + 1) ? 1 : 0;
  ++pageCount;
  if (job != nullptr) job->currentPage = pageCount;
  PrinterOpenPage();
  currentLine = 0;
  newPagePending = 0;
  newLinePending = 1;
  headerPrinted = 0;
}

void BasePrinter::PageBreakHandler() {
  // With 68 lines per page and a reserve of 2, the break comes when currentLine reaches 66, after
  // 66 lines (0 to 65).
  if (double(currentLine) + footerReserve >= double(linesPerPage)) {
    PrintFooter();
    PageFeed();
    newPagePending = 1;
    OpenPage();
    PrintHeader();
  } else if (!headerPrinted) {
    PrintHeader();
  }
  headerPrinted = 1;
}

void BasePrinter::OpenLine() {
  penX = 0;
  penY = double(currentLine) * lineHeight;
}

// Pages and lines open only when something is about to be printed, so a document does not end with
// an empty page. The order matters: OpenPage asks for a new line, the break handler may change
// page and print the header, and only then does OpenLine take the pen position from currentLine.
void BasePrinter::LineIfPending() {
  if (newPagePending) OpenPage();
  if (newLinePending) {
    PageBreakHandler();
    OpenLine();
    ++currentLine;
    newLinePending = 0;
  }
}

void BasePrinter::PrintLine(const char* text) {
  LineIfPending();
  PrintString(text);
}

void BasePrinter::PrintString(const char* text) {
  if (text == nullptr) return;
  if (pageSelected) PlaceText(penX, penY, text);
  // The pen also moves on pages that are not selected, so what follows is laid out alike.
  penX += StringWidth(text);
}

void BasePrinter::PreHeader() {
  penX = 0;
  penY = 0;
  inHeader = 1;
  FixFont();
  lineHeight = GetFontHeight();
  UnfixFont(0);
  newPagePending = 0;
}

void BasePrinter::PrintHeader() {
  // Set before the callback runs, so a header that prints through LineIfPending does not start
  // another header.
  headerPrinted = 1;
  BasePrinter* other = job != nullptr && job->printer != nullptr && job->printer != this ? job->printer : nullptr;
  PreHeader();
  if (other != nullptr) other->PreHeader();
  if (job != nullptr && job->header != nullptr) {
    char buffer[kPrintLineSize];
    for (short line = 0;; ++line) {
      buffer[0] = 0;
      if (job->header(job->currentPage, buffer, job->headerData, &job->printDate, line) == 0) break;
    }
  }
  if (other != nullptr) other->PostHeader();
  PostHeader();
}

void BasePrinter::PreFooter() {
  newPagePending = 0;
  penX = 0;
  penY = 0;
}

void BasePrinter::PrintFooter() {
  // The footer goes to the job's own printer when it has one, even if another printer reached the
  // end of its page.
  BasePrinter* target = job != nullptr && job->printer != nullptr ? job->printer : this;
  target->PreFooter();
  if (job != nullptr && job->footer != nullptr) {
    char buffer[kPrintLineSize];
    for (short line = 0;; ++line) {
      buffer[0] = 0;
      if (job->footer(job->currentPage, buffer, job->footerData, &job->printDate, line) == 0) break;
      // Ends the text even when the callback filled the whole buffer.
      buffer[kPrintLineSize - 1] = 0;
      target->ShowFooter(buffer);
    }
  }
  target->PostFooter();
}

void BasePrinter::PostFooter() {
  penX = 0;
  penY = 0;
  inHeader = 0;
}

void BasePrinter::ShowFooter(const char* text) {
  const double saved = size;
  SetFont(nullptr, 8);
  if (pageSelected) PlaceText(penX, penY, text);
  // The size returns as a whole number of points, since SetFont takes a short.
  SetFont(nullptr, short(saved));
}

short BasePrinter::PrintCell(const char* text, const CELLFORMAT& format) {
  LineIfPending();
  // On a page that is not selected the cell is neither measured nor placed, and the pen stays
  // where it is.
  if (!pageSelected) return 1;
  if (text == nullptr) text = "";
  const char fill = format.fill != 0 ? format.fill : ' ';
  const double gap = StringWidth(std::string_view(&fill, 1));
  double field = FieldWidth(long(format.width), fill);
  const double w = StringWidth(text);
  // A width of 0 means the cell is as wide as its text.
  if (field == 0) field = w;
  // Negative when the text is wider than its field; right-aligned text then sticks out to the
  // left.
  const double free = field - w;
  double x = penX;
  switch (format.justification) {
    case kJustRight: x = penX + free; break;
    case kJustCentre: x = penX + free / 2; break;
    case kJustPageRight: x = GetPageWidth() - w; break;
    case kJustDecimal:
      if (const char* point = std::strchr(text, '.')) {
        // Lines up the decimal points. With 6-point characters, width 10, 2 decimals and "3.5":
        // free is 60 - 18 = 42, less 12 for the decimals, plus 6 for the "5", so the text starts
        // at 36 and its point at 42, leaving two places behind the point.
        x = penX + free - FieldWidth(long(format.decimals), '0') + StringWidth(point + 1);
      } else {
        x = penX + free;
      }
      break;
    default: break;  // left, and left with leader dots
  }
  PlaceText(x, penY, text);
  if (format.justification == kJustLeaderDots) {
    const double dot = StringWidth(".");
    // One dot fewer than would fit keeps a space after the text: 36 free points and 6-point dots
    // give 5 dots, set flush with the field's right edge.
    const long n = dot > 0 ? long(free / dot) - 1 : 0;
    if (n > 0) {
      const std::string dots(size_t(n), '.');
      PlaceText(penX + field - StringWidth(dots), penY, dots.c_str());
    }
  }
  penX += gap + field;
  return 1;
}

short BasePrinter::PrintCell(short width, char fill, JSTATE justification, short decimals, const char* text) {
  CELLFORMAT format;
  format.width = width;
  format.fill = fill;
  format.justification = justification;
  format.decimals = decimals;
  format.spanEnd = kNoSpan;
  return PrintCell(text, format);
}

short BasePrinter::fmtCell(short width, char fill, JSTATE justification, const char* format, ...) {
  // The formatter never writes past its buffer; one that came back full is formatted again
  // in a larger one, so no cell is cut.
  std::vector<char> buffer(1024);
  for (;;) {
    va_list arguments;
    // Started anew on each pass, because formatting uses the argument list up.
    va_start(arguments, format);
    fmtStringV(buffer.data(), buffer.size(), format, arguments);
    va_end(arguments);
    // A buffer filled to the last byte may have cut the text, so it grows fourfold and the cell is
    // formatted again. Growth stops at 16 MiB, reached from 1024 after seven steps.
    if (std::strlen(buffer.data()) + 1 < buffer.size() || buffer.size() >= (size_t(1) << 24)) break;
    buffer.resize(buffer.size() * 4);
  }
  return PrintCell(width, fill, justification, 0, buffer.data());
}

void BasePrinter::PrintVertLine(char ch, VERTPOSITION position, char style) {
  // Inside a header the pen has already been set by PreHeader, so no line is opened.
  if (!inHeader) LineIfPending();
  const double width = ch != 0 ? StringWidth(std::string_view(&ch, 1)) : 0;
  if (style == '|' && pageSelected) {
    const double x = penX + width / 2;
    // The low bit picks the reach of the rule. At penY 120 and line height 12 it runs from 132 up
    // to 114 when set, otherwise from 138 up to 120. A style other than '|' only moves the pen.
    if (position & 1) {
      DrawRule(x, penY + lineHeight, x, penY - lineHeight / 2);
    } else {
      DrawRule(x, penY + 1.5 * lineHeight, x, penY);
    }
  }
  penX += width;
}

void BasePrinter::PrintHorzLine(double from, double to) {
  if (!inHeader) LineIfPending();
  if (pageSelected) DrawRule(from, penY + lineHeight / 2, to, penY + lineHeight / 2);
  penX = to;
}

// Gives the same centre at which PrintVertLine would draw for this character, without moving the
// pen.
double BasePrinter::HorzPosition(char ch) {
  if (ch == 0) return penX;
  return penX + StringWidth(std::string_view(&ch, 1)) / 2;
}

double BasePrinter::FindAtOrientation(const char* fontFace, PRINTMODE mode, short maxSize, short& found) {
  found = 0;
  if (!TestOpen(mode)) return 0;
  // Goes down from the largest size and stops at the first where all columns fit the width. Each
  // try overwrites the tab stops, so after a success they hold the positions for the size found.
  for (short s = maxSize; s >= 1; --s) {
    TestFont(fontFace, s);
    double sum = 0;
    for (TABSTOP& stop : stops_) {
      stop.position = sum;
      stop.width = TabFieldWidth(stop.fill, stop.chars);
      sum += stop.width;
    }
    if (sum <= GetTestPageWidth()) {
      found = s;
      break;
    }
  }
  TestClose();
  return found;
}

short BasePrinter::FindFontSize(const char* fontFace, PRINTMODE& mode, short maxSize) {
  short found = 0;
  if (mode == kPrintAutomatic) {
    mode = kPrintPortrait;
    if (maxSize < 1) {
      TestOpen(kPrintPortrait);
      TestClose();
      return 0;
    }
    FindAtOrientation(fontFace, kPrintPortrait, maxSize, found);
    // Portrait is kept if it loses at most one point: with a maximum of 10, sizes 10 and 9 are
    // accepted, while 8 leads to a try in landscape.
    if (found >= maxSize - 1) return found;
    const short portrait = found;
    mode = kPrintLandscape;
    FindAtOrientation(fontFace, kPrintLandscape, maxSize, found);
    return found != 0 ? found : portrait;
  }
  if (maxSize < 1) {
    TestOpen(mode);
    TestClose();
    return 0;
  }
  FindAtOrientation(fontFace, mode, maxSize, found);
  return found;
}

void BasePrinter::UnitOpenDocument(const char* title) {
  pageCount = 0;
  footerReserve = 0;
  // Both flags are set, so the first text opens the first page; a document without text opens none
  // here.
  newPagePending = 1;
  newLinePending = 1;
  PrinterOpenDoc(title, PRINTMODE(0));
  documentOpen = 1;
}

void BasePrinter::EndPage() {
  // The footer must come before PageFeed, which closes the page to further marks. The next page
  // opens only when a line needs it.
  PrintFooter();
  PageFeed();
  newPagePending = 1;
}

void BasePrinter::UnitCloseDocument() {
  // When newPagePending is set, the last page has already ended, for instance by a form feed, and
  // must not get a second footer.
  if (!newPagePending) EndPage();
  PrinterCloseDoc();
  documentOpen = 0;
}

void BasePrinter::UnitEndPage() {
  // A page that never opened has no footer to print.
  if (!newPagePending) EndPage();
}

void BasePrinter::UnitText(std::string_view text) {
  // An empty text ends the current line without printing anything.
  if (text.empty()) {
    CloseLine();
    newLinePending = 1;
    return;
  }
  std::string line;
  bool afterReturn = false;
  auto endLine = [&] {
    PrintLine(line.c_str());
    CloseLine();
    newLinePending = 1;
    line.clear();
  };
  for (char c : text) {
    if (c == '\f') {
      // Printed even when empty, which opens a pending page: two form feeds in a row give a blank
      // page with header and footer.
      PrintLine(line.c_str());
      line.clear();
      EndPage();
      afterReturn = false;
    } else if (c == '\r') {
      endLine();
      afterReturn = true;
    } else if (c == '\n') {
      // The line feed of a "\r\n" pair is skipped, as the return already ended the line:
      // "a\r\nb\n" prints two lines.
      if (!afterReturn) endLine();
      afterReturn = false;
    } else {
      line += c;
      afterReturn = false;
    }
  }
  // A rest without a line end is finished as a line too, so text from two calls never shares one.
  if (!line.empty()) endLine();
}

namespace {

// Values per row group and the blank cells before the first value, so rows start at the
// calendar's natural boundaries (January and July, a week's Monday, an individual's first).
void SeriesGroups(const DATEINFO& dates, int first, int& group, int& lead) {
  group = 6;
  lead = 0;
  if (dates.panelForm == kPanelIndividuals || dates.panelForm == kPanelIntraday) {
    // At least 1, so that each row holds a value even when block is 0.
    group = std::max<int32_t>(1, dates.block);
    return;
  }
  YMDINFO date;
  if (dates.dateClass == kCalendarPerWeek) {
    if (dates.periods == 5 || dates.periods == 6) {
      group = dates.periods;
      const double day = dates.EntryToDate(first, &date);
      // Blank cells up to the first entry's weekday: a Weekday of 2 gives two.
      lead = DATEINFO::Weekday(int32_t(day));
    }
    return;
  }
  if (dates.dateClass != kCalendarPerYear) return;
  dates.EntryToDate(first, &date);
  const int h = dates.periods;
  if (h == 12) {
    // March (3) and September (9) both give 2 blanks, as rows start at January and July. Adding 6
    // before the second remainder keeps the result from going negative.
    lead = ((date.period - 1) % 6 + 6) % 6;
  } else if (h >= 2 && (h % 4 == 0 || 4 % h == 0)) {
    group = 4;
    lead = ((date.period - 1) % 4 + 4) % 4;
  }
}

}  // namespace

short SeriesPrint(const double* values, int first, int last, const char* name, const DATEINFO* dates,
                  const char* comment1, const char* comment2) {
  BasePrinter* printer = ThePrinter();
  if (printer == nullptr || TheUnits().PrintUnit == nullptr || dates == nullptr) return 1;
  // Opened directly and not by the first line, so that each series starts on a page of its own;
  // EndPage at the end closes it.
  printer->OpenPage();
  char from[kDateTextSize], to[kDateTextSize], frequency[64];
  fmtOutputUnit(TheUnits().PrintUnit, "\n%Fs\n", name != nullptr ? name : "");
  fmtOutputUnit(TheUnits().PrintUnit, "%s Data From %s To %s\n", dates->frequencyName(frequency, FALSE),
                dates->dateField(first, from, TRUE), dates->dateField(last, to, TRUE));
  for (const char* comment : {comment1, comment2}) {
    if (comment != nullptr && comment[0] != 0) fmtOutputUnit(TheUnits().PrintUnit, "%s\n", comment);
  }
  int group = 6, lead = 0;
  SeriesGroups(*dates, first, group, lead);
  CFORMAT format;
  // Entries count from 1 and the array from 0, hence first - 1. One format is found for the whole
  // range, so all cells look alike.
  if (last >= first) MinimalRep::FromData(values + (first - 1), last - first + 1, 12, format);
  // Rows are sent whole: a line left unfinished between two calls could reach another unit.
  std::string row;
  char cell[256];
  auto endRow = [&row] {
    if (!row.empty()) fmtOutputUnit(TheUnits().PrintUnit, "%s\n", row.c_str());
    row.clear();
  };
  fmtOutputUnit(TheUnits().PrintUnit, "\n");
  int groupLeft = 0, rowLeft = 0;
  for (long k = long(first) - lead; k <= last; ++k) {
    // A row ends when its six places or its group are used up: a group of 8 prints as rows of 6
    // and 2, and the next group starts on a new row.
    if (k == long(first) - lead || groupLeft <= 0 || rowLeft <= 0) {
      endRow();
      if (groupLeft <= 0) groupLeft = group;
      rowLeft = std::min(group, 6);
      char label[kDateTextSize];
      // The label is the date of the row's first cell, even when that cell is a blank before the
      // first value.
      fmtStringN(cell, sizeof cell, "%10.10s", dates->dateField(k, label, TRUE));
      row = cell;
    }
    if (k < first) {
      // A blank cell is as wide as a filled one: one space and 12 places.
      row.append(13, ' ');
    } else {
      // The shortest common format, right-aligned in the 12 places of a cell.
      fmtStringN(cell, sizeof cell, format.text, values[k - 1]);
      const size_t length = std::strlen(cell);
      // "3.25" gets 1 + 8 spaces, 13 characters in all. A value longer than 12 still keeps one
      // space before it.
      row.append(1 + (length < 12 ? 12 - length : 0), ' ');
      row += cell;
    }
    --groupLeft;
    --rowLeft;
  }
  endRow();
  printer->EndPage();
  return 1;
}

}  // namespace zota
