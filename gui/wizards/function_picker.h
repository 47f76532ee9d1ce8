// The function picker: the built-in functions by category, sorted by name (one leading "%"
// aside) with type-ahead, their syntax and description, and a call pasted into the input
// window after its arguments are typed one field each.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gui/dialogs/dialog.h"
#include "gui/dialogs/items/dialog_list.h"

namespace zota {

struct WizardWorkspace;

// The function rows (FuncInfo's) sorted by name, one leading "%" skipped on each side.
std::vector<int> SortedFunctionRows();
// The sorted rows whose categories share a bit with mask (0: every row).
std::vector<int> FilterFunctionRows(const std::vector<int>& sorted, int64_t mask);
// The position of the first shown row whose name is not below the typed text over its length
// (the last row when every name is; 0 for an empty list or text).
long FunctionSearch(const std::vector<int>& shown, const char* typed);
// "NAME(arguments)", the row's description, "functionlist#name".
std::string FunctionSyntax(int row);
std::string FunctionHelpTopic(int row);
// The argument names of the row.
std::vector<std::string> FunctionArguments(int row);
// The call the argument fields make.
std::string FunctionCall(int row, const std::vector<std::string>& arguments);

// The pickers' type-ahead: a key into the 30-character buffer, with the navigator's answer.
int PickerKeystroke(char* typed, int key, unsigned long modifiers);

// The name list: the rows shown, with type-ahead over them.
class FunctionNameSelectList : public DialogSelectList {
 public:
  FunctionNameSelectList();
  void Filter(int64_t mask);
  LOGICAL GetTextLine(ELISTINFO info, char* text) override;
  int NavigatorKeystroke(int key, unsigned long modifiers) override;
  SCROLLCOORD NavigatorSearch() override;
  void NavigatorClear() override { typed[0] = '\0'; }
  // The row of the first selected entry, -1 when none is.
  int SelectedRow();

  std::vector<int> sorted, shown;
  EList entries{0};
  char typed[32] = {};
};

class FunctionPickDialogClass : public EDialog {
 public:
  explicit FunctionPickDialogClass(std::shared_ptr<const WizardWorkspace> space = nullptr);
  ~FunctionPickDialogClass() override;
  void Initialize() override;
  LOGICAL Command(short item, long, long) override;
  void OnAcceptance() override;
  LOGICAL HelpIDs(long& id, const char*& topic) override;

  EList categories{0};
  DialogSelectList* categoryView = nullptr;
  FunctionNameSelectList* names = nullptr;
  std::shared_ptr<const WizardWorkspace> space;
};

// The argument dialog of one function; Paste writes the call at the input window's caret.
class FunctionDialogClass : public EDialog {
 public:
  FunctionDialogClass(const DIALOGTEMPLATEDATA& data, QRectF frame, short count, int row,
                      std::shared_ptr<const WizardWorkspace> space = nullptr);
  void Initialize() override;
  // Syntax Check: every argument compiled by the interpreter as its parameter's type; the
  // first that fails gets the focus (the parser's alert says why).
  LOGICAL Command(short item, long, long) override;
  void OnAcceptance() override;
  LOGICAL HelpIDs(long& id, const char*& topic) override;
  int row;
  int arguments;
  std::shared_ptr<const WizardWorkspace> space;

 private:
  std::string topic_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Runs the argument dialog of the row (false: cancelled).
bool RunFunctionDialog(int row, std::shared_ptr<const WizardWorkspace> space = nullptr);

inline constexpr const char* kFunctionUndoName = "Function insert";

void PasteFunction(std::shared_ptr<const WizardWorkspace> space);

}  // namespace zota
