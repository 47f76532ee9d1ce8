// The grid item of a user dialog: a real matrix edited in place, or its rows or cells picked.
// The grid works on its own copy; the dialog reads the values or the selection back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/cformat.h"
#include "gui/dialogs/items/dialog_table.h"
#include "gui/views/grids/table_select.h"

namespace zota {

class UserTableEditMatrix : public DialogTable {
 public:
  UserTableEditMatrix() = default;

  // values are the matrix's, column by column; fewer than rows x columns are filled with
  // the missing value. format is the cells' printf form (empty: "%14.7lf").
  void SetMatrix(long rows, long columns, const std::vector<double>& values, const std::string& format);
  // Labels cut to 39 bytes; a list shorter than the grid's side is refused with a warning
  // and the numbers stay.
  void SetLabels(const std::vector<std::string>& columnLabels, const std::vector<std::string>& rowLabels);
  virtual void SetSpecialInfo(const std::vector<int64_t>& start) {}
  // The selection grids' answer (see SelectedCellNumbers); empty for the editing grid.
  virtual std::vector<int64_t> Selection(const std::vector<int64_t>& previous) { return {}; }
  const std::vector<double>& Values() const { return values_; }

  LOGICAL CheckFieldEdit(const char* text) override;
  void PostEditResults(const char* text) override;
  void GetDimensions(SCROLLCOORD& rows, SCROLLCOORD& columns) override;
  CONTENTFLAG Content(SCROLLCOORD row, SCROLLCOORD column, char* text, CELLFORMAT& format) override;
  double HColumnWidth(SCROLLCOORD column) override;
  void HBorder(SCROLLCOORD column, char* text, JSTATE& justification) override;
  void VBorder(SCROLLCOORD row, char* text, JSTATE& justification) override;
  double VBorderWidth(SCROLLCOORD row) override;

 protected:
  long gridRows_ = 0, gridColumns_ = 0;
  std::vector<double> values_;
  std::vector<std::string> columnLabels_, rowLabels_;
  CFORMAT format_;
  double columnWidth_ = 14, rowLabelWidth_ = 5;
};

class UserTableSelect : public UserTableEditMatrix, public ETableLinearSelect {
 public:
  UserTableSelect() { disabled = TRUE; }
  void SetSpecialInfo(const std::vector<int64_t>&) override { SetRowCount(gridRows_); }
  std::vector<int64_t> Selection(const std::vector<int64_t>& previous) override;
};

// rule: 1 one cell in each row, 2 one in each column, 3 any (the first answers).
class UserTableSelectScattered : public UserTableEditMatrix, public ETableScatteredSelect {
 public:
  explicit UserTableSelectScattered(int rule);
  void SetSpecialInfo(const std::vector<int64_t>& start) override;
  std::vector<int64_t> Selection(const std::vector<int64_t>& previous) override;

 private:
  int rule_;
};

}  // namespace zota
