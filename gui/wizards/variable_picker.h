// The user variable picker: the names the user defined, by kind, sorted with every leading
// "%" aside, with their size or value; the chosen name is pasted at the input window's caret.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gui/dialogs/dialog.h"
#include "gui/dialogs/items/dialog_list.h"
#include "gui/wizards/wizard_workspace.h"

namespace zota {

// Positions in names sorted by name, every leading "%" skipped.
std::vector<int> SortedUserNames(const std::vector<WizardUserName>& names);

class UserVariableNameSelectList : public DialogSelectList {
 public:
  explicit UserVariableNameSelectList(const WizardWorkspace& space);
  void Filter(int64_t mask);
  LOGICAL GetTextLine(ELISTINFO info, char* text) override;
  int NavigatorKeystroke(int key, unsigned long modifiers) override;
  SCROLLCOORD NavigatorSearch() override;
  void NavigatorClear() override { typed[0] = '\0'; }
  int SelectedName();

  const WizardWorkspace& space;
  std::vector<int> sorted, shown;
  EList entries{0};
  char typed[32] = {};
};

class UserVariablePickDialogClass : public EDialog {
 public:
  explicit UserVariablePickDialogClass(std::shared_ptr<const WizardWorkspace> space);
  ~UserVariablePickDialogClass() override;
  void Initialize() override;
  LOGICAL Command(short item, long, long) override;
  void OnAcceptance() override;
  void OnNameChoice();

  std::shared_ptr<const WizardWorkspace> space;
  EList categories{0};
  DialogSelectList* categoryView = nullptr;
  UserVariableNameSelectList* names = nullptr;
};

inline constexpr const char* kVariableUndoName = "Variable Insert";

void PasteUserVariable(std::shared_ptr<const WizardWorkspace> space);

}  // namespace zota
