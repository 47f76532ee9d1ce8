// The Qt half of a dialog: the window whose close box and Escape reach the dialog's protocol
// rather than closing it, with F1 for its help. It holds a non-owning pointer to the dialog.
#pragma once

#include <QDialog>
#include <QRectF>

namespace zota {

class EDialog;

class ENSDialog : public QDialog {
  Q_OBJECT

 public:
  explicit ENSDialog(EDialog* dialog);

  EDialog* itsDialog;  // not owned
  QRectF itsBox;       // the position the dialog's maker computed
  int16_t itsRC = 0;   // the result of the last run

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void reject() override;
};

}  // namespace zota
