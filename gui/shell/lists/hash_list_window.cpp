#include "gui/shell/lists/hash_list_window.h"

#include <QHeaderView>
#include <QLayout>
#include <QStandardItemModel>
#include <QTableView>
#include <algorithm>
#include <set>

#include "base/user_interface.h"
#include "gui/framework/gui_application.h"
#include "gui/framework/main_thread.h"
#include "gui/framework/menu_table.h"
#include "language/interpreter/session.h"

namespace zota {

namespace {

// The open lists, so that an answer arriving after its window closed goes nowhere.
std::set<ZOTAHashList*>& OpenLists() {
  static std::set<ZOTAHashList*> lists;
  return lists;
}

constexpr const char* kHeaders[] = {"Name", "Type", "Value"};

}  // namespace

ZOTAHashList::ZOTAHashList(Session* session) : session_(session) {
  OpenLists().insert(this);
  SetTitle("List of Global Variables", FALSE);
  if (contentView == nullptr) return;
  view_ = new QTableView(contentView);
  model_ = new QStandardItemModel(0, 3, view_);
  for (int c = 0; c < 3; ++c) model_->setHorizontalHeaderItem(c, new QStandardItem(kHeaders[c]));
  view_->setModel(model_);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  view_->verticalHeader()->hide();
  QObject::connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, view_,
                   [this] { SelectionFromView(); });
  if (contentView->layout() != nullptr) contentView->layout()->addWidget(view_);
  buildPhase = kBuildRealized | kBuildFinished;
}

ZOTAHashList::~ZOTAHashList() { OpenLists().erase(this); }

void ZOTAHashList::Regenerate(SymbolTableSnapshot symbols) {
  rows = SortedSymbols(std::move(symbols));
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
  ZOTAHashList* self = this;
  session_->SnapshotSymbols([self](SymbolTableSnapshot symbols) {
    PostToMainThread([self, symbols = std::move(symbols)]() mutable {
      if (OpenLists().count(self) != 0) self->Regenerate(std::move(symbols));
    });
  });
}

void ZOTAHashList::SelectRows(const std::vector<long>& which) {
  if (view_ == nullptr) {
    selected = which;
    return;
  }
  SelectViewRows(view_, which);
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
  if (session_ != nullptr) session_->OnInterpreter([names] { RemoveGlobalNames(names); });
  Refresh();
  return TRUE;
}

LOGICAL ZOTAHashList::DoSpecialFunction(int code, void* argument) {
  if (code == kSpecialSymbolsChanged) {
    regenerate = true;
    return TRUE;
  }
  if (code == kSpecialAfterCommand && regenerate) Refresh();
  return EDocument::DoSpecialFunction(code, argument);
}

void ZOTAHashList::AdjustStandardMenus() {
  if (theGui == nullptr) return;
  EMenu& menus = theGui->menus;
  for (int command : {cmd::kSaveAs, cmd::kSave, cmd::kCopy, cmd::kCut, cmd::kSelectAll})
    menus.MenuItemActivate(command, FALSE);
  menus.MenuItemActivate(cmd::kClear, CanClear());
}

ZOTAHashList* CreateSymbolsList(Session* session) {
  auto* list = new ZOTAHashList(session);
  list->Refresh();
  if (theGui != nullptr) {
    theGui->documents.docsChanged = TRUE;
    theGui->documents.SelectDocument(list);
  }
  return list;
}

}  // namespace zota
