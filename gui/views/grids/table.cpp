// The grid: layout arithmetic on the two axes, drawing of the cells in view, the focus cell
// and its scrolling, keys, the pointer, and the copy of rows as tab-delimited text.
#include "gui/views/grids/table.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/devices_memory.h"
#include "datafiles/registry.h"
#include "datafiles/table_writer.h"
#include "gui/framework/gui_application.h"
#include "gui/framework/key_codes.h"
#include "gui/platform/scroll_view.h"

namespace zota {

namespace {

// Gives a hook a clean start: fields it leaves alone keep these defaults, so the span of one cell
// cannot carry over into the next.
CELLFORMAT FreshFormat() {
  CELLFORMAT format;
  format.fill = ' ';
  format.spanEnd = kNoSpan;
  return format;
}

// The comparisons are strict, so boxes that share just an edge do not meet: a cell ending at 40 is
// not redrawn for an update starting at 40.
bool Meets(ERECT a, ERECT b) {
  return b.left < a.right && a.left < b.right && b.top < a.bottom && a.top < b.bottom;
}

// Call it after Meets has said yes; for boxes apart from each other the result comes out inverted,
// with right below left or bottom above top.
ERECT Clip(ERECT a, ERECT b) {
  return {std::max(a.top, b.top), std::max(a.left, b.left), std::min(a.bottom, b.bottom),
          std::min(a.right, b.right)};
}

// Whole units of a length: the truncation tolerates the rounding of a product.
SCROLLCOORD Units(double length, double unit) { return SCROLLCOORD(std::floor(length / unit + 1e-9)); }

}  // namespace

// Column axis.

SCROLLCOORD HTableScroll::PageSizeDown(SCROLLCOORD n) {
  // Counts the whole columns from n on that fit the view. With room 120 and widths of 50, the sums
  // 50 and 100 fit and 150 does not, so the page is 2. A first column wider than the view gives 0.
  if (n > last) return 0;
  const double room = viewRect.right - viewRect.left;
  double used = 0;
  SCROLLCOORD count = 0;
  for (SCROLLCOORD c = std::max<SCROLLCOORD>(n, 0); c <= last; ++c) {
    used += table->HColumnWidth(c);
    if (used > room) break;
    ++count;
  }
  return count;
}

// Counts backwards from the column before n, leaving n itself out, so passing the column count
// measures the last page.
SCROLLCOORD HTableScroll::PageSizeUp(SCROLLCOORD n) {
  if (n <= minimum) return 0;
  const double room = viewRect.right - viewRect.left;
  double used = 0;
  SCROLLCOORD count = 0;
  for (SCROLLCOORD c = n - 1; c >= minimum; --c) {
    used += table->HColumnWidth(c);
    if (used > room) break;
    ++count;
  }
  return count;
}

// Signed distance between the left edges of a and b. With widths 30, 40, 50, going from 0 to 2
// gives 70 and from 2 to 0 gives -70.
double HTableScroll::DeltaX(SCROLLCOORD a, SCROLLCOORD b) {
  if (a == b) return 0;
  double sum = 0;
  for (SCROLLCOORD c = std::min(a, b); c < std::max(a, b); ++c) sum += table->HColumnWidth(c);
  return a < b ? sum : -sum;
}

double HTableScroll::Position(SCROLLCOORD n) {
  double sum = 0;
  for (SCROLLCOORD c = 0; c < n; ++c) sum += table->HColumnWidth(c);
  return sum;
}

// The row goes through VirtualRow first, whereas VirtualFieldCell multiplies the row as given. The
// two agree while VirtualRow is the identity, so an override of one has to consider the other.
double VTableScroll::Position(SCROLLCOORD n) { return double(table->VirtualRow(n)) * table->RowHeight(); }

// Setup and layout.

void ETable::SetSelectStyle(SELECTSTYLE style) {
  // Each flag is overwritten, so a bit absent from style switches its behaviour off, including
  // multipleSelection, which starts out TRUE.
  multipleSelection = (style & kSelectMultiple) != 0;
  activationAllowed = (style & kSelectActivate) != 0;
  dragSource = (style & kSelectDragSource) != 0;
  dragScrolling = (style & kSelectDragScroll) != 0;
  focusWithoutSelection = (style & kSelectFocusOnly) != 0;
  escapePasses = (style & kSelectEscapePasses) != 0;
}

void ETable::TakeFontMetrics() {
  FixFont();
  FONTSIZEINFO info;
  FontSizeInfo(&info);
  charWidth = charWidth2 = info.width;
  // Whole points, so that rows land on the scroll bars' whole steps.
  lineHeight = std::ceil(info.lineHeight);
  UnfixFont(1);
}

void ETable::FinalPrep() {
  // Preparation runs once. DoResize may come before the axes get their table pointers below, which
  // works because SetTableRect sets the same pointers itself.
  if ((buildPhase & kBuildPrepared) != 0) return;
  SetBuildPhase(kBuildPrepared);
  if ((buildPhase & kBuildSized) == 0 && NeedsResize()) DoResize();
  HTableScroll::table = this;
  VTableScroll::table = this;
  TakeFontMetrics();
}

// n is a count while the axis takes the highest index, so an empty table passes -1 and loops up to
// last do not run.
void ETable::UpdateRange(EScrollObject& axis, SCROLLCOORD n) { axis.SetMaximumVirtual(n - 1); }

// Divides r from the top into header lines, column heads and data, with the row labels at the
// left. With r starting at 0,0, AboveTable 40, heads 16 high and labels 30 wide, the data area
// starts at x 30, y 56.
void ETable::SetTableRect(ERECT r) {
  HTableScroll::table = this;
  VTableScroll::table = this;
  // Layout can come before FinalPrep. Without metrics RowHeight would be 0, and so would the row
  // scale and the page.
  if (lineHeight == 0) TakeFontMetrics();
  StartResize();
  const double t = r.top + AboveTable();
  tableRect = outerRect = {t, r.left, r.bottom, r.right};
  RowAxis().scale = RowHeight();
  const double w = VBorderWidth(0), h = HBorderHeight();
  SCROLLCOORD rows = 0, columns = 0;
  GetDimensions(rows, columns);
  // The ranges must be in place before the page is measured, because PageSizeDown stops at the
  // last column.
  UpdateRange(RowAxis(), rows);
  UpdateRange(ColAxis(), columns);
  const double x0 = r.left + w;
  ColAxis().fixedSize = r.right - x0;
  // The two axis rectangles overlap on purpose: this one includes the heads and starts right of
  // the labels, the row axis includes the labels and starts below the heads. The geometry methods
  // therefore take the data area's left from the column axis and its top from the row axis.
  ColAxis().SetRect({t, x0, r.bottom, r.right});
  ColAxis().page = ColAxis().PageSizeDown(0);
  UpdateRange(ColAxis(), columns);
  const double y0 = t + h;
  RowAxis().fixedSize = r.bottom - y0;
  RowAxis().SetRect({y0, r.left, r.bottom, r.right});
  RowAxis().step = 1;
  // Rows that fit whole: 100 points at a height of 16 give 6. A zero row height gives 0 instead of
  // a division by zero.
  RowAxis().page = RowHeight() > 0 ? SCROLLCOORD((r.bottom - y0) / RowHeight()) : 0;
  UpdateRange(RowAxis(), rows);
  dataArea = {y0, x0, r.bottom, r.right};
  if (!focusValid) change = 2;
  focusValid = TRUE;
  // Needs the rectangles and fixed sizes set above, since the document size is computed from them.
  ResetScrollBars();
  SpecialSetup();
  EndResize();
}

void ETable::ResetScrollBars() {
  SCROLLCOORD rows = 0, columns = 0;
  GetDimensions(rows, columns);
  UpdateRange(RowAxis(), rows);
  UpdateRange(ColAxis(), columns);
  VViewScroll& v = RowAxis();
  HViewScroll& c = ColAxis();
  // The distance to the first row of the last page. Added to the view's own height, it lets the
  // document scroll until that row is at the top, and no further.
  const double rowsBeyond = std::max(0.0, v.DeltaX(0, rows - v.PageSizeUp(rows)));
  v.docRect = {0, v.viewRect.left, v.viewRect.top + v.fixedSize + rowsBeyond, v.viewRect.right};
  // With 5 columns of 50 and room for 120, the last page holds 2, so 150 points lie before it. The
  // document is 150 wider than the view, and scrolled to its end it starts exactly at column 3.
  const double colsBeyond = std::max(0.0, c.DeltaX(0, columns - c.PageSizeUp(columns)));
  c.docRect = {c.viewRect.top, 0, c.viewRect.bottom, c.viewRect.left + c.fixedSize + colsBeyond};
  UpdateRange(RowAxis(), rows);
  UpdateRange(ColAxis(), columns);
  // Both sizes reach the view before either axis moves within them.
  v.UpdateControl();
  c.UpdateControl();
  v.MoveScrollTo(v.anchor);
  c.MoveScrollTo(c.anchor);
}

// Geometry.

QRectF ETable::VisibleRect() const {
  // Before there is a scroll view the rectangle is empty at 0,0, so positions come out as if
  // unscrolled.
  return scrollView == nullptr ? QRectF() : CurrentVisibleRect();
}

// Coordinates count from the first cell, without strips or scrolling: row 3 at height 16 runs from
// 48 to 64.
ERECT ETable::VirtualFieldCell(SCROLLCOORD row, SCROLLCOORD column) {
  const double rh = RowHeight();
  const double left = ColAxis().Position(column);
  return {double(row) * rh, left, double(row) * rh + rh, left + HColumnWidth(column)};
}

// Adds the room of the heads and labels but no scroll offset, because the drawing view itself
// moves over the document. With the data area at y 56, a row at 48 lies at 104.
ERECT ETable::DocumentCell(SCROLLCOORD row, SCROLLCOORD column) {
  ERECT r = VirtualFieldCell(row, column);
  const double dy = RowAxis().viewRect.top, dx = ColAxis().viewRect.left;
  return {r.top + dy, r.left + dx, r.bottom + dy, r.right + dx};
}

ERECT ETable::ColLabelCell(SCROLLCOORD column) {
  const QRectF vis = VisibleRect();
  const HViewScroll& c = ColAxis();
  // Adding the visible origin keeps the heads at the top of the view while the cells scroll
  // beneath them.
  const double top = RowAxis().viewRect.top + vis.y() - HBorderHeight();
  const double bottom = top + HBorderHeight();
  // A column outside anchor..last gets a box of width -1, with top and bottom still valid.
  if (column < c.anchor || column > c.last) return {top, c.viewRect.left, bottom, c.viewRect.left - 1};
  double left = c.viewRect.left + vis.x();
  for (SCROLLCOORD k = c.anchor; k < column; ++k) left += HColumnWidth(k);
  return {top, left, bottom, left + HColumnWidth(column)};
}

ERECT ETable::RowLabelCell(SCROLLCOORD row) {
  const QRectF vis = VisibleRect();
  const VViewScroll& v = RowAxis();
  // The strip follows the horizontal scroll position, so the labels stay at the left edge of the
  // view.
  const double left = vis.x(), right = vis.x() + ColAxis().viewRect.left;
  if (row < v.anchor || row > v.last) return {v.viewRect.top, left, v.viewRect.top - 1, right};
  double top = v.viewRect.top + vis.y();
  for (SCROLLCOORD k = v.anchor; k < row; ++k) top += VRowHeight(k);
  return {top, left, top + VRowHeight(row), right};
}

EPOINT ETable::FieldOrigin() const {
  const QRectF vis = VisibleRect();
  return {ColAxis().viewRect.left + vis.x(), RowAxis().viewRect.top + vis.y()};
}

int ETable::FieldTestH(double x) const {
  const ERECT f = ColAxis().viewRect;
  // The far edge counts as inside: in an area 120 wide, a distance of 120 gives 0 and 121 gives
  // -1.
  const double d = x - (VisibleRect().x() + f.left);
  if (d < 0) return 1;
  return d > f.right - f.left ? -1 : 0;
}

int ETable::FieldTestV(double y) const {
  const ERECT f = RowAxis().viewRect;
  const double d = y - (VisibleRect().y() + f.top);
  if (d < 0) return 1;
  return d > f.bottom - f.top ? -1 : 0;
}

SCROLLCOORD ETable::FieldPointToVScroll(EPOINT p) {
  // Negative results are codes, not rows: -1 for a point above the first row or a grid without row
  // height, -2 for one past the last. Callers must test for them before using the result as an
  // index.
  if (p.y < 0 || RowHeight() <= 0) return -1;
  const SCROLLCOORD k = Units(p.y, RowHeight());
  return k > RowAxis().last ? -2 : k;
}

SCROLLCOORD ETable::FieldPointToHScroll(EPOINT p) {
  if (p.x < 0) return -1;
  double x = p.x;
  for (SCROLLCOORD c = 0; c <= ColAxis().last; ++c) {
    // A boundary belongs to the column on its right: with widths of 50, x = 50 leaves 0 after
    // column 0 and is found in column 1. Columns of zero width are passed over.
    x -= HColumnWidth(c);
    if (x < 0) return c;
  }
  return -2;
}

void ETable::UnusedSpaceH(ERECT& r) const {
  const QRectF vis = VisibleRect();
  // Sets just the right side, to the edge of the view; the caller supplies the other three.
  r.right = vis.x() + vis.width();
}

void ETable::UnusedSpaceV(ERECT& r) const {
  const QRectF vis = VisibleRect();
  r.bottom = vis.y() + vis.height();
}

LOGICAL ETable::IsVisible(ERECT r) const {
  const QRectF vis = VisibleRect();
  const double dx = ColAxis().viewRect.left, dy = RowAxis().viewRect.top;
  // The strips are taken off the area, so a cell hidden behind the heads or labels counts as not
  // visible.
  const QRectF area(vis.x() + dx, vis.y() + dy, vis.width() - dx, vis.height() - dy);
  const QRectF meet = area.intersected(BoxOf(r));
  return meet.width() > 0 && meet.height() > 0;
}

LOGICAL ETable::IsFullyVisible(ERECT r) const {
  const QRectF vis = VisibleRect();
  const double dx = ColAxis().viewRect.left, dy = RowAxis().viewRect.top;
  const ERECT area{vis.y() + dy, vis.x() + dx, vis.y() + vis.height(), vis.x() + vis.width()};
  return r.left >= area.left && r.top >= area.top && r.right <= area.right && r.bottom <= area.bottom;
}

ERECT ETable::VirtualToEvent(ERECT r, VEMAPPING mapping) const {
  const QRectF vis = VisibleRect();
  if ((mapping & kMapVertical) != 0) {
    r.top += vis.y();
    r.bottom += vis.y();
  }
  if ((mapping & kMapHorizontal) != 0) {
    r.left += vis.x();
    r.right += vis.x();
  }
  return r;
}

double ETable::HColumnSpan(SCROLLCOORD first, SCROLLCOORD lastColumn) {
  // The two markers are tested before the comparison because they are not column numbers. An
  // ordinary span includes both ends: columns 1 to 3 at 50 each give 150.
  if (lastColumn == kNoSpan) return HColumnWidth(first);
  if (lastColumn == kSpanToLast) return ColAxis().viewRect.right;
  if (lastColumn < first) return 0;
  double sum = 0;
  for (SCROLLCOORD c = first; c <= lastColumn; ++c) sum += HColumnWidth(c);
  return sum;
}

void ETable::HBorder(SCROLLCOORD, char* text, JSTATE& justification) {
  text[0] = '\0';
  justification = kJustRight;
}

void ETable::VBorder(SCROLLCOORD, char* text, JSTATE& justification) {
  text[0] = '\0';
  justification = kJustRight;
}

DISPLAYSTATE ETable::DisplayState(LOGICAL selected, CONTENTFLAG flag) const {
  // The order decides: a distinct box keeps its look even when selected, while a selected header
  // cell is highlighted like an ordinary one.
  if (flag == kContentDistinct) return kDisplayDistinct;
  if (selected) return kDisplayHighlighted;
  return flag == kContentCell ? kDisplayNormal : kDisplayHeader;
}

// Redrawing.

void ETable::ReDisplayCell(SCROLLCOORD row, SCROLLCOORD column) {
  const ERECT box = DocumentCell(row, column);
  if (IsVisible(box)) InvalidateBox(box);
}

void ETable::DrawSingleRow(SCROLLCOORD row) {
  // The anchor column's cell stands for the row in the visibility test; the band then runs from
  // the data area's left to the view's right edge, leaving the row label out.
  const ERECT cell = DocumentCell(row, ColAxis().anchor);
  if (!IsVisible(cell)) return;
  ERECT band{cell.top, FieldOrigin().x, cell.bottom, 0};
  UnusedSpaceH(band);
  InvalidateBox(band);
}

void ETable::ShowSelections() {
  const QRectF vis = VisibleRect();
  const double dx = ColAxis().viewRect.left, dy = RowAxis().viewRect.top;
  for (SCROLLCOORD c = std::max<SCROLLCOORD>(ColAxis().anchor, 0); c <= ColAxis().last; ++c) {
    if (FieldTestH(dx + ColAxis().Position(c)) == -1) break;
    double y = vis.y() + dy;
    for (SCROLLCOORD r = std::max<SCROLLCOORD>(RowAxis().anchor, 0); r <= RowAxis().last; ++r) {
      if (FieldTestV(y) == -1) break;
      // Advanced before the unchanged cells are skipped, or the test for the bottom of the view
      // would lag behind the row.
      y += VRowHeight(r);
      if (ChangedAppearance(r, c) == 0) continue;
      ReDisplayCell(r, c);
    }
  }
}

void ETable::InvalidateHeaderLine(short n) { InvalidateBox(HeaderLineBox(n)); }

ERECT ETable::HeaderLineBox(short n) const {
  const double top = VisibleRect().y() + n * lineHeight + 1;
  return {top, kHeaderLineLeft, top + lineHeight, kHeaderLineRight};
}

void ETable::DrawHeaderLine(short n, const char* text) {
  const QRectF box = BoxOf(HeaderLineBox(n));
  EraseBox(box);
  CELLFORMAT format = FreshFormat();
  DrawTextBox(4, box, box, kDisplayNormal, format, text);
}

void ETable::DrawBox(QRectF box, DISPLAYSTATE state, const CELLFORMAT& format, const char* text) {
  // The text is held in by half a character on both sides, while the full box is passed along with
  // it.
  const QRectF inner = box.adjusted(charWidth / 2, 0, -charWidth / 2, 0);
  DrawTextBox(0, inner, box, state, format, text);
}

void ETable::Paint() {
  // Draw sets updateReason back to 0, so a second call without a new update does nothing.
  if (updateReason == 0) return;
  Draw(updateRect);
  ActivateChildren();
}

void ETable::DrawHeads(ERECT u, double tt, char* text) {
  CELLFORMAT format = FreshFormat();
  ERECT lastBox{};
  bool any = false;
  for (SCROLLCOORD c = std::max<SCROLLCOORD>(ColAxis().anchor, 0); c <= ColAxis().last; ++c) {
    const ERECT box = ColLabelCell(c);
    if (FieldTestH(box.left) == -1 || box.left > u.right) break;
    // Noted before the update test, so the filler strip starts after the last head in view even
    // when that head needs no redrawing.
    lastBox = box;
    any = true;
    if (u.left >= box.right || box.left >= u.right || tt >= box.bottom || box.top >= u.bottom) continue;
    text[0] = '\0';
    JSTATE justification = kJustCentre;
    HBorder(c, text, justification);
    // Ends the text at 255 bytes if the hook filled the whole buffer.
    text[kTextSize - 1] = '\0';
    format.justification = kJustCentre;  // heads are centred whatever the hook says
    if (DrawCheck(BoxOf(box))) DrawBox(BoxOf(box), kDisplayHeader, format, text);
  }
  // With no columns, the strip fills from the data area's left edge.
  ERECT rest = any ? ERECT{lastBox.top, lastBox.right, lastBox.bottom, 0} : ColLabelCell(-1);
  if (!any) rest.right = rest.left;
  UnusedSpaceH(rest);
  if (Meets(rest, u)) DrawBox(BoxOf(Clip(rest, u)), kDisplayHeader, FreshFormat(), nullptr);
}

// Returns the bottom of the last row reached, from which Draw fills the empty space; without rows
// that is the top of the data area.
double ETable::DrawRows(ERECT u, double tt, char* text) {
  CELLFORMAT format = FreshFormat();
  double below = FieldOrigin().y;
  const double fieldRight = ColAxis().viewRect.right;
  ERECT visibleRight{};
  UnusedSpaceH(visibleRight);
  for (SCROLLCOORD r = std::max<SCROLLCOORD>(RowAxis().anchor, 0); r <= RowAxis().last; ++r) {
    const ERECT label = RowLabelCell(r);
    if (label.top >= u.bottom || FieldTestV(label.top) == -1) break;
    below = label.bottom;
    if (Meets(label, u)) {
      text[0] = '\0';
      JSTATE justification = kJustRight;
      VBorder(r, text, justification);
      text[kTextSize - 1] = '\0';
      format = FreshFormat();
      format.justification = justification;
      if (DrawCheck(BoxOf(label))) DrawBox(BoxOf(label), kDisplayHeader, format, text);
    }
    double x = FieldOrigin().x, rightMost = x;
    // The row's right-hand rest is filled once, after its first cell: the later cells only
    // cover it, and no later rest reaches past the first.
    bool restFilled = false;
    for (SCROLLCOORD c = std::max<SCROLLCOORD>(ColAxis().anchor, 0); c <= ColAxis().last; ++c) {
      if (FieldTestH(x) == -1 || x > u.right) break;
      text[0] = '\0';
      format = FreshFormat();
      // Content is asked before the box is tested against the update, because a cell that starts
      // left of the update can span into it.
      const CONTENTFLAG flag = Content(r, c, text, format);
      text[kTextSize - 1] = '\0';
      double right = x + HColumnWidth(c);
      if (flag == kContentCell || flag == kContentHeader) {
        right = format.spanEnd == kSpanToLast ? fieldRight : x + HColumnSpan(c, format.spanEnd);
      }
      const ERECT box{label.top, x, label.bottom, right};
      const bool draws = flag == kContentCell || flag == kContentHeader || flag == kContentDistinct;
      if (draws && Meets(box, u) && DrawCheck(BoxOf(box))) {
        const DISPLAYSTATE state = DisplayState(format.selected != 0, flag);
        DrawBox(BoxOf(box), state, format, flag == kContentDistinct ? nullptr : text);
      }
      rightMost = std::max(rightMost, right);
      const ERECT rest{label.top, rightMost, label.bottom, visibleRight.right};
      if (!restFilled && rest.right > rest.left && Meets(rest, u)) {
        DrawBox(BoxOf(Clip(rest, u)), kDisplayHeader, FreshFormat(), nullptr);
      }
      restFilled = true;
      // Moves on by the cell's own column, not its span. A cell spanning columns 1 to 3 is drawn
      // 150 wide at widths of 50, and columns 2 and 3 are still asked; they should answer
      // kContentCovered so as not to paint over it.
      x += HColumnWidth(c);
    }
  }
  return std::max(below, tt);
}

void ETable::Draw(ERECT u) {
  const double tt = std::max(tableRect.top, u.top);
  FixFont();
  char text[kTextSize] = {};
  DrawHeads(u, tt, text);
  const double below = DrawRows(u, tt, text);
  // The space below the last row: labels strip, then the data area.
  ERECT rest{below, VisibleRect().x(), 0, FieldOrigin().x};
  UnusedSpaceV(rest);
  if (Meets(rest, u)) DrawBox(BoxOf(Clip(rest, u)), kDisplayHeader, FreshFormat(), nullptr);
  rest.left = rest.right;
  UnusedSpaceH(rest);
  if (Meets(rest, u)) DrawBox(BoxOf(Clip(rest, u)), kDisplayNormal, FreshFormat(), nullptr);
  // Comes after the cells and fillers, which would otherwise paint over the highlights.
  ShowSpecialHighlights();
  UpdateDone({tt, u.left, u.bottom, u.right});
  SpecialPostDraw();
  updateReason = 0;
  UnfixFont(1);
}

// Focus box and scrolling from the platform.

LOGICAL ETable::GetFocusBox(QRectF& where) {
  ERECT box = DocumentCell(RowAxis().focus, ColAxis().focus);
  // A focus cell scrolled out of view gives FALSE and leaves where untouched. The test uses the
  // plain cell, before AdjustFocusBox changes the box.
  if (!IsVisible(box)) return FALSE;
  AdjustFocusBox(box);
  where = BoxOf(box);
  return TRUE;
}

LOGICAL ETable::GetPreviousFocusBox(QRectF& where) {
  // Until SetTableRect has laid the grid out once, there is no earlier focus to report.
  if (!focusValid) return FALSE;
  ERECT box = DocumentCell(RowAxis().previousFocus, ColAxis().previousFocus);
  if (!IsVisible(box)) return FALSE;
  AdjustFocusBox(box);
  where = BoxOf(box);
  return TRUE;
}

void ETable::ReadScrollers() {
  const QRectF vis = VisibleRect();
  const EPOINT origin{vis.x(), vis.y()};
  // The scroll offset is itself a point in cell coordinates: 48 at height 16 makes row 3 the
  // anchor. The result can be a negative code, which is why the drawing loops start at no less
  // than 0.
  RowAxis().anchor = FieldPointToVScroll(origin);
  ColAxis().anchor = FieldPointToHScroll(origin);
}

QPointF ETable::ConstrainScroll(QPointF p) {
  TakeFontMetrics();
  const EPOINT at{p.x(), p.y()};
  const SCROLLCOORD row = FieldPointToVScroll(at), column = FieldPointToHScroll(at);
  // A point outside the cells on either axis is returned unchanged on both.
  if (row < 0 || column < 0) return p;
  const ERECT cell = VirtualFieldCell(row, column);
  // Snaps back to the corner of the cell containing the point: with columns of 50 and rows of 16,
  // (70, 40) lies in column 1, row 2 and becomes (50, 32).
  return QPointF(cell.left, cell.top);
}

void ETable::DoHScroll(short part, long value) { ColAxis().HandleControlMouse(part, value); }

void ETable::DoVScroll(short part, long value) { RowAxis().HandleControlMouse(part, value); }

}  // namespace zota
