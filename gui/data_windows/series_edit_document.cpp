#include "gui/data_windows/series_edit_document.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace zota {

TSEditDocument::TSEditDocument(EDocument* parentDoc)
    : ETwoDDisplayDocument(FALSE, 0, 1) {
  parent = parentDoc;
  readOnly = parentDoc != nullptr ? parentDoc->IsReadOnly() : FALSE;
  browseOnly_ = readOnly != FALSE;
  disabled = browseOnly_ ? TRUE : FALSE;
}

LOGICAL TSEditDocument::Start(const char* name, const DATEINFO& dates, long count) {
  model.seriesName.assign(name ? name : "");
  model.dates = dates;
  count_ = std::max<long>(count, 0);
  return TRUE;
}

void TSEditDocument::WindowSet() {
  std::vector<double> values(size_t(std::max<long>(count_, 1)), missing);
  if (count_ > 0) InitialData(values.data(), count_);
  model.Load(model.seriesName.c_str(), model.dates, values.data(), count_);
  ResetRows();
  SetWindowTitle();
  SetModifiedFlag(FALSE);
}

std::string TSEditDocument::ParentName() const {
  return parent != nullptr ? parent->GetTitle() : std::string();
}

void TSEditDocument::SetWindowTitle() {
  SetTitle(SeriesEditTitle(model.seriesName, browseOnly_, ParentName()).c_str(), FALSE);
}

void TSEditDocument::ResetRows() {
  long row = 0, column = 0;
  model.RowColumn(model.firstEntry, &row, &column);
  topRow_ = row;
}

long TSEditDocument::CellEntry(SCROLLCOORD row, SCROLLCOORD column) const {
  return model.RowStart(long(row) + topRow_) + long(column);
}

void TSEditDocument::EntryCell(long entry, SCROLLCOORD* row, SCROLLCOORD* column) const {
  long r = 0, c = 0;
  model.RowColumn(entry, &r, &c);
  *row = SCROLLCOORD(r - topRow_);
  *column = SCROLLCOORD(c);
}

void TSEditDocument::GetDimensions(SCROLLCOORD& rows, SCROLLCOORD& columns) {
  long last = 0, column = 0;
  model.RowColumn(model.lastEntry, &last, &column);
  rows = SCROLLCOORD(last - topRow_ + 1);
  columns = SCROLLCOORD(model.perRow);
}

CONTENTFLAG TSEditDocument::Content(SCROLLCOORD row, SCROLLCOORD column, char* text,
                                    CELLFORMAT& format) {
  const long e = CellEntry(row, column);
  format.justification = kJustRight;
  if (e < model.firstEntry || e > model.lastEntry) {
    text[0] = '\0';
    return kContentDistinct;
  }
  std::snprintf(text, kTextSize, "%s", model.CellText(model.At(e)).c_str());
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

double TSEditDocument::HColumnWidth(SCROLLCOORD) {
  return double(model.cellChars) * charWidth + charWidth;
}

double TSEditDocument::VBorderWidth(SCROLLCOORD) { return 12 * charWidth + charWidth; }

void TSEditDocument::GetHeader(short line, char* text) {
  if (line == 0) std::snprintf(text, kTextSize, "%s", model.HeaderLine().c_str());
}

int TSEditDocument::CellValue(SCROLLCOORD row, SCROLLCOORD column, double& value) {
  const long e = CellEntry(row, column);
  if (e < model.firstEntry || e > model.lastEntry) {
    value = missing;
    return -2;
  }
  value = model.At(e);
  return IsMissing(value) ? -2 : 1;
}

LOGICAL TSEditDocument::CheckFieldEdit(const char* text) {
  double value = 0;
  if (browseOnly_) return FALSE;
  if (CheckTypedText(text, &value) != TypedText::kRefused) return TRUE;
  FailedFieldEdit();
  return FALSE;
}

void TSEditDocument::PostEditResults(const char* text) {
  double value = 0;
  CheckTypedText(text, &value);
  const long e = CellEntry(editRow, editColumn);
  if (e < model.firstEntry || e > model.lastEntry) return;
  model.NoteValue(value);
  model.At(e) = value;
  SetModifiedFlag(TRUE);
}

void TSEditDocument::FinalPrep() {
  ETwoDDisplayDocument::FinalPrep();
}

void TSEditDocument::OnLayoutChange() {
  if (model.naturalPerRow < 1 && charWidth > 0) {
    const double available = Extent().width() - VBorderWidth(0);
    model.SetVisibleCells(long(available / HColumnWidth(0)));
    ResetRows();
  }
  ETwoDDisplayDocument::OnLayoutChange();
}

}  // namespace zota
