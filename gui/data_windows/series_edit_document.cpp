/*
 * Shows one series as a grid of cells and turns typing, keys, mouse, paste and toolbar commands
 * into changes of the model that holds the values. One of the Start calls sets name and calendar,
 * then WindowSet loads the values and fixes the first row. Grid cells and model entries are
 * converted through CellEntry and EntryCell, which both depend on topRow_, so it is computed again
 * whenever the series grows, shrinks or gets a new layout. User changes are recorded for undo
 * before the model is touched, because the record needs the old value; ProcessUndo and ProcessRedo
 * later replay those records. Focus is kept both in the grid axes and in model.focusEntry, and
 * Relayout restores the first from the second.
 */
#include "gui/data_windows/series_edit_document.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <QClipboard>
#include <QGuiApplication>

#include "base/devices_memory.h"
#include "base/memhandle.h"
#include "datafiles/text/delimited_reader.h"
#include "gui/data_windows/data_edit_dialog.h"
#include "gui/data_windows/quick_graphs.h"
#include "gui/data_windows/quick_stats.h"
#include "gui/dialogs/date_dialog.h"
#include "gui/dialogs/small_dialogs.h"
#include "gui/framework/clipboard.h"
#include "gui/framework/gui_application.h"
#include "gui/framework/key_codes.h"
#include "gui/framework/menu_table.h"
#include "gui/framework/menus.h"
#include "gui/framework/printing/base_printer.h"
#include "gui/framework/toolbar.h"
#include "gui/platform/scroll_view.h"
#include "reports/spread_report.h"

