/*
 * Shows what a reader found in a data file, lets the user choose the block, sheet, layout and
 * calendars, and hands the choices back to the reader. The info record is the state in between:
 * ReadSettings fills its block from the fields, the date code sets its source and target
 * calendars, and WriteSettings copies it into the reader. Date scans run on the reader itself, so
 * the settings have to be written before each scan. A second dialog asks what to do about gaps in
 * the dates. Both import questions are reached through hooks that have to be installed first.
 */
#include "gui/data_windows/import_dialog.h"

#include <QAbstractTableModel>
#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/messages.h"
#include "base/user_interface.h"
#include "datafiles/compaction.h"
#include "datafiles/data_target.h"
#include "datafiles/reader.h"
#include "gui/data_windows/date_guess.h"
#include "gui/dialogs/alerts.h"
#include "gui/dialogs/date_dialog.h"
#include "gui/framework/gui_application.h"

namespace zota {

using namespace item::ImportDialog;

namespace {

constexpr double kPreviewWidth = 817, kShownHeight = 676, kHiddenHeight = 445;
// The order matters: a row's index is kept as the session's last choice, and that index plus one
// is the reader's compaction code.
constexpr const char* kCompactions =
    "Average\nGeometric Average\nSum\nMaximum\nMinimum\nFirst Subperiod\nLast Subperiod";
// Indexed by layout number 0 to 3, in the same order as the four CanRead answers in LayoutButtons.
constexpr short kLayouts[] = {kByColumns, kByRows, kMultipleRows, kMultipleColumns};

// A cell is one double that may stand for a text or a blank, so those cases are sorted out before
// it is printed as a number. Fifteen significant digits keep a value such as 0.1 from showing
// binary rounding noise.
std::string CellString(const DataTable& table, long row, long column) {
  const double x = table.Cell(row, column);
  if (DataTable::IsText(x)) return table.TextOf(x);
  if (DataTable::IsBlank(x) || IsMissing(x)) return "";
  char text[40];
  std::snprintf(text, sizeof text, "%.15g", x);
  return text;
}

}  // namespace

// The reader's cells as they will be read: those outside the chosen block show nothing.
class ImportPreviewModel : public QAbstractTableModel {
 public:
  // Both pointers are borrowed and must outlive the model. Since info is read at each paint, a
  // changed block needs no copying here, just a repaint.
  ImportPreviewModel(const DataTable* table, const ImportDialogSettings* info) : table_(table), info_(info) {}
  int rowCount(const QModelIndex& parent) const override {
    // Qt counts rows in int, so a longer table is cut off at INT32_MAX in the preview. A valid
    // parent means a child of a cell, and a flat table has none.
    return parent.isValid() || table_ == nullptr ? 0 : int(std::min<long>(table_->rows, INT32_MAX));
  }
  int columnCount(const QModelIndex& parent) const override {
    return parent.isValid() || table_ == nullptr ? 0 : int(table_->columns);
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    const long row = index.row(), column = index.column();
    // The block is half open and 0-based while the headers count from 1: firstRow 2 and lastRow 10
    // show indexes 2 to 9, labelled Row 3 to Row 10.
    if (row < info_->firstRow || row >= info_->lastRow || column < info_->firstColumn ||
        column >= info_->lastColumn)
      return {};
    return QString::fromStdString(CellString(*table_, row, column));
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (role == Qt::TextAlignmentRole)
      return orientation == Qt::Horizontal ? int(Qt::AlignCenter) : int(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole) return {};
    return QString(orientation == Qt::Horizontal ? "Col %1" : "Row %1").arg(section + 1);
  }
  // A full reset makes the view ask again for the row and column counts, which change when another
  // sheet is loaded.
  void Changed() {
    beginResetModel();
    endResetModel();
  }

