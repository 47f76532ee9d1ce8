// The desktop program's start and end.
#include "gui/shell/shell_application.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMainWindow>
#include <QThread>
#include <QTimer>

#include "base/file_lookup.h"
#include "base/preferences.h"
#include "base/prefers.h"
#include "base/user_interface.h"

namespace zota {

int RunShell(int argc, char** argv) {
  ShellApplication app;
  EnvironmentFetch(app.recent);
  app.SetUp();
  // Files named on the command line (the desktop's "Open With" among them), by their type.
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] != '-' && argv[i][0] != '\0') app.InitialOpen(argv[i], FileQueryType(argv[i]), TRUE);
  }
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
  // A run still going (the session's end asked for no wait) may be waiting for an answer from
  // this thread: from now on it gets the batch answers, and what it already asked is served
  // until it has stopped.
  InstallUserInterface(nullptr);
  app.session.Stop();
  while (app.session.Pending() > 0) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QThread::msleep(5);
  }
  app.session.Shutdown();
  return app.ExitStatus();
}

}  // namespace zota