namespace zota {

// Without a parent the window is editable. The methods below that change values test browseOnly_,
// not readOnly, so the two must agree from the start.
TSEditDocument::TSEditDocument(EDocument* parentDoc)
    : ETwoDDisplayDocument(FALSE, 0, 1) {
  parent = parentDoc;
  readOnly = parentDoc != nullptr ? parentDoc->IsReadOnly() : FALSE;
  browseOnly_ = readOnly != FALSE;
  disabled = browseOnly_ ? TRUE : FALSE;
}

// Only notes what to load; the values themselves are fetched by WindowSet. A negative count is
// taken as 0 and a null name as an empty one.
LOGICAL TSEditDocument::Start(const char* name, const DATEINFO& dates, long count) {
  model.seriesName.assign(name ? name : "");
  model.dates = dates;
  count_ = std::max<long>(count, 0);
  return TRUE;
}

// An empty name counts as none. The count stays 0, so WindowSet will not ask InitialData for
// values. On cancel the calendar in the model is untouched, but the name has already been
// replaced.
LOGICAL TSEditDocument::Start(const char* name) {
  model.seriesName = name != nullptr && *name != 0 ? std::string(name)
                                                   : NextAnonymousEditName(AnonymousForm());
  count_ = 0;
  DATEINFO chosen;
  if (!AskCalendar(model.seriesName.c_str(), nullptr, &chosen)) return FALSE;
  model.dates = chosen;
  return TRUE;
}

void TSEditDocument::WindowSet() {
  // At least one element is allocated, so that an empty series still has a buffer to point to.
  // Prefilling with missing means that entries InitialData leaves alone, as the base version does,
  // load as missing values.
  std::vector<double> values(size_t(std::max<long>(count_, 1)), missing);
  if (count_ > 0) InitialData(values.data(), count_);
  model.Load(model.seriesName.c_str(), model.dates, values.data(), count_);
  // Needs the first entry that Load has just set. The modified flag is cleared last, so a freshly
  // loaded window does not count as changed.
  ResetRows();
  SetWindowTitle();
  SetModifiedFlag(FALSE);
}

std::string TSEditDocument::ParentName() const {
  return parent != nullptr ? parent->GetTitle() : std::string();
}

void TSEditDocument::SetBrowseOnly() {
  browseOnly_ = true;
  disabled = TRUE;
  SetWindowTitle();
}

void TSEditDocument::SetWindowTitle() {
  SetTitle(SeriesEditTitle(model.seriesName, browseOnly_, ParentName()).c_str(), FALSE);
}

// Makes grid row 0 the model row of the first entry. Anything that moves the first entry or
// changes the cells per row must call this before cells are converted again.
void TSEditDocument::ResetRows() {
  long row = 0, column = 0;
  model.RowColumn(model.firstEntry, &row, &column);
  topRow_ = row;
}

// The result can lie outside the series, because the first and last rows may have blank cells
// before the first entry or after the last; callers must test or clamp it. With topRow_ 3, grid
// row 2 reads model row 5; if that row starts at entry 20, column 1 is entry 21.
long TSEditDocument::CellEntry(SCROLLCOORD row, SCROLLCOORD column) const {
  return model.RowStart(long(row) + topRow_) + long(column);
}

void TSEditDocument::EntryCell(long entry, SCROLLCOORD* row, SCROLLCOORD* column) const {
  long r = 0, c = 0;
  model.RowColumn(entry, &r, &c);
  *row = SCROLLCOORD(r - topRow_);
  *column = SCROLLCOORD(c);
}

// Rows run from topRow_ to the row of the last entry, both included: with topRow_ 2 and the last
// entry in model row 9 there are 8 rows.
void TSEditDocument::GetDimensions(SCROLLCOORD& rows, SCROLLCOORD& columns) {
  long last = 0, column = 0;
  model.RowColumn(model.lastEntry, &last, &column);
  rows = SCROLLCOORD(last - topRow_ + 1);
  columns = SCROLLCOORD(model.perRow);
}

// Blank cells around the series return before the selection test, so they are not marked as
// selected. An empty selection is stored as 0 to -1, which no entry can satisfy.
CONTENTFLAG TSEditDocument::Content(SCROLLCOORD row, SCROLLCOORD column, char* text,
                                    CELLFORMAT& format) {
  const long e = CellEntry(row, column);
  format.justification = kJustRight;
  if (e < model.firstEntry || e > model.lastEntry) {
    text[0] = '\0';
    return kContentDistinct;
  }
  std::snprintf(text, kTextSize, "%s", model.CellText(model.At(e)).c_str());
  format.selected = e >= model.selectFirst && e <= model.selectLast ? 1 : 0;
  return kContentCell;
}

void TSEditDocument::HBorder(SCROLLCOORD column, char* text, JSTATE& justification) {
  std::snprintf(text, kTextSize, "%s", model.ColumnTitle(long(column)).c_str());
  justification = kJustCentre;
}

void TSEditDocument::VBorder(SCROLLCOORD row, char* text, JSTATE& justification) {
  std::snprintf(text, kTextSize, "%s", model.RowLabel(long(row) + topRow_).c_str());
  justification = kJustRight;
}

// One character more than the cell text, as spacing: 10 characters give a column 11 character
// widths wide. OnLayoutChange divides by this width to find how many cells fit.
double TSEditDocument::HColumnWidth(SCROLLCOORD) {
  return double(model.cellChars) * charWidth + charWidth;
}

double TSEditDocument::VBorderWidth(SCROLLCOORD) { return 12 * charWidth + charWidth; }

void TSEditDocument::GetHeader(short line, char* text) {
  if (line == 0) std::snprintf(text, kTextSize, "%s", model.HeaderLine().c_str());
}

// Returns 1 only for a real number. A cell outside the series and a missing value inside it both
// give -2, so the code alone does not tell them apart.
int TSEditDocument::CellValue(SCROLLCOORD row, SCROLLCOORD column, double& value) {
  const long e = CellEntry(row, column);
  if (e < model.firstEntry || e > model.lastEntry) {
    value = missing;
    return -2;
  }
  value = model.At(e);
  return IsMissing(value) ? -2 : 1;
}

// Decides only whether the text is acceptable and stores nothing; PostEditResults does the
// storing. A browse-only window refuses without the failure handling, which is meant for bad text.
LOGICAL TSEditDocument::CheckFieldEdit(const char* text) {
  double value = 0;
  if (browseOnly_) return FALSE;
  if (CheckTypedText(text, &value) != TypedText::kRefused) return TRUE;
  FailedFieldEdit();
  return FALSE;
}

void TSEditDocument::PostEditResults(const char* text) {
  double value = 0;
  // The text is read a second time because CheckFieldEdit does not keep the number. The verdict is
  // not looked at here, so the text must already have passed that check.
  CheckTypedText(text, &value);
  const long e = CellEntry(editRow, editColumn);
  if (e < model.firstEntry || e > model.lastEntry) return;
  PrepareUndo("Edit");
  // Must come before the assignment below: model.At(e) still holds the old value here, and undo
  // puts that one back.
  Record(kEdited, e, model.At(e), value);
  FinishUndo();
  model.NoteValue(value);
  model.At(e) = value;
  SetModifiedFlag(TRUE);
  // The typed text leaves the cell: the stored value is drawn in its place.
  if (drawingView != nullptr) ReDisplayCell(editRow, editColumn);
  // Save follows the change at once: its key works without a menu opened first.
  if (theGui != nullptr && theGui->documents.FrontDocument() == this) theGui->menus.MenuItemActivate(cmd::kSave, TRUE);
}


void TSEditDocument::FinalPrep() {
  ETwoDDisplayDocument::FinalPrep();
  // Other windows learn that an editor is ready (a program window waiting on it, say).
  if (theGui != nullptr) theGui->Broadcast(kSpecialEditorReady, static_cast<EDocument*>(this));
}

void TSEditDocument::AdjustStandardMenus() {
  if (theGui == nullptr) return;
  EMenu& menus = theGui->menus;
  for (int command : {cmd::kClose, cmd::kSave, cmd::kPrint, cmd::kCopy, cmd::kSelectAll, cmd::kFind,
                      cmd::kChangeLayout, cmd::kQuickGraph, cmd::kQuickHistogram, cmd::kQuickBoxPlot,
                      cmd::kQuickCorrelations, cmd::kQuickStatistics})
    menus.MenuItemActivate(command, TRUE);
  for (int command : {cmd::kSaveAs, cmd::kExport, cmd::kImport, cmd::kCut, cmd::kCopySpecial, cmd::kClear,
                      cmd::kFindNext, cmd::kReplace, cmd::kCovarianceMatrix, cmd::kViewData})
    menus.MenuItemActivate(command, FALSE);
  menus.MenuItemActivate(cmd::kPaste, CanPaste());
  menus.MenuItemChange(cmd::kChangeLayout, "Change Layout");
}

// With naturalPerRow below 1 the cells per row follow the window width. For a width of 700, a
// charWidth of 7 and 10-character cells, the border takes 91 and each column 77, so 609 / 77 gives
// 7 whole cells. A new number of cells per row moves entries to other rows, hence the ResetRows.
// The charWidth test avoids dividing by zero before the font is measured.
void TSEditDocument::OnLayoutChange() {
  if (model.naturalPerRow < 1 && charWidth > 0) {
    const double available = Extent().width() - VBorderWidth(0);
    model.SetVisibleCells(long(available / HColumnWidth(0)));
    ResetRows();
  }
  ETwoDDisplayDocument::OnLayoutChange();
}

namespace {

// The third field is the number DoToolBar switches on; it is independent of the position in the
// table, as 17 between 13 and 14 shows. The table is handed over without a length, so the entry
// with the null name must stay last.
const TOOLBARITEM DataEditTools[] = {
    {"SelectAll", nullptr, 1, 0},    {"ChangeLayout", nullptr, 2, 0}, {"Print", nullptr, 3, 0},
    {"Copy", nullptr, 4, 0},         {"Paste", nullptr, 5, 0},        {"Insert", nullptr, 6, 0},
    {"Remove", nullptr, 7, 0},       {"MissingValue", nullptr, 8, 0}, {"Undo", nullptr, 9, 0},
    {"Redo", nullptr, 10, 0},        {"FindMaximum", nullptr, 11, 0}, {"FindMinimum", nullptr, 12, 0},
    {"Search", nullptr, 13, 0},      {"BasicStats", nullptr, 17, 0},  {"TSGraph", nullptr, 14, 0},
    {"Histogram", nullptr, 15, 0},   {nullptr, nullptr, -1, 0},
};

}  // namespace

LOGICAL TSEditDocument::ToolbarSpecs(const TOOLBARITEM*& items, const char*& name) {
  items = DataEditTools;
  name = "TimeSeriesEdit";
  return TRUE;
}

// The case numbers must match those in DataEditTools. The result is TRUE whatever the command
// returned, so a cancelled dialog or a refused focus move is not reported to the caller.
LOGICAL TSEditDocument::DoToolBar(int tool) {
  switch (tool) {
    case 1: DoSelectAll(); break;
    case 2: DoChangeLayout(); break;
    case 3: DoPrint(); break;
    case 4: DoCopy(); break;
    case 5: DoPaste(); break;
    case 6: InsertMissingAtFocus(); break;
    case 7: RemoveFocus(); break;
    case 8: MissingAtFocus(); break;
    case 9: DoUndo(); break;
    case 10: DoRedo(); break;
    case 11: MoveFocusTo(model.FindExtreme(true)); break;
    case 12: MoveFocusTo(model.FindExtreme(false)); break;
    case 13: DoFind(); break;
    case 14: DoMenuCommand(cmd::kQuickGraph); break;
    case 15: DoMenuCommand(cmd::kQuickHistogram); break;
    case 17: DoMenuCommand(cmd::kQuickStatistics); break;
    default: break;
  }
  return TRUE;
}

LOGICAL TSEditDocument::DoMenuCommand(int command) {
  if (command == cmd::kQuickBoxPlot) return TRUE;
  if (command != cmd::kQuickGraph && command != cmd::kQuickHistogram &&
      command != cmd::kQuickCorrelations && command != cmd::kQuickStatistics)
    return FALSE;
  // The values as they stand, as entries 1 to count of a calendar starting at the first.
  const long count = model.Count();
  // The extra element lets the values be addressed from 1, and element 0 just stays missing. For
  // entries 3 to 5 the count is 3 and the values go to elements 1 to 3.
  std::vector<double> values(size_t(count) + 1, missing);
  for (long e = model.firstEntry; e <= model.lastEntry; ++e)
    values[size_t(e - model.firstEntry + 1)] = model.At(e);
  RANGEINFO range;
  range.start = 1;
  range.end = count;
  DATEINFO calendar = model.dates;
  // Entries count from 0 and calendar periods from 1, hence the + 1. If the first entry is 2, the
  // new calendar is based on period 3 of the old one, so value 1 keeps its own date.
  DATEINFO::DateBaseSetRelative(int32_t(model.firstEntry + 1), &model.dates, &calendar);
  const char* name = model.seriesName.c_str();
  switch (command) {
    case cmd::kQuickGraph: QuickTSGraph(values.data(), range, calendar, name); break;
    case cmd::kQuickHistogram: QuickFrequencyPlot(values.data(), range, name); break;
    case cmd::kQuickCorrelations: QuickCorrelationPlot(values.data(), range, name, 0); break;
    default: BasicStats(name, values.data(), 1, count); break;
  }
  return TRUE;
}

LOGICAL TSEditDocument::DoCopy() { return DoCopyToClip(); }

// Without a selection the focus entry alone is exported, so a copy yields one value. The block is
// kept in exportBlock_ and each call replaces it; a count must therefore be asked for, with the
// wanted selectionOnly, before ExportCellContents is used.
const SeriesEditModel::ExportBlock& TSEditDocument::ExportBlockFor(LOGICAL selectionOnly) {
  long first = model.firstEntry, last = model.lastEntry;
  if (selectionOnly) {
    first = model.selectFirst;
    last = model.selectLast;
    if (last < first) first = last = FocusEntry();
  }
  // The cell hooks read the block the counts gave.
  exportBlock_ = model.BlockOf(first, last);
  return exportBlock_;
}

long TSEditDocument::ExportCountRows(LOGICAL selectionOnly) {
  return ExportBlockFor(selectionOnly).rows;
}

long TSEditDocument::ExportCountFields(LOGICAL selectionOnly) {
  return ExportBlockFor(selectionOnly).cells;
}

void TSEditDocument::ExportCellContents(long row, long field, CSTRING& text, double& value,
                                        TEXPORTFIELD& kind, CELLFORMAT& format) {
  format = CELLFORMAT{};
  format.width = model.cellChars;
  format.fill = '0';
  format.justification = kJustRight;
  // A negative entry marks a position of the block that holds no value, and it is exported as
  // blank. A missing value inside the series is different: it goes out as a real with its own
  // text.
  const long e = model.BlockEntry(exportBlock_, row, field);
  if (e < 0) {
    text.Set("");
    value = missing;
    kind = kExportBlank;
    return;
  }
  text.Set(model.TrimmedText(e).c_str());
  value = model.At(e);
  kind = kExportReal;
}

namespace {

// Print job for one run of DoPrint. It only borrows the document, which must outlive it.
class EditSeriesPrintController : public EPrinterJob {
 public:
  explicit EditSeriesPrintController(TSEditDocument* doc) : doc_(doc) {}
  short Print() override {
    BasePrinter& p = *printer;
    const SeriesEditModel& m = doc_->model;
    p.ClearStops();
    p.currentLine = 0;
    if (!p.PrinterOpenDoc(m.seriesName.c_str(), PRINTMODE(0))) return 1;
    footer = ChartFooter;
    p.printerFooter = ChartFooter;
    // The series printer counts from 1 while entries count from 0, so entries 0 to 11 are passed
    // as 1 to 12, together with a pointer to entry zero.
    SeriesPrint(m.EntryZero(), int(m.firstEntry + 1), int(m.lastEntry + 1), m.seriesName.c_str(),
                &m.dates, nullptr, nullptr);
    if (p.newPagePending == 0) {
      p.PrintFooter();
      p.PageFeed();
    }
    p.PrinterCloseDoc();
    return 1;
  }

