// What the GUI tests share: one offscreen QApplication and one desktop application object
// for the whole program (menus and actions are made once, as in the program), a document
// that records the calls it receives, and scripted alerts.
#pragma once

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "gui/framework/document.h"
#include "gui/framework/gui_application.h"

namespace zota::testing {

// The application object of the tests: records what the framework asks of the application.
class TestApplication : public GuiApplication {
 public:
  std::vector<std::string> calls;
  std::function<void(int)> commandSeen;  // every command DoMenuCommand is given
  LOGICAL DoThreadedMenuCommand(int command) override {
    if (commandSeen) commandSeen(command);
    return FALSE;
  }
  long MRUOpen(const char* path, FILEFTYPE type) override {
    calls.push_back("MRUOpen " + std::string(path) + " " + std::to_string(int(type)));
    return 1;
  }
  void CopyrightNotice() override { calls.push_back("CopyrightNotice"); }
  void PageSetup() override { calls.push_back("PageSetup"); }
  void CheckNews() override { calls.push_back("CheckNews"); }
  void PrepareToExit() override { calls.push_back("PrepareToExit"); }
  // Work on another thread a quit must wait for.
  std::atomic<bool> working{false};
  std::atomic<int> stops{0};
  bool WorkRunning() override { return working.load(); }
  EDocument* underMouse = nullptr;  // what the pointer is over in a drag
  bool realPointer = false;          // ask the real pointer instead (under an X server)
  EDocument* DocumentUnderMouse(EPOINT& point) override {
    return realPointer ? GuiApplication::DocumentUnderMouse(point) : underMouse;
  }
  void StopWork() override { ++stops; }
};

TestApplication& App();

// Texts of the message boxes shown since the last call, oldest first. Each box takes the
// next scripted answer (1 Yes/OK, 0 No, -1 Cancel), or its preferred button when none is left.
QStringList TakeAlerts();
extern std::vector<int> answers;
// Puts the scripted boxes back (a test that shows real ones).
void InstallScriptedAlerts();
int TakeAnswer();

// A document that records every operation it receives, by name.
class RecordingDocument : public EDocument {
 public:
  // Comes to the front at once, as a document the user opened does when it activates.
  explicit RecordingDocument(EDocument* parentDoc = nullptr) {
    parent = parentDoc;
    App().documents.SetActiveDoc(this, FALSE);
  }
  std::vector<std::string> calls;
  LOGICAL refuseClose = FALSE;
  int* closed = nullptr;  // counts closes, when set

  LOGICAL IsCloseOK() override {
    calls.push_back("IsCloseOK");
    if (refuseClose) return FALSE;
    if (closed != nullptr) ++*closed;
    delete this;
    return TRUE;
  }
  LOGICAL DoClose() override { calls.push_back("DoClose"); return TRUE; }
  LOGICAL DoSave() override { calls.push_back("DoSave"); return TRUE; }
  LOGICAL DoSaveAs() override { calls.push_back("DoSaveAs"); return TRUE; }
  LOGICAL DoExport() override { calls.push_back("DoExport"); return TRUE; }
  LOGICAL DoImport() override { calls.push_back("DoImport"); return TRUE; }
  LOGICAL DoPrint() override { calls.push_back("DoPrint"); return TRUE; }
  LOGICAL DoProperties() override { calls.push_back("DoProperties"); return TRUE; }
  LOGICAL DoUndo() override { calls.push_back("DoUndo"); return TRUE; }
  LOGICAL DoRedo() override { calls.push_back("DoRedo"); return TRUE; }
  LOGICAL DoCut() override { calls.push_back("DoCut"); return TRUE; }
  LOGICAL DoCopy() override { calls.push_back("DoCopy"); return TRUE; }
  LOGICAL DoCopySpecial() override { calls.push_back("DoCopySpecial"); return TRUE; }
  LOGICAL DoPaste() override { calls.push_back("DoPaste"); return TRUE; }
  LOGICAL DoClear() override { calls.push_back("DoClear"); return TRUE; }
  LOGICAL DoSelectAll() override { calls.push_back("DoSelectAll"); return TRUE; }
  LOGICAL DoFind() override { calls.push_back("DoFind"); return TRUE; }
  LOGICAL DoFindNext() override { calls.push_back("DoFindNext"); return TRUE; }
  LOGICAL DoReplace() override { calls.push_back("DoReplace"); return TRUE; }
  LOGICAL DoEdit() override { calls.push_back("DoEdit"); return TRUE; }
  LOGICAL DoCommonEdit() override { calls.push_back("DoCommonEdit"); return TRUE; }
  LOGICAL DoChangeCase() override { calls.push_back("DoChangeCase"); return TRUE; }
  LOGICAL DoChangeLayout() override { calls.push_back("DoChangeLayout"); return TRUE; }
  LOGICAL DoMiscellaneous(int command) override {
    calls.push_back("DoMiscellaneous " + std::to_string(command));
    return TRUE;
  }
  LOGICAL HelpIDs(long&, const char*&) override { calls.push_back("GetHelp"); return FALSE; }
  LOGICAL DoToolBar(int tool) override {
    calls.push_back("DoToolBar " + std::to_string(tool));
    return TRUE;
  }
  LOGICAL DoSpecialFunction(int code, void* argument) override {
    calls.push_back("Special " + std::to_string(code));
    return EDocument::DoSpecialFunction(code, argument);
  }
  void Zoom(LOGICAL) override { calls.push_back("Zoom"); }
  void Minimize() override { calls.push_back("Minimize"); }
  void Activate() override { calls.push_back("Activate"); }
};

// Closes every document left by a test, asking nothing.
void CloseAllDocuments();

// A path for name in the test folder folder (made when missing) below the test's temporary
// folder; and a whole file's bytes ("" when it cannot be read).
std::string TestFile(const std::string& folder, const std::string& name);
std::string Slurp(const std::string& path);

// A program run by `zotapro RUN` as <name>.zpf in the build folder: the run's exit status
// and its listing (both files removed when the run ended well).
struct BatchRun {
  int status = -1;
  std::string listing;
};
BatchRun RunInBatch(const std::string& name, const std::string& program);

}  // namespace zota::testing
