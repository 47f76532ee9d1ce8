// The variable list: every name of the interpreter's global table with its type and value,
// sorted by name in byte order, read from the session's snapshot and rebuilt after a notice
// that the table changed. Selected names can be removed from the table.
#pragma once

#include <string>
#include <vector>

#include "gui/framework/document.h"
#include "gui/shell/lists/series_list_window.h"
#include "gui/shell/lists/workspace_lists.h"

class QFontMetrics;
class QTableView;
class QStandardItemModel;

namespace zota {

class MatrixDisplay;
class Session;

// A display-only window on a copy of a real matrix, titled with its name, in front.
MatrixDisplay* ShowGlobalMatrix(const MatrixSnapshot& matrix);

class ZOTAHashList : public virtual EDocument {
 public:
  explicit ZOTAHashList(Session* session);
  ~ZOTAHashList() override;
  ZOTAHashList(const ZOTAHashList&) = delete;
  ZOTAHashList& operator=(const ZOTAHashList&) = delete;

  std::vector<SymbolSnapshotEntry> rows;  // sorted by name
  std::vector<long> selected;             // selected rows, ascending
  bool regenerate = true;

  // The grid rebuilt from a snapshot of the table; the selection goes.
  void Regenerate(SymbolTableSnapshot symbols);
  // Asks the session for the table; Regenerate follows on the GUI thread. With a snapshot
  // still on its way only one more is asked for, once it has arrived.
  void Refresh();
  bool RefreshOutstanding() const { return gate_.onItsWay; }
  unsigned SnapshotsAsked() const { return snapshotsAsked_; }
  std::string Cell(long row, int column) const { return SymbolCell(rows[size_t(row)], column); }
  void SelectRows(const std::vector<long>& which);

  // Removes the selected names from the global table (the objects they named stay).
  LOGICAL DoClear() override;
  LOGICAL CanClear() override { return selected.empty() ? FALSE : TRUE; }
  LOGICAL DoSpecialFunction(int code, void* argument) override;
  LOGICAL DoToolBar(int) override { return TRUE; }
  void AdjustStandardMenus() override;
  // The focus row's real matrix in a display window (Edit, a double click); other rows
  // open nothing.
  LOGICAL DoEdit() override;
  void EditRow(long row);
  // "Delete" and "Edit".
  EPopupMenu* DoContextualMenu(EPOINT where) override;
  // A column's width in pixels: its header's count of its width character, and the inset.
  static int ColumnWidth(const QFontMetrics& metrics, int column);

 private:
  Session* session_;
  QTableView* view_ = nullptr;
  QStandardItemModel* model_ = nullptr;
  RefreshGate gate_;
  unsigned snapshotsAsked_ = 0;
  void Show();
  void SelectionFromView();
};

// The menu command: a new variable list in front (several may be open).
ZOTAHashList* CreateSymbolsList(Session* session);

}  // namespace zota
