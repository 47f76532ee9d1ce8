// The loader of the graphical interface. zotapro without RUN opens the GUI module
// "libzota_gui.so" from lib/zota/ beside the bin/ folder that holds zotapro (in the build tree
// and in the installed tree alike) and hands it the command line. The module binds to this
// program's one copy of the core (zotapro exports its symbols), so it must define none of the
// core's symbols itself. Nothing here needs Qt.
#pragma once

#include <string>

namespace zota {

// The module's one entry: its exit status.
using GuiMainFunction = int (*)(int argc, char** argv);
constexpr const char* kGuiModuleName = "libzota_gui.so";
constexpr const char* kGuiEntryName = "zota_gui_main";

// The path of the module beside the running program: <prefix>/lib/zota/libzota_gui.so for a
// program at <prefix>/bin/zotapro. Empty when the program's own path cannot be read.
std::string GuiModulePath();

// Empty when a display may be reached (DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM set and
// not empty), else the line that says none is.
std::string MissingDisplayLine();

// Runs the module: with no display, or when the module or a library it needs cannot be
// loaded, one line on the error stream and status 2; otherwise the module's own status.
int RunGuiModule(int argc, char** argv);

}  // namespace zota
