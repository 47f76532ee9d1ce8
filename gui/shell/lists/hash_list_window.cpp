/*
 * Shows the interpreter's global names in a three-column grid, working from copies of the table
 * and not from the table itself. A symbols notice marks the list stale, the after-command notice
 * then asks the session for a snapshot, and the answer is posted to the GUI thread, where it
 * replaces the rows and clears the selection. Deleting and editing go the other way: a row is
 * turned into its name, and the session looks that name up. A gate keeps one snapshot on its way
 * at a time.
 */
#include "gui/shell/lists/hash_list_window.h"

#include <QHeaderView>
#include <QLayout>
#include <QStandardItemModel>
#include <QTableView>
#include <algorithm>
#include <memory>
#include <set>

#include "base/user_interface.h"
#include "gui/dialogs/matrix/matrix_spread.h"
#include "gui/framework/menus.h"
#include "gui/framework/gui_application.h"
#include "gui/framework/main_thread.h"
#include "gui/framework/menu_table.h"
#include "language/interpreter/session.h"

namespace zota {

namespace {

// The open lists, so that an answer arriving after its window closed goes nowhere.
struct OpenHashLists {
  std::set<ZOTAHashList*> lists;
};

std::set<ZOTAHashList*>& OpenLists() { return SessionRecord<OpenHashLists>().lists; }

constexpr const char* kHeaders[] = {"Name", "Type", "Value"};
// Widths in characters of the column's width character.
constexpr int kWidthChars[] = {16, 20, 15};
constexpr char kWidthChar[] = {'N', 'N', '0'};
constexpr int kLeftInset = 4;

}  // namespace

ZOTAHashList::ZOTAHashList(Session* session) : session_(session) {
  OpenLists().insert(this);
  SetTitle("List of Global Variables", FALSE);
  // Without a content view, view_ and model_ stay null. Rows and selection still work then, which
  // is why Show, SelectRows and DoEdit test these pointers first.
  if (contentView == nullptr) return;
  view_ = new QTableView(contentView);
  // The model is a child of the view and the view a child of contentView, so Qt frees both with
  // their parent.
  model_ = new QStandardItemModel(0, 3, view_);
  for (int c = 0; c < 3; ++c) model_->setHorizontalHeaderItem(c, new QStandardItem(kHeaders[c]));
  view_->setModel(model_);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  view_->verticalHeader()->hide();
  for (int c = 0; c < 3; ++c) view_->setColumnWidth(c, ColumnWidth(view_->fontMetrics(), c));
  view_->setWordWrap(false);  // one line a row, as in the series list
  view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 2 * kLeftInset);
  QObject::connect(view_, &QAbstractItemView::doubleClicked, view_,
                   [this](const QModelIndex& index) { Guarded([&] { EditRow(index.row()); }); });
  QObject::connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, view_,
                   [this] { SelectionFromView(); });
  if (contentView->layout() != nullptr) contentView->layout()->addWidget(view_);
  buildPhase = kBuildRealized | kBuildFinished;
}

ZOTAHashList::~ZOTAHashList() {
  if (theGui != nullptr) OpenLists().erase(this);  // else the registry went with the application
}

void ZOTAHashList::Regenerate(SymbolTableSnapshot symbols) {
  rows = SortedSymbols(std::move(symbols));
  // The selection holds row numbers, which could stand for other names once the rows are replaced.
  selected.clear();
  regenerate = false;
  Show();
}

void ZOTAHashList::Show() {
  if (model_ == nullptr) return;
  model_->setRowCount(int(rows.size()));
  for (long r = 0; r < long(rows.size()); ++r) {
    for (int c = 0; c < 3; ++c) {
      auto* item = new QStandardItem(QString::fromUtf8(Cell(r, c).c_str()));
      if (c == 2) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      model_->setItem(int(r), c, item);
    }
  }
}

void ZOTAHashList::Refresh() {
  if (session_ == nullptr) return;
  // Three calls in a row cost two snapshots: the first is asked for, the second and third only
  // mark another as wanted.
  if (!gate_.Ask()) return;
  ++snapshotsAsked_;
  ZOTAHashList* self = this;
  session_->SnapshotSymbols([self](SymbolTableSnapshot symbols) {
    PostToMainThread([self, symbols = std::move(symbols)]() mutable {
      // Until this test passes, self is used only as an address to look up; the list may have been
      // deleted while the snapshot was on its way.
      if (theGui == nullptr || OpenLists().count(self) == 0) return;
      // Arrived must come before the Refresh below: it clears onItsWay, without which Ask would
      // refuse the follow-up snapshot.
      const bool again = self->gate_.Arrived();
      self->Regenerate(std::move(symbols));
      if (again) self->Refresh();
    });
  });
}

void ZOTAHashList::SelectRows(const std::vector<long>& which) {
  if (view_ == nullptr) {
    selected = which;
    return;
  }
  SelectViewRows(view_, which);
  // Read back here as well as through the signal, so that selected ends ascending even when the
  // view's selection did not change.
  SelectionFromView();
}

