// The workspace series as wizards list them (by position in the workspace copy, CONSTANT
// left out or first), the check of a typed series name, and the list of series a wizard
// takes from a text field with its editing dialog.
#pragma once

#include <string>
#include <vector>

#include "base/elist.h"
#include "gui/dialogs/dialog.h"
#include "gui/dialogs/items/dialog_list.h"
#include "gui/wizards/wizard_workspace.h"

namespace zota {

// The CONSTANT series' item in a list that shows it.
inline constexpr int64_t kConstantItem = -1;

// The listed series in workspace order; type 0 leaves CONSTANT out, any other shows it first.
class SeriesList : public EList {
 public:
  SeriesList(const WizardWorkspace& space, int type);
};

// A dialog list showing series by their names; it deletes a list it was given to own.
class SeriesSelectList : public DialogSelectList {
 public:
  SeriesSelectList(const WizardWorkspace& space, EList* list, SELECTSTYLE style, bool owns);
  ~SeriesSelectList() override;
  LOGICAL GetTextLine(ELISTINFO info, char* text) override;

 private:
  const WizardWorkspace& space_;
  EList* owned_;
};

// The position of the series a typed name designates, or -1 after an alert.
long SeriesInputTextVerify(const WizardWorkspace& space, const std::string& name);

// The longest list of names the wizards read from a text field.
inline constexpr size_t kListTextLimit = 3999;

// Series in the order the user gave them, none twice; the items are workspace positions.
class DepvarList : public EList {
 public:
  DepvarList() : EList(0) {}
  // Replaces the list by the series named in the text; false after an alert, the series
  // before the bad name kept.
  bool FillFromTextField(const WizardWorkspace& space, const std::string& text);
  void GetFullList(const WizardWorkspace& space, std::vector<std::string>& names) const;
  // Keeps the list for the next wizard (by name).
  void Save(const WizardWorkspace& space) const;
};

// The series-choice dialog: the chosen series beside the workspace's, with add, drop and
// move buttons. It edits the list in place.
class DepvarDialogClass : public EDialog {
 public:
  DepvarDialogClass(const WizardWorkspace& space, DepvarList* list);
  ~DepvarDialogClass() override;
  void Initialize() override;
  LOGICAL Command(short item, long, long) override;
  LOGICAL HelpIDs(long& id, const char*& topic) override;

  DepvarList* depvarList;
  SeriesSelectList* chosenView = nullptr;
  SeriesSelectList* availableView = nullptr;
  SeriesList* availableList = nullptr;

 private:
  void Add();
  void Drop();
  const WizardWorkspace& space_;
};

}  // namespace zota
