// The dialog engine: the two constructors (named layout, template), placement, wiring the
// items by tag, the protocol of OK, Cancel, the close box and the other items, and the modal
// run on the GUI thread.
#include "gui/dialogs/dialog.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QEventLoop>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <algorithm>
#include <cstdint>

#include "gui/dialogs/dialog_template.h"
#include "gui/dialogs/stepper.h"
#include "gui/framework/document_manager.h"
#include "gui/framework/gui_application.h"
#include "gui/framework/main_thread.h"
#include "gui/platform/dialog_window.h"
#include "gui/platform/document_window.h"

namespace zota {

namespace {
// Room a window manager takes from a title bar for its icon and buttons.
constexpr double kTitleBarAllowance = 140;
}  // namespace

class EDialog::RunLoop : public QEventLoop {};

namespace {

QWidget* MakeControl(const EDLGTEMPITEM& item, QWidget* parent) {
  const QString label = QString::fromUtf8(item.label.c_str());
  switch (item.kind) {
    case kItemButton: return new QPushButton(label, parent);
    case kItemCheckBox: return new QCheckBox(label, parent);
    case kItemRadio: return new QRadioButton(label, parent);
    case kItemStatic: return new QLabel(label, parent);
    case kItemEdit: return new QLineEdit(label, parent);
    case kItemCombo: {
      auto* combo = new QComboBox(parent);
      combo->setEditable(true);
      return combo;
    }
    case kItemPopup: return new QComboBox(parent);
    case kItemList:
    case kItemTable:
    case kItemPlaceholder: return new QLineEdit(QStringLiteral("Placeholder"), parent);
    case kItemStepper: return new EStepper(parent);
    default: return nullptr;
  }
}

// The dialog keeps its radio groups itself (the buttons are not exclusive), so Qt's arrow keys
// would only move the focus. As in any radio group, an arrow chooses the next or previous
// button of the run of radio buttons it stands in; at the run's end the key goes on as before.
class RadioArrows : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() != Qt::NoModifier && key->modifiers() != Qt::KeypadModifier) return false;
    const bool forward = key->key() == Qt::Key_Down || key->key() == Qt::Key_Right;
    if (!forward && key->key() != Qt::Key_Up && key->key() != Qt::Key_Left) return false;
    auto* radio = static_cast<QRadioButton*>(watched);
    QWidget* next = radio;
    do {
      next = forward ? next->nextInFocusChain() : next->previousInFocusChain();
    } while (next != radio && next != nullptr && !(next->isVisible() && next->isEnabled() &&
                                                   (next->focusPolicy() & Qt::TabFocus) != 0));
    auto* neighbour = qobject_cast<QRadioButton*>(next);
    if (neighbour == nullptr || neighbour == radio || neighbour->parentWidget() != radio->parentWidget()) return false;
    neighbour->setFocus(Qt::TabFocusReason);
    if (!neighbour->isChecked()) neighbour->click();
    return true;
  }
};

}  // namespace

void EDialog::Allocate(short count) {
  itemCount = count;
  itemInfo.assign(size_t(std::max<short>(count, 0)) + 1, DialogItemInfo{});
}

EDialog::EDialog(const char* layout, short count) : layoutName(layout != nullptr ? layout : "") {
  Allocate(count);
  OnMainThread([this] {
    auto* window = new ENSDialog(this);
    if (!BuildDialogLayout(layoutName.c_str(), window)) {
      delete window;
      return;
    }
    window_ = window;
    window_->adjustSize();
  });
  Place();
}

