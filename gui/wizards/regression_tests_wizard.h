// Statistics > Regression Tests...: exclusion restrictions, other constant restrictions
// (TEST) or general linear restrictions (RESTRICT) on the last regression's coefficients,
// chosen first in a small chooser.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/elist.h"
#include "gui/dialogs/items/dialog_list.h"
#include "gui/dialogs/items/dialog_table.h"
#include "gui/wizards/regression_snapshot.h"
#include "gui/wizards/wizard_dialog.h"

namespace zota {

// A restriction cell's entry: NA (a text without digits holding ".", "N" or "n"), or a
// plain number (sign, digits, one point, blanks around; no exponent). False: refused.
bool RestrictionCellValue(const char* text, double& value);

// Whether the last regression takes TEST and RESTRICT: the bits those instructions require.
bool RegressionTestable(const RegressionSnapshot* r);

// The grid of restriction values: rows the coefficients (and, general, a right-hand side),
// columns the restrictions (general) or the one column of test values.
class LastRegressRestrict : public DialogTable {
 public:
  LastRegressRestrict(bool general, std::vector<std::string> labels);
  bool general;
  long rows, columns;
  std::vector<double> values;  // column by column: cell (r, c) is c * rows + r
  std::vector<std::string> labels;

  void GetDimensions(SCROLLCOORD& r, SCROLLCOORD& c) override;
  CONTENTFLAG Content(SCROLLCOORD row, SCROLLCOORD column, char* text, CELLFORMAT& format) override;
  void HBorder(SCROLLCOORD column, char* text, JSTATE& justification) override;
  void VBorder(SCROLLCOORD row, char* text, JSTATE& justification) override;
  double VBorderWidth(SCROLLCOORD) override { return FieldWidth(16, 'O'); }
  double HColumnWidth(SCROLLCOORD) override { return FieldWidth(15, '0'); }
  LOGICAL CheckFieldEdit(const char* text) override;
  void PostEditResults(const char* text) override;
};

class ExclusionDialogClass : public WizardDialogClass {
 public:
  ExclusionDialogClass(std::shared_ptr<const WizardWorkspace> space, RegressionView regression);
  ~ExclusionDialogClass() override;
  void Initialize() override;
  LOGICAL Verify() override;
  void BuildText() override;
  EList* coefficients = nullptr;
  DialogSelectList* view = nullptr;

 private:
  RegressionView regression_;
};

class ConstantRestrictionDialogClass : public WizardDialogClass {
 public:
  ConstantRestrictionDialogClass(std::shared_ptr<const WizardWorkspace> space, RegressionView regression,
                                 bool general);
  ~ConstantRestrictionDialogClass() override;
  void Initialize() override;
  LOGICAL Verify() override;
  void BuildText() override;
  LastRegressRestrict* grid = nullptr;

 private:
  RegressionView regression_;
  bool general_;
};

void RegTestsWizard(std::shared_ptr<const WizardWorkspace> space, RegressionView regression);

}  // namespace zota
