// The spreadsheet window's table hooks, export hooks, grid drawing and selection.
#include "gui/views/report/spreadsheet_document.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "gui/framework/gui_application.h"
#include "gui/framework/key_codes.h"
#include "gui/framework/main_thread.h"
#include "gui/framework/menu_table.h"
#include "gui/framework/menus.h"
#include "gui/framework/printing/appl_printer.h"
#include "gui/platform/scroll_view.h"
#include "reports/report_store.h"

namespace zota {

namespace {

constexpr size_t kTextBytes = CSTRING::kSize;

// A column record's width, fill and decimals, or width 0 and fill 'm' without one.
void ColumnLook(const SPREADREPORT& report, long column, CELLFORMAT& format, char* title) {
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
    const long perPage = std::max<long>(1, long(height / line_) - 1);
    return int(std::max<long>(1, (rows_ + perPage - 1) / perPage));
  }
  void PaintPage(QPainter& painter, int page, double width, double height) override {
    painter.setFont(font_);
    const long perPage = std::max<long>(1, long(height / line_) - 1);
    char text[kTextBytes];
    CELLFORMAT format;
    double x = 0;
    std::vector<double> left;
    for (long c = 0; c < columns_ && x < width; ++c) {
      left.push_back(x);
      format = CELLFORMAT{};
      ColumnLook(doc_, c, format, text);
      painter.drawText(QRectF(x, 0, width, line_), Qt::AlignLeft, QString::fromUtf8(text));
      x += char_ * double(std::max<int64_t>(format.width, 10) + 1);
    }
    const long first = long(page) * perPage;
    for (long r = first; r < std::min(rows_, first + perPage); ++r) {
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
    : style(s), selectStyle(selection) {
  smallSizes = 1;
  Setup();
  FONTSIZEINFO info;
  FontSizeInfo(&info);
  if (info.lineHeight > 0) rowHeight_ = info.lineHeight + 2;
}

// The views stop drawing the grid before the report's stores go with the bases.
ESpreadSheetDocument::~ESpreadSheetDocument() { DetachViews(); }

int ESpreadSheetDocument::Content(SCROLLCOORD row, SCROLLCOORD column, char* text, CELLFORMAT& format) {
  double value = 0;
  TEXPORTFIELD kind = kExportString;
  CellContents(long(row), long(column), text, kTextBytes, &value, &format, &kind);
  SPREADPOSITION at{row, column};
  if (!empty && IsItemSelected(&at)) format.selected = 1;
  SPRDCELL cell;
  if (!GetCell(long(row), long(column), cell)) return kContentEmpty;
  if (cell.Kind() == kCellSuperseded) return kContentCovered;
  return cell.IsEmpty() ? kContentEmpty : kContentStored;
}

double ESpreadSheetDocument::HBorder(SCROLLCOORD column, char* text, JSTATE& justification) {
  justification = kJustCentre;
  if (FindBorder(long(column), -1) < 0) {
    text[0] = '\0';
    return 0;
  }
  std::strncpy(text, ColumnTitle(long(column)), kTextBytes - 1);
  text[kTextBytes - 1] = '\0';
  return double(ColumnDisplayWidth(long(column)));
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
  return long(std::ceil(FieldWidth(count, fill))) + info.width;
}

void ESpreadSheetDocument::AdjustStandardMenus() {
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
  SaveSelections();
  const bool had = SelectionCount() > 0;
  SelectAll(TRUE);
  ShowSelections();
  if (had != (SelectionCount() > 0)) NotifyOfSelectionStatus();
  return TRUE;
}

long ESpreadSheetDocument::ExportCountRows(LOGICAL s) {
  if (s && HasSelection()) return long(current.last.row - current.first.row + 1);
  return RowCount();
}

long ESpreadSheetDocument::ExportCountFields(LOGICAL s) {
  if (s && HasSelection()) return long(current.last.column - current.first.column + 1);
  return ColumnCount();
}

LOGICAL ESpreadSheetDocument::ExportIncludeRow(LOGICAL s, long row) {
  if (!s || !HasSelection()) return TRUE;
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
  CELLFORMAT look;
  ColumnLook(*this, field, look, nullptr);
  format.width = look.width;
  format.fill = look.fill;
  return TRUE;
}

long ESpreadSheetDocument::ExportBlocking(long row) {
  if (row < 0 || row >= RowCount() || ColumnCount() < 0) return 0;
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
  last = {std::max<SCROLLCOORD>(BoundRows() - 1, 0), std::max<SCROLLCOORD>(BoundColumns() - 1, 0)};
}

void ESpreadSheetDocument::SelectedRect(long& top, long& bottom, long& left, long& right) {
  if (empty) SelectAll(TRUE);
  top = long(current.first.row);
  bottom = long(current.last.row);
  left = long(current.first.column);
  right = long(current.last.column);
}

LOGICAL ESpreadSheetDocument::PrintOn(ApplPrinter& printer) {
  ReportPrintView view(*this);
  if (!printer.PrinterOpenBatchForView(&view)) return FALSE;
  printer.PrinterCloseBatch();
  return TRUE;
}

LOGICAL ESpreadSheetDocument::DoPrint() {
  auto* printer = dynamic_cast<ApplPrinter*>(thePrinter);
  return printer != nullptr ? PrintOn(*printer) : FALSE;
}

// The grid.

void ESpreadSheetDocument::MeasureGrid() {
  SCROLLCOORD rows = 0, columns = 0;
  GetDimensions(rows, columns);
  columnLeft_.assign(size_t(columns) + 1, 0.0);
  for (SCROLLCOORD c = 0; c < columns; ++c)
    columnLeft_[size_t(c) + 1] = columnLeft_[size_t(c)] + HColumnWidth(c);
  if (scrollView == nullptr) return;
  const QSizeF size(columnLeft_.back(), HeaderHeight() + double(rows) * rowHeight_);
  ENSScrollView* view = scrollView;
  const double header = HeaderHeight();
  const double line = rowHeight_;
  OnMainThread([view, size, header, line] {
    view->setVScrollOrigin(QPointF(0, header));
    view->setDocumentSize(size);
    view->setPageScroll(1, std::max(line, std::floor((view->viewport()->height() - header) / line) * line));
  });
}

void ESpreadSheetDocument::FinalPrep() {
  EDocument::FinalPrep();
  MeasureGrid();
}

void ESpreadSheetDocument::OnLayoutChange() {
  MeasureGrid();
  ForceUpdate();
}

QRectF ESpreadSheetDocument::CellBox(SCROLLCOORD row, SCROLLCOORD column) const {
  if (column < 0 || size_t(column) + 1 >= columnLeft_.size()) return {};
  const double left = columnLeft_[size_t(column)];
  return QRectF(left, HeaderHeight() + double(row) * rowHeight_, columnLeft_[size_t(column) + 1] - left, rowHeight_);
}

LOGICAL ESpreadSheetDocument::CellAt(EPOINT where, SPREADPOSITION& cell) const {
  if (columnLeft_.size() < 2 || where.y < HeaderHeight() || where.x < 0) return FALSE;
  const auto it = std::upper_bound(columnLeft_.begin(), columnLeft_.end(), where.x);
  if (it == columnLeft_.end()) return FALSE;
  const SCROLLCOORD row = SCROLLCOORD((where.y - HeaderHeight()) / rowHeight_);
  if (row >= BoundRows()) return FALSE;
  cell = {row, SCROLLCOORD(it - columnLeft_.begin()) - 1};
  return TRUE;
}

void ESpreadSheetDocument::DrawHeader(const QRectF& visible) {
  char text[kTextBytes];
  CELLFORMAT format;
  const double top = visible.top();
  for (size_t c = 0; c + 1 < columnLeft_.size(); ++c) {
    const double left = columnLeft_[c], right = columnLeft_[c + 1];
    if (right < visible.left()) continue;
    if (left > visible.right()) break;
    format = CELLFORMAT{};
    HBorder(SCROLLCOORD(c), text, format.justification);
    const QRectF box(left, top, right - left, HeaderHeight());
    DrawTextBox(0, box.adjusted(2, 0, -2, 0), box, kDisplayHeader, format, text);
  }
}

void ESpreadSheetDocument::DrawRows(const QRectF& visible) {
  const SCROLLCOORD rows = BoundRows();
  const double area = visible.top() + HeaderHeight();
  const SCROLLCOORD first = std::max<SCROLLCOORD>(0, SCROLLCOORD((std::max(updateRect.top, area) - HeaderHeight()) / rowHeight_));
  const SCROLLCOORD last = std::min<SCROLLCOORD>(rows - 1, SCROLLCOORD((updateRect.bottom - HeaderHeight()) / rowHeight_));
  // Only the columns that meet the redrawn area.
  const auto from = std::upper_bound(columnLeft_.begin(), columnLeft_.end(), updateRect.left);
  size_t c0 = from == columnLeft_.begin() ? 0 : size_t(from - columnLeft_.begin()) - 1;
  char text[kTextBytes];
  CELLFORMAT format;
  for (SCROLLCOORD r = first; r <= last; ++r) {
    const double top = HeaderHeight() + double(r) * rowHeight_;
    for (size_t c = c0; c + 1 < columnLeft_.size() && columnLeft_[c] <= updateRect.right; ++c) {
      format = CELLFORMAT{};
      text[0] = '\0';
      const int flag = Content(r, SCROLLCOORD(c), text, format);
      if (flag == kContentCovered) continue;
      // A spanning cell draws across the columns it covers.
      size_t end = c + 1;
      if (format.spanEnd == kSpanToLast) end = columnLeft_.size() - 1;
      else if (format.spanEnd != kNoSpan && format.spanEnd > int64_t(c))
        end = std::min(columnLeft_.size() - 1, size_t(format.spanEnd) + 1);
      const QRectF box(columnLeft_[c], top, columnLeft_[end] - columnLeft_[c], rowHeight_);
      const DISPLAYSTATE state = format.selected ? kDisplayHighlighted : kDisplayNormal;
      DrawTextBox(0, box.adjusted(2, 0, -2, 0), box, state, format, flag == kContentStored ? text : nullptr);
    }
  }
}

void ESpreadSheetDocument::OnUpdate() {
  if (columnLeft_.empty()) MeasureGrid();
  const QRectF visible = CurrentVisibleRect();
  DrawRows(visible);
  DrawHeader(visible);
  ShowSpecialHighlights();
}

void ESpreadSheetDocument::MoveFocus(SCROLLCOORD row, SCROLLCOORD column, LOGICAL extend) {
  SaveSelections();
  const bool had = SelectionCount() > 0;
  focusCell = {std::clamp<SCROLLCOORD>(row, 0, std::max<SCROLLCOORD>(BoundRows() - 1, 0)),
               std::clamp<SCROLLCOORD>(column, 0, std::max<SCROLLCOORD>(BoundColumns() - 1, 0))};
  if (!extend) anchorCell = focusCell;
  SelectRange(&anchorCell, &focusCell, TRUE);
  ShowSelections();
  if (had != (SelectionCount() > 0)) NotifyOfSelectionStatus();
  if (scrollView == nullptr) return;
  // Keep the focus cell in view below the headings.
  const QRectF box = CellBox(focusCell.row, focusCell.column);
  const QRectF seen = CurrentVisibleRect();
  QPointF to = seen.topLeft();
  if (box.top() - HeaderHeight() < seen.top()) to.setY(box.top() - HeaderHeight());
  if (box.bottom() > seen.bottom()) to.setY(box.bottom() - seen.height());
  if (box.left() < seen.left()) to.setX(box.left());
  if (box.right() > seen.right()) to.setX(std::max(0.0, box.right() - seen.width()));
  if (to != seen.topLeft()) {
    ENSScrollView* view = scrollView;
    OnMainThread([view, to] { view->scrollToPoint(to); });
  }
}

LOGICAL ESpreadSheetDocument::DoMouseActivity(short kind, unsigned long modifiers, EPOINT where) {
  SPREADPOSITION cell;
  if (kind == kMouseUp || !CellAt(where, cell)) return TRUE;
  const LOGICAL extend = (kind == kMouseDragged || (modifiers & (kModShift | kModCommand)) != 0) ? TRUE : FALSE;
  MoveFocus(cell.row, cell.column, extend);
  return TRUE;
}

LOGICAL ESpreadSheetDocument::DoKeyActivity(short, int key, unsigned long modifiers) {
  const LOGICAL extend = (modifiers & kModShift) != 0 ? TRUE : FALSE;
  const SCROLLCOORD page = std::max<SCROLLCOORD>(1, SCROLLCOORD((Extent().height() - HeaderHeight()) / rowHeight_));
  SPREADPOSITION to = focusCell;
  switch (MovementOfKey(key)) {
    case kMoveUp: --to.row; break;
    case kMoveDown: ++to.row; break;
    case kMoveLeft: --to.column; break;
    case kMoveRight: ++to.column; break;
    case kMovePageUp: to.row -= page; break;
    case kMovePageDown: to.row += page; break;
    case kMoveHome: to = {0, 0}; break;
    case kMoveEnd: to = {BoundRows() - 1, to.column}; break;
    default: return FALSE;
  }
  MoveFocus(to.row, to.column, extend);
  return TRUE;
}

}  // namespace zota
