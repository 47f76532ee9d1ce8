// Loading the graphical interface module.
#include "app/zotapro/gui_loader.h"

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "platform/shared_library.h"

namespace zota {

namespace {

// A variable set to an empty text counts as unset.
bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != 0;
}

// The folder above the one holding the running program.
std::string Prefix() {
  char self[PATH_MAX];
  // readlink writes no closing zero, so the path is built from the returned length.
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return {};
  std::string path(self, size_t(n));
  // Each pass drops one path component: "/opt/z/bin/zotapro" becomes "/opt/z/bin", then "/opt/z".
  for (int up = 0; up < 2; ++up) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    path.resize(slash);
  }
  return path;
}

// Returns the status as well as printing, so that each failed step in RunGuiModule can end with
// one return.
int Refuse(const std::string& line) {
  std::fprintf(stderr, "zotapro: %s\n", line.c_str());
  return 2;
}

}  // namespace

std::string GuiModulePath() {
  const std::string prefix = Prefix();
  if (prefix.empty()) return {};
  return prefix + "/lib/zota/" + kGuiModuleName;
}

std::string MissingDisplayLine() {
  // QT_QPA_PLATFORM counts by itself because a Qt platform such as "offscreen" needs no display
  // server.
  if (IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || IsSet("QT_QPA_PLATFORM")) return {};
  return "no display for the graphical interface (DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM "
         "are unset); run programs with \"zotapro RUN file\"";
}

int RunGuiModule(int argc, char** argv) {
  // Checked before the module is loaded, so that a missing display gives this one line and not
  // Qt's own abort.
  const std::string noDisplay = MissingDisplayLine();
  if (!noDisplay.empty()) return Refuse(noDisplay);
  const std::string path = GuiModulePath();
  if (path.empty()) return Refuse(std::string("no folder of this program to find ") + kGuiModuleName);
  std::string why;
  void* module = OpenProgramModule(path.c_str(), why);
  if (module == nullptr) return Refuse(why);
  // The symbol is found by name alone and the cast checks nothing: the module must export it
  // unmangled, with exactly the GuiMainFunction signature.
  auto entry = reinterpret_cast<GuiMainFunction>(SharedLibrarySymbol(module, kGuiEntryName));
  if (entry == nullptr) return Refuse(path + ": no entry " + kGuiEntryName);
  // The module stays loaded to the end: its objects may be destroyed at exit.
  return entry(argc, argv);
}

}  // namespace zota
