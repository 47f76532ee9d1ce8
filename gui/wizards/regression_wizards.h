// Statistics > Linear Regressions..., Limited/Discrete Dependent Variables..., Panel Data
// Regressions... and Recursive Least Squares...: one estimation instruction each with its
// card of regressors, opening on the last regression's model.
#pragma once

#include <initializer_list>
#include <memory>

#include "gui/wizards/regress_list.h"
#include "gui/wizards/regression_snapshot.h"

namespace zota {

// The regression wizards' shared start: the dependent variable's pop-up and the regressor
// list from the last regression when it recorded them, else the series a wizard last took.
// The items every regression form has, by role.
struct ModelItems {
  short dependent, rangeStart, rangeStartStepper, rangeEnd, rangeEndStepper, regressors, editButton, smpl, resids;
};
// The regression forms name those items alike, each in its own generated namespace.
#define ZOTA_MODEL_ITEMS(form)                                                                       \
  ModelItems{form::kDependentChoice, form::kRangeStart, form::kRangeStartStepper, form::kRangeEnd, \
             form::kRangeEndStepper, form::kRegressorsField, form::kRegressorsButton, form::kSmplField, \
             form::kResidsField}

class RegressionBaseDialog : public RegressionWizardDialogClass {
 public:
  RegressionBaseDialog(const char* layout, short count, std::shared_ptr<const WizardWorkspace> space,
                       RegressionView regression, long helpId, const char* helpTopic);
  RegressItemList regressorList;

 protected:
  // Fills the pop-up, selects the saved dependent variable (by list position) or the usual
  // preselection, and shows the saved regressors in the text item.
  void StartModel();
  // The lag window pop-up's entries, with the panel entry on a panel calendar.
  void FillLagWindows(short popup, int16_t last);
  // ROBUST and its lag options from the check box, lags field and window pop-up.
  void RobustOptions(bool writeRobust, short lagsItem, short windowItem, int16_t& window, double& lags);
  void Card();
  // The steppers and the regressors' edit button; false for any other item.
  bool ModelCommand(short item);
  // The dependent variable chosen, the output names, the range, the sample formula and the
  // regressors, in that order.
  bool VerifyModel(std::initializer_list<short> outputs);
  // The dependent variable (kept for later wizards when remember), the range, the residuals'
  // name when it is a parameter, the instruction and its card.
  void WriteModel(const char* word, bool remember, bool residsParameter);
  RegressionView regression_;
  ModelItems model_{};
};

template <typename Dialog>
void RunRegressionWizard(std::shared_ptr<const WizardWorkspace> space, RegressionView regression) {
  Dialog dialog(std::move(space), std::move(regression));
  dialog.runRequested = false;
  dialog.Process();
}

class RegressionDialogClass : public RegressionBaseDialog {
 public:
  RegressionDialogClass(std::shared_ptr<const WizardWorkspace> space, RegressionView regression);
  RegressItemList instrumentList;
  void Initialize() override;
  void AdjustOptions() override;
  LOGICAL Command(short item, long, long) override;
  LOGICAL Verify() override;
  void BuildText() override;

 private:
  bool VerifyMethodFields(int16_t method);
  void MethodOptions(int16_t method);
};

class DDVDialogClass : public RegressionBaseDialog {
 public:
  DDVDialogClass(std::shared_ptr<const WizardWorkspace> space, RegressionView regression);
  void Initialize() override;
  void AdjustOptions() override;
  LOGICAL Command(short item, long, long) override;
  LOGICAL Verify() override;
  void BuildText() override;

 private:
  void ModelOptions(int16_t model);
};

class PRegDialogClass : public RegressionBaseDialog {
 public:
  PRegDialogClass(std::shared_ptr<const WizardWorkspace> space, RegressionView regression);
  void Initialize() override;
  void AdjustOptions() override;
  LOGICAL Command(short item, long, long) override;
  LOGICAL Verify() override;
  void BuildText() override;

 private:
  void RandomOptions();
};

class RLSDialogClass : public RegressionBaseDialog {
 public:
  RLSDialogClass(std::shared_ptr<const WizardWorkspace> space, RegressionView regression);
  void Initialize() override;
  LOGICAL Command(short item, long, long) override;
  LOGICAL Verify() override;
  void BuildText() override;
};

void RegressionWizard(std::shared_ptr<const WizardWorkspace> space, RegressionView regression);
void DDVWizard(std::shared_ptr<const WizardWorkspace> space, RegressionView regression);
void PRegWizard(std::shared_ptr<const WizardWorkspace> space, RegressionView regression);
void RLSWizard(std::shared_ptr<const WizardWorkspace> space, RegressionView regression);

}  // namespace zota
