// The menu bar from the menu table, item access by command number, the command wrapper and
// pop-up menus.
#include "gui/framework/menus.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <exception>
#include <span>

#include "base/messages.h"
#include "gui/framework/gui_interface.h"
#include "gui/framework/gui_application.h"
#include "gui/framework/toolbar.h"

namespace zota {

namespace {

// Runs a menu refresh from a Qt signal: nothing may leave it as an exception.
void AdjustMenusGuarded() {
  try {
    if (theGui == nullptr) return;
    theGui->AdjustMenus();
    theGui->ValidateEditItems(true);
  } catch (...) {
  }
}

// Once the menu is closed the edit items take their keys again, whatever they showed.
void EditItemsForKeys() {
  if (theGui != nullptr) theGui->ValidateEditItems(false);
}

// A platform-served command on a focused line edit: the edit does it. FALSE when no line
// edit has the focus, and the command goes to the document.
bool RespondOnLineEdit(int command) {
  auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  // A grid's cell field is the document's: its commands act on the cells.
  if (edit == nullptr || edit->property(kCellEditorProperty).toBool()) return false;
  switch (command) {
    case cmd::kUndo: edit->undo(); return true;
    case cmd::kRedo: edit->redo(); return true;
    case cmd::kCut: edit->cut(); return true;
    case cmd::kCopy: edit->copy(); return true;
    case cmd::kPaste: edit->paste(); return true;
    case cmd::kClear: edit->del(); return true;
    case cmd::kSelectAll: edit->selectAll(); return true;
    default: return false;
  }
}

// The thread's error display and mode for the length of a command.
class AlertMode {
 public:
  AlertMode() : display_(errorMessageFunction), mode_(errorHandling) {
    errorMessageFunction = AlertDisplay();
    errorHandling = 1;
  }
  ~AlertMode() {
    errorMessageFunction = display_;
    errorHandling = mode_;
  }
  AlertMode(const AlertMode&) = delete;
  AlertMode& operator=(const AlertMode&) = delete;

