// Tab pages of a dialog whose pages can be hidden and shown: a page set the dialog owns,
// bound to the layout's tab view, which always holds the shown pages in page order.
#pragma once

#include <QObject>
#include <cstdint>

#include "base/rect.h"
#include "base/types.h"

class QTabWidget;
class QWidget;

namespace zota {

class EDialog;

struct FOLDERITEM {
  char title[64] = {};
  int32_t firstItem = 0;  // the owner's
  int32_t lastItem = 0;
  QWidget* page = nullptr;  // the tab page, bound by the framework
};

struct EFolders {
  EDialog* dialog = nullptr;  // the owner's
  FOLDERITEM* pages = nullptr;
  LOGICAL* hidden = nullptr;  // one per page: TRUE hides it
  ERECT* pageRects = nullptr;  // the owner's
  ERECT rect;                  // the owner's
  int16_t count = 0;
  int16_t current = -1;  // the page last chosen with FolderSwitch
  int16_t further = 0;
};

class EFoldersHandler : public QObject {
  Q_OBJECT

 public:
  // Binds page l of the set to tab page l of the view.
  EFoldersHandler(EFolders* folders, QTabWidget* view);
  void setDialog(EDialog* dialog, short item);
  // After the owner changed the hidden flags.
  void refresh();
  void select(short page);
  // The page whose tab is selected, -1 when the selected tab is no page of the set.
  short selected() const;
  EFolders* folders() const { return folders_; }
  bool deadTab() const { return deadTab_; }

 private:
  void tabSelected(int index);

  EFolders* folders_;
  QTabWidget* view_;
  EDialog* dialog_ = nullptr;
  short item_ = 0;
  bool deadTab_ = false;
  bool refreshing_ = false;
};

}  // namespace zota
