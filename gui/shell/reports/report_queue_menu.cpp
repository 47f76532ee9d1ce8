#include "gui/shell/reports/report_queue_menu.h"

#include <QAction>
#include <QMenu>

#include "gui/framework/gui_application.h"
#include "gui/framework/main_thread.h"
#include "gui/framework/menu_table.h"
#include "gui/framework/menus.h"
#include "gui/shell/reports/zota_report.h"

namespace zota {

namespace {

constexpr int kMenuTextLimit = 255;

void Activate(ZOTAReport* window) {
  if (theGui != nullptr) theGui->documents.docsChanged = TRUE;
  window->Select();
}

}  // namespace

void ShellReportWindows::ShowWindow(const SPREADREPORT* report, const char* title) {
  // The caller waits, so its report may be copied from the GUI thread.
  OnMainThread([&] {
    auto* window = new ZOTAReport(report);
    window->EWindow::SetTitle(title, TRUE);
    Activate(window);
  });
}

void ShellReportWindows::QueueChanged() {
  // Menus belong to the GUI thread; the queue is read there, under its lock.
  PostToMainThread([] { AdjustReportSubMenu(); });
}

QString ReportMenuText(int number, const char* title) {
  QString name = QString::fromUtf8(title != nullptr ? title : "");
  name.replace(QLatin1Char('&'), QLatin1String("&&"));
  return QStringLiteral("&%1 %2").arg(number).arg(name).left(kMenuTextLimit);
}

QAction* ReportsItem() {
  // Found by its command in the Window menu: once it carries the submenu, the framework's
  // search by command passes it by.
  QMenu* window = theGui != nullptr ? theGui->menus.Submenu(menu::kWindow) : nullptr;
  if (window == nullptr) return nullptr;
  for (QAction* item : window->actions()) {
    if (item->data().toInt() == cmd::kReports) return item;
  }
  return nullptr;
}

QMenu* ReportSubMenu() {
  QAction* item = ReportsItem();
  if (item == nullptr) return nullptr;
  // The action does not own its submenu: the Window menu does.
  if (item->menu() == nullptr) item->setMenu(new QMenu(item->text(), theGui->menus.Submenu(menu::kWindow)));
  return item->menu();
}

void EnableReportsItem() {
  if (QAction* item = ReportsItem()) item->setEnabled(ReportQueueCount() > 0);
}

void AdjustReportSubMenu() {
  QMenu* menu = ReportSubMenu();
  if (menu == nullptr) return;
  const int newest = ReportQueueNewest();
  QList<QAction*> items = menu->actions();
  char title[SPREADREPORT::kTitleBytes];
  for (int k = 0; k <= newest; ++k) {
    const int slot = newest - k;
    ReportQueueTitle(slot, title, sizeof title);
    QAction* action = nullptr;
    if (k < items.size()) {
      action = items[k];
    } else {
      action = menu->addAction(QString());
      // The command is read when chosen: every push retags the items.
      QObject::connect(action, &QAction::triggered, [action] { MenuRespond(action->data().toInt()); });
    }
    action->setText(ReportMenuText(k + 1, title));
    action->setData(cmd::kReportQueueFirst + slot);
  }
  // Only an emptied queue (program end, tests) leaves items over.
  for (int k = newest + 1; k < items.size(); ++k) delete items[k];
  EnableReportsItem();
}

void ReportLoad(int slot) {
  auto* window = new ZOTAReport;
  if (!ReportQueueCopy(slot, window)) {
    window->DoGoAway();
    return;
  }
  window->EWindow::SetTitle(window->title, TRUE);
  Activate(window);
}

}  // namespace zota
