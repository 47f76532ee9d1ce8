// The spreadsheet window's table hooks, export hooks, selection and printing.
#include "gui/views/report/spreadsheet_document.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "gui/framework/gui_application.h"
#include "gui/framework/menu_table.h"
#include "gui/framework/menus.h"
#include "gui/framework/printing/appl_printer.h"
#include "reports/report_store.h"

namespace zota {

namespace {

// Lets the grid, the exporter and the printer read one report table through hooks that are asked
// cell by cell. Content fetches a cell's text and format through CellContents and flags selected
// cells; GetPrinterText adds the column's look to that, and ReportPrintView calls it for the cells
// of a page. The export and selection hooks share the rectangle in current, whose bounds are
// inclusive and which counts only while something is selected. Plain char buffers handed to these
// hooks must hold kTextBytes.
constexpr size_t kTextBytes = CSTRING::kSize;

// A column record's width, fill and decimals, or width 0 and fill 'm' without one.
void ColumnLook(const SPREADREPORT& report, long column, CELLFORMAT& format, char* title) {
  // A negative index means the column has no record of its own.
  const long at = report.FindBorder(column, -1);
  if (at < 0) {
    if (title != nullptr) title[0] = '\0';
    format.width = 0;
    format.fill = 'm';
    format.decimals = 0;
    return;
  }
  const BORDERREC& rec = ReportAccess::Borders(report)->As<BORDERREC>()[at];
  if (title != nullptr) {
    // strncpy fills the unused rest of the buffer with zeros, so title must have room for
    // kTextBytes even when the text is short. It adds no terminator to a text that fills the
    // space, hence the next line.
    std::strncpy(title, ReportAccess::Text(report, rec.title), kTextBytes - 1);
    title[kTextBytes - 1] = '\0';
  }
  format.width = rec.width;
  format.fill = rec.typical;
  format.decimals = rec.decimals;
}

// The printed table: the cells' texts in their columns, as many rows a page as fit, the
// headings on every page.
class ReportPrintView : public EPrintableView {
 public:
  explicit ReportPrintView(ESpreadSheetDocument& doc) : doc_(doc), font_(QStringLiteral("DejaVu Sans Mono")) {
    font_.setPointSizeF(9);
    const QFontMetricsF metrics(font_);
    line_ = metrics.height();
    char_ = metrics.horizontalAdvance(QLatin1Char('0'));
    doc_.GetDimensions(rows_, columns_);
  }
  int PageCount(double, double height) override {
    // One line of each page goes to the headings. PaintPage must use the same formula, or rows
    // would be repeated or lost between pages. With a height of 700 and lines of 14, 50 lines fit,
    // so 49 rows a page.
    const long perPage = std::max<long>(1, long(height / line_) - 1);
    // Rounds up: 100 rows at 49 a page give (100 + 48) / 49 = 3 pages, 98 rows give 2. An empty
    // table still gets one page, with its headings.
    return int(std::max<long>(1, (rows_ + perPage - 1) / perPage));
  }
  void PaintPage(QPainter& painter, int page, double width, double height) override {
    painter.setFont(font_);
    const long perPage = std::max<long>(1, long(height / line_) - 1);
    char text[kTextBytes];
    CELLFORMAT format;
    double x = 0;
    std::vector<double> left;
    // Stops at the first column that would start beyond the page width; the cells below follow the
    // same list of left edges, so they stop there too.
    for (long c = 0; c < columns_ && x < width; ++c) {
      left.push_back(x);
      format = CELLFORMAT{};
      ColumnLook(doc_, c, format, text);
      painter.drawText(QRectF(x, 0, width, line_), Qt::AlignLeft, QString::fromUtf8(text));
      // A column takes at least 10 characters plus one as a gap: width 0 (no record) advances by
      // 11, width 14 by 15.
      x += char_ * double(std::max<int64_t>(format.width, 10) + 1);
    }
    const long first = long(page) * perPage;
    for (long r = first; r < std::min(rows_, first + perPage); ++r) {
      // The added 1 skips the heading line, so the first row of a page is drawn on the second
      // line.
      const double y = double(r - first + 1) * line_;
      for (size_t c = 0; c < left.size(); ++c) {
        format = CELLFORMAT{};
        text[0] = '\0';
        doc_.GetPrinterText(r, long(c), text, format);
        painter.drawText(QRectF(left[c], y, width - left[c], line_), Qt::AlignLeft, QString::fromUtf8(text));
      }
    }
  }

