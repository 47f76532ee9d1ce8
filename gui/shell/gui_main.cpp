// The GUI module's one entry, called by zotapro when it starts without RUN: the QApplication,
// the desktop application object and its loop, on the thread that called.
#include <QApplication>
#include <QMainWindow>

#include "gui/shell/about_box.h"
#include "gui/shell/shell_application.h"

extern "C" __attribute__((visibility("default"))) int zota_gui_main(int argc, char** argv) {
  static int qtArgc;  // Qt keeps a reference to the count for the application's life
  qtArgc = argc;
  QApplication qt(qtArgc, argv);
  QApplication::setApplicationName(QStringLiteral("zotapro"));
  QApplication::setDesktopFileName(QStringLiteral("zotapro"));
  QApplication::setApplicationVersion(QString::fromLatin1(zota::kZotaVersion));
  return zota::RunShell(qtArgc, argv);
}
