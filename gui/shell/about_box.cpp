// The About box.
#include "gui/shell/about_box.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include "gui/framework/gui_application.h"

namespace zota {

// The box lives on the stack and is the Qt parent of the layout, labels and buttons made with new,
// so they are deleted with it on return.
void ShowAboutBox(QWidget* parent) {
  QDialog box(parent);
  box.setObjectName(QStringLiteral("ZOTAProAbout"));
  box.setWindowTitle(QStringLiteral("About zotapro"));
  auto* layout = new QVBoxLayout(&box);
  auto* name = new QLabel(QStringLiteral("<b>zotapro</b>"), &box);
  auto* version = new QLabel(QStringLiteral("Version %1").arg(QString::fromLatin1(kZotaVersion)), &box);
  version->setObjectName(QStringLiteral("version"));
  auto* what = new QLabel(QStringLiteral("Econometrics and time series with a command language"), &box);
  for (QLabel* label : {name, version, what}) layout->addWidget(label);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
  // The button box only emits accepted when OK is pressed; this connection lets OK end exec().
  QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
  layout->addWidget(buttons);
  // Blocks until the box closes, so the focus goes back only afterwards.
  box.exec();
  if (theGui != nullptr) theGui->ReturnFocus();
}

}  // namespace zota
