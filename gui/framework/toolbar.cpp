// Toolbars over QToolBar.
#include "gui/framework/toolbar.h"

#include <QAction>
#include <QFile>
#include <QHash>
#include <QIcon>
#include <QMainWindow>
#include <QTextStream>
#include <QToolBar>

#include "gui/framework/gui_application.h"
#include "platform/resources.h"

namespace zota {

namespace {

// The running number of toolbars made, which keeps their names apart (GUI thread).
struct ToolbarsMade {
  // Only goes up, so a bar made again never reuses a name: with the count at 0 the first Graph bar
  // is org.zota.Graph.0 and the next bar ends in .1, even after the first is gone.
  int count = 0;
};

// The tips file: one "name<TAB>tip" a line, read once.
const QHash<QString, QString>& Tips() {
  // Filled on the first call and kept for the life of the process. When the file does not open,
  // the table stays empty and ToolTip falls back for each name.
  static const QHash<QString, QString> tips = [] {
    QHash<QString, QString> read;
    QFile file(QString::fromStdString(GetDOSResource("toolbar/tips.txt")));
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
      QTextStream in(&file);
      while (!in.atEnd()) {
        const QString line = in.readLine();
        const qsizetype tab = line.indexOf('\t');
        // A tab at 0 would mean an empty name and -1 means no tab, so both are skipped, as are
        // lines starting with "#". A name listed twice keeps its later tip.
        if (tab > 0 && !line.startsWith('#')) read.insert(line.left(tab), line.mid(tab + 1).trimmed());
      }
    }
    return read;
  }();
  return tips;
}

}  // namespace

// The bar is also a child of its window, which may have deleted it already. The QPointer then
// reads null and the delete does nothing.
EToolBarStrip::~EToolBarStrip() { delete bar_.data(); }

QString EToolBarStrip::ToolTip(const char* name) {
  return Tips().value(QString::fromUtf8(name != nullptr ? name : ""), QStringLiteral("No translation"));
}

void EToolBarStrip::TBSetup(const TOOLBARITEM* items, const char* name, QMainWindow* window) {
  // The actions belong to the old bar and die with it below, so their pointers go first. An empty
  // actions_ is also how Draw knows that nothing has been drawn yet.
  items_.clear();
  actions_.clear();
  // Entries are copied up to the negative end mark, so the placed flags are set in this copy and a
  // constant list can serve several windows. A null list leaves no items.
  for (const TOOLBARITEM* item = items; item != nullptr && item->tool >= 0; ++item) items_.push_back(*item);
  delete bar_.data();
  auto* bar = new QToolBar(window);
  bar->setObjectName(QStringLiteral("org.zota.%1.%2").arg(QString::fromUtf8(name)).arg(SessionRecord<ToolbarsMade>().count++));
  bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  bar->setIconSize(QSize(16, 16));
  bar->setMovable(false);
  bar_ = bar;
  if (window != nullptr) {
    // The toolbar takes its room from the content, never from the frame.
    const QRect frame = window->geometry();
    window->addToolBar(bar);
    if (window->isVisible() && window->geometry().size() != frame.size()) window->setGeometry(frame);
  }
}

QAction* EToolBarStrip::MakeAction(const TOOLBARITEM& item) {
  if (item.name == nullptr || item.name[0] == '\0' || item.tool == 0) {
    QAction* space = new QAction(bar_);
    space->setSeparator(true);
    return space;
  }
  auto* action = new QAction(bar_);
  const std::string icon = GetDOSResource((std::string("toolbar/") + item.name + ".svg").c_str());
  if (!icon.empty()) action->setIcon(QIcon(QString::fromStdString(icon)));
  action->setText(QString::fromUtf8(item.name));
  action->setToolTip(ToolTip(item.name));
  action->setData(item.tool);
  // Captured by value: item refers to an entry of items_, which the next TBSetup throws away.
  const int tool = item.tool;
  QObject::connect(action, &QAction::triggered, [tool] { ToolRespond(tool); });
  return action;
}

LOGICAL EToolBarStrip::TBSetActive(int tool, LOGICAL on) {
  if (tool == 0) return FALSE;
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].tool != tool) continue;
    // Before the first drawing the bar holds no item to set.
    if (i >= actions_.size()) return FALSE;
    const bool was = actions_[i]->isEnabled();
    actions_[i]->setEnabled(on != FALSE);
    return was != (on != FALSE) ? TRUE : FALSE;
  }
  return FALSE;
}

void EToolBarStrip::Draw() {
  if (bar_ == nullptr || items_.empty()) return;
  bool pending = false;
  for (const TOOLBARITEM& item : items_) {
    if (item.tool != 0 && !item.placed) pending = true;
  }
  if (!actions_.empty() && !pending) return;
  // The first drawing makes an action for spaces too, so that actions_[i] stands for items_[i].
  // TBSetActive and the replacement below rely on that match.
  if (actions_.empty()) {
    for (TOOLBARITEM& item : items_) {
      QAction* action = MakeAction(item);
      bar_->addAction(action);
      actions_.push_back(action);
      if (item.tool != 0) item.placed = 1;
    }
    return;
  }
  for (size_t i = 0; i < items_.size(); ++i) {
    TOOLBARITEM& item = items_[i];
    if (item.tool == 0 || item.placed) continue;
    // A tool placed again keeps the state its old button had.
    QAction* old = actions_[i];
    QAction* fresh = MakeAction(item);
    fresh->setEnabled(old->isEnabled());
    // The new button goes in before the old one is taken out, because the old one marks its
    // position.
    bar_->insertAction(old, fresh);
    bar_->removeAction(old);
    delete old;
    actions_[i] = fresh;
    item.placed = 1;
  }
}

}  // namespace zota
