// The dialogs of projects: the project's properties (title, authors, description, help
// address), a new program's name, comment and data source, and one member's name and comment.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "datafiles/containers/json_zip.h"
#include "gui/dialogs/dialog.h"
#include "gui/dialogs/dialog_items.h"
#include "gui/dialogs/items/dialog_list.h"
#include "gui/framework/document_manager.h"

namespace zota {

class NewProjectDialogClass : public EDialog {
 public:
  explicit NewProjectDialogClass(JSONDataMember* directory)
      : EDialog("NewProjectDialog", item::NewProjectDialog::kCount), directory_(directory) {}
  void Initialize() override;
  void OnAcceptance() override;
  LOGICAL HelpIDs(long& id, const char*& topic) override {
    id = 1960;
    topic = "dialognewproject";
    return TRUE;
  }

 private:
  JSONDataMember* directory_;
};

// Data sources a new program may start from, in the pop-up's order.
enum : int16_t { kSourceForeignFile, kSourceNativeFile, kSourceNonFile, kSourceMultiple, kSourceNone };

// The open windows that are not projects, one row each, titled as the Window menu shows them.
class WindowSelectList : public DialogSelectList {
 public:
  explicit WindowSelectList(WindowList* windows) : DialogSelectList(1, windows), windows_(windows) {}
  LOGICAL GetText(SCROLLCOORD row, char* text, LOGICAL& selected) override;
  EDocument* Window(SCROLLCOORD row) const { return windows_->Entries()[size_t(row)].document; }

 private:
  WindowList* windows_;
};

class WindowSelectDialogClass : public EDialog {
 public:
  WindowSelectDialogClass();
  void Initialize() override;
  LOGICAL HelpIDs(long& id, const char*& topic) override {
    id = 11010;
    topic = "dialogwindowselect";
    return TRUE;
  }
  // The windows chosen, in list order (after an accepted run).
  std::vector<EDocument*> Chosen() const;

 private:
  std::unique_ptr<WindowList> windows_;  // before the list, which reads it to its end
  std::unique_ptr<WindowSelectList> list_;
};

class WizProjectDialogClass : public EDialog {
 public:
  WizProjectDialogClass() : EDialog("WizProjectDialog", item::WizProjectDialog::kCount) {}
  void Initialize() override;
  LOGICAL Command(short item, long, long) override;
  LOGICAL Verify() override;
  void OnAcceptance() override;
  LOGICAL HelpIDs(long& id, const char*& topic) override {
    id = 10990;
    topic = "dialognewprogram";
    return TRUE;
  }

  std::string name, comment;
  int16_t dataSource = kSourceNone;
};

class EditProjectItemDialogClass : public EDialog {
 public:
  EditProjectItemDialogClass(std::string& name, std::string& comment)
      : EDialog("EditProjectItemDialog", item::EditProjectItemDialog::kCount), name_(name), comment_(comment) {}
  void Initialize() override;
  LOGICAL Verify() override;
  void OnAcceptance() override;
  LOGICAL HelpIDs(long& id, const char*& topic) override {
    id = 11030;
    topic = "dialogeditprojectitem";
    return TRUE;
  }

 private:
  std::string& name_;
  std::string& comment_;
};

// The address the Help tool may open for a project's help text: http and https only, an
// address without a scheme taken as http. False for any other scheme: a project file is
// outside input and must not make the browser open local files or other handlers.
bool ProjectHelpAddress(const std::string& text, std::string& address);

}  // namespace zota