 private:
  ESpreadSheetDocument& doc_;
  QFont font_;
  double line_ = 12, char_ = 6;
  SCROLLCOORD rows_ = 0, columns_ = 0;
};

}  // namespace

ESpreadSheetDocument::ESpreadSheetDocument(SPREADSTYLE s, SPREADSELECTSTYLE selection)
    : ETwoDDisplayDocument(FALSE, s, selection), style(s), selectStyle(selection) {
  smallSizes = 1;
  // While this constructor runs, a virtual call reaches the overrides of this class, not those of
  // a class derived from it.
  Setup();
}

// The views stop drawing the grid before the report's stores go with the bases.
ESpreadSheetDocument::~ESpreadSheetDocument() { DetachViews(); }

CONTENTFLAG ESpreadSheetDocument::Content(SCROLLCOORD row, SCROLLCOORD column, char* text, CELLFORMAT& format) {
  double value = 0;
  TEXPORTFIELD kind = kExportString;
  // The value and kind are required by the call but not used by the grid. Text and format are
  // requested before the cell is looked up, so this happens for empty cells as well.
  CellContents(long(row), long(column), text, kTextBytes, &value, &format, &kind);
  SPREADPOSITION at{row, column};
  if (!empty && IsItemSelected(&at)) format.selected = 1;
  SPRDCELL cell;
  if (!GetCell(long(row), long(column), cell)) return kContentEmpty;
  // Tested before IsEmpty, so a superseded cell is reported as distinct whether or not it counts
  // as empty.
  if (cell.Kind() == kCellSuperseded) return kContentDistinct;
  return cell.IsEmpty() ? kContentEmpty : kContentCell;
}

void ESpreadSheetDocument::HBorder(SCROLLCOORD column, char* text, JSTATE& justification) {
  justification = kJustCentre;
  if (FindBorder(long(column), -1) < 0) {
    text[0] = '\0';
    return;
  }
  std::strncpy(text, ColumnTitle(long(column)), kTextBytes - 1);
  text[kTextBytes - 1] = '\0';
}

double ESpreadSheetDocument::HColumnWidth(SCROLLCOORD column) {
  return double(ColumnDisplayWidth(long(column)));
}

void ESpreadSheetDocument::GetDimensions(SCROLLCOORD& rows, SCROLLCOORD& columns) {
  rows = BoundRows();
  columns = BoundColumns();
}

long ESpreadSheetDocument::DisplayFieldWidth(long count, char fill) const {
  FONTSIZEINFO info;
  FontSizeInfo(&info);
  // The field width is rounded up before info.width is added: 52.3 with an info.width of 7 gives
  // 53 + 7 = 60.
  return long(std::ceil(FieldWidth(count, fill))) + info.width;
}

void ESpreadSheetDocument::AdjustStandardMenus() {
  // Without the application object there are no menus to set.
  if (theGui == nullptr) return;
  EMenu& menus = theGui->menus;
  for (int command : {cmd::kClose, cmd::kCut, cmd::kCopy, cmd::kCopySpecial, cmd::kSelectAll, cmd::kPaste})
    menus.MenuItemActivate(command, TRUE);
  menus.MenuItemChange(cmd::kCopySpecial, "Copy as TeX");
  for (int command : {cmd::kClear, cmd::kFind, cmd::kFindNext, cmd::kReplace}) menus.MenuItemActivate(command, FALSE);
  // The main program's own view commands.
  for (int command = 10062; command <= 10068; ++command) menus.MenuItemActivate(command, FALSE);
}

LOGICAL ESpreadSheetDocument::DoSelectAll() {
  // Must precede SelectAll: saved afterwards, the old selection would already be overwritten and
  // there would be nothing to compare the new one with.
  SaveSelections();
  const bool had = SelectionCount() > 0;
  SelectAll(TRUE);
  ShowSelections();
  // The status is announced only when the selection goes from none to some or back, not when its
  // size changes.
  if (had != (SelectionCount() > 0)) NotifyOfSelectionStatus();
  return TRUE;
}

long ESpreadSheetDocument::ExportCountRows(LOGICAL s) {
  // The count has to agree with the rows ExportIncludeRow accepts: a selection of rows 3 to 7
  // gives 5, and exactly those five pass.
  if (s && HasSelection()) return long(current.last.row - current.first.row + 1);
  return RowCount();
}

long ESpreadSheetDocument::ExportCountFields(LOGICAL s) {
  if (s && HasSelection()) return long(current.last.column - current.first.column + 1);
  return ColumnCount();
}

LOGICAL ESpreadSheetDocument::ExportIncludeRow(LOGICAL s, long row) {
  if (!s || !HasSelection()) return TRUE;
  // The row is numbered within the whole report, not from the top of the selection.
  return row >= current.first.row && row <= current.last.row;
}

LOGICAL ESpreadSheetDocument::ExportIncludeColumn(LOGICAL s, long field) {
  if (!s || !HasSelection()) return TRUE;
  return field >= current.first.column && field <= current.last.column;
}

void ESpreadSheetDocument::ExportColumnHeader(long field, char* text, CELLFORMAT& format) {
  ColumnLook(*this, field, format, text);
}

void ESpreadSheetDocument::ExportCellContents(long row, long field, CSTRING& text, double& value,
                                              TEXPORTFIELD& kind, CELLFORMAT& format) {
  char buffer[kTextBytes];
  buffer[0] = '\0';
  CellContents(row, field, buffer, sizeof buffer, &value, &format, &kind);
  text.Set(buffer);
}

LOGICAL ESpreadSheetDocument::GetPrinterText(long row, long field, char* text, CELLFORMAT& format) {
  Content(SCROLLCOORD(row), SCROLLCOORD(field), text, format);
  // The column's width and fill replace the cell's own, so that a printed column is uniform; the
  // decimals stay as the cell gave them. Without a column record the width becomes 0 and the fill
  // 'm'.
  CELLFORMAT look;
  ColumnLook(*this, field, look, nullptr);
  format.width = look.width;
  format.fill = look.fill;
  return TRUE;
}

long ESpreadSheetDocument::ExportBlocking(long row) {
  if (row < 0 || row >= RowCount() || ColumnCount() < 0) return 0;
  // The row's record supplies the key: a border record belongs to the row when its rowKey equals
  // that record's number, not the row index. The first match wins, and a row without one has block
  // 0.
  const ROWREC* rec = ReportAccess::Row(*this, row);
  if (rec == nullptr) return 0;
  const EMemoryHandle* borders = ReportAccess::Borders(*this);
  for (int64_t i = 0; i < borders->count; ++i) {
    const BORDERREC& border = borders->As<BORDERREC>()[i];
    if (border.rowKey == rec->number) return border.block;
  }
  return 0;
}

void ESpreadSheetDocument::GetFullRange(SPREADPOSITION& first, SPREADPOSITION& last) {
  first = {0, 0};
  // An empty report gives (0, 0) to (0, 0), so last does not fall before first, and selecting
  // everything then still marks one cell position.
  last = {std::max<SCROLLCOORD>(BoundRows() - 1, 0), std::max<SCROLLCOORD>(BoundColumns() - 1, 0)};
}

void ESpreadSheetDocument::SelectedRect(long& top, long& bottom, long& left, long& right) {
  // This changes the window's selection, which stays in place after the call; the bounds read
  // below rely on it.
  if (empty) SelectAll(TRUE);
  top = long(current.first.row);
  bottom = long(current.last.row);
  left = long(current.first.column);
  right = long(current.last.column);
}

LOGICAL ESpreadSheetDocument::PrintOn(ApplPrinter& printer) {
  // The view lives on this stack frame, so the batch has to be closed before returning.
  ReportPrintView view(*this);
  if (!printer.PrinterOpenBatchForView(&view)) return FALSE;
  printer.PrinterCloseBatch();
  return TRUE;
}

LOGICAL ESpreadSheetDocument::DoPrint() {
  // The cast gives null both when there is no printer and when it is of another kind; either way
  // nothing is printed.
  auto* printer = dynamic_cast<ApplPrinter*>(ThePrinter());
  return printer != nullptr ? PrintOn(*printer) : FALSE;
}

void ESpreadSheetDocument::OnLayoutChange() {
  ETwoDDisplayDocument::OnLayoutChange();
  ForceUpdate();
}

}  // namespace zota
