// The matrix editor document.
#include "gui/dialogs/matrix/matrix_spread.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>

#include "base/fmt.h"
#include "base/message_numbers.h"
#include "base/messages.h"
#include "base/types.h"
#include "gui/dialogs/matrix/cell_entry.h"
#include "gui/framework/gui_application.h"
#include "gui/framework/menu_codes.h"
#include "gui/framework/menus.h"
#include "gui/framework/toolbar.h"

namespace zota {
namespace {

// Answers the grid, editing, export and print calls of a matrix window from one private copy of
// the values, kept in storage order. SetInfo fixes the storage, the grid size and the display
// format, so it has to run before LabelStrings, which measures its lists against that size. Cells
// are read and written through CellIndex, which maps a grid position to a stored value or refuses
// it. Typed entries and the missing-value tool end in EditCell, which records old and new value
// before Replace stores the new one; undo and redo replay that record. The derived windows add a
// selection model and compute their exports or answers from it.
const TOOLBARITEM kMatrixTools[] = {
    {"Save", nullptr, 1, 0},         {"Print", nullptr, 2, 0},       {"SelectAll", nullptr, 3, 0},
    {"Copy", nullptr, 4, 0},         {"CopyTeX", nullptr, 5, 0},     {"Export", nullptr, 6, 0},
    {"Undo", nullptr, 7, 0},         {"Redo", nullptr, 8, 0},        {"MissingValue", nullptr, 9, 0},
    {"FindMaximum", nullptr, 10, 0}, {"FindMinimum", nullptr, 11, 0}, {nullptr, nullptr, -1, 0},
};

constexpr short kCellEditRecord = 1;
// One undo record, kept as raw bytes, so it must stay trivially copyable: no strings or other
// owning members. ReplayEdit refuses a record whose length is not sizeof(CellEdit).
struct CellEdit {
  long row, column;
  double before, after;
};

// Values an array of this storage and shape holds.
size_t StoredCount(long storage, long rows, long columns) {
  switch (storage) {
    case kStorageRectangular: return size_t(rows) * size_t(columns);
    // A vector may lie either way: 1 x 5 and 5 x 1 both hold 5 values. A zero side has to be
    // tested first, or max would return the other side.
    case kStorageVector: return rows == 0 || columns == 0 ? 0 : size_t(std::max(rows, columns));
    // The remaining storages count as a triangle with its diagonal, from the rows alone: 4 rows
    // give 4 * 5 / 2 = 10 values.
    default: return size_t(rows) * size_t(rows + 1) / 2;
  }
}

// The integer after "%", or -1 when a digit does not follow it.
double FormatWidth(const CFORMAT& format) {
  const char* p = std::strchr(format.text, '%');
  // A flag is not a digit either, so "%-8.2f" gives -1 and the column then takes its width from
  // the labels, or the minimum of 1.
  if (p == nullptr || !std::isdigit(static_cast<unsigned char>(p[1]))) return -1;
  // atof reads on through the precision, so "%14.7lf" yields 14.7; HColumnWidth cuts that to 14
  // characters.
  return std::atof(p + 1);
}

}  // namespace

std::string CutMatrixLabel(const std::string& text) {
  // Cutting comes before trimming, so a blank that the cut leaves at the end goes too. A label of
  // blanks alone becomes empty. strchr also matches the terminating zero, so trailing zero bytes
  // are dropped as well.
  std::string label = text.substr(0, MatrixSpread::kLabelSize);
  while (!label.empty() && std::strchr("\t \xA0\xFE", label.back()) != nullptr) label.pop_back();
  return label;
}

// text must have room for ETable::kTextSize bytes. With no labels, n = 0 gives "1" and false;
// callers use the result to choose the justification.
bool MatrixBorderText(const std::vector<std::string>& labels, SCROLLCOORD n, char* text) {
  if (n >= 0 && size_t(n) < labels.size()) {
    std::snprintf(text, ETable::kTextSize, "%s", labels[size_t(n)].c_str());
    return true;
  }
  std::snprintf(text, ETable::kTextSize, "%ld", long(n + 1));
  return false;
}

std::vector<int64_t> SelectedRowNumbers(ESelectCells& model, long rows) {
  std::vector<int64_t> picked;
  for (long r = 0; r < rows; ++r) {
    // Column 0 stands for its whole row, so the model has to select entire rows. Scanning upwards
    // makes the answer ascending and free of duplicates.
    SPREADPOSITION cell{r, 0};
    if (model.IsItemSelected(&cell)) picked.push_back(r + 1);
  }
  return picked;
}

std::vector<int64_t> SelectedCellNumbers(ESelectCells& model, int rule, long rows, long columns,
                                         const std::vector<int64_t>& previous) {
  // The answer has one element per row (rule 1), one per column (rule 2), or a row and column pair
  // for any other rule.
  const size_t n = rule == 1 ? size_t(rows) : rule == 2 ? size_t(columns) : 2;
  // Starting from previous is what keeps elements without a selected cell. With rule 1, 3 rows,
  // previous {4, 5, 6} and only the cell at row 1, column 0 selected, the answer is {4, 1, 6}.
  std::vector<int64_t> answer = previous.size() == n ? previous : std::vector<int64_t>(n, 0);
  std::vector<bool> done(n, false);
  for (long r = 0; r < rows; ++r) {
    for (long c = 0; c < columns; ++c) {
      SPREADPOSITION cell{r, c};
      if (!model.IsItemSelected(&cell)) continue;
      // The scan runs row by row, so the first cell is the one in the topmost row, and the
      // leftmost within it.
      if (rule != 1 && rule != 2) {
        answer[0] = r + 1;
        answer[1] = c + 1;
        return answer;
      }
      const size_t at = size_t(rule == 1 ? r : c);
      // The first selected cell of a row or column wins: the lowest column under rule 1, the
      // lowest row under rule 2.
      if (done[at]) continue;
      answer[at] = rule == 1 ? c + 1 : r + 1;
      done[at] = true;
    }
  }
  return answer;
}

void SelectCellNumbers(ESelectCells& model, int rule, long rows, long columns, const std::vector<int64_t>& start) {
  const auto pick = [&](int64_t row, int64_t column) {
    // An element of 0, meaning nothing chosen, arrives here as -1 and is skipped, so answers from
    // SelectedCellNumbers can be passed back unchanged. The upper bounds also absorb a start list
    // longer than the table.
    if (row < 0 || column < 0 || row >= rows || column >= columns) return;
    SPREADPOSITION cell{row, column};
    model.SelectRange(&cell, &cell, TRUE);
  };
  if (rule == 1) {
    for (size_t l = 0; l < start.size(); ++l) pick(int64_t(l), start[l] - 1);
  } else if (rule == 2) {
    for (size_t l = 0; l < start.size(); ++l) pick(start[l] - 1, int64_t(l));
  } else if (start.size() >= 2) {
    pick(start[0] - 1, start[1] - 1);
  }
}

MatrixSpread::MatrixSpread(LOGICAL readOnly, LOGICAL modal)
    : ETwoDDisplayDocument(modal, readOnly ? 7 : 6, 1), modal_(modal) {
  // The percent sign is doubled because the text itself passes through snprintf; format_ receives
  // "%14.7lf".
  std::snprintf(format_.text, CFORMAT::kSize, "%%14.7lf");
  formatWidth_ = FormatWidth(format_);
  columnWidth_ = formatWidth_;
  editable = readOnly ? FALSE : TRUE;
  modified = FALSE;
}

// The body runs while values_, the labels and the format still exist; members are destroyed only
// after it returns.
MatrixSpread::~MatrixSpread() { DetachViews(); }

void MatrixSpread::SetInfo(long arrayRows, long arrayColumns, long storage, const double* values,
                           size_t count, const char* picture) {
  // A null or empty picture keeps the format already held, at first the constructor's default.
  if (picture != nullptr && *picture != 0) std::snprintf(format_.text, CFORMAT::kSize, "%s", picture);
  storage_ = storage;
  const size_t n = StoredCount(storage, arrayRows, arrayColumns);
  // Never read past what the caller holds; missing ones show as missing.
  values_.assign(n, missing);
  std::copy(values, values + std::min(n, count), values_.begin());
  // BestRep needs at least one value to work from, so an empty array keeps format_ as it is.
  // Otherwise the chosen format replaces it after MergePrecision has seen the requested one.
  if (n > 0) {
    CFORMAT best;
    BestRep(values_.data(), nullptr, TRUE, long(n), 15, best);
    best.MergePrecision(format_);
    format_ = best;
  }
  formatWidth_ = FormatWidth(format_);
  columnWidth_ = std::max(labelWidth_, formatWidth_);
  switch (storage) {
    case kStorageRectangular: tableRows_ = arrayRows, tableColumns_ = arrayColumns; break;
    // The grid is square although only the lower triangle is stored; CellIndex refuses the cells
    // above the diagonal, which stay blank.
    case kStorageSymmetric: tableRows_ = tableColumns_ = arrayRows; break;
    case kStorageVector: tableRows_ = long(n), tableColumns_ = 1; break;
    // Packed and general storage are shown as one long column, in stored order: 4 array rows make
    // a grid of 10 rows and 1 column.
    default: tableRows_ = long(n), tableColumns_ = 1; break;
  }
  // Must stay last: the selection windows override this to size their model, and their later
  // answers rely on tableRows_ and tableColumns_ being set.
  SetSpecialInfo(tableRows_, tableColumns_);
}

void MatrixSpread::LabelStrings(const std::vector<std::string>& labels, LOGICAL vertical) {
  // The old labels and width are dropped before any check, so an empty or refused list falls back
  // to numbers instead of keeping earlier labels.
  if (vertical) {
    rowLabelWidth_ = 5;
    rowLabels_.clear();
  } else {
    columnWidth_ = formatWidth_;
    columnLabels_.clear();
  }
  if (labels.empty()) return;
  // Before SetInfo this is 0, and a list given then would leave no labels at all. Labels beyond
  // the needed count are ignored.
  const long needed = vertical ? tableRows_ : tableColumns_;
  if (long(labels.size()) < needed) {
    warn(msg::kWrongDimensions, int(needed), 1, int(labels.size()), 1);
    return;
  }
  std::vector<std::string> cut;
  size_t longest = 0;
  for (long i = 0; i < needed; ++i) {
    cut.push_back(CutMatrixLabel(labels[size_t(i)]));
    longest = std::max(longest, cut.back().size());
  }
  if (vertical) {
    rowLabels_ = std::move(cut);
    // Row labels get one character to spare: a longest label of 5 bytes gives a width of 6.
    rowLabelWidth_ = double(longest + 1);
  } else {
    columnLabels_ = std::move(cut);
    labelWidth_ = double(longest);
    columnWidth_ = std::max(labelWidth_, formatWidth_);
  }
}

void MatrixSpread::SetHeader(const std::string& text) {
  header_ = text;
  headerCount_ = text.empty() ? 0 : short(std::count(text.begin(), text.end(), '\n') + 1);
  // A final line feed ends the last line and does not open another: "a\nb\n" has two line feeds,
  // counts as 3 and is corrected to 2.
  if (!text.empty() && text.back() == '\n') --headerCount_;
}

// Lines count from 0. A line past the end gives empty text, and a long one is cut to fit
// kTextSize.
void MatrixSpread::GetHeader(short line, char* text) {
  size_t start = 0;
  for (short i = 0; i < line && start != std::string::npos; ++i) {
    start = header_.find('\n', start);
    if (start != std::string::npos) ++start;
  }
  if (start == std::string::npos || start > header_.size()) {
    text[0] = 0;
    return;
  }
  // The last line may have no line feed; find then returns npos and min brings the end back to the
  // header's size.
  const size_t end = std::min(header_.find('\n', start), header_.size());
  std::snprintf(text, kTextSize, "%.*s", int(end - start), header_.c_str() + start);
}

long MatrixSpread::CellIndex(SCROLLCOORD row, SCROLLCOORD column) const {
  if (row < 0 || column < 0 || row >= tableRows_ || column >= tableColumns_) return -1;
  switch (storage_) {
    // Rectangular arrays are stored column by column: with 3 rows, row 1 and column 2 give 1 + 2 *
    // 3 = 7.
    case kStorageRectangular: return long(row + column * tableRows_);
    // Row 2, column 1 gives 2 * 3 / 2 + 1 = 4. Above the diagonal the cell does not exist for
    // reading, focus or editing; only Replace maps it to its mirror.
    case kStorageSymmetric: return column <= row ? long(row * (row + 1) / 2 + column) : -1;
    default: return long(row);
  }
}

void MatrixSpread::GetDimensions(SCROLLCOORD& rows, SCROLLCOORD& columns) {
  rows = tableRows_;
  columns = tableColumns_;
}

int MatrixSpread::CellValue(SCROLLCOORD row, SCROLLCOORD column, double& value) {
  const long at = CellIndex(row, column);
  if (at < 0) return -2;
  value = values_[size_t(at)];
  return 1;
}

CONTENTFLAG MatrixSpread::Content(SCROLLCOORD row, SCROLLCOORD column, char* text, CELLFORMAT& format) {
  double value = 0;
  text[0] = 0;
  // The text was emptied first, so a cell that does not exist comes out blank rather than with the
  // buffer's old contents.
  if (CellValue(row, column, value) != 1) return kContentDistinct;
  fmtStringN(text, kTextSize, format_.text, value);
  SPREADPOSITION at{row, column};
  if (IsItemSelected(&at)) format.selected = 1;
  format.justification = kJustRight;
  return kContentCell;
}

void MatrixSpread::Replace(SCROLLCOORD row, SCROLLCOORD column, void* data) {
  // A cell above the diagonal of a symmetric array is its mirror.
  if (storage_ == kStorageSymmetric && column > row) std::swap(row, column);
  const long at = CellIndex(row, column);
  // data must point to a double. A position outside the table is ignored without notice, and
  // neither undo nor the modified flag is touched here; EditCell does both.
  if (at >= 0) values_[size_t(at)] = *static_cast<const double*>(data);
}

LOGICAL MatrixSpread::CanMoveTo(SCROLLCOORD row, SCROLLCOORD column) {
  double value = 0;
  return CellValue(row, column, value) == 1 ? TRUE : FALSE;
}

void MatrixSpread::HBorder(SCROLLCOORD column, char* text, JSTATE& justification) {
  justification = MatrixBorderText(columnLabels_, column, text) ? kJustLeft : kJustRight;
}

void MatrixSpread::VBorder(SCROLLCOORD row, char* text, JSTATE& justification) {
  MatrixBorderText(rowLabels_, row, text);
  justification = kJustCentre;
}

double MatrixSpread::HColumnWidth(SCROLLCOORD) { return FieldWidth(long(std::max(columnWidth_, 1.0)), '0'); }

double MatrixSpread::VBorderWidth(SCROLLCOORD) { return FieldWidth(long(rowLabelWidth_), 'M'); }

// Runs the same parser as PostEditResults, so an accepted text is either stored there or, when
// empty, changes nothing.
LOGICAL MatrixSpread::CheckFieldEdit(const char* text) {
  if (CellEntryAccepted(text)) return TRUE;
  FailedFieldEdit();
  return FALSE;
}

void MatrixSpread::PostEditResults(const char* text) {
  double value = 0;
  // An empty entry leaves the cell as it was.
  if (CellEntryValue(text, value)) EditCell(editRow, editColumn, value);
}

void MatrixSpread::EditCell(SCROLLCOORD row, SCROLLCOORD column, double value) {
  CellEdit edit{long(row), long(column), 0, value};
  // Fills edit.before, and leaves before an undo step is opened when the cell does not exist, so
  // no empty step is recorded.
  if (CellValue(row, column, edit.before) != 1) return;
  PrepareUndo("Edit");
  // The record has to be complete before Replace overwrites the old value, the only other copy of
  // it.
  RegisterUndo(kCellEditRecord, &edit, sizeof edit);
  FinishUndo();
  SetModifiedFlag(TRUE);
  Replace(row, column, &value);
  ReDisplayCell(row, column);
  ChangeFocus(row, column, TRUE);
}

// Puts a recorded edit's old (undo) or new value back.
short MatrixSpread::ReplayEdit(short type, const void* data, uint32_t length, bool undo) {
  // A foreign type or length returns 0 with nothing changed, which keeps the memcpy below within
  // the record.
  if (type != kCellEditRecord || length != sizeof(CellEdit)) return 0;
  CellEdit edit;
  // Copying the bytes avoids assuming that the undo buffer is aligned for a CellEdit.
  std::memcpy(&edit, data, sizeof edit);
  // Calls Replace rather than EditCell, because EditCell would register the replay as a new edit.
  Replace(edit.row, edit.column, undo ? &edit.before : &edit.after);
  ReDisplayCell(edit.row, edit.column);
  ChangeFocus(edit.row, edit.column, TRUE);
  CheckFocusSituation(FALSE);
  return 1;
}

short MatrixSpread::ProcessUndo(short type, void* data, uint32_t length) { return ReplayEdit(type, data, length, true); }

short MatrixSpread::ProcessRedo(short type, void* data, uint32_t length) { return ReplayEdit(type, data, length, false); }

LOGICAL MatrixSpread::DoUndo() {
  if (HaveUndo()) HandleUndo();
  return TRUE;
}

LOGICAL MatrixSpread::DoRedo() {
  if (HaveRedo()) HandleRedo();
  return TRUE;
}

LOGICAL MatrixSpread::GetUndoCode(std::string& code) {
  char name[256];
  // code is left untouched when there is no operation to name.
  if (GetUndoOperation(name) == 0) return FALSE;
  code = name;
  return TRUE;
}

LOGICAL MatrixSpread::GetRedoCode(std::string& code) {
  char name[256];
  if (GetRedoOperation(name) == 0) return FALSE;
  code = name;
  return TRUE;
}

LOGICAL MatrixSpread::DoToolBar(int tool) {
  // The case numbers are the third fields of kMatrixTools, so the two must change together. The
  // Save button shares the export path; the write-back runs from DoSave.
  switch (tool) {
    case 1: case 6: DoExport(); break;
    case 2: EExportDocument::DoPrint(); break;
    case 3: DoSelectAll(); break;
    case 4: DoCopy(); break;
    case 5: EExportDocument::DoCopySpecial(); break;
    case 7: DoUndo(); break;
    case 8: DoRedo(); break;
    case kToolMissingValue:
      // The test is needed here because EditCell does not look at editable itself.
      if (editable) EditCell(RowAxis().focus, ColAxis().focus, missing);
      break;
    case 10: FindExtreme(TRUE); break;
    case 11: FindExtreme(FALSE); break;
    case kDoneTool: DoClose(); break;
    default: break;
  }
  return TRUE;
}

LOGICAL MatrixSpread::ToolbarSpecs(const TOOLBARITEM*& items, const char*& name) {
  // Only a pointer is handed out, without a count, so the table needs its closing null entry and
  // static lifetime.
  items = kMatrixTools;
  name = "MatrixEditor";
  return TRUE;
}

void MatrixSpread::OnActivation() {
  ETwoDDisplayDocument::OnActivation();
  if (toolbar != nullptr) toolbar->TBSetActive(kToolMissingValue, editable);
  toolbarDirty = 2;
}

void MatrixSpread::AdjustStandardMenus() {
  // The base class goes first, so that the settings below have the last word.
  ETwoDDisplayDocument::AdjustStandardMenus();
  if (theGui == nullptr) return;
  EMenu& menus = theGui->menus;
  for (int command : {cmd::kPrint, cmd::kSaveAs, cmd::kExport}) menus.MenuItemActivate(command, TRUE);
  for (int command : {cmd::kSave, cmd::kImport, cmd::kPaste, cmd::kCut, cmd::kClear, cmd::kFind,
                      cmd::kFindNext, cmd::kReplace}) {
    menus.MenuItemActivate(command, FALSE);
  }
  // CanCopy is virtual and FALSE in this class; the display and row selection windows enable
  // copying once something is selected.
  menus.MenuItemActivate(cmd::kCopy, CanCopy());
  menus.MenuItemActivate(cmd::kCopySpecial, CanCopy());
  menus.MenuItemChange(cmd::kCopySpecial, "Copy to TeX");
}

LOGICAL MatrixSpread::DoSave() {
  // The owner gets a reference to the live values, so it must copy what it wants to keep; later
  // edits reach it only with the next save.
  if (writeBack) writeBack(values_);
  SetModifiedFlag(FALSE);
  return TRUE;
}

LOGICAL MatrixSpread::DoCopy() {
  return DoCopyToClip();
}

LOGICAL MatrixSpread::DoSelectAll() {
  SaveSelections();
  SelectAll(TRUE);
  ShowSelections();
  return TRUE;
}

LOGICAL MatrixSpread::DoSpecialFunction(int code, void* argument) {
  if (code == 1025) {
    DoClose();
    return TRUE;
  }
  return ETwoDDisplayDocument::DoSpecialFunction(code, argument);
}

void MatrixSpread::ExportColumnHeader(long field, char* text, CELLFORMAT& format) {
  JSTATE justification = kJustLeft;
  HBorder(field, text, justification);
  format.width = long(columnWidth_);
  format.fill = '0';
}

void MatrixSpread::ExportCellContents(long row, long field, CSTRING& text, double& value, TEXPORTFIELD& kind,
                                      CELLFORMAT& format) {
  if (CellValue(row, field, value) != 1) {
    text.Set("");
    kind = kExportBlank;
    return;
  }
  kind = kExportReal;
  // NaN and infinities export as "NA", yet value still carries the raw number and kind stays real.
  if (!std::isfinite(value)) {
    text.Set("NA");
    return;
  }
  char buffer[kTextSize];
  fmtStringN(buffer, sizeof buffer, format_.text, value);
  text.Set(buffer);
}

LOGICAL MatrixSpread::GetPrinterText(long row, long field, CSTRING& text, CELLFORMAT& format) {
  char buffer[kTextSize];
  // Going through Content gives printed cells the grid's format, and blanks where no cell exists.
  Content(row, field, buffer, format);
  format.width = long(columnWidth_);
  format.fill = '0';
  text.Set(buffer);
  return TRUE;
}

}  // namespace zota

