// A dialog's window: the close box, Escape and F1 go through the dialog.
#include "gui/platform/dialog_window.h"

#include <QCloseEvent>
#include <QKeyEvent>

#include "gui/dialogs/dialog.h"
#include "gui/framework/main_thread.h"

namespace zota {

ENSDialog::ENSDialog(EDialog* dialog) : QDialog(nullptr), itsDialog(dialog) {
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

void ENSDialog::closeEvent(QCloseEvent* event) {
  // The dialog decides; the window itself stays until its dialog goes.
  event->ignore();
  if (EDialog* dialog = itsDialog) Guarded([dialog] { dialog->CloseBoxAction(); });
}

void ENSDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier && itsDialog != nullptr) {
    EDialog* dialog = itsDialog;
    Guarded([dialog] { dialog->HelpAction(); });
    return;
  }
  QDialog::keyPressEvent(event);
}

void ENSDialog::reject() {
  // Escape presses the cancel item, or acts as the close box without one.
  EDialog* dialog = itsDialog;
  if (dialog == nullptr) return;
  Guarded([dialog] {
    if (dialog->Reference(dialog->CancelID()) != nullptr) {
      dialog->ItemAction(dialog->CancelID());
    } else {
      dialog->CloseBoxAction();
    }
  });
}

}  // namespace zota
