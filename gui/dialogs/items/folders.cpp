// The page set of a dialog's tab view, and the dialog's calls that bind and read it.
#include "gui/dialogs/items/folders.h"

#include <QDialog>
#include <QTabWidget>

#include "gui/dialogs/dialog.h"

namespace zota {

// Binds a set of pages to a tab view and translates between page numbers and tab positions, which
// differ once a page is hidden. The constructor takes page l from tab l, so it must run while the
// view still holds the pages in set order; the kept pointers let refresh put a removed page back.
// FoldersSetup makes the handler, names its dialog and refreshes it, and later tab changes reach
// the dialog's Command through tabSelected. The handler is a child of the view and goes with it.
EFoldersHandler::EFoldersHandler(EFolders* folders, QTabWidget* view)
    : QObject(view), folders_(folders), view_(view) {
  for (int l = 0; l < folders->count; ++l) folders->pages[l].page = view->widget(l);
  connect(view, &QTabWidget::currentChanged, this, &EFoldersHandler::tabSelected);
}

void EFoldersHandler::setDialog(EDialog* dialog, short item) {
  dialog_ = dialog;
  item_ = item;
}

void EFoldersHandler::refresh() {
  bool anyShown = false;
  for (int l = 0; l < folders_->count; ++l) anyShown = anyShown || !folders_->hidden[l];
  deadTab_ = !anyShown;
  view_->setVisible(!deadTab_);
  if (deadTab_) return;
  // Removing and inserting tabs moves the selection: no page change reaches the dialog.
  refreshing_ = true;
  // p is the tab position due to the next shown page. With pages A, B, C and B hidden, A keeps 0,
  // B is removed at 1 and C is then found at 1. When B is shown again, C stands at 1, so B is
  // inserted before it.
  int p = 0;
  for (int l = 0; l < folders_->count; ++l) {
    QWidget* page = folders_->pages[l].page;
    const bool atP = p < view_->count() && view_->widget(p) == page;
    if (folders_->hidden[l]) {
      if (atP) view_->removeTab(p);
      continue;
    }
    if (!atP && page != nullptr) {
      const int elsewhere = view_->indexOf(page);
      if (elsewhere >= 0) view_->removeTab(elsewhere);
      view_->insertTab(p, page, QString::fromUtf8(folders_->pages[l].title));
    }
    ++p;
  }
  refreshing_ = false;
}

void EFoldersHandler::select(short page) {
  if (page < 0 || page >= folders_->count || deadTab_) return;
  // A hidden page has no tab, so its index is -1 and the selection stays.
  const int index = view_->indexOf(folders_->pages[page].page);
  if (index >= 0) view_->setCurrentIndex(index);
}

short EFoldersHandler::selected() const {
  QWidget* shown = view_->currentWidget();
  for (short l = 0; l < folders_->count; ++l) {
    if (shown != nullptr && folders_->pages[l].page == shown) return l;
  }
  return -1;
}

void EFoldersHandler::tabSelected(int) {
  if (refreshing_ || deadTab_ || dialog_ == nullptr) return;
  dialog_->Command(item_, 0, 0);
}

void EDialog::FoldersSetup(short item, EFolders* folders) {
  if (item < 1 || item >= short(itemInfo.size()) || folders == nullptr) return;
  DialogItemInfo& info = itemInfo[size_t(item)];
  auto* view = qobject_cast<QTabWidget*>(Reference(item));
  if (view == nullptr && Window() != nullptr) {
    // The window's first tab view stands for the item.
    view = Window()->findChild<QTabWidget*>(QString(), Qt::FindDirectChildrenOnly);
    if (view == nullptr) view = Window()->findChild<QTabWidget*>();
    info.view = view;
  }
  if (view == nullptr) return;
  auto* handler = new EFoldersHandler(folders, view);
  info.folders = handler;
  handler->setDialog(this, item);
  handler->refresh();
}

void EDialog::FolderSwitch(short item, short page) {
  if (item < 1 || item >= short(itemInfo.size())) return;
  EFoldersHandler* handler = itemInfo[size_t(item)].folders;
  if (handler == nullptr) return;
  // A change of tab calls the dialog's Command from within select, when current still holds the
  // previous page; FolderRead already answers the new one.
  handler->select(page);
  handler->folders()->current = page;
}

short EDialog::FolderRead(short item) const {
  if (item < 1 || item >= short(itemInfo.size())) return -1;
  EFoldersHandler* handler = itemInfo[size_t(item)].folders;
  return handler == nullptr ? -1 : handler->selected();
}

}  // namespace zota
