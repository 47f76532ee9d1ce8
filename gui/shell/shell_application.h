// The desktop program's application object: the framework's, with the interpreter's session.
// The session's thread starts when the loop first runs; a quit while it works asks it to stop
// and goes on once it is idle.
#pragma once

#include "gui/framework/gui_application.h"
#include "language/interpreter/session.h"

namespace zota {

class ShellApplication : public GuiApplication {
 public:
  Session session;

  void EventLoopInit() override { session.Start(); }
  bool WorkRunning() override { return session.Pending() > 0; }
  void StopWork() override { session.Stop(); }
};

// Makes the application, runs its loop until a quit and returns the program's status.
int RunShell(int argc, char** argv);

}  // namespace zota
