// The user dialog's grid items.
#include "gui/dialogs/matrix/user_table.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/fmt.h"
#include "base/message_numbers.h"
#include "base/messages.h"
#include "base/types.h"
#include "gui/dialogs/matrix/cell_entry.h"
#include "gui/dialogs/matrix/matrix_spread.h"

namespace zota {

// Holds the values of a dialog grid column by column, shows and edits them in place, and turns
// selections into the same 1-based answers as the matrix windows. SetMatrix has to come first:
// SetLabels, SetSpecialInfo and Selection all work from the grid size it stores. Edits go from
// CheckFieldEdit to PostEditResults straight into values_, without an undo record. The selection
// variants add a selection model and leave the work to the shared helpers.
void UserTableEditMatrix::SetMatrix(long rows, long columns, const std::vector<double>& values,
                                    const std::string& format) {
  gridRows_ = rows;
  gridColumns_ = columns;
  const size_t n = size_t(rows) * size_t(columns);
  values_.assign(n, missing);
  std::copy(values.begin(), values.begin() + std::min(n, values.size()), values_.begin());
  std::snprintf(format_.text, CFORMAT::kSize, "%s", format.empty() ? "%14.7lf" : format.c_str());
  const char* p = std::strchr(format_.text, '%');
  // "%14.7lf" reads as 14.7, which HColumnWidth cuts to 14. Without a digit after the percent sign
  // the width is 14 as well.
  columnWidth_ = p != nullptr && std::isdigit(static_cast<unsigned char>(p[1])) ? std::atof(p + 1) : 14;
}

void UserTableEditMatrix::SetLabels(const std::vector<std::string>& columnLabels,
                                    const std::vector<std::string>& rowLabels) {
  const auto cut = [](const std::vector<std::string>& given, long needed, std::vector<std::string>& out) {
    // Clearing first means an empty or short list leaves the grid with numbers, not with older
    // labels.
    out.clear();
    if (given.empty()) return;
    if (long(given.size()) < needed) {
      warn(msg::kWrongDimensions, int(needed), 1, int(given.size()), 1);
      return;
    }
    // Only the needed labels are copied; extra ones are ignored.
    for (long i = 0; i < needed; ++i) out.push_back(CutMatrixLabel(given[size_t(i)]));
  };
  cut(columnLabels, gridColumns_, columnLabels_);
  cut(rowLabels, gridRows_, rowLabels_);
}

LOGICAL UserTableEditMatrix::CheckFieldEdit(const char* text) {
  if (CellEntryAccepted(text)) return TRUE;
  FailedFieldEdit();
  return FALSE;
}

void UserTableEditMatrix::PostEditResults(const char* text) {
  double value = 0;
  // An empty entry leaves the cell as it was, as in the matrix windows.
  if (!CellEntryValue(text, value)) return;
  // Guards the direct index below, which has no check of its own.
  if (editRow < 0 || editColumn < 0 || editRow >= gridRows_ || editColumn >= gridColumns_) return;
  // Same layout as SetMatrix takes: with 3 rows, row 1 and column 2 are element 2 * 3 + 1 = 7.
  values_[size_t(editColumn * gridRows_ + editRow)] = value;
  ReDisplayCell(editRow, editColumn);
}

void UserTableEditMatrix::GetDimensions(SCROLLCOORD& rows, SCROLLCOORD& columns) {
  rows = gridRows_;
  columns = gridColumns_;
}

CONTENTFLAG UserTableEditMatrix::Content(SCROLLCOORD row, SCROLLCOORD column, char* text, CELLFORMAT& format) {
  text[0] = 0;
  // The text is already empty here, so a position outside the grid shows blank.
  if (row < 0 || column < 0 || row >= gridRows_ || column >= gridColumns_) return kContentDistinct;
  fmtStringN(text, kTextSize, format_.text, values_[size_t(column * gridRows_ + row)]);
  SPREADPOSITION at{row, column};
  if (IsItemSelected(&at)) format.selected = 1;
  format.justification = kJustRight;
  return kContentCell;
}

double UserTableEditMatrix::HColumnWidth(SCROLLCOORD) { return FieldWidth(long(std::max(columnWidth_, 1.0)), '0'); }

void UserTableEditMatrix::HBorder(SCROLLCOORD column, char* text, JSTATE& justification) {
  // Labels are set left, numbers centred; the matrix windows set their column numbers right.
  justification = MatrixBorderText(columnLabels_, column, text) ? kJustLeft : kJustCentre;
}

void UserTableEditMatrix::VBorder(SCROLLCOORD row, char* text, JSTATE& justification) {
  MatrixBorderText(rowLabels_, row, text);
  justification = kJustCentre;
}

double UserTableEditMatrix::VBorderWidth(SCROLLCOORD) { return FieldWidth(long(rowLabelWidth_), 'M'); }

std::vector<int64_t> UserTableSelect::Selection(const std::vector<int64_t>&) {
  return SelectedRowNumbers(*this, gridRows_);
}

// The mode is taken from the parameter because the base is built before rule_ is set.
UserTableSelectScattered::UserTableSelectScattered(int rule)
    : ETableScatteredSelect(rule == 1 ? kScatterOnePerRow : rule == 2 ? kScatterOnePerColumn : kScatterFree),
      rule_(rule) {
  disabled = TRUE;
}

void UserTableSelectScattered::SetSpecialInfo(const std::vector<int64_t>& start) {
  // Dimensions go in before the cells of start are selected, and both need SetMatrix to have run.
  SetDimensions(gridRows_, gridColumns_);
  SelectCellNumbers(*this, rule_, gridRows_, gridColumns_, start);
}

std::vector<int64_t> UserTableSelectScattered::Selection(const std::vector<int64_t>& previous) {
  return SelectedCellNumbers(*this, rule_, gridRows_, gridColumns_, previous);
}

}  // namespace zota
