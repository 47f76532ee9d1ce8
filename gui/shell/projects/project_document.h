// The project window: the members of one project as rows of Filename, Type and Comment, and
// the commands on them (open, save, add files, view, export, rename, remove with undo, the
// project's properties and help address).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "gui/data_windows/program_run_state.h"
#include "gui/shell/projects/zota_project.h"
#include "gui/views/lists/line_document.h"

namespace zota {

class ZOTATextDocument;
struct WizardWorkspace;


class ZOTAProjectDocument : public EListDocument, public ZOTAProject {
 public:
  // Undo record codes: a member's state; a member's name and comment.
  enum : short { kUndoState = 1, kUndoNames = 2 };

  ZOTAProjectDocument();
  ~ZOTAProjectDocument() override;

  // The number of the next untitled project, counted for the session.
  static int& AnonymousNumber();

  // Class commands: a new project through the properties dialog; a project file chosen.
  static ZOTAProjectDocument* DoNewProject();
  static LOGICAL DoOpenProject();

  // The rows again from the member table, none selected.
  void RebuildRows();
  long MemberOfRow(SCROLLCOORD row) const;
  std::vector<long> SelectedMembers() const;

  void GetHeader(char* text) override;
  LOGICAL GetText(SCROLLCOORD row, char* text, LOGICAL& selected) override;
  double HeaderSpace() const override { return lineHeight; }
  void FinalPrep() override;
  void OnActivation() override;
  void DoDoubleClick(SCROLLCOORD row) override;
  int16_t FileType() override { return 6; }
  LOGICAL HelpIDs(long& id, const char*& topic) override {
    id = 11000;
    topic = "projectwindow";
    return TRUE;
  }
  LOGICAL DoToolBar(int tool) override;
  LOGICAL ToolbarSpecs(const TOOLBARITEM*& tools, const char*& name) override;
  LOGICAL DoSpecialFunction(int code, void* argument) override;
  LOGICAL DoNew() override;
  LOGICAL DoOpen() override;
  LOGICAL DoDirectOpen(const char* path) override;
  LOGICAL IsCloseOK() override { return IsCloseOKTest(HasBeenModified()); }
  LOGICAL DoSave() override;
  LOGICAL DoSaveAs() override;
  LOGICAL DoImport() override { return AddFile(); }
  LOGICAL DoExport() override;
  LOGICAL DoClear() override;
  LOGICAL DoCut() override { return TRUE; }
  LOGICAL CanClear() override { return items.selectedCount > 0; }
  LOGICAL CanUndo() override { return HaveUndo(); }
  LOGICAL CanRedo() override { return HaveRedo(); }
  LOGICAL DoUndo() override;
  LOGICAL DoRedo() override;
  LOGICAL GetUndoCode(std::string& code) override;
  LOGICAL GetRedoCode(std::string& code) override;
  short ProcessUndo(short type, void* data, uint32_t length) override;
  short ProcessRedo(short type, void* data, uint32_t length) override;
  void NoticeFromUndo() override;
  LOGICAL DoMenuCommand(int command) override;
  void AdjustStandardMenus() override;
  void AdjustSpecialMenus() override;
  LOGICAL DoProperties() override;
  EPopupMenu* DoContextualMenu(EPOINT where) override;

  // Reads a project file into this window; FALSE (the window as it was before the read's
  // members) when it is not a readable project.
  LOGICAL OpenFromFile(FILE* file, const char* path);
  // A window over the member, or null.
  EDocument* ViewDocument(long index);
  void ViewDocs();
  void EditDocs();
  void ExportDocs();
  LOGICAL AddFile();
  // Adds the chosen open windows as members; TRUE when any was added or replaced.
  LOGICAL AddWindow();
  LOGICAL AddWindows(const std::vector<EDocument*>& windows);
  // Adds the file at path as a member of the type; FALSE, with an alert, when it cannot be read.
  LOGICAL AddFileFromPath(const char* path, FILEFTYPE type);
  // The Help tool: the project's help address in the browser.
  void OpenHelp();
  // A new program of the project (menu command): its name, comment and data source asked;
  // the program is made once the workspace copy its data source's wizard needs has come.
  // FALSE when the dialog was cancelled or a run is under way.
  LOGICAL NewProgram(const WorkspaceRequest& request);
  // The program window for the typed name (its extension made "zpf") as a provisional member,
  // the output window as the listing member, then the data source's wizard (with a workspace
  // copy) and the data file it read as a member; one undo group "Add ZOTA Program".
  LOGICAL AddNewProgram(const std::string& typed, const std::string& comment, int16_t source = -1,
                        std::shared_ptr<const WizardWorkspace> space = nullptr);
  // The Run tool may be used here now: no run under way, or this project's own.
  bool RunToolAllowed() const;
  // The Run tool's face and state as they should be now.
  void UpdateRunTool();
  // Runs the first selected program or procedure member (the Run tool).
  LOGICAL RunProgram();
  // Whatever way the run ended (its end, an error, a stop): the project is idle again.
  static void RunFinished();
  // The Run tool while this project runs.
  void StopRun();
  LOGICAL executing = FALSE;
  LOGICAL ShowWaiting() override { return executing; }
  // A window of the project closed without saving: its provisional member goes.
  void DocClosedWOSave(FILEFTYPE type, void* contents);
  // A window of the project saved: the members holding its text are members for good.
  void DocSaved(void* contents);

 private:
  void Changed();
  // After a save: every member is in the file, none provisional any more.
  void KeepSavedMembers();
  ZOTATextDocument* ListingWindow(const std::string& name);
  void RunDataSource(int16_t source, std::shared_ptr<const WizardWorkspace> space);
  // Every open project window's Run tool, after a run started or ended.
  static void UpdateRunTools();
  void ApplyState(const void* data, bool undo);
  void ApplyNames(const void* data, bool undo);
  LOGICAL listChanged_ = FALSE;
};

}  // namespace zota
