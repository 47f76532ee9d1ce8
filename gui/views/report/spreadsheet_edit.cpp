// What changes a spreadsheet window's report: a pasted table, one number picture for the
// selected cells, and an imported data file.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "base/devices_memory.h"
#include "base/file_lookup.h"
#include "platform/files.h"
#include "base/memhandle.h"
#include "datafiles/reader.h"
#include "datafiles/registry.h"
#include "datafiles/text/delimited_reader.h"
#include "gui/dialogs/dialog_items.h"
#include "gui/framework/clipboard.h"
#include "gui/framework/file_dialogs.h"
#include "gui/framework/gui_application.h"
#include "gui/framework/menus.h"
#include "gui/views/report/data_import_dialog.h"
#include "gui/views/report/spreadsheet_document.h"

namespace zota {

namespace rf = item::ReportFormatDialog;

// Changes a report in place, by pasting text, giving the selected cells a number picture, or
// importing a file. Paste and import both run a data-file reader, Header first and ImportToTable
// only if that succeeds; paste fills a scratch report and copies its cells over, while import
// writes straight into the window's report. The format dialog passes width and decimals through
// the caller's variables, with -1 for a value not given. Each completed change ends in
// OnLayoutChange so that the grid takes up the new extent.
const FILEFTYPE ZOTADataImportTypes[] = {122, 123, 125, 126, 127, 133, 134, 124, 128, 0};
// Used when menu command 10062 does not exist; it lacks types 133 and 134.
const FILEFTYPE StdDataImportTypes[] = {122, 123, 125, 126, 127, 124, 128, 0};
namespace {

struct ImportPanelType {
  FILEFTYPE type = 122;
};

}  // namespace

// Returns a reference into the session's record, so DoImport stores the user's choice by assigning
// to the result. Until then it is 122.
FILEFTYPE& DataImportInitType() { return SessionRecord<ImportPanelType>().type; }

ReportFormatDialogClass::ReportFormatDialogClass(int32_t* width, int32_t* decimals)
    : EDialog("ReportFormatDialog", item::ReportFormatDialog::kCount), width_(width), decimals_(decimals) {}

void ReportFormatDialogClass::Initialize() {
  // A width of 0 is left blank like -1, whereas 0 decimals is a real choice and is shown.
  if (*width_ > 0) SetTextFormatted(rf::kWidthField, "%d", int(*width_));
  if (*decimals_ >= 0) SetTextFormatted(rf::kDecimalsField, "%d", int(*decimals_));
  SpinButtonSetup(rf::kWidthStepper);
  SpinButtonSetup(rf::kDecimalsStepper);
}

LOGICAL ReportFormatDialogClass::Command(short item, long, long) {
  if (item != rf::kWidthStepper && item != rf::kDecimalsStepper) return TRUE;
  // Each stepper must be numbered directly after the field it serves, or the wrong field would be
  // changed.
  const short field = short(item - 1);
  const long floor = item == rf::kWidthStepper ? 4 : 0;
  double value = 0;
  const int16_t read = FieldValue(field, &value, kNoValueBound, kNoValueBound, FALSE);
  // Text that is not a number is left for the user to correct.
  if (read == kFieldWrong) return TRUE;
  const bool up = SpinButtonRead(item) > 0;
  // A blank field steps up to its floor, 4 for the width and 0 for the decimals, and stays blank
  // on a step down.
  if (read == kFieldEmpty) {
    if (up) SetTextFormatted(field, "%ld", floor);
    return TRUE;
  }
  const long v = long(value);
  // Stepping down from the floor blanks the field, which means "not given": width 5 goes to 4,
  // then to blank, and one step up brings back 4.
  if (!up && v <= floor) {
    SetText(field, "");
    return TRUE;
  }
  const long next = up ? v + 1 : v - 1;
  // Reached only by stepping up from a typed -2, since a downward step at or below the floor has
  // already returned.
  if (next == -1) {
    SetText(field, "");
  } else {
    SetTextFormatted(field, "%ld", next);
  }
  return TRUE;
}

LOGICAL ReportFormatDialogClass::Verify() {
  double value = 0;
  // A blank field passes; a width below 4 does not. The steppers read without bounds, so the
  // limits are enforced here.
  if (FieldValue(rf::kWidthField, &value, 4, kNoValueBound, FALSE) == kFieldWrong) return FALSE;
  return FieldValue(rf::kDecimalsField, &value, 0, kNoValueBound, FALSE) != kFieldWrong;
}

// The caller's variables are written only here, and a blank field turns into -1.
void ReportFormatDialogClass::OnAcceptance() {
  double value = 0;
  *width_ = FieldValue(rf::kWidthField, &value, 4, kNoValueBound, FALSE) == kFieldValid ? int32_t(value) : -1;
  *decimals_ = FieldValue(rf::kDecimalsField, &value, 0, kNoValueBound, FALSE) == kFieldValid ? int32_t(value) : -1;
}

void ESpreadSheetDocument::PasteCells(const SPREADREPORT& from, long row, long column) {
  const long rows = from.BoundRows(), columns = from.BoundColumns();
  SPRDCELL cell;
  for (long i = 0; i < rows; ++i) {
    for (long j = 0; j < columns; ++j) {
      // A position without a cell is skipped, so it does not clear what the target holds there.
      if (!from.GetCell(i, j, cell)) continue;
      SPRDCELL copy;
      copy.type = cell.type;
      copy.modifiers = cell.modifiers;
      // Cell (2, 1) of the source pasted at (10, 3) lands at (12, 4). The source's formatIndex is
      // not carried over.
      copy.row = row + i;
      copy.column = column + j;
      switch (cell.Kind()) {
        // Numbers occupy one cell, so the span flag is removed from them.
        case kCellInteger: copy.integer = cell.integer; copy.modifiers &= ~kModSpan; break;
        case kCellReal: copy.value = cell.value; copy.modifiers &= ~kModSpan; break;
        case kCellText:
          copy.text = cell.text;
          // A spanning text runs to the last column in its new place, whatever end column it had
          // in the source.
          copy.endColumn = (cell.modifiers & kModSpan) != 0 ? kLastRowCol : copy.column;
          break;
        default:
          // An empty cell keeps no text of its own: whatever a tokenizer last read is not it.
          copy.text.clear();
          copy.endColumn = copy.column;
          copy.modifiers &= ~kModSpan;
          break;
      }
      ReplaceCell(copy);
    }
  }
}

LOGICAL ESpreadSheetDocument::DoPaste() {
  if (theGui == nullptr || !theGui->clipboard.ClipboardOpen(0)) return FALSE;
  EClipboard& clip = theGui->clipboard;
  // Spreadsheet interchange formats have no clipboard type here: text is what is pasted.
  if (!clip.ClipboardCheckTypes(kClipText)) return FALSE;
  std::unique_ptr<EMemoryHandle> bytes(EMemoryHandle::Create(1, kPermanent));
  if (!clip.ClipboardGetData(kClipText, bytes.get())) return FALSE;
  const char* data = static_cast<const char*>(bytes->data);
  const size_t size = size_t(bytes->count);
  MEMORYUNIT unit("paste");
  unit.Write(data, 1, size);
  // Writing left the position at the end; the reader has to start at the first byte.
  unit.Seek(0, SEEK_SET);
  // Tab-separated text keeps its empty fields in their columns; other text splits at
  // blanks and commas.
  const bool tabs = std::memchr(data, '\t', size) != nullptr;
  DataPRN reader(tabs ? DataPRN::kTab : DataPRN::kCommaOrBlank);
  reader.SetUnit(&unit);
  std::unique_ptr<SPREADREPORT> pasted(SPREADREPORT::Create(kPermanent, FALSE));
  // If the header fails, pasted stays empty, so the shift below is by 0 rows and no cells are
  // copied.
  if (reader.Header()) {
    reader.ImportToTable(pasted.get());
    reader.recordedRows = pasted->BoundRows();
    reader.recordedColumns = pasted->BoundColumns();
  }
  const long rows = pasted->BoundRows();
  const SPREADPOSITION at = FocusCell();
  // Room is made before the cells go in; done afterwards, the shift would move the new cells too.
  ShiftContentsVertically(long(at.row), rows);
  PasteCells(*pasted, long(at.row), long(at.column));
  OnLayoutChange();
  return TRUE;
}

void ESpreadSheetDocument::SelectedPicture(int32_t& width, int32_t& decimals) {
  // Both start at "not given". The two maxima are taken separately: "%8.3lf" and "%12.1lf"
  // together give width 12 and 3 decimals.
  width = decimals = -1;
  long top, bottom, left, right;
  SelectedRect(top, bottom, left, right);
  SPRDCELL cell;
  for (long r = top; r <= bottom; ++r) {
    for (long c = left; c <= right; ++c) {
      if (!GetCell(r, c, cell)) continue;
      // A cell without a picture of its own counts as "%lf".
      const char* picture = cell.formatIndex >= 0 ? FormatText(cell.formatIndex) : "%lf";
      if (picture == nullptr) picture = "";
      const char* percent = std::strchr(picture, '%');
      if (percent == nullptr) continue;
      char flag = 0, modifier = 0, conversion = 0;
      LOGICAL zero = FALSE;
      // Starting at -2, below the -1 above, a number that Parse leaves alone cannot win the
      // maximum.
      int w = -2, p = -2;
      CFORMAT::Parse(percent + 1, flag, zero, w, p, modifier, conversion);
      // A picture with a flag, such as "%-8.2lf", contributes its decimals but not its width.
      decimals = std::max(decimals, int32_t(p));
      // The width counts only where a digit follows the "%".
      if (percent[1] >= '0' && percent[1] <= '9') width = std::max(width, int32_t(w));
    }
  }
}

LOGICAL ESpreadSheetDocument::DoChangeLayout() {
  // Done before the dialog, so on a cancel the whole table remains selected.
  if (empty) SelectAll(TRUE);
  int32_t width = -1, decimals = -1;
  SelectedPicture(width, decimals);
  ReportFormatDialogClass dialog(&width, &decimals);
  const LOGICAL ok = dialog.Process();
  if (!ok) return FALSE;
  const long top = long(current.first.row), bottom = long(current.last.row);
  const long left = long(current.first.column), right = long(current.last.column);
  // Without decimals there is no fixed picture to build, so the width alone is passed on, possibly
  // as -1.
  if (decimals == -1) {
    FloatingFormatRectFigure(top, bottom, left, right, width);
  } else {
    CFORMAT picture;
    // The doubled percent sign prints as one: 2 decimals alone give "%.2lf", and with width 10
    // "%10.2lf".
    if (width == -1) {
      std::snprintf(picture.text, sizeof picture.text, "%%.%dlf", int(decimals));
    } else {
      std::snprintf(picture.text, sizeof picture.text, "%%%d.%dlf", int(width), int(decimals));
    }
    FloatingFormatRectSet(top, bottom, left, right, picture);
  }
  // Follows the new pictures, because the widths depend on the texts they produce.
  for (long c = left; c <= right; ++c) ColumnAutowidth(c);
  ForceUpdate();
  OnLayoutChange();
  return ok;
}

LOGICAL ESpreadSheetDocument::DoImport() {
  FILE* file = nullptr;
  // The main program, which has its own view commands, reads its own workfiles too.
  const bool main = theGui != nullptr && theGui->menus.MenuItemExists(10062);
  const FILEFTYPE* types = main ? ZOTADataImportTypes : StdDataImportTypes;
  const int status = FDialogFileName(&file, nullptr, "Import Data", types, DataImportInitType(), ACCESSCODE(0));
  // Only the name and type are needed, as the unit opens the file again. Closing comes before the
  // status test so that no path leaves it open.
  if (file != nullptr) std::fclose(file);
  if (status < 1) return FALSE;
  const FILEFTYPE type(FileDialogType());
  // Remembered even if the import fails later.
  DataImportInitType() = type;
  const bool binary = (type.Specs().word2 & 0x4) != 0;
  std::unique_ptr<EBaseRead> base = GetReader(type);
  // base keeps ownership and must outlive the dialog, which holds this pointer. The cast gives
  // null for a reader that does not read tables.
  auto* reader = dynamic_cast<ETableRead*>(base.get());
  if (reader == nullptr) return FALSE;
  UNIT unit("");
  unit.Rename("Data Import");
  const std::string path = LastFileName;
  if (!unit.ResourceOpen("Data Import", path.c_str(), binary ? ACCESSCODE(kAccessBinary) : ACCESSCODE(0), type))
    return FALSE;
  reader->SetUnit(&unit);
  reader->tableText = TRUE;
  LOGICAL ok = FALSE;
  try {
    if (reader->Header()) {
      // Writes directly into the window's report; nothing in this method restores the old cells if
      // the reader fails or the user cancels the dialog.
      reader->ImportToTable(this);
      reader->recordedRows = BoundRows();
      reader->recordedColumns = BoundColumns();
      ok = TRUE;
    }
  } catch (int) {
    ok = FALSE;
  }
  // Reached after success, a failed header or a thrown int, so the unit is closed and the grid
  // refreshed in each case.
  unit.UnitClose();
  OnLayoutChange();
  if (!ok) return FALSE;
  DataImportDialogClass dialog(reader, this);
  const LOGICAL accepted = dialog.Process();
  OnLayoutChange();
  return accepted;
}

}  // namespace zota
