// The desktop program's application object: the framework's, with the interpreter's session
// started when the loop first runs.
#pragma once

#include "gui/framework/gui_application.h"

namespace zota {

class ShellApplication : public GuiApplication {
 public:
  void EventLoopInit() override;
};

// Makes the application, runs its loop until a quit and returns the program's status.
int RunShell(int argc, char** argv);

}  // namespace zota