namespace zota {

void MatrixSpread::OnClose() {
  if (onClose) onClose(*this);
}

MatrixDisplay::MatrixDisplay(LOGICAL readOnly, LOGICAL modal) : MatrixSpread(readOnly, modal) {}

long MatrixDisplay::ExportCountRows(LOGICAL selectionOnly) {
  // The counts and the include tests below must agree on when the whole table is meant: no
  // restriction asked for, or an empty selection.
  return selectionOnly && !empty ? long(SelectionCountRows()) : tableRows_;
}

long MatrixDisplay::ExportCountFields(LOGICAL selectionOnly) {
  return selectionOnly && !empty ? long(SelectionCountCols()) : tableColumns_;
}

LOGICAL MatrixDisplay::ExportIncludeRow(LOGICAL selectionOnly, long row) {
  if (!selectionOnly || empty) return TRUE;
  // The rectangle's ends come in either order: first row 5 and last row 2 include rows 2 to 5.
  return row >= std::min(current.first.row, current.last.row) && row <= std::max(current.first.row, current.last.row);
}

LOGICAL MatrixDisplay::ExportIncludeColumn(LOGICAL selectionOnly, long field) {
  if (!selectionOnly || empty) return TRUE;
  return field >= std::min(current.first.column, current.last.column) &&
         field <= std::max(current.first.column, current.last.column);
}

MatrixSelect::MatrixSelect() : MatrixSpread(TRUE, TRUE) { editable = FALSE; }

long MatrixSelect::ExportCountRows(LOGICAL selectionOnly) {
  return selectionOnly && SelectionCount() > 0 ? SelectionCount() : tableRows_;
}

LOGICAL MatrixSelect::ExportIncludeRow(LOGICAL selectionOnly, long row) {
  return !selectionOnly || SelectionCount() == 0 || RowSelected(row) ? TRUE : FALSE;
}

// previous is ignored, since a list of picked rows has no fixed places whose old elements could
// stay.
std::vector<int64_t> MatrixSelect::Selection(const std::vector<int64_t>&) {
  return SelectedRowNumbers(*this, tableRows_);
}

// The selection base is built before the members, so its mode comes from the parameter and not
// from rule_. start is only kept here; the table's size is still unknown.
MatrixSelectScattered::MatrixSelectScattered(Rule rule, std::vector<int64_t> start)
    : MatrixSpread(TRUE, TRUE),
      ETableScatteredSelect(rule == kByRow ? kScatterOnePerRow : rule == kByColumn ? kScatterOnePerColumn : kScatterFree),
      rule_(rule),
      start_(std::move(start)) {
  editable = FALSE;
}

void MatrixSelectScattered::SetSpecialInfo(long rows, long columns) {
  // The model needs its dimensions before cells can be selected in it.
  SetDimensions(rows, columns);
  SelectCellNumbers(*this, rule_, rows, columns, start_);
}

void MatrixSelectScattered::AdjustStandardMenus() {
  MatrixSpread::AdjustStandardMenus();
  if (theGui != nullptr) theGui->menus.MenuItemActivate(cmd::kSelectAll, FALSE);
}

std::vector<int64_t> MatrixSelectScattered::Selection(const std::vector<int64_t>& previous) {
  return SelectedCellNumbers(*this, rule_, tableRows_, tableColumns_, previous);
}

}  // namespace zota