EDialog::EDialog(const DIALOGTEMPLATEDATA& data, QRectF frame, short count) : layoutName("templateDialog") {
  Allocate(count);
  OnMainThread([this, &data, frame] {
    auto* window = new ENSDialog(this);
    const QString title = QString::fromUtf8(data.title.c_str());
    window->setWindowTitle(title);
    // Wide enough for its whole title beside the title bar's buttons: the window manager cuts
    // a title wider than its window. The button row moves with the right edge.
    const double titled = QFontMetrics(window->font()).horizontalAdvance(title) + kTitleBarAllowance;
    const double widen = std::max(0.0, titled - frame.width());
    window->resize(QSizeF(frame.width() + widen, frame.height()).toSize());
    if (data.items != nullptr) {
      for (size_t i = 0; i < data.items->size(); ++i) {
        const EDLGTEMPITEM& item = (*data.items)[i];
        QWidget* control = MakeControl(item, window);
        if (control == nullptr) continue;
        const ERECT& r = item.rect;
        const double shift = (item.modifiers & EDLGTEMPITEM::kButtonRow) != 0 ? widen : 0.0;
        control->setGeometry(QRectF(r.left + shift, r.top, r.right - r.left, r.bottom - r.top).toRect());
        control->setProperty("tag", int(i + 1));
        control->show();
        if (i == 0) {
          // The first push button is the one Return presses.
          if (auto* button = qobject_cast<QPushButton*>(control)) button->setDefault(true);
        }
      }
    }
    window_ = window;
  });
  Place();
}

EDialog::~EDialog() {
  ENSDialog* window = window_;
  window_ = nullptr;
  if (window != nullptr) {
    OnMainThread([window] {
      window->itsDialog = nullptr;
      DestroyTopLevel(window);
    });
  }
}

void EDialog::Place() {
  ENSDialog* window = window_;
  if (window == nullptr) return;
  OnMainThread([window] {
    const QRect visible = EDocumentManager::WorkZone();
    const QSize size = window->frameGeometry().size();
    // Centred across; a third of the free height above, two thirds below.
    const double x = visible.x() + (visible.width() - size.width()) * 0.5;
    const double y = visible.y() + (visible.height() - size.height()) / 3.0;
    window->itsBox = QRectF(QPointF(x, y), QSizeF(size));
    window->move(QPoint(int(x), int(y)));
  });
}

QDialog* EDialog::Window() const { return window_; }

QWidget* EDialog::Reference(short item) const {
  if (item < 1 || item > itemCount) return nullptr;
  return itemInfo[size_t(item)].view;
}

short EDialog::ItemID(short item) {
  if (item < 1 || item > itemCount) return 0;
  return itemInfo[size_t(item)].id;
}

short EDialog::ItemNumber(short id) {
  for (short n = 1; n <= itemCount; ++n) {
    if (itemInfo[size_t(n)].id == id) return n;
  }
  return -1;
}

int EDialog::Cancel() {
  accepted = FALSE;
  return Done();
}

int EDialog::Accept() {
  accepted = TRUE;
  return Done();
}

QWidget* EDialog::SubViewWithTag(QWidget* root, int tag) {
  if (root == nullptr) return nullptr;
  const QVariant own = root->property("tag");
  if (own.isValid() && own.toInt() == tag) return root;
  // Every child, pages of tab views that are not shown included, depth first.
  for (QObject* child : root->children()) {
    if (auto* widget = qobject_cast<QWidget*>(child)) {
      if (QWidget* found = SubViewWithTag(widget, tag)) return found;
    }
  }
  return nullptr;
}