void ZOTAHashList::SelectionFromView() { selected = ViewSelectedRows(view_); }

LOGICAL ZOTAHashList::DoClear() {
  if (selected.empty()) return TRUE;
  // A running program may be using any of them, predefined names too.
  if (session_ != nullptr && session_->Pending() > 0) {
    ShowAlert("Variables cannot be deleted while a program runs");
    return TRUE;
  }
  std::vector<std::string> names;
  for (long row : selected)
    if (row >= 0 && size_t(row) < rows.size()) names.push_back(rows[size_t(row)].name);
  // The names go from the table on the interpreter thread, found by name when it runs; the
  // list is rebuilt from the table as it then is.
  if (session_ != nullptr) session_->RemoveNames(std::move(names));
  // If a snapshot is already on its way, this only marks another as wanted; the removed names may
  // then show once more until the second one arrives.
  Refresh();
  return TRUE;
}

LOGICAL ZOTAHashList::DoSpecialFunction(int code, void* argument) {
  if (code == kSpecialSymbolsChanged) {
    regenerate = true;
    return TRUE;
  }
  // The flag stays set until Regenerate runs, so a notice only costs an assignment and the table
  // is copied after the command, however many names it entered.
  if (code == kSpecialAfterCommand && regenerate) Refresh();
  return EDocument::DoSpecialFunction(code, argument);
}

void ZOTAHashList::AdjustStandardMenus() {
  if (theGui == nullptr) return;
  EMenu& menus = theGui->menus;
  for (int command : {cmd::kPrint, cmd::kSaveAs, cmd::kSave, cmd::kImport, cmd::kUndo, cmd::kCopy, cmd::kCut,
                      cmd::kPaste, cmd::kSelectAll, cmd::kFind, cmd::kFindNext, cmd::kReplace})
    menus.MenuItemActivate(command, FALSE);
  for (int command : {cmd::kQuickGraph, cmd::kQuickHistogram, cmd::kQuickBoxPlot, cmd::kQuickCorrelations,
                      cmd::kQuickStatistics, cmd::kCovarianceMatrix, cmd::kViewData})
    menus.MenuItemActivate(command, FALSE);
  menus.MenuItemActivate(cmd::kClear, CanClear());
  menus.MenuItemActivate(cmd::kEdit, TRUE);
}

// Column 2, for example, is as wide as fifteen zeros plus the 4 pixel inset.
int ZOTAHashList::ColumnWidth(const QFontMetrics& metrics, int column) {
  const QString sample(kWidthChars[column], QChar(kWidthChar[column]));
  return metrics.horizontalAdvance(sample) + kLeftInset;
}

LOGICAL ZOTAHashList::DoEdit() {
  // The current row counts here, not the selection: with several rows selected, one window opens.
  if (view_ == nullptr || !view_->currentIndex().isValid()) return TRUE;
  EditRow(view_->currentIndex().row());
  return TRUE;
}

void ZOTAHashList::EditRow(long row) {
  if (row < 0 || size_t(row) >= rows.size() || !OpensMatrixWindow(rows[size_t(row)])) return;
  if (session_ == nullptr) return;
  // The values are copied where they live, found by name; the window shows the copy.
  const std::string name = rows[size_t(row)].name;
  // The callback captures nothing of the list, so the list may close before the matrix arrives. A
  // name gone by then comes back with found false and opens nothing.
  session_->SnapshotMatrix(name, [](MatrixSnapshot matrix) {
    if (!matrix.found) return;
    auto copy = std::make_shared<MatrixSnapshot>(std::move(matrix));
    PostToMainThread([copy] { Guarded([&] { ShowGlobalMatrix(*copy); }); });
  });
}

EPopupMenu* ZOTAHashList::DoContextualMenu(EPOINT) {
  auto* menu = new EPopupMenu;
  menu->AddItem("Delete", cmd::kClear, TRUE);
  menu->AddItem("Edit", cmd::kEdit, TRUE);
  return menu;
}

MatrixDisplay* ShowGlobalMatrix(const MatrixSnapshot& matrix) {
  // Nothing is written back from here: the window only shows.
  auto* window = new MatrixDisplay(TRUE, FALSE);
  window->SetInfo(matrix.rows, matrix.columns, matrix.storage, matrix.values.data(), matrix.values.size());
  window->SetTitle(matrix.name.c_str(), FALSE);
  if (theGui != nullptr) {
    theGui->documents.docsChanged = TRUE;
    theGui->documents.SelectDocument(window);
  }
  return window;
}

ZOTAHashList* CreateSymbolsList(Session* session) {
  auto* list = new ZOTAHashList(session);
  // The rows come later, through the posted answer, so the window can be in front while still
  // empty.
  list->Refresh();
  if (theGui != nullptr) {
    theGui->documents.docsChanged = TRUE;
    theGui->documents.SelectDocument(list);
  }
  return list;
}

}  // namespace zota