 private:
  TSEditDocument* doc_;
};

}  // namespace

// Installs a temporary job on the shared printer and runs it. A refused setup or a batch that does
// not open gives FALSE, but the batch is closed and the previous job put back on that path too.
LOGICAL TSEditDocument::DoPrint() {
  if (ThePrinter() == nullptr) return FALSE;
  BasePrinter& printer = *ThePrinter();
  EditSeriesPrintController job(this);
  EPrinterJob* previous = printer.job;
  job.printer = &printer;
  printer.job = &job;
  LOGICAL printed = FALSE;
  if (printer.Setup(FALSE) && printer.PrinterOpenBatch()) {
    printer.PrintJob();
    printed = TRUE;
  }
  printer.PrinterCloseBatch();
  // The job lives on this stack: the printer must not keep it.
  printer.job = previous;
  return printed;
}

// Passes the clipboard text through a memory unit to the delimited-text reader, which fills a
// table for PasteTable. FALSE means that no text could be fetched; text that is not a table gives
// TRUE with nothing changed.
LOGICAL TSEditDocument::DoPaste() {
  if (browseOnly_ || theGui == nullptr || !theGui->clipboard.ClipboardOpen(0)) return FALSE;
  EClipboard& clip = theGui->clipboard;
  if (!clip.ClipboardCheckTypes(kClipText)) return FALSE;
  std::unique_ptr<EMemoryHandle> bytes(EMemoryHandle::Create(1, kPermanent));
  if (!clip.ClipboardGetData(kClipText, bytes.get())) return FALSE;
  MEMORYUNIT unit("paste");
  unit.Write(static_cast<const char*>(bytes->data), 1, size_t(bytes->count));
  // Writing leaves the position at the end, so the unit is rewound for the reader to start at the
  // first byte.
  unit.Seek(0, SEEK_SET);
  DataPRN reader(DataPRN::kCommaOrBlank);
  reader.SetUnit(&unit);
  std::unique_ptr<SPREADREPORT> table(SPREADREPORT::Create(kPermanent, FALSE));
  // A clipboard without a readable table pastes nothing.
  if (!reader.Header()) return TRUE;
  reader.ImportToTable(table.get());
  PasteTable(*table);
  return TRUE;
}

// Fills entries in sequence from the focus, whatever the shape of the table. With entries 0 to 6
// and the focus on 5, four values overwrite 5 and 6 and add 7 and 8. PrepareUndo and FinishUndo
// enclose the whole loop, so one undo takes back the paste.
void TSEditDocument::PasteTable(const SPREADREPORT& table) {
  if (browseOnly_) return;
  long target = FocusEntry();
  PrepareUndo("Paste");
  SPRDCELL cell;
  for (long r = 0; r < table.BoundRows(); ++r) {
    for (long c = 0; c < table.BoundColumns(); ++c) {
      // A cell that cannot be read is skipped without advancing the target, so the next value
      // closes the gap. A cell that is read but is not a number does take an entry, as missing.
      if (!table.GetCell(r, c, cell)) continue;
      const double value = cell.Kind() == kCellInteger ? double(cell.integer)
                           : cell.Kind() == kCellReal  ? cell.value
                                                       : missing;
      if (target > model.lastEntry) {
        // An added entry gets two records, this one and the edit below. Undone in reverse order,
        // the value first goes back to missing and then the entry is removed.
        Record(kAdded, target, missing, missing);
        model.Insert(target, missing);
      }
      Record(kEdited, target, model.At(target), value);
      model.NoteValue(value);
      model.At(target) = value;
      ++target;
    }
  }
  SetModifiedFlag(TRUE);
  FinishUndo();
  Relayout();
}

// The operation name completes the label, as in "Undo Paste". With nothing to undo the name is
// empty and the item is disabled.
EPopupMenu* TSEditDocument::DoContextualMenu(EPOINT) {
  std::string undo, redo;
  const LOGICAL canUndo = GetUndoCode(undo), canRedo = GetRedoCode(redo);
  auto* menu = new EPopupMenu;
  menu->AddItem(("Undo " + undo).c_str(), cmd::kUndo, canUndo);
  menu->AddItem(("Redo " + redo).c_str(), cmd::kRedo, canRedo);
  menu->AddItem("Copy", cmd::kCopy, TRUE);
  menu->AddItem("Paste", cmd::kPaste, CanPaste());
  menu->AddItem(nullptr, 0, TRUE);
  // These reach the miscellaneous-command handling, which the editor leaves as it is; the
  // toolbar does the same operations.
  menu->AddItem("Insert Value", 11001, TRUE);
  menu->AddItem("Remove Value", 11002, TRUE);
  menu->AddItem("Missing Value", 11003, TRUE);
  return menu;
}

LOGICAL TSEditDocument::DoChangeLayout() {
  // Passes -1 when the cells per row follow the window width, since model.perRow then holds only
  // the number that happens to fit now.
  long perRow = model.naturalPerRow >= 1 ? model.perRow : -1;
  long digits = model.digits, decimals = model.decimals;
  DataEditDialogClass dialog(&perRow, &digits, &decimals, model.naturalPerRow);
  if (!dialog.Process()) return FALSE;
  model.ApplyLayout(perRow, digits, decimals);
  // Has to run before Relayout: it may work out the cells per row again, and Relayout places the
  // focus by that number.
  OnLayoutChange();
  Relayout();
  return TRUE;
}

LOGICAL TSEditDocument::DoFind() {
  double target = missing;
  if (!AskValueToFind(&target)) return TRUE;
  const long found = model.FindValue(target);
  if (found < 0)
    ShowAlert("Not found");
  else
    MoveFocusTo(found);
  return TRUE;
}

// The anchor is left where it was, so a later move with Shift selects from the old anchor and not
// from the first entry.
LOGICAL TSEditDocument::DoSelectAll() {
  model.selectFirst = model.firstEntry;
  model.selectLast = model.lastEntry;
  if (drawingView != nullptr) Invalidate();
  return TRUE;
}

LOGICAL TSEditDocument::IsCloseOK() {
  // The typed text is stored and the field opened again on its cell, so a window that stays
  // (Cancel) goes on editing there.
  const bool terminating = theGui != nullptr && theGui->Terminating();
  // Text that is refused stops the close before any save question. When the program is terminating
  // the open field is not examined, and only the save question decides.
  if (!browseOnly_ && !terminating && EditFieldHasChanged() && !SwitchFieldEdit(editRow, editColumn, FALSE)) {
    return FALSE;
  }
  return IsCloseOKTest(HasBeenModified());
}

// The focus cell may be one of the blank cells around the series, so the result is clamped: in a
// series of entries 0 to 9, a cell that stands for entry 11 gives 9. Callers can use it as a valid
// entry without a test.
long TSEditDocument::FocusEntry() {
  const long e = CellEntry(RowAxis().focus, ColAxis().focus);
  return std::clamp(e, model.firstEntry, model.lastEntry);
}

// Sets the axes directly, without scrolling or opening the field; MoveFocusTo uses ChangeFocus for
// that.
void TSEditDocument::SetFocusEntry(long entry) {
  entry = std::clamp(entry, model.firstEntry, model.lastEntry);
  SCROLLCOORD row = 0, column = 0;
  EntryCell(entry, &row, &column);
  RowAxis().focus = row;
  ColAxis().focus = column;
  model.focusEntry = entry;
}

// Only the entries directly next to the series extend it. With entries 0 to 9, moving to 10 adds a
// missing value there, while 11 is clamped to 9; in a browse-only window 10 becomes 9 as well.
LOGICAL TSEditDocument::MoveFocusTo(long t) {
  const long focus = FocusEntry();
  const bool outside = t == model.firstEntry - 1 || t == model.lastEntry + 1;
  if (!outside || browseOnly_) t = std::clamp(t, model.firstEntry, model.lastEntry);
  if (t == focus) return TRUE;
  // The typed text belongs to the cell being left, so it is stored before the series changes. If
  // it is refused, nothing is added and the focus stays.
  if (!browseOnly_ && !FinishFieldEdit()) return FALSE;
  if (outside && !browseOnly_) {
    // Taken before the insertion moves the first entry. Undo hands it to model.Remove, which has
    // to know that the addition was made in front of the start.
    const bool beforeStart = t < model.firstEntry;
    PrepareUndo("Add Item");
    Record(kAdded, t, missing, missing, beforeStart);
    FinishUndo();
    SetModifiedFlag(TRUE);
    model.Insert(t, missing);
  }
  model.focusEntry = t;
  if (drawingView == nullptr) {
    Relayout();
    return TRUE;
  }
  // The grid moves its focus itself, scrolling it into view and opening the field there.
  ResetRows();
  // The base version is called directly, because this class's own override could work out the
  // cells per row again. The cell of t is computed after ResetRows, as it depends on the new
  // topRow_.
  ETwoDDisplayDocument::OnLayoutChange();
  Invalidate();
  SCROLLCOORD row = 0, column = 0;
  EntryCell(t, &row, &column);
  ChangeFocus(row, column, FALSE);
  return TRUE;
}

// FALSE keeps the grid from taking the blank cell, since MoveFocusTo has already dealt with the
// focus.
LOGICAL TSEditDocument::OnFocusChange(SCROLLCOORD row, SCROLLCOORD column, LOGICAL extend) {
  const long e = CellEntry(row, column);
  if (e >= model.firstEntry && e <= model.lastEntry)
    return ETwoDDisplayDocument::OnFocusChange(row, column, extend);
  // A cell outside the series: just past either end adds a value, others go to the nearest.
  MoveFocusTo(e);
  return FALSE;
}

// Targets may run past the ends, and MoveFocusTo sorts that out: Right on the last entry of an
// editable series adds a value. A page is the visible rows times the cells per row, so 300 high
// with rows of 20 and 4 per row moves 60 entries. Without a view a page is one row.
LOGICAL TSEditDocument::HandleKeystroke2D(short kind, int key, unsigned long modifiers) {
  const long focus = FocusEntry();
  long page = model.perRow;
  if (drawingView != nullptr && RowHeight() > 0)
    page *= std::max<long>(1, long(VisibleRect().height() / RowHeight()));
  long target = 0;
  switch (key) {
    case kKeyUp: target = focus - model.perRow; break;
    case kKeyDown: target = focus + model.perRow; break;
    case kKeyLeft: target = focus - 1; break;
    case kKeyRight: target = focus + 1; break;
    case kKeyPageUp: target = focus - page; break;
    case kKeyPageDown: target = focus + page; break;
    case kKeyHome: target = model.firstEntry; break;
    case kKeyEnd: target = model.lastEntry; break;
    default: return ETwoDDisplayDocument::HandleKeystroke2D(kind, key, modifiers);
  }
  // Set before the focus moves, so that the first Shift+Right from entry 5 selects 5 to 6 and not
  // just 6. The same order is kept in the two mouse handlers below.
  if (model.selectAnchor < 0) model.selectAnchor = focus;
  MoveFocusTo(target);
  // The focus is read again and target is not used, because the move may have been clamped or
  // refused.
  SelectTo(FocusEntry(), (modifiers & kModShift) != 0, false);
  return TRUE;
}

void TSEditDocument::OnMultipleChoice(unsigned long modifiers, void* item) {
  if (model.selectAnchor < 0) model.selectAnchor = FocusEntry();
  ETwoDDisplayDocument::OnMultipleChoice(modifiers, item);
  SelectTo(FocusEntry(), (modifiers & kModShift) != 0, true);
}

void TSEditDocument::OnDelayedSelect(EPOINT point, unsigned long modifiers) {
  if (model.selectAnchor < 0) model.selectAnchor = FocusEntry();
  ETwoDDisplayDocument::OnDelayedSelect(point, modifiers);
  SelectTo(FocusEntry(), (modifiers & kModShift) != 0, true);
}

// Takes over only a drag outside the cells with the button held; all else stops the timer and goes
// to the base class. The first step is made at once and the timer repeats it, as a pointer at rest
// sends no further events.
LOGICAL TSEditDocument::DoMouseActivity(short kind, unsigned long modifiers, EPOINT point) {
  if (kind == kMouseDown) buttonHeld_ = true;
  if (kind == kMouseUp) buttonHeld_ = false;
  const bool inside = FieldTestH(point.x) == 0 && FieldTestV(point.y) == 0;
  if (kind != kMouseDragged || inside || !buttonHeld_) {
    StopEdgeScroll();
    return ETwoDDisplayDocument::DoMouseActivity(kind, modifiers, point);
  }
  // Kept relative to the visible part: the view scrolls under a pointer that stays put.
  edgePoint_ = {point.x - VisibleRect().x(), point.y - VisibleRect().y()};
  edgeModifiers_ = modifiers;
  if (!EdgeStep()) {
    StopEdgeScroll();
    return TRUE;
  }
  if (edgeTimer_ == nullptr) {
    edgeTimer_ = std::make_unique<QTimer>();
    edgeTimer_->setInterval(50);  // about twenty steps a second: quick, still easy to stop
    // Capturing this is sound because the document owns the timer, and destroying the timer ends
    // the connection. The button is tested on each tick, so a release ends the stepping.
    QObject::connect(edgeTimer_.get(), &QTimer::timeout, [this] {
      if (!buttonHeld_ || !EdgeStep()) StopEdgeScroll();
    });
  }
  if (!edgeTimer_->isActive()) edgeTimer_->start();
  return TRUE;
}

// A positive test value means above or left of the cells, a negative one below or right. The
// vertical direction wins when the pointer is beyond a corner. The stored point is relative to the
// visible part, so the current scroll position is added back first.
bool TSEditDocument::EdgeStep() {
  const int h = FieldTestH(edgePoint_.x + VisibleRect().x()), v = FieldTestV(edgePoint_.y + VisibleRect().y());
  const long focus = FocusEntry();
  long target = focus;
  if (v != 0) {
    // A row up or down while there is one; the last row may be short.
    SCROLLCOORD row = 0, column = 0, end = 0;
    EntryCell(focus, &row, &column);
    EntryCell(v > 0 ? model.firstEntry : model.lastEntry, &end, &column);
    // Without this stop, a step down from the last row would be clamped to the last entry and
    // slide the focus sideways.
    if (row == end) return false;
    target = focus + (v > 0 ? -model.perRow : model.perRow);
  } else if (h != 0) {
    target = focus + (h > 0 ? -1 : 1);
  }
  // Clamping here keeps a drag from adding values, which MoveFocusTo would do one entry beyond
  // either end. With 4 per row and a last entry of 9, a step down from 7 aims at 11 and lands on
  // 9.
  target = std::clamp(target, model.firstEntry, model.lastEntry);
  if (target == focus || !MoveFocusTo(target)) return false;
  SelectTo(FocusEntry(), (edgeModifiers_ & kModShift) != 0, true);
  return true;
}

void TSEditDocument::StopEdgeScroll() {
  if (edgeTimer_ != nullptr) edgeTimer_->stop();
}

void TSEditDocument::SelectTo(long entry, bool extend, bool clicked) {
  if (!extend) {
    // Without Shift a click starts a new selection at the entry, a key move clears it.
    model.selectAnchor = entry;
    model.selectFirst = clicked ? entry : 0;
    model.selectLast = clicked ? entry : -1;
  } else {
    if (model.selectAnchor < 0) model.selectAnchor = entry;
    // The anchor may lie on either side of the entry: anchor 7 and entry 3 select 3 to 7. It can
    // also be out of date after a removal, so both ends are clamped to the series.
    model.selectFirst = std::clamp(std::min(model.selectAnchor, entry), model.firstEntry, model.lastEntry);
    model.selectLast = std::clamp(std::max(model.selectAnchor, entry), model.firstEntry, model.lastEntry);
  }
  if (drawingView != nullptr) Invalidate();
}

void TSEditDocument::Relayout() {
  // Taken from the model and not from the axes: once topRow_ changes, the old focus cell may stand
  // for a different entry. SetFocusEntry clamps it, so callers may leave an entry just past the
  // end here.
  const long focus = model.focusEntry;
  ResetRows();
  SetFocusEntry(focus);
  if (drawingView != nullptr) {
    ETwoDDisplayDocument::OnLayoutChange();
    Invalidate();
  }
}

// Called between PrepareUndo and FinishUndo. The change travels as raw bytes and is read back with
// memcpy, so Change must stay a plain struct without pointers or strings.
void TSEditDocument::Record(short kind, long entry, double before, double after,
                            bool beforeStart) {
  const Change change{entry, before, after, beforeStart ? 1 : 0};
  RegisterUndo(kind, &change, sizeof change);
}

// The new entry takes the focus position. beforeStart stays false even on the first entry, because
// the value goes in at an existing entry and not in front of the start.
void TSEditDocument::InsertMissingAtFocus() {
  if (browseOnly_) return;
  const long e = FocusEntry();
  PrepareUndo("Add Item");
  Record(kAdded, e, missing, missing);
  FinishUndo();
  SetModifiedFlag(TRUE);
  model.Insert(e, missing);
  model.focusEntry = e;
  Relayout();
}

// The only remaining value cannot be removed, so a series never becomes empty this way. The
// recorded value lets undo insert it again.
void TSEditDocument::RemoveFocus() {
  if (browseOnly_ || model.Count() <= 1) return;
  const long e = FocusEntry();
  PrepareUndo("Delete");
  Record(kRemoved, e, model.At(e), missing);
  FinishUndo();
  SetModifiedFlag(TRUE);
  model.Remove(e, false);
  // Removing the last entry leaves the focus past the end: in 0 to 9, removing 9 moves it to 8.
  model.focusEntry = std::min(e, model.lastEntry);
  Relayout();
}

// Recorded as an ordinary edit with missing as the new value. The number of entries is unchanged,
// so a redraw is enough and no Relayout is needed.
void TSEditDocument::MissingAtFocus() {
  if (browseOnly_) return;
  const long e = FocusEntry();
  PrepareUndo("Edit");
  Record(kEdited, e, model.At(e), missing);
  FinishUndo();
  SetModifiedFlag(TRUE);
  model.At(e) = missing;
  if (drawingView != nullptr) Invalidate();
}

LOGICAL TSEditDocument::DoUndo() {
  if (browseOnly_) return FALSE;
  HandleUndo();
  return TRUE;
}

LOGICAL TSEditDocument::DoRedo() {
  if (browseOnly_) return FALSE;
  HandleRedo();
  return TRUE;
}

LOGICAL TSEditDocument::GetUndoCode(std::string& code) {
  // Zeroed so that the name comes out empty if the call below writes nothing.
  char name[256] = {};
  const LOGICAL have = GetUndoOperation(name) != 0 ? TRUE : FALSE;
  code = name;
  return have;
}

LOGICAL TSEditDocument::GetRedoCode(std::string& code) {
  char name[256] = {};
  const LOGICAL have = GetRedoOperation(name) != 0 ? TRUE : FALSE;
  code = name;
  return have;
}

// Reverses one record: an edit gets its old value back, an added entry is removed, a removed one
// is inserted with its value. A record too short to hold a Change is ignored.
short TSEditDocument::ProcessUndo(short type, void* data, uint32_t length) {
  if (length < sizeof(Change)) return 1;
  Change c;
  std::memcpy(&c, data, sizeof c);
  switch (type) {
    case kEdited:
      model.At(long(c.entry)) = c.before;
      model.focusEntry = long(c.entry);
      break;
    case kAdded:
      model.Remove(long(c.entry), c.beforeStart != 0);
      // This entry may no longer exist. After undoing the addition of 10 to entries 0 to 9, the
      // focus is set to 10 and Relayout brings it to 9.
      model.focusEntry = long(c.entry);
      break;
    case kRemoved:
      model.Insert(long(c.entry), c.before);
      model.focusEntry = long(c.entry);
      break;
    default: break;
  }
  Relayout();
  return 1;
}

// The counterpart of ProcessUndo, using the after values. For a pasted addition the entry is
// inserted as missing first, and its edit record then supplies the number.
short TSEditDocument::ProcessRedo(short type, void* data, uint32_t length) {
  if (length < sizeof(Change)) return 1;
  Change c;
  std::memcpy(&c, data, sizeof c);
  switch (type) {
    case kEdited:
      model.NoteValue(c.after);
      model.At(long(c.entry)) = c.after;
      model.focusEntry = long(c.entry);
      break;
    case kAdded:
      model.Insert(long(c.entry), c.after);
      model.focusEntry = long(c.entry);
      break;
    case kRemoved:
      if (!browseOnly_) model.Remove(long(c.entry), false);
      model.focusEntry = long(c.entry);
      break;
    default: break;
  }
  Relayout();
  return 1;
}

}  // namespace zota
