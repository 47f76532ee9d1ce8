// The recent-item submenus.
#include "gui/framework/recent_menus.h"

#include <QAction>
#include <QMenu>
#include <cstring>

#include "base/file_folders.h"
#include "gui/framework/file_dialogs.h"
#include "gui/framework/gui_application.h"

namespace zota {

namespace {

// Item i of the submenu shows titles[i] and carries first + i; items past the list go.
template <typename Titles>
void Fill(QMenu* menu, const Titles& titles, int first) {
  if (menu == nullptr) return;
  QList<QAction*> items = menu->actions();
  for (qsizetype i = 0; i < qsizetype(titles.size()); ++i) {
    QAction* item = i < items.size() ? items[i] : nullptr;
    if (item == nullptr) {
      item = menu->addAction(QString());
      QObject::connect(item, &QAction::triggered, [item] { MenuRespond(item->data().toInt()); });
    }
    // A path holding "&" would otherwise show a mnemonic in place of the character.
    item->setText(QString::fromUtf8(titles[size_t(i)].c_str()).replace('&', "&&"));
    item->setData(first + int(i));
  }
  for (qsizetype i = qsizetype(titles.size()); i < items.size(); ++i) delete items[i];
  menu->menuAction()->setEnabled(!titles.empty());
}

// Sets DefaultPath unless the folder is too long for it: a cut path names another folder.
bool SetDefaultPath(const std::string& folder) {
  if (folder.size() >= sizeof Folders().DefaultPath) return false;
  std::memcpy(Folders().DefaultPath, folder.c_str(), folder.size() + 1);
  return true;
}

}  // namespace

void EMRUManager::MRUMenuAdjust() {
  if (theGui == nullptr) return;
  std::vector<std::string> titles;
  for (const RECENTFILE& entry : Files()) titles.push_back(entry.path);
  Fill(theGui->menus.RecentFilesMenu(), titles, cmd::kRecentFileFirst);
}

void EMRUManager::MRUDirMenuAdjust() {
  if (theGui == nullptr) return;
  Fill(theGui->menus.RecentDirectoriesMenu(), Directories(), cmd::kRecentDirectoryFirst);
}

long EMRUManager::GetDirectory() {
  char folder[kPathMax];
  std::strcpy(folder, Folders().DefaultPath);
  if (FDialogDirectory(folder)) UseDirectory(folder);
  return 0;
}

bool EMRUManager::UseDirectory(const std::string& folder) {
  if (!SetDefaultPath(folder)) return false;
  MRUInsertDirectory(folder.c_str(), -1);
  return true;
}

void EMRUManager::SelectDirectory(short index) {
  const std::string folder = MRUDirectorySelect(index);
  if (!folder.empty()) SetDefaultPath(folder);
}

}  // namespace zota
