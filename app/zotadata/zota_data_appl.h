// The data-file editor's application object: the desktop framework with no interpreter, its
// own menu bar, the commands that act on the most recently activated data-file window, and
// the menus enabled for no document, for a data-file window and for any other window.
#pragma once

#include "base/filetype.h"
#include "base/types.h"
#include "gui/framework/gui_application.h"

namespace zota {

// The editor's name as its windows and About show it.
extern const char* const ApplicationName;

class ZOTADataAppl : public GuiApplication {
 public:
  ZOTADataAppl();
  ~ZOTADataAppl() override;

  // The framework's set-up, then the menus for no document and the start window's title.
  void SetUp() override;
  // 0: go on into the event loop (the editor has nothing to run first).
  int InitialCommands() { return 0; }
  // Opens a native data file in a new window, whatever type the desktop gave it.
  long InitialOpen(const char* path, FILEFTYPE type, LOGICAL select) override;
  // A recent file: opened, and moved to the top of the list whether it opened or not.
  long MRUOpen(const char* path, FILEFTYPE type) override;
  LOGICAL DoMenuCommand(int command) override;
  // Every command of the editor's own off but the graph label and type dialogs.
  void AdjustSpecialMenus() override;
  // The file and window commands as documents come and go.
  void AdjustDocMenus(LOGICAL anyDocument);
  void AdjustMenus() override;
  // Selections change between commands: every pass brings the menus up to date.
  LOGICAL NeedsMenuUpdate() override { return TRUE; }
  void CopyrightNotice() override;

 private:
  LOGICAL Dispatch(int command);
};

// The unit the editor prints through, PRINTER; no other standard unit exists in it. Before
// the application's set-up, which gives it its device.
void SetupPrinterUnit();

// Installs the editor's menu tables; before the application object is made.
void InstallDataMenuTables();

// Makes the application, opens the files named on the command line, runs the loop until a
// quit and returns the program's status; the preferences are saved on a normal end.
int RunDataEditor(int argc, char** argv);

}  // namespace zota
