// The import range dialog of spreadsheet windows.
#include "gui/views/report/data_import_dialog.h"

#include <algorithm>

#include "datafiles/reader.h"
#include "gui/dialogs/dialog_items.h"
#include "reports/spread_report.h"

namespace zota {

using namespace item::DataImportDialog;

namespace {

// What a reader's count holds when it has none.
constexpr long kNoCount = -32765;

constexpr double kWidth = 776, kHeightShown = 546, kHeightHidden = 325;

}  // namespace

DataImportDialogClass::DataImportDialogClass(ETableRead* r, SPREADREPORT* t)
    : EDialog("DataImportDialog", item::DataImportDialog::kCount), reader(r), target(t) {}

// The first row and column can be edited only if the reader can set its position. The range starts
// as the target's whole extent, so it holds usable values even if the fields are never read.
void DataImportDialogClass::Initialize() {
  previewShown = FALSE;
  const LOGICAL position = reader->CanSetPosition();
  for (short item : {kFirstRowField, kFirstRowStepper, kFirstColumnField, kFirstColumnStepper}) MakeEnabled(item, position);
  SetText(kFirstRowField, "0");
  SetText(kFirstColumnField, "0");
  SetTextFormatted(kLastRowField, "%ld", reader->recordedRows);
  SetTextFormatted(kLastColumnField, "%ld", reader->recordedColumns);
  for (short spin : {kFirstRowStepper, kFirstColumnStepper, kLastRowStepper, kLastColumnStepper}) SpinButtonSetup(spin);
  const bool sheets = !reader->sheetNames.empty();
  MakeEnabled(kSheetLabel, sheets ? TRUE : FALSE);
  MakeEnabled(kSheetPopup, sheets ? TRUE : FALSE);
  if (sheets) {
    PopupBoxClear(kSheetPopup);
    for (const std::string& name : reader->sheetNames) PopupBoxAddStrings(kSheetPopup, name.c_str());
    // Matches the popup's first entry, so ChooseSheet ignores a choice of the sheet already
    // loaded.
    currentSheet = 0;
    PopupBoxSet(kSheetPopup, 0);
  }
  range = IMPORTINFO{};
  range.endRow = target->BoundRows();
  range.endColumn = target->BoundColumns();
  ResizeDlg(kWidth, kHeightHidden);
  MakeVisible(kPreviewArea, FALSE);
  SetText(kPreviewButton, "Show Preview");
}

// First rows and columns count from 0, so the top value is count - 1: with 10 rows, 9 and a step
// of 1 stays at 9. A wrong entry is left for the user to correct. The stepper is found as field +
// 1, so its item number must directly follow its field's.
void DataImportDialogClass::StepFirst(short field, long count) {
  double value = 0;
  const int16_t read = FieldValue(field, &value, kNoValueBound, kNoValueBound, FALSE);
  if (read == kFieldWrong) return;
  long v = 0;
  if (read == kFieldValid) {
    v = std::max(0L, long(value) + SpinButtonRead(short(field + 1)));
    // The inner max keeps an empty table at 0 instead of -1.
    if (count != kNoCount) v = std::min(v, std::max(count - 1, 0L));
  }
  SetTextFormatted(field, "%ld", v);
}

// The last fields hold an exclusive end, so they run from 1 up to count itself: with 10 rows, 10
// and a step of 1 stays at 10. A field that is neither valid nor wrong is set to count.
void DataImportDialogClass::StepLast(short field, long count) {
  double value = 0;
  const int16_t read = FieldValue(field, &value, kNoValueBound, kNoValueBound, FALSE);
  if (read == kFieldWrong) return;
  long v = count;
  if (read == kFieldValid) {
    v = long(value) + SpinButtonRead(short(field + 1));
    if (v <= 0) v = 1;
    if (count != kNoCount) v = std::min(v, count);
  }
  SetTextFormatted(field, "%ld", v);
}

void DataImportDialogClass::ChooseSheet(int32_t index) {
  if (index < 0 || index == currentSheet) return;
  currentSheet = index;
  if (!reader->SheetReload(index)) return;
  // The target is set up anew before the import, and the recorded counts are then taken from it,
  // since they are the limits for the steppers and for ReadSettings.
  target->Setup();
  reader->ImportToTable(target);
  reader->recordedRows = target->BoundRows();
  reader->recordedColumns = target->BoundColumns();
  const LOGICAL shown = previewShown;
  // Command checks the fields only while previewShown is set. Clearing it here keeps a new last
  // row from being checked beside a last column that still belongs to the old sheet.
  previewShown = FALSE;
  SetTextFormatted(kLastRowField, "%ld", reader->recordedRows);
  SetTextFormatted(kLastColumnField, "%ld", reader->recordedColumns);
  previewShown = shown;
  const LOGICAL allow = reader->AllowSheetSelection();
  MakeEnabled(kSheetLabel, allow);
  MakeEnabled(kSheetPopup, allow);
  target->ColumnAutowidth(kAllColumns);
}

void DataImportDialogClass::TogglePreview() {
  previewShown = previewShown ? FALSE : TRUE;
  MakeVisible(kPreviewArea, previewShown);
  ResizeDlg(kWidth, previewShown ? kHeightShown : kHeightHidden);
  SetText(kPreviewButton, previewShown ? "Hide Preview" : "Show Preview");
}

LOGICAL DataImportDialogClass::Command(short item, long, long) {
  switch (item) {
    case kFirstRowStepper: StepFirst(kFirstRowField, reader->recordedRows); break;
    case kFirstColumnStepper: StepFirst(kFirstColumnField, reader->recordedColumns); break;
    case kLastRowStepper: StepLast(kLastRowField, reader->recordedRows); break;
    case kLastColumnStepper: StepLast(kLastColumnField, reader->recordedColumns); break;
    case kSheetPopup: ChooseSheet(PopupBoxRead(kSheetPopup)); break;
    // Returns at once, so toggling the preview does not itself check the fields.
    case kPreviewButton: TogglePreview(); return TRUE;
    case kFirstRowField:
    case kFirstColumnField:
    case kLastRowField:
    case kLastColumnField: break;
    default: return TRUE;
  }
  // Edits are checked while the preview shows them, until one fails.
  if (previewShown && !ReadSettings(TRUE)) previewShown = FALSE;
  return TRUE;
}

// The range is stored only after all four fields pass, so a failure leaves the earlier one whole.
// With 10 rows the first row may be 0 to 9 and the last 1 to 10; without a count there is no upper
// bound.
LOGICAL DataImportDialogClass::ReadSettings(LOGICAL redraw) {
  const long rows = reader->recordedRows, columns = reader->recordedColumns;
  const auto high = [](long count, long less) { return count == kNoCount ? kNoValueBound : double(count - less); };
  double first = 0, left = 0, last = 0, right = 0;
  if (FieldValue(kFirstRowField, &first, 0, high(rows, 1), TRUE) != kFieldValid) return FALSE;
  if (FieldValue(kFirstColumnField, &left, 0, high(columns, 1), TRUE) != kFieldValid) return FALSE;
  if (FieldValue(kLastRowField, &last, 1, high(rows, 0), TRUE) != kFieldValid) return FALSE;
  if (FieldValue(kLastColumnField, &right, 1, high(columns, 0), TRUE) != kFieldValid) return FALSE;
  const IMPORTINFO was = range;
  range.firstRow = long(first);
  range.firstColumn = long(left);
  range.endRow = long(last);
  range.endColumn = long(right);
  const bool changed = was.firstRow != range.firstRow || was.firstColumn != range.firstColumn ||
                       was.endRow != range.endRow || was.endColumn != range.endColumn;
  if (redraw && changed) MakeVisible(kPreviewArea, previewShown);
  return TRUE;
}

// Uses the range as last stored and does not read the fields itself.
void DataImportDialogClass::OnAcceptance() {
  reader->top = range.firstRow;
  reader->left = range.firstColumn;
  // The range's end is exclusive, the reader's bound inclusive: an end of 5 gives 4. An end equal
  // to the recorded count becomes the open bound instead, and the columns work the same way.
  reader->bottom = range.endRow == reader->recordedRows ? kOpenBound : range.endRow - 1;
  reader->right = range.endColumn == reader->recordedColumns ? kOpenBound : range.endColumn - 1;
  reader->skipLines = range.firstRow;
  reader->ClearSheet();
  const int16_t chosen = PopupBoxRead(kSheetPopup);
  if (reader->sheetNames.empty()) {
    reader->sheetFlag = FALSE;
  } else if (itemInfo[kSheetPopup].enabled && chosen > 0 && size_t(chosen) < reader->sheetNames.size()) {
    reader->sheetFlag = TRUE;
    reader->sheetName = reader->sheetNames[size_t(chosen)];
  }
}

}  // namespace zota
