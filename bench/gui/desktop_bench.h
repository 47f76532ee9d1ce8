// The desktop program's start for a bench program: the core, Qt and the GUI's application,
// in that order, drawing offscreen unless the environment names a platform (the scripts
// that time a window on an X server name xcb).
#pragma once

#include <QApplication>

#include "framework/application.h"
#include "gui/framework/gui_application.h"

namespace zota {

class DesktopBench {
 public:
  DesktopBench(int& argc, char** argv) : qt_(argc, argv) { app_.SetUp(); }
  GuiApplication& App() { return app_; }

 private:
  static bool ChoosePlatform() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    return true;
  }
  bool platform_ = ChoosePlatform();  // before Qt starts
  EApplication core_;
  QApplication qt_;
  GuiApplication app_;
};

}  // namespace zota
