// Message boxes over QMessageBox: the buttons in the framework's order and wording, a width
// that keeps a one-line message on one line, Ctrl+C copying title and text, and the keyboard
// back to the front window afterwards.
#include "gui/dialogs/alerts.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QSpacerItem>
#include <algorithm>

#include "gui/framework/gui_application.h"
#include "gui/framework/main_thread.h"

namespace zota {

namespace {

MessageRunner messageRunner;  // set by tests on the GUI thread before any box

class AlertBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

  // At least as wide as the message on one line (within the screen).
  void WidenFor(const QString& message) {
    int longest = 0;
    const QFontMetrics metrics(font());
    for (const QString& line : message.split(QLatin1Char('\n'))) longest = std::max(longest, metrics.horizontalAdvance(line));
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen != nullptr) longest = std::min(longest, screen->availableGeometry().width() * 3 / 4);
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
      grid->addItem(new QSpacerItem(longest, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), grid->rowCount(),
                    0, 1, grid->columnCount());
    }
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->matches(QKeySequence::Copy)) {
      QGuiApplication::clipboard()->setText(AlertCopyText(windowTitle(), text()));
      event->accept();
      return;
    }
    QMessageBox::keyPressEvent(event);
  }
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    // Without a window manager a new window does not get the keyboard by itself.
    activateWindow();
  }
};

int ShowBox(MessageKind kind, const QString& message, int preferred) {
  AlertBox box(kind == MessageKind::kAlert ? QMessageBox::Warning : QMessageBox::Question,
               QApplication::applicationName(), message);
  box.setTextFormat(Qt::PlainText);
  QPushButton* first = nullptr;
  QPushButton* escape = nullptr;
  switch (kind) {
    case MessageKind::kAlert:
      first = box.addButton(QMessageBox::Ok);
      escape = first;
      box.WidenFor(message);
      break;
    case MessageKind::kOKCancel:
      first = box.addButton(QMessageBox::Ok);
      escape = box.addButton(QMessageBox::Cancel);
      break;
    case MessageKind::kYesNo: {
      // The default button comes first.
      QPushButton* yes = nullptr;
      QPushButton* no = nullptr;
      if (preferred != 0) {
        yes = box.addButton(QMessageBox::Yes);
        no = box.addButton(QMessageBox::No);
      } else {
        no = box.addButton(QMessageBox::No);
        yes = box.addButton(QMessageBox::Yes);
      }
      first = preferred != 0 ? yes : no;
      escape = no;
      break;
    }
    case MessageKind::kYesNoCancel:
      first = box.addButton(QMessageBox::Yes);
      box.addButton(QMessageBox::No);
      escape = box.addButton(QMessageBox::Cancel);
      break;
  }
  box.setDefaultButton(first);
  box.setEscapeButton(escape);
  box.exec();
  switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Yes:
    case QMessageBox::Ok: return 1;
    case QMessageBox::No: return 0;
    default: return -1;
  }
}

}  // namespace

QString AlertCopyText(const QString& title, const QString& text) { return title + QLatin1Char('\n') + text; }

void SetMessageRunner(MessageRunner runner) { messageRunner = std::move(runner); }

int RunMessageBox(MessageKind kind, const char* text, int preferred) {
  const QString message = QString::fromUtf8(text != nullptr ? text : "");
  return OnMainThread([&] {
    const int answer = messageRunner ? messageRunner(kind, message, preferred) : ShowBox(kind, message, preferred);
    if (theGui != nullptr && !messageRunner) theGui->ReturnFocus();
    return answer;
  });
}

LOGICAL OKCancelBox(const char* text) {
  return RunMessageBox(MessageKind::kOKCancel, text, 1) == 1 ? TRUE : FALSE;
}

LOGICAL YesNoBox(const char* text, LOGICAL yesDefault) {
  return RunMessageBox(MessageKind::kYesNo, text, yesDefault ? 1 : 0) == 1 ? TRUE : FALSE;
}

int16_t YesNoCancelBox(const char* text) { return int16_t(RunMessageBox(MessageKind::kYesNoCancel, text, 1)); }

}  // namespace zota
