// The desktop program's start and end.
#include "gui/shell/shell_application.h"

#include <QMainWindow>
#include <QTimer>

#include "base/preferences.h"
#include "base/prefers.h"

namespace zota {

int RunShell(int argc, char** argv) {
  ShellApplication app;
  EnvironmentFetch(app.recent);
  app.SetUp();
  if (app.documents.FirstDocument() == nullptr && app.StartWindow() != nullptr) {
    // Without a window manager nothing takes the focus by itself: the window asks for it.
    app.StartWindow()->show();
    app.StartWindow()->activateWindow();
  }
  QTimer::singleShot(0, &app, [&app] { app.EventLoopInit(); });
  for (;;) {
    try {
      if (!app.EventLoop()) break;
    } catch (int) {
      // A loop left to unwind a nested use: the program's own loop goes on.
    }
  }
  if (EnvironmentSave(app.recent)) PreferencesWrite();
  app.session.Shutdown();
  return app.ExitStatus();
}

}  // namespace zota