void EDialog::Prepare() {
  ENSDialog* window = window_;
  if (window == nullptr) return;
  OnMainThread([this, window] {
    if (!wired_) {
      wired_ = true;
      for (short n = 1; n <= itemCount; ++n) {
        DialogItemInfo& info = itemInfo[size_t(n)];
        info = DialogItemInfo{};
        info.id = n;
        QWidget* view = SubViewWithTag(window, n);
        info.view = view;
        if (view == nullptr) continue;  // an item the layout lacks acts on nothing
        info.superview = view->parentWidget();
        info.frame = info.frame2 = QRectF(view->geometry());
        auto act = [this, n] { Guarded([this, n] { ItemAction(n); }); };
        if (auto* radio = qobject_cast<QRadioButton*>(view)) {
          radio->setAutoExclusive(false);
          radio->installEventFilter(new RadioArrows(radio));
        }
        if (auto* button = qobject_cast<QAbstractButton*>(view)) {
          QObject::connect(button, &QAbstractButton::clicked, window, act);
        } else if (auto* edit = qobject_cast<QLineEdit*>(view)) {
          QObject::connect(edit, &QLineEdit::returnPressed, window, act);
        } else if (auto* combo = qobject_cast<QComboBox*>(view)) {
          QObject::connect(combo, &QComboBox::activated, window, act);
        } else if (auto* stepper = qobject_cast<EStepper*>(view)) {
          QObject::connect(stepper, &EStepper::clicked, window, act);
        } else if (auto* tabs = qobject_cast<QTabWidget*>(view)) {
          QObject::connect(tabs, &QTabWidget::currentChanged, window, act);
        }
      }
      // A layout's help button asks for the dialog's help topic.
      if (auto* help = window->findChild<QPushButton*>(QStringLiteral("helpButton"))) {
        QObject::connect(help, &QPushButton::clicked, window, [this] { Guarded([this] { HelpAction(); }); });
      }
    }
    // What Initialize sets in the controls is no action of the user's.
    prepared = FALSE;
    Initialize();
    prepared = TRUE;
    // Rows Initialize hid leave no empty band: a layout grows its window, never shrinks it.
    if (QLayout* layout = window->layout()) {
      layout->activate();
      window->adjustSize();
    }
    // Per dialog, so a dialog opened from another's Command never shares its codes.
    acceptCode = int32_t(uint32_t(reinterpret_cast<uintptr_t>(this)));
    cancelCode = acceptCode + 1;
    stopped_ = false;
  });
}

void EDialog::StopRun(int32_t code) {
  // The first request of an action ends the run: a Cancel whose Command also asks to stop
  // stays a cancel.
  if (stopped_) return;
  stopped_ = true;
  stopCode_ = code;
  if (loop_ != nullptr) loop_->exit(0);
}

void EDialog::ItemAction(short t) {
  if (!prepared || t <= 0) return;
  if (t == CancelID()) {
    Cancel();
    OnRejection();
    StopRun(cancelCode);
  } else if (t == OKID()) {
    if (Verify()) {
      Accept();
      OnAcceptance();
      StopRun(acceptCode);
    }
  }
  if (t != OKID() && !Command(t, 0, 0)) StopRun(acceptCode);
}

void EDialog::CloseBoxAction() {
  if (!prepared) return;
  Cancel();
  StopRun(cancelCode);
}

void EDialog::HelpAction() {
  long id = 0;
  const char* topic = nullptr;
  const LOGICAL own = HelpIDs(id, topic);
  if (theGui != nullptr) theGui->GetHelpOrIndex(own, id, topic);
}

void EDialog::Run() {
  ENSDialog* window = window_;
  const LOGICAL suspended = theGui != nullptr ? theGui->SuspendWaiting() : FALSE;
  struct Restore {
    ENSDialog* window;
    LOGICAL suspended;
    ~Restore() {
      window->hide();
      if (theGui != nullptr) {
        theGui->ResumeWaiting(suspended);
        // A bare X server leaves the keyboard nowhere once the dialog has gone.
        theGui->ReturnFocus();
      }
    }
  } restore{window, suspended};
  stopCode_ = 0;
  Prepare();
  window->setWindowModality(Qt::ApplicationModal);
  window->show();
  window->raise();
  window->activateWindow();
  OnFirstDraw();
  if (!stopped_) {
    RunLoop loop;
    loop_ = &loop;
    loop.exec();
    loop_ = nullptr;
  }
  window->itsRC = stopped_ && stopCode_ == acceptCode ? 1 : 0;
}

LOGICAL EDialog::Process() {
  ENSDialog* window = window_;
  if (window == nullptr) return FALSE;
  OnMainThread([this] { Run(); });
  return window->itsRC != 0 ? TRUE : FALSE;
}

void EDialog::ResizeDlg(double width, double height) {
  ENSDialog* window = window_;
  if (window == nullptr) return;
  OnMainThread([window, width, height] {
    window->resize(int(width), int(height));
    window->update();
  });
}

}  // namespace zota
