// What a desktop program of its own (not the module zotapro opens) needs of Qt at its start:
// the QApplication made and named before anything else, and the start window titled and
// brought up when no document opened.
#pragma once

namespace zota {

class GuiApplication;

// Makes the QApplication with the program's name and version (the desktop file's name too)
// and returns what body returns, run inside it.
int RunQtProgram(int argc, char** argv, const char* name, const char* version,
                 int (*body)(int argc, char** argv));

// The start window's title; and the start window shown with the keyboard (without a window
// manager nothing takes the focus by itself).
void TitleStartWindow(GuiApplication& app, const char* title);
void ShowStartWindow(GuiApplication& app);

}  // namespace zota
