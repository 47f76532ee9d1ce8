// Regressor lists: (series, lag) pairs grouped by series, read from and written as texts
// such as "Constant X{1 to 4} Y{0 2}", edited in the regressors dialog with its lag picker.
// The base of the regression wizards moves a list between a text item and that dialog.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "base/elist.h"
#include "gui/dialogs/dialog.h"
#include "gui/dialogs/items/dialog_list.h"
#include "gui/wizards/series_lists.h"
#include "gui/wizards/wizard_dialog.h"

namespace zota {

// A lag list's range word as it stands among the numbers.
inline constexpr int64_t kLagTo = -32766;

// Reads a lag list ("1 to 4 6"): numbers and TO between blanks. False after an alert, with
// the offset of the token at fault in errorPosition. A descending range is refused here,
// at the range's first number.
bool TextLagList(const std::string& text, std::vector<int64_t>& lags, int& errorPosition);
// The lags a list read by TextLagList stands for, ranges spelt out.
std::vector<int64_t> ExpandLags(const std::vector<int64_t>& lags);
// The lag list typed in a dialog item; false after an alert, the caret at the fault.
bool FieldLagList(EDialog& dialog, short item, std::vector<int64_t>& lags);

// One (series, lag) pair; series is a position in the workspace copy, kConstantItem for
// the constant. A dropped pair keeps its place with group -1.
struct RegressItem {
  int64_t series;
  int64_t lag;
  int64_t group;
};

// The list's items are its groups, item k holding the group number k.
class RegressItemList : public EList {
 public:
  explicit RegressItemList(const WizardWorkspace& space) : EList(0), space_(space) {}
  std::vector<RegressItem> itemTable;

  void FillTable(const std::vector<RegressItem>& pairs);
  void AddSeries(int64_t series, int64_t lag);
  // Replaces the list by the one the text writes; false after an alert, the caret's offset
  // in errorPosition.
  bool FillFromTextField(const std::string& text, int& errorPosition);
  std::string GetCombinedText(int64_t group) const;
  void DropSelections(bool all);
  void GetFullList(std::vector<std::string>& texts) const;
  const WizardWorkspace& Space() const { return space_; }

 private:
  void CloseGroups();
  const WizardWorkspace& space_;
};

// One row per group, showing its combined text.
class RegressItemSelect : public DialogSelectList {
 public:
  RegressItemSelect(RegressItemList* list, SELECTSTYLE style) : DialogSelectList(style, list), list_(list) {}
  LOGICAL GetTextLine(ELISTINFO group, char* text) override;

 private:
  RegressItemList* list_;
};

// The lag picker: a title and the lag text; the lags read go into lags.
class PickLagsDialogClass : public EDialog {
 public:
  PickLagsDialogClass(std::string title, std::vector<int64_t>& lags);
  void Initialize() override;
  LOGICAL Verify() override;

 private:
  std::string title_;
  std::vector<int64_t>& lags_;
};

// The chosen regressors beside the workspace's series (CONSTANT first); edits the list in
// place.
class RegressorsDialogClass : public WizardDialogClass {
 public:
  RegressorsDialogClass(std::shared_ptr<const WizardWorkspace> space, RegressItemList* list);
  ~RegressorsDialogClass() override;
  void Initialize() override;
  LOGICAL Command(short item, long, long) override;
  void OnAcceptance() override {}

  std::vector<int64_t> lagBuffer;
  RegressItemList* regressorList;
  RegressItemSelect* chosenView = nullptr;
  SeriesList* availableList = nullptr;
  SeriesSelectList* availableView = nullptr;

 private:
  void AddVariables(short item);
};

// The regression wizards' base: lists to and from text items.
class RegressionWizardDialogClass : public WizardDialogClass {
 public:
  RegressionWizardDialogClass(const char* layout, short count, std::shared_ptr<const WizardWorkspace> space,
                              long helpId, const char* helpTopic)
      : WizardDialogClass(layout, count, space, helpId, helpTopic), shared_(space) {}
  bool TextToRegList(short item, RegressItemList& list);
  void RegListToText(short item, const RegressItemList& list);
  bool EditRegressors(short item, RegressItemList& list);
  // Whether the texts of the items (those not empty) compile as formulas. Each text goes to
  // the interpreter once; the answer presses OK again, so several fields are checked in turn
  // and a text that compiled is not asked about again. Without a session every text passes.
  bool FormulasVerify(std::initializer_list<short> items);
  std::shared_ptr<const WizardWorkspace> SharedSpace() const { return shared_; }

 private:
  std::shared_ptr<const WizardWorkspace> shared_;
  std::vector<std::string> compiled_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // answers after closing drop
};

}  // namespace zota