 private:
  ErrorMessageFunction display_;
  int32_t mode_;
};

// The wrapper of every command: errors as alerts, then the per-command pass; an abort ends
// it silently and nothing leaves it as an exception (it runs inside Qt's event delivery).
template <typename Command>
void RunCommand(Command command) {
  if (theGui == nullptr) return;
  const AlertMode alerts;
  try {
    command();
    theGui->ApplLoopTask();
    theGui->ApplLoopTest();
  } catch (int) {
    // An abort, or an error already shown: the command ends here.
  } catch (const std::exception& e) {
    ShowAlertText(e.what());
  } catch (...) {
  }
}

}  // namespace

namespace {

MENUTABLES programTables{kMenuOrder, kMenuCount, kMenuItems, kMenuItemCount};

}  // namespace

const MENUTABLES& ProgramMenuTables() { return programTables; }
void InstallMenuTables(const MENUTABLES& tables) { programTables = tables; }

namespace {

std::span<const MENUITEMROW> ProgramItems() {
  return {programTables.items, size_t(programTables.itemCount)};
}

}  // namespace

EMenu::EMenu() = default;

EMenu::~EMenu() {
  for (QMenu* menu : barOrder_) delete menu;
  for (QMenu* menu : submenus_) delete menu;
}

bool EMenu::OSHandles(int command) {
  switch (command) {
    case cmd::kSoftwareUpdate:
    case cmd::kUndo:
    case cmd::kRedo:
    case cmd::kCut:
    case cmd::kCopy:
    case cmd::kPaste:
    case cmd::kClear:
    case cmd::kSelectAll:
    case cmd::kHelpContents: return true;
    default: return false;
  }
}

void EMenu::MenuSetup() {
  for (const MENUDEFINITION& def : ProgramMenuTables()) {
    auto* menu = new QMenu(def.title != nullptr ? QString::fromUtf8(def.title) : QString());
    menu->setSeparatorsCollapsible(true);
    menu->setProperty("zotaMenu", int(def.number));
    menu->menuAction()->setVisible(def.title != nullptr);
    if (def.parent == 0) {
      QObject::connect(menu, &QMenu::aboutToShow, &AdjustMenusGuarded);
      QObject::connect(menu, &QMenu::aboutToHide, &EditItemsForKeys);
    }
    menus_[def.number] = menu;
    (def.parent == 0 ? barOrder_ : submenus_).push_back(menu);
  }
  // A submenu at a menu's position, or null (the position is a separator).
  auto submenuAt = [this](int16_t parent, int position) -> QMenu* {
    for (const MENUDEFINITION& def : ProgramMenuTables()) {
      if (def.parent == parent && def.position == position) return menus_.at(def.number);
    }
    return nullptr;
  };
  int position = 0;
  int16_t current = 0;
  for (const MENUITEMROW& row : ProgramItems()) {
    QMenu* menu = menus_.at(row.menu);
    if (row.menu != current) {
      current = row.menu;
      position = 0;
    }
    // Positions without a row are separators, or the submenus placed there.
    while (++position < row.position) {
      if (QMenu* sub = submenuAt(row.menu, position)) {
        menu->addMenu(sub);
      } else {
        menu->addSeparator();
      }
    }
    const QString title = row.title != nullptr ? QString::fromUtf8(row.title) : QString();
    if (row.kind != kMenuItemCommand) {
      QMenu* sub = menu->addMenu(title);
      sub->setProperty("zotaSubmenu", int(row.kind));
      if (row.kind == kMenuItemRecentFiles) recentFiles_ = sub;
      if (row.kind == kMenuItemRecentDirectories) recentDirectories_ = sub;
      continue;
    }
    QAction* action = menu->addAction(title);
    action->setData(row.command);
    action->setVisible(row.title != nullptr);
    if (row.shortcut != nullptr) {
      action->setShortcut(QKeySequence(QString::fromLatin1(row.shortcut), QKeySequence::PortableText));
    }
    const int command = row.command;
    QObject::connect(action, &QAction::triggered, [command] { MenuRespond(command); });
  }
  for (QMenu* menu : barOrder_) UpdateMenuVisibility(menu);
}

QMenuBar* EMenu::MakeMenuBar(QWidget* window) {
  auto* bar = new QMenuBar(window);
  for (QMenu* menu : barOrder_) {
    if (!menu->title().isEmpty()) bar->addMenu(menu);
  }
  return bar;
}

QMenu* EMenu::AddBarMenu(const QString& title, int tag) {
  auto* menu = new QMenu(title);
  menu->menuAction()->setData(tag);
  barOrder_.push_back(menu);
  for (QWidget* top : QApplication::topLevelWidgets()) {
    for (QMenuBar* bar : top->findChildren<QMenuBar*>()) bar->addMenu(menu);
  }
  return menu;
}

QMenu* EMenu::BarMenu(int tag) const {
  for (QMenu* menu : barOrder_) {
    if (menu->menuAction()->data().isValid() && menu->menuAction()->data().toInt() == tag) return menu;
  }
  return nullptr;
}

void EMenu::RemoveBarMenu(int tag) {
  QMenu* menu = BarMenu(tag);
  if (menu == nullptr) return;
  barOrder_.erase(std::find(barOrder_.begin(), barOrder_.end(), menu));
  delete menu;  // its bar item leaves every bar with it
}

namespace {

QAction* FindIn(const QMenu* menu, int command) {
  for (QAction* action : menu->actions()) {
    if (QMenu* sub = action->menu()) {
      if (QAction* found = FindIn(sub, command)) return found;
    } else if (!action->isSeparator() && action->data().isValid() && action->data().toInt() == command) {
      return action;
    }
  }
  return nullptr;
}

}  // namespace

QAction* EMenu::Item(int command) const {
  for (const QMenu* menu : barOrder_) {
    if (QAction* found = FindIn(menu, command)) return found;
  }
  return nullptr;
}

QMenu* EMenu::Submenu(int menuNumber) const {
  auto found = menus_.find(menuNumber);
  return found != menus_.end() ? found->second : nullptr;
}

QAction* EMenu::ItemAt(int menuNumber, int position) const {
  QMenu* menu = Submenu(menuNumber);
  if (menu == nullptr || position < 1 || position > menu->actions().size()) return nullptr;
  return menu->actions().at(position - 1);
}

void EMenu::MenuItemActivate(int command, LOGICAL on) {
  if (OSHandles(command)) return;
  if (QAction* item = Item(command)) item->setEnabled(on != FALSE);
}

void EMenu::MenuActivateAll(int command, LOGICAL on) {
  int16_t menu = 0;
  for (const MENUITEMROW& row : ProgramItems()) {
    if (row.kind == kMenuItemCommand && row.command == command) {
      menu = row.menu;
      break;
    }
  }
  if (menu == 0) return;
  for (const MENUITEMROW& row : ProgramItems()) {
    if (row.menu == menu && row.kind == kMenuItemCommand) MenuItemActivate(row.command, on);
  }
}

void EMenu::MenuItemChange(int command, const char* title) {
  QAction* item = Item(command);
  if (item == nullptr) return;
  item->setText(QString::fromUtf8(title != nullptr ? title : ""));
  if (!item->isVisible() && title != nullptr && title[0] != '\0') {
    item->setVisible(true);
    for (QObject* owner : item->associatedObjects()) {
      if (auto* menu = qobject_cast<QMenu*>(owner)) UpdateMenuVisibility(menu);
    }
  }
}

void EMenu::MenuItemTag(int command, LOGICAL on) {
  QAction* item = Item(command);
  if (item == nullptr) return;
  item->setCheckable(true);
  item->setChecked(on != FALSE);
}

LOGICAL EMenu::MenuItemExists(int command) const { return Item(command) != nullptr ? TRUE : FALSE; }

void EMenu::UpdateMenuVisibility(QMenu* menu) {
  if (menu->title().isEmpty()) return;
  bool shown = false;
  for (QAction* action : menu->actions()) {
    if (!action->isSeparator() && action->isVisible()) shown = true;
  }
  menu->menuAction()->setVisible(shown);
}

void MenuRespond(int command) {
  if (EMenu::OSHandles(command) && RespondOnLineEdit(command)) return;
  RunCommand([command] { theGui->DoMenuCommand(command); });
}

void ToolRespond(int tool) {
  RunCommand([tool] {
    if (EDocument* front = theGui->documents.FrontDocument()) front->DoToolBar(tool);
  });
}

EPopupMenu::EPopupMenu() : menu_(new QMenu) {}

EPopupMenu::~EPopupMenu() { delete menu_; }

void EPopupMenu::AddItem(const char* title, long command, LOGICAL enabled) {
  if (title == nullptr) {
    menu_->addSeparator();
    return;
  }
  QAction* action = menu_->addAction(QString::fromUtf8(title));
  action->setData(qlonglong(command));
  action->setEnabled(enabled != FALSE);
}

LOGICAL EPopupMenu::Show(int globalX, int globalY) {
  QAction* chosen = menu_->exec(QPoint(globalX, globalY));
  if (chosen == nullptr) return FALSE;
  Respond(chosen->data().toLongLong());
  return TRUE;
}

void EPopupMenu::Respond(long command) {
  // A pop-up item's number travels as a 16-bit value; the menu table keeps pop-up commands
  // below 32768.
  MenuRespond(int16_t(command));
}

}  // namespace zota
