// The reserved variable picker: the language's reserved variables by category, sorted by name
// (one leading "%" aside) with type-ahead, each with its one-line description; the chosen
// name is pasted at the input window's caret.
#pragma once

#include <memory>
#include <vector>

#include "gui/dialogs/dialog.h"
#include "gui/dialogs/items/dialog_list.h"

namespace zota {

struct WizardWorkspace;

// The reserved variables' rows (IdentInfo's) sorted by name, one leading "%" skipped.
std::vector<int> SortedIdentRows();
// The position of the first shown row whose name is not below the typed text over its length
// (the last row when every name is; 0 for an empty list or text).
long IdentSearch(const std::vector<int>& shown, const char* typed);

// The pickers' category lists: row 0 is every name, row r the names with bit r-1; the mask of
// the chosen row (0 when none is chosen).
int64_t CategoryMask(EList& categories);

class IdentifierNameSelectList : public DialogSelectList {
 public:
  IdentifierNameSelectList();
  // The sorted rows sharing a bit with mask (0: every row).
  void Filter(int64_t mask);
  LOGICAL GetTextLine(ELISTINFO info, char* text) override;
  int NavigatorKeystroke(int key, unsigned long modifiers) override;
  SCROLLCOORD NavigatorSearch() override { return SCROLLCOORD(IdentSearch(shown, typed)); }
  void NavigatorClear() override { typed[0] = '\0'; }
  // The row of the first selected entry, -1 when none is.
  int SelectedRow();

  std::vector<int> sorted, shown;
  EList entries{0};
  char typed[32] = {};
};

class IdentifierPickDialogClass : public EDialog {
 public:
  IdentifierPickDialogClass();
  ~IdentifierPickDialogClass() override;
  void Initialize() override;
  LOGICAL Command(short item, long, long) override;
  void OnAcceptance() override;
  LOGICAL HelpIDs(long& id, const char*& topic) override;

  EList categories{0};
  DialogSelectList* categoryView = nullptr;
  IdentifierNameSelectList* names = nullptr;

 private:
  void ShowChosen();
};

inline constexpr const char* kIdentifierUndoName = "Insert Identifier";

// The picker needs no workspace: the table is the language's own.
void PasteIdentifier(std::shared_ptr<const WizardWorkspace> space);

}  // namespace zota
