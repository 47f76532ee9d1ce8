// Two-dimensional display documents: styles, header lines, type-ahead, value searches, and
// the hybrid document's rows as list items.
#include "gui/views/two_d/two_d_document.h"

#include "base/user_interface.h"
#include "gui/dialogs/small_dialogs.h"
#include "gui/framework/gui_application.h"
#include "gui/framework/key_codes.h"
#include "gui/framework/menu_codes.h"
#include "gui/views/two_d/value_search.h"

namespace zota {

// Shows a grid of values under header lines, on top of the table code in ETable. The constructor
// turns the style bits into flags, FinalPrep uses them to reserve the space above the table, and
// OnUpdate draws the header lines before it paints the cells. Keystrokes go to the type-ahead
// first and reach the table only when it does not take them. Both value searches read cells
// through the virtual CellValue and move the focus to the cell found.
ETwoDDisplayDocument::ETwoDDisplayDocument(LOGICAL withDone, SPREADSTYLE style, SELECTSTYLE selectStyle)
    : ETableEditDocument(withDone) {
  disabled = (style & kSpreadReadOnly) != 0;
  styleFlags[0] = (style & 4) != 0;
  styleFlags[1] = (style & 2) != 0;
  styleFlags[2] = (style & 16) != 0;
  styleFlags[3] = (style & 8) != 0;
  // Down wins when both Enter bits are set: a style of 96 (32 + 64) gives 1, not 2.
  enterMode = (style & kSpreadEnterDown) != 0 ? 1 : (style & kSpreadEnterRight) != 0 ? 2 : 0;
  SetSelectStyle(selectStyle);
  dragging = 0;
}

int ETwoDDisplayDocument::CellValue(SCROLLCOORD, SCROLLCOORD, double& value) {
  // The answer -2 fails the searches' test for 1, so a document that does not override this method
  // never has a cell found.
  value = missing;
  return -2;
}

void ETwoDDisplayDocument::FinalPrep() {
  ETable::FinalPrep();
  fieldWidth = FieldWidth(20, '0');
  buttonSpacing = 2 * lineHeight;
  // With two header lines and a line height of 15 this is 30 + 30 = 60 for an editable document
  // and 30 for a read-only one.
  aboveTable = HeaderCount() * lineHeight + (disabled ? 0 : 2 * lineHeight);
}

void ETwoDDisplayDocument::OnUpdate() {
  // One buffer for every line: a line the hook leaves alone repeats the one before.
  char text[kTextSize] = {};
  for (short line = 0; line < HeaderCount(); ++line) {
    GetHeader(line, text);
    // The hook gets a bare pointer and may fill the buffer to its end, so the last byte is forced
    // to a terminator before drawing.
    text[kTextSize - 1] = '\0';
    DrawHeaderLine(line, text);
  }
  Paint();
  if (!disabled && !activated) FinishSetup();
}

void ETwoDDisplayDocument::OnLayoutChange() {
  const QSizeF extent = Extent();
  SetTableRect({0, 0, extent.height(), extent.width()});
}

void ETwoDDisplayDocument::OnActivation() {
  MakeEditBoxKey(TRUE);
  if (theGui != nullptr) theGui->SetCursorType(kCursorStandard);
  QRectF where;
  // The focus is shown only once building has finished and a valid, hidden focus has a box.
  // OnDeactivation mirrors this with a change of -1.
  if ((buildPhase & kBuildFinished) != 0 && focusValid && visibility == kFocusHidden && GetFocusBox(where)) {
    visibility = kFocusShown;
    change = 1;
    box = where;
  }
  CheckFocusSituation(FALSE);
}

void ETwoDDisplayDocument::OnDeactivation() {
  MakeEditBoxKey(FALSE);
  if (visibility == kFocusShown) {
    visibility = kFocusHidden;
    change = -1;
  }
  CheckFocusSituation(FALSE);
}

void ETwoDDisplayDocument::AdjustStandardMenus() {
  if (theGui == nullptr) return;
  EMenu& menus = theGui->menus;
  for (int command : {cmd::kPrint, cmd::kClose, cmd::kFind}) menus.MenuItemActivate(command, TRUE);
  for (int command : {cmd::kSave, cmd::kSaveAs, cmd::kFindNext, cmd::kReplace}) menus.MenuItemActivate(command, FALSE);
  for (int command = cmd::kCut; command <= cmd::kSelectAll; ++command) menus.MenuItemActivate(command, FALSE);
  for (int command = 10062; command <= 10068; ++command) {
    if (menus.MenuItemExists(command)) menus.MenuItemActivate(command, FALSE);
  }
}

LOGICAL ETwoDDisplayDocument::HandleKeystroke2D(short kind, int key, unsigned long modifiers) {
  const int typed = NavigatorKeystroke(key, modifiers);
  if (typed == kNavigatorTyped) {
    NavigatorSearch();
    return TRUE;
  }
  // An abandoned type-ahead is cleared and the key is reported as unused, without being offered to
  // the table.
  if (typed == kNavigatorAbandon) {
    NavigatorClear();
    return FALSE;
  }
  return ETable::HandleKeystroke2D(kind, key, modifiers);
}

void ETwoDDisplayDocument::FindExtreme(LOGICAL largest) {
  const SPREADPOSITION first{RowAxis().minimum, ColAxis().minimum};
  const SPREADPOSITION last{RowAxis().last, ColAxis().last};
  if (last.row < first.row || last.column < first.column) return;
  SPREADPOSITION found;
  auto value = [this](SCROLLCOORD r, SCROLLCOORD c, double& v) { return CellValue(r, c, v); };
  if (!FindExtremeCell(first, last, largest != FALSE, value, found)) return;
  ChangeFocus(found.row, found.column, FALSE);
  CheckFocusSituation(FALSE);
}

LOGICAL ETwoDDisplayDocument::FindValue(double target) {
  const SPREADPOSITION first{RowAxis().minimum, ColAxis().minimum};
  const SPREADPOSITION last{RowAxis().last, ColAxis().last};
  SPREADPOSITION found;
  auto value = [this](SCROLLCOORD r, SCROLLCOORD c, double& v) { return CellValue(r, c, v); };
  // An empty grid has its last position before its first. It is reported as "Not found" here,
  // while FindExtreme returns silently.
  if (last.row < first.row || last.column < first.column || !FindValueCell(first, last, target, value, found)) {
    ShowAlert("Not found");
    return FALSE;
  }
  ChangeFocus(found.row, found.column, FALSE);
  CheckFocusSituation(FALSE);
  return TRUE;
}

LOGICAL ETwoDDisplayDocument::DoFind() {
  double target = missing;
  // Cancelling also answers TRUE, and the result of FindValue can be ignored because it has
  // already shown its own alert.
  if (!AskValueToFind(&target)) return TRUE;
  FindValue(target);
  return TRUE;
}

LOGICAL EHybridDocument::SpecialMovementKey(int code) {
  const RowKey taken = RowListKey(code, TRUE);
  if (taken == kRowKeyActivate) DoDoubleClick(RowAxis().focus, ColAxis().focus);
  return taken != kRowKeyNotTaken;
}

void EHybridDocument::DrawSingleRow(SCROLLCOORD row) {
  // The anchor column's cell supplies only the top and bottom of the row; left and right come from
  // the table rectangle.
  const ERECT cell = DocumentCell(row, ColAxis().anchor);
  if (!IsFullyVisible(cell)) return;
  // The whole width of the table as it shows now.
  const ERECT across = VirtualToEvent(tableRect, kMapHorizontal);
  InvalidateBox({cell.top, across.left, cell.bottom, across.right});
}

LOGICAL EHybridDocument::DoMouseActivity(short kind, unsigned long modifiers, EPOINT point) {
  const LOGICAL used = ETable::DoMouseActivity(kind, modifiers, point);
  // dragState is read after the base class has handled the event, so the test sees the state this
  // event left behind.
  if (used && dragState == 2) DoDoubleClick(RowAxis().focus, ColAxis().focus);
  return used;
}

}  // namespace zota