 private:
  const DataTable* table_;
  const ImportDialogSettings* info_;
};

// Mapped dates are answered first because they have no frequency or start to print. Classes up to
// kCalendarIrregular have no start date to show either, so they give just the frequency name; the
// comparison relies on the order of the class codes.
std::string DateSchemeText(const DATEINFO& dates) {
  if (dates.dateClass == kCalendarMapped) return "Mapped Dates";
  char frequency[kDateTextSize + 8] = {};
  const std::string name = dates.frequencyName(frequency, FALSE);
  char text[128];
  if (dates.dateClass <= kCalendarIrregular) {
    std::snprintf(text, sizeof text, "%s Data", name.c_str());
  } else {
    char first[kDateTextSize + 8] = {};
    std::string from = dates.dateField(1, first, TRUE);
    // A panel's first date is its first individual's: the scheme says when its time starts.
    const size_t individual = from.find("//");
    // Cuts through the separator: a first date of "1//1990:1" becomes "1990:1".
    if (dates.panelForm == kPanelIndividuals && individual != std::string::npos) from.erase(0, individual + 2);
    std::snprintf(text, sizeof text, dates.reversed ? "%s(Reversed) from %s" : "%s Data From %s",
                  name.c_str(), from.c_str());
  }
  return text;
}

namespace {

// The import dialog being shown and the compaction last chosen in one (GUI thread).
struct ImportSession {
  ImportDialogClass* shown = nullptr;
  int compaction = 0;
};

ImportDialogClass*& Shown() { return SessionRecord<ImportSession>().shown; }

}  // namespace

// Null when there is no GUI as well as when no import dialog is open; the session record is not
// consulted without theGui.
ImportDialogClass* ImportDialogClass::Active() { return theGui != nullptr ? Shown() : nullptr; }

int& ImportDialogClass::LastCompact() { return SessionRecord<ImportSession>().compaction; }

// The target must be non-null and its reader set, which ImportVerifyOrg checks beforehand. For a
// reader that is not an ETableRead the cast leaves table_ null: the preview is then empty and the
// counts come from SheetDims.
ImportDialogClass::ImportDialogClass(EDataTarget* target)
    : EDialog("ImportDialog", kCount), target_(target), reader_(target->reader),
      table_(dynamic_cast<ETableRead*>(target->reader)) {}

ImportDialogClass::~ImportDialogClass() {
  // Clears the pointer just when it is this dialog's own, so that destroying one dialog cannot
  // unregister another shown since.
  if (theGui != nullptr && Shown() == this) Shown() = nullptr;
}

// Counts left at 0 mean the size is unknown; Step and ReadSettings then apply no upper limit.
void ImportDialogClass::Counts() {
  rows_ = columns_ = 0;
  if (table_ != nullptr) {
    rows_ = table_->table.rows;
    columns_ = table_->table.columns;
  } else if (reader_ != nullptr) {
    reader_->SheetDims(rows_, columns_);
  }
}

void ImportDialogClass::LayoutButtons() {
  bool enabled[4];
  for (int i = 0; i < 4; ++i) {
    char name[256] = {};
    // A reader with its own layouts supplies both the captions and which of the four can be
    // chosen; otherwise the captions stay and its CanRead answers decide.
    if (reader_->HasSpecialOrgs()) {
      enabled[i] = reader_->SpecialOrgLong(i, name) != FALSE;
      if (enabled[i]) SetText(kLayouts[i], name);
    } else {
      const LOGICAL can[4] = {reader_->CanReadByColumns(), reader_->CanReadByRows(),
                              reader_->CanReadMultipleRows(), reader_->CanReadMultipleColumns()};
      enabled[i] = can[i] != FALSE;
    }
    MakeEnabled(kLayouts[i], enabled[i] ? TRUE : FALSE);
  }
  // The clamp keeps the reader's layout a valid index into enabled before it is used on the next
  // line.
  info.layout = std::clamp(reader_->Layout(), 0, 3);
  if (!enabled[info.layout]) {
    for (int i = 0; i < 3; ++i)
      if (enabled[i]) {
        info.layout = i;
        break;
      }
  }
  RadioButtonSet(kByColumns, 4, short(info.layout));
}

// Takes up to 2000 cells after the first one, which is skipped as the heading: 50 rows with series
// in columns give the texts of rows 1 to 49. The picture is guessed from how these fields vary,
// and the popup and the date check button are enabled only when one was found.
void ImportDialogClass::GuessPicture() {
  // The date texts stand in the block's first column (series in columns) or first row.
  std::vector<std::string> texts;
  if (table_ != nullptr) {
    const DataTable& t = table_->table;
    const bool rows = info.layout == 1;
    const long count = rows ? t.columns : t.rows;
    for (long k = 1; k < count && k <= 2000; ++k)
      texts.push_back(rows ? CellString(t, 0, k) : CellString(t, k, 0));
  }
  reader_->dateStatistics = ScanDateTexts(texts);
  info.picture = GuessDatePicture(reader_->dateStatistics);
  PopupBoxClear(kPicturePopup);
  PopupBoxAddStrings(kPicturePopup, info.picture.empty() ? "None Found" : info.picture.c_str());
  PopupBoxSet(kPicturePopup, 0);
  MakeEnabled(kPicturePopup, info.picture.empty() ? FALSE : TRUE);
  MakeEnabled(kCheckDatesButton, info.picture.empty() ? FALSE : TRUE);
}

void ImportDialogClass::ShowCalendars() {
  SetText(kSourceText, DateSchemeText(info.source).c_str());
  SetText(kTargetText, DateSchemeText(info.target).c_str());
}

void ImportDialogClass::Initialize() {
  // Registered before anything else so that Active finds the dialog while it is still being set
  // up.
  Shown() = this;
  LayoutButtons();
  // Must precede the last row and column fields and the block in info, all of which start from
  // these counts.
  Counts();
  const LOGICAL position = reader_->CanSetPosition();
  for (short i : {kFirstRowField, kFirstRowStepper, kFirstColumnField, kFirstColumnStepper})
    MakeEnabled(i, position);
  SetText(kFirstRowField, "0");
  SetText(kFirstColumnField, "0");
  SetTextFormatted(kLastRowField, "%ld", rows_);
  SetTextFormatted(kLastColumnField, "%ld", columns_);
  for (short i : {kFirstRowStepper, kFirstColumnStepper, kLastRowStepper, kLastColumnStepper})
    SpinButtonSetup(i);
  PopupBoxSetup(kSheetPopup);
  const bool sheets = !reader_->sheetNames.empty();
  for (const std::string& name : reader_->sheetNames) PopupBoxAddStrings(kSheetPopup, name.c_str());
  if (sheets) PopupBoxSet(kSheetPopup, 0);
  MakeEnabled(kSheetLabel, sheets ? TRUE : FALSE);
  MakeEnabled(kSheetPopup, sheets ? TRUE : FALSE);
  info.firstRow = info.firstColumn = 0;
  info.lastRow = rows_;
  info.lastColumn = columns_;
  // GuessPicture clears and fills this popup, so it has to be set up first.
  PopupBoxSetup(kPicturePopup);
  GuessPicture();

  info.source = *target_->WorkingDates();
  info.target = *target_->WorkspaceDates();
  info.targetKnown = target_->WorkspaceDatesAreSet();
  info.targetConfirmed = target_->TargetIsFixed() ? TRUE : FALSE;
  MakeVisible(kDefinesWorkspace, target_->DefinesWorkspace() ? TRUE : FALSE);
  // The tick is decided on the workspace's own calendar, before the source calendar may be adopted
  // below; after that the target would no longer look undated.
  ButtonSet(kDefinesWorkspace, info.target.IsUndatedLike() ? TRUE : FALSE);
  if (!info.source.IsUndatedLike()) {
    // An undated target that is not fixed takes over the file's calendar, in forward order even if
    // the file runs backwards. A dated target is kept, and any difference in frequency is left to
    // compaction.
    if (!target_->TargetIsFixed() && info.target.IsUndatedLike()) {
      info.target = info.source;
      info.target.reversed = 0;
      info.targetConfirmed = TRUE;
    }
    info.targetKnown = TRUE;
  }
  ShowCalendars();
  if (target_->TargetIsFixed()) MakeEnabled(kTargetButton, FALSE);

  // Compaction starts out disabled. This has to stand before QuietDateScan, whose CompactionCheck
  // may enable it again, and which reads the controls set up above through WriteSettings.
  info.compactionPossible = FALSE;
  PopupBoxSetup(kCompactionPopup);
  PopupBoxAddStrings(kCompactionPopup, kCompactions);
  PopupBoxSet(kCompactionPopup, short(std::clamp(LastCompact(), 0, 6)));
  MakeEnabled(kCompactionLabel, FALSE);
  MakeEnabled(kCompactionPopup, FALSE);
  // The file's own dates, shown at once when the reader finds them as DATA would.
  QuietDateScan();
  ShowPreview(true);
}

void ImportDialogClass::MakePreview() {
  // The view is built once, on first showing, and merely hidden afterwards.
  if (preview_ != nullptr) return;
  QWidget* area = SubViewWithTag(Window(), kPreviewArea);
  if (area == nullptr) return;
  auto* layout = new QVBoxLayout(area);
  layout->setContentsMargins(0, 0, 0, 0);
  preview_ = new QTableView(area);
  model_ = new ImportPreviewModel(table_ != nullptr ? &table_->table : nullptr, &info);
  // Parenting the model to the view ties their lifetimes together: deleting the view deletes the
  // model.
  model_->setParent(preview_);
  preview_->setModel(model_);
  preview_->setSelectionMode(QAbstractItemView::ContiguousSelection);
  preview_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Widths from a sample of rows: a file of a million lines must not be measured whole.
  preview_->horizontalHeader()->setResizeContentsPrecision(50);
  preview_->verticalHeader()->setMinimumWidth(preview_->fontMetrics().horizontalAdvance("0") * 12);
  layout->addWidget(preview_);
  preview_->resizeColumnsToContents();
}

void ImportDialogClass::ShowPreview(bool show) {
  if (show) MakePreview();
  // If the dialog has no preview area, MakePreview leaves preview_ null and the dialog stays at
  // its hidden size.
  previewShown_ = show && preview_ != nullptr;
  MakeVisible(kPreviewArea, previewShown_ ? TRUE : FALSE);
  ResizeDlg(kPreviewWidth, previewShown_ ? kShownHeight : kHiddenHeight);
  SetText(kPreviewButton, previewShown_ ? "Hide Preview" : "Show Preview");
}

// Moves a number field by one stepper click and keeps it within low and high. Text that is not a
// valid number, or no text, gives the value passed as empty. With 10 rows, a click up from 10 in
// the last row field computes 11 and is brought back to 10; with unknown counts high is below low
// and no upper limit applies.
void ImportDialogClass::Step(short field, short spin, long low, long high, long empty) {
  double value = 0;
  // Read without bounds and without requiring a value, because the clamping below deals with an
  // out-of-range number.
  const int16_t read = FieldValue(field, &value, kNoValueBound, kNoValueBound, FALSE);
  long next = read == kFieldValid ? long(value) + SpinButtonRead(spin) : empty;
  if (read == kFieldEmpty) next = empty;
  if (next < low) next = low;
  // The limits hold only while the reader knows its counts.
  if (high >= low && next > high) next = high;
  SetTextFormatted(field, "%ld", next);
  // The preview reads the block from info, so the new field value must go there to be seen.
  if (previewShown_) ReadSettings(true);
}

LOGICAL ImportDialogClass::Command(short item, long, long) {
  switch (item) {
    case kByColumns:
    case kByRows:
    case kMultipleRows:
    case kMultipleColumns: {
      // The offset from kByColumns is the layout number, so the four buttons need consecutive item
      // numbers in layout order.
      const int chosen = item - kByColumns;
      if (chosen == info.layout) break;
      info.layout = chosen;
      RadioButtonSet(kByColumns, 4, short(chosen));
      // The reader decides whether its cells differ under the new layout; if not, the loaded table
      // is kept.
      if (reader_->OnLayoutChange(chosen)) Reload(true);
      break;
    }
    case kFirstRowStepper: Step(kFirstRowField, item, 0, rows_ - 1, 0); break;
    case kFirstColumnStepper: Step(kFirstColumnField, item, 0, columns_ - 1, 0); break;
    case kLastRowStepper: Step(kLastRowField, item, 1, rows_, rows_); break;
    case kLastColumnStepper: Step(kLastColumnField, item, 1, columns_, columns_); break;
    case kSheetPopup:
      if (PopupBoxRead(kSheetPopup) != info.sheet) Reload(false);
      break;
    case kCheckDatesButton: DateCheck(); break;
    case kTargetButton: {
      // A separate copy receives the answer, so that cancelling the calendar dialog leaves the
      // target untouched.
      DATEINFO chosen;
      if (!AskCalendar("Target", info.targetKnown ? &info.target : nullptr, &chosen)) break;
      info.target = chosen;
      info.targetKnown = info.targetConfirmed = TRUE;
      ShowCalendars();
      CompactionCheck();
      break;
    }
    case kPreviewButton: ShowPreview(!previewShown_); break;
    case kCopyHeaderButton: CopyHeader(); break;
    default: break;
  }
  return TRUE;
}

// Checks all four fields before storing any, so a bad entry leaves info as it was. First values
// are 0-based and last values are exclusive ends: with 10 rows, first may be 0 to 9 and last 1 to
// 10.
LOGICAL ImportDialogClass::ReadSettings(bool redraw) {
  double first = 0, firstColumn = 0, last = 0, lastColumn = 0;
  auto bound = [](long n) { return n > 0 ? double(n) : kNoValueBound; };
  if (FieldValue(kFirstRowField, &first, 0, rows_ > 0 ? double(rows_ - 1) : kNoValueBound, TRUE) !=
          kFieldValid ||
      FieldValue(kFirstColumnField, &firstColumn, 0,
                 columns_ > 0 ? double(columns_ - 1) : kNoValueBound, TRUE) != kFieldValid ||
      FieldValue(kLastRowField, &last, 1, bound(rows_), TRUE) != kFieldValid ||
      FieldValue(kLastColumnField, &lastColumn, 1, bound(columns_), TRUE) != kFieldValid)
    return FALSE;
  const ImportDialogSettings before = info;
  info.firstRow = long(first);
  info.firstColumn = long(firstColumn);
  info.lastRow = long(last);
  info.lastColumn = long(lastColumn);
  const bool changed = before.firstRow != info.firstRow || before.firstColumn != info.firstColumn ||
                       before.lastRow != info.lastRow || before.lastColumn != info.lastColumn;
  // A change of last column refreshes the preview in any case; the other bounds do so when the
  // caller asked for a redraw.
  if (model_ != nullptr && (before.lastColumn != info.lastColumn || (redraw && changed)))
    model_->Changed();
  return TRUE;
}

// Brings the dialog in line with a newly chosen sheet or layout. The old date statistics are
// dropped, the table is filled afresh, and the counts, last row and column, and guessed picture
// follow from the new cells, in that order.
void ImportDialogClass::Reload(bool layoutChange) {
  info.sheet = std::max<int>(0, PopupBoxRead(kSheetPopup));
  if (!(layoutChange && info.layout == 1)) reader_->SheetReload(info.sheet);
  reader_->dateStatistics = SDATAINFO();
  if (table_ != nullptr) {
    table_->table.Clear();
    table_->ImportToTable();
  }
  Counts();
  SetTextFormatted(kLastRowField, "%ld", rows_);
  SetTextFormatted(kLastColumnField, "%ld", columns_);
  info.lastRow = rows_;
  info.lastColumn = columns_;
  GuessPicture();
  const LOGICAL sheets = reader_->AllowSheetSelection();
  MakeEnabled(kSheetLabel, sheets);
  MakeEnabled(kSheetPopup, sheets);
  if (model_ != nullptr) {
    model_->Changed();
    if (preview_ != nullptr) preview_->resizeColumnsToContents();
  }
  if (previewShown_ && !ReadSettings(true)) previewShown_ = false;
}

// Translates info into the reader's fields. It runs before every date scan as well as on
// acceptance, so it must be repeatable; accepted adds the dropping of the cells.
void ImportDialogClass::WriteSettings(bool accepted) {
  EBaseRead& r = *reader_;
  r.layout = info.layout;
  // The fourth layout, number 3, has no organisation value, so the reader's own is left in place.
  if (info.layout <= 2) r.organisation = info.layout;
  r.top = info.firstRow;
  r.left = info.firstColumn;
  r.skipLines = info.firstRow;
  // The reader's bounds are inclusive: lastRow 10 of 50 becomes bottom 9. A block that reaches the
  // end is passed as open instead of as a number.
  r.bottom = info.lastRow == rows_ ? kOpenBound : info.lastRow - 1;
  r.right = info.lastColumn == columns_ ? kOpenBound : info.lastColumn - 1;
  const bool datedTarget = info.target.dateClass > kCalendarIrregular || info.target.panelForm != kPanelNone;
  // An undated target without a panel has no calendar to give the workspace, so the tick counts
  // only with a dated or panel target.
  r.definesWorkspace = ButtonRead(kDefinesWorkspace) && datedTarget ? TRUE : FALSE;
  r.targetDates = info.target;
  r.targetDatesConfirmed = info.targetConfirmed;
  // The reader classifies the dates again when it reads: the answer to the gaps question
  // must reach it, or the rows would be placed at their dates after all.
  r.mappedDates = info.source.dateClass == kCalendarMapped ? TRUE : FALSE;
  if (info.compactionPossible) {
    const int chosen = std::max<int>(0, PopupBoxRead(kCompactionPopup));
    // The reader's codes start one above the popup's rows: Average, row 0, is sent as 1.
    r.compaction = chosen + 1;
    LastCompact() = chosen;
  } else if (info.source.IsUndatedLike() || info.target.IsUndatedLike()) {
    r.compaction = info.source.panelForm == kPanelIndividuals && info.target.panelForm == kPanelIndividuals
                       ? -2
                       : -1;
  } else {
    r.compaction = kCompactNone;
  }
  // Comes before ClearSheet because it locates the date columns in the table the reader holds.
  UsePicture();
  // A reader that drops its cells here must have them again before it reads: the date check
  // and the dialog's own scan only look at the settings.
  if (accepted) r.ClearSheet();
  if (r.sheetNames.empty()) {
    r.sheetFlag = FALSE;
  } else if (info.sheet > 0 && size_t(info.sheet) < r.sheetNames.size()) {
    r.sheetName = r.sheetNames[size_t(info.sheet)];
    r.sheetFlag = TRUE;
  }
}

// Call it after info.source has been set: an undated, unfixed target then adopts that calendar, as
// in Initialize. Since the target may change here, the compaction choice has to be worked out
// afterwards.
void ImportDialogClass::ResetSourceScheme() {
  if (!target_->TargetIsFixed() && info.target.IsUndatedLike()) {
    info.target = info.source;
    info.target.reversed = 0;
    info.targetConfirmed = TRUE;
  }
  info.targetKnown = TRUE;
  ShowCalendars();
}

void ImportDialogClass::CompactionCheck() {
  // Compares the two calendars; the popup is offered just for the kNeedsCompaction answer, and
  // WriteSettings reads it only then.
  info.compactionPossible = DatesExpandOrCompact(info.source, info.target) == kNeedsCompaction ? TRUE : FALSE;
  MakeEnabled(kCompactionLabel, info.compactionPossible);
  MakeEnabled(kCompactionPopup, info.compactionPossible);
}

void ImportDialogClass::UsePicture() {
  EBaseRead& r = *reader_;
  // Any picture from an earlier pass is removed first, so that LocateParts below shows what the
  // reader finds without one.
  r.datePicture = DATETOKEN();
  r.datePictureNeeded = FALSE;
  // The reader's own reading of dates first, the one DATA gives the file without DATEFORM:
  // the guessed picture is wanted only where that finds no column of dates. (A guess such
  // as yQp for 1950Q1 is no picture the reader can read: its Q would be the period.)
  if (table_ != nullptr) {
    table_->LocateParts();
    if (table_->dateColumns > 0) return;
  }
  if (info.picture.empty()) return;
  DATETOKEN guessed(info.picture.c_str());
  // errorHandling is global state, so it is restored on both the normal and the catch path;
  // otherwise later errors would be handled in the mode meant for this trial.
  const int32_t handling = errorHandling;
  errorHandling = 2;  // a guess the reader refuses is no picture, not the user's error
  try {
    guessed.ParseFormatString();
  } catch (int) {
    errorHandling = handling;
    return;
  }
  errorHandling = handling;
  r.datePicture = guessed;
  r.datePictureNeeded = TRUE;
  // The parts are located a second time, now with the picture in place, as the first attempt found
  // no date column.
  if (table_ != nullptr) table_->LocateParts();
}

// Tries the file's dates while the dialog opens, without reporting failures. The found calendar is
// taken over only if it is dated, has no panel and leaves no missing observations; in other cases
// info.source stays as it was.
void ImportDialogClass::QuietDateScan() {
  if (table_ == nullptr) return;
  WriteSettings();
  const int32_t handling = errorHandling;
  errorHandling = 2;  // dates that do not read are left for the date check to explain
  // ScanDates turns a thrown int into FALSE, so control comes back here and the saved error mode
  // is restored.
  const LOGICAL scanned = ScanDates();
  errorHandling = handling;
  const DATEINFO found = reader_->sourceDates;
  // Dates with gaps need the user's answer to the gaps question: the date check asks it.
  if (!scanned || !reader_->hasCalendar || found.IsUndatedLike() || found.panelForm != kPanelNone ||
      reader_->sourceMissing > 0)
    return;
  info.source = found;
  ResetSourceScheme();
  CompactionCheck();
}

// Leaves its result in the reader: callers pick up sourceDates and sourceMissing from there after
// TRUE.
LOGICAL ImportDialogClass::ScanDates() {
  try {
    if (table_ != nullptr) table_->LocateParts();
    reader_->ScanForDates();
  } catch (int) {
    return FALSE;  // the reader has said why
  }
  return TRUE;
}

void ImportDialogClass::DateCheck() {
  if (!ReadSettings(false)) return;
  WriteSettings();
  // The check looks at the dates as the file has them, whatever was answered before.
  reader_->mappedDates = FALSE;
  if (!ScanDates()) return;
  const DATEINFO scanned = reader_->sourceDates;
  // The gaps question is for dated files without panels; an undated file or a panel goes straight
  // on.
  if (scanned.panelForm == kPanelNone && !scanned.IsUndatedLike() && reader_->sourceMissing > 0) {
    ImportYesNo question(target_, DateSchemeText(scanned).c_str(), reader_->sourceMissing);
    if (question.Process()) {
      if (question.choice == 2) {
        // Storing the mapped calendar as the source is what carries the answer on: WriteSettings
        // derives the reader's mappedDates from it.
        info.source = MappedDatesCalendar();
        ResetSourceScheme();
        return;
      }
      if (question.choice == 1) return;
    }
  }
  if (!ScanDates()) return;
  info.source = reader_->sourceDates;
  ResetSourceScheme();
  CompactionCheck();
}

void ImportDialogClass::CopyHeader() {
  if (!ReadSettings(false) || table_ == nullptr) return;
  const DataTable& t = table_->table;
  std::string text;
  // Copies the rows above the block, or the first row when the block starts at the top: firstRow 3
  // gives rows 0 to 2, and firstRow 0 gives row 0. All columns are included, whatever the block's
  // own columns are.
  const long lines = std::max<long>(1, info.firstRow);
  for (long row = 0; row < lines && row < t.rows; ++row) {
    for (long column = 0; column < t.columns; ++column) {
      if (column > 0) text += '\t';
      text += CellString(t, row, column);
    }
    text += '\n';
  }
  if (QClipboard* clip = QGuiApplication::clipboard()) clip->setText(QString::fromStdString(text));
}

LOGICAL ImportDialogClass::Verify() {
  if (!ReadSettings(false)) return FALSE;
  // A target with neither dates nor a panel may be an oversight, so the user has to agree to it; a
  // yes marks it confirmed for the reader, a no keeps the dialog open.
  if (info.target.dateClass == kCalendarUndated && info.target.panelForm == kPanelNone) {
    if (!YesNoBox("No dates are set for target. Is that correct?", TRUE)) return FALSE;
    info.targetConfirmed = TRUE;
  }
  return TRUE;
}

void ImportDialogClass::OnAcceptance() {
  WriteSettings(true);
  // The chosen sheet read again, as the reader's own read of the file would have it.
  long rows = 0, columns = 0;
  if (table_ != nullptr) table_->SheetDims(rows, columns);
}

LOGICAL ImportDialogClass::HelpIDs(long& id, const char*& topic) {
  id = 510;
  topic = "dialogdataotherwizard";
  return TRUE;
}

namespace yn = item::ImportYesNoDialog;

void ImportYesNo::Initialize() {
  char text[1024];
  std::snprintf(text, sizeof text,
                "File date scheme %s leaves %ld missing observations. If you want data *without "
                "gaps*, answer <<No Gaps/Undated>> and treat data as undated or <<No Gaps/Mapped "
                "Dates>>If you want to accept data with gaps, answer <<With Gaps/Dated>>.You can "
                "also choose a coarser target frequency and compact the data.",
                scheme_.c_str(), missing_);
  SetText(yn::kQuestion, text);
  // Mapped dates are offered only by a target that can handle them. A null target hides that
  // button, which is why Verify can use target_ once choice is 2.
  mapped_ = target_ != nullptr && target_->CanHandleMappedDates();
  choice = 0;
  Show();
}

void ImportYesNo::Show() {
  RadioButtonSet(yn::kWithGaps, mapped_ ? 3 : 2, short(choice));
  MakeVisible(yn::kMapped, mapped_ ? TRUE : FALSE);
  const LOGICAL julian = mapped_ && choice == 2 ? TRUE : FALSE;
  MakeVisible(yn::kJulianLabel, julian);
  MakeVisible(yn::kJulianField, julian);
}

LOGICAL ImportYesNo::Command(short item, long, long) {
  if (item >= yn::kWithGaps && item <= yn::kMapped) {
    // The offset gives 0 for gaps kept, 1 for undated and 2 for mapped dates; Show then reveals
    // the name field for 2 alone.
    choice = item - yn::kWithGaps;
    Show();
  }
  return TRUE;
}

LOGICAL ImportYesNo::Verify() {
  if (choice != 2) return TRUE;
  std::string name;
  // The name must pass as a field entry and then satisfy the target, which may hold its own reason
  // for refusing; "Bad Name" stands in when it gives none.
  if (FieldName(yn::kJulianField, name, TRUE) == kFieldValid && target_->JulianSeriesCheck(name.c_str()))
    return TRUE;
  const char* why = target_->GUIErrorMessage();
  ShowAlert(why != nullptr ? why : "Bad Name");
  SelectItemText(yn::kJulianField, 0, 32767);
  return FALSE;
}

void ImportYesNo::OnAcceptance() {
  // For the other answers julianName is left unchanged.
  if (choice == 2) FieldName(yn::kJulianField, julianName, TRUE);
}

LOGICAL ImportYesNo::HelpIDs(long& id, const char*& topic) {
  id = 19570;
  topic = "dateschemechoice";
  return TRUE;
}

// FALSE means either that there is nothing to ask about or that the user cancelled.
LOGICAL ImportVerifyOrg(EDataTarget* target) {
  if (target == nullptr || target->reader == nullptr) return FALSE;
  ImportDialogClass dialog(target);
  return dialog.Process() ? TRUE : FALSE;
}

LOGICAL ImportVerifyDates(EDataTarget* target) {
  // The target and its reader must be set, as neither is tested here. Cancelling leaves the
  // reader's targetDates unchanged.
  EBaseRead& r = *target->reader;
  DATEINFO chosen;
  if (!AskCalendar("Data File", r.targetDatesSet ? &r.targetDates : nullptr, &chosen)) return FALSE;
  r.targetDates = chosen;
  return TRUE;
}

// Has to run before the first import that should ask, since these two hooks connect the data
// target code to the dialogs.
void InstallImportDialogs() {
  dataTargetHooks.verifyOrg = ImportVerifyOrg;
  dataTargetHooks.verifyDates = ImportVerifyDates;
}

}  // namespace zota
