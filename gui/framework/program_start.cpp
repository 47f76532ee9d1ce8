/*
 * Starts a Qt program around a caller's body function and brings up its start window. The
 * QApplication lives on RunQtProgram's stack, so widgets made in body must be gone before it
 * returns.
 */
#include "gui/framework/program_start.h"

#include <QApplication>
#include <QMainWindow>

#include "gui/framework/gui_application.h"

namespace zota {

int RunQtProgram(int argc, char** argv, const char* name, const char* version,
                 int (*body)(int argc, char** argv)) {
  int qtArgc = argc;  // Qt keeps a reference to the count for the application's life
  QApplication qt(qtArgc, argv);
  QApplication::setApplicationName(QString::fromUtf8(name));
  QApplication::setDesktopFileName(QString::fromUtf8(name));
  QApplication::setApplicationVersion(QString::fromLatin1(version));
  // Qt removes the arguments it handles itself, so body gets the reduced count.
  return body(qtArgc, argv);
}

void TitleStartWindow(GuiApplication& app, const char* title) {
  if (app.StartWindow() != nullptr) app.StartWindow()->setWindowTitle(QString::fromUtf8(title));
}

void ShowStartWindow(GuiApplication& app) {
  if (app.StartWindow() == nullptr) return;
  app.StartWindow()->show();
  app.StartWindow()->activateWindow();
}

}  // namespace zota
