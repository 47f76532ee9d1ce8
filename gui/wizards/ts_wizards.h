// Statistics > Equation/FRML Definition... and the Time Series estimation wizards: ARIMA
// (BOXJENK with its transfer inputs), VAR (a SYSTEM block), and univariate and multivariate
// GARCH. They share the regressor lists and lag reader of the regression wizards.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gui/dialogs/items/folders.h"
#include "gui/wizards/regress_list.h"
#include "gui/wizards/series_lists.h"
#include "gui/wizards/wizard_dialog.h"
#include "language/types/type_codes.h"

namespace zota {

// A number written with a printf format ("%lg", "TIGHT=%lg").
std::string FormatNumber(const char* format, double value);

// A wizard whose text items hold regressor lists, with the steppers of its counts.
class TermsWizardDialog : public RegressionWizardDialogClass {
 public:
  static constexpr int16_t kEquationType = kTypeEquation;
  TermsWizardDialog(const char* layout, short count, std::shared_ptr<const WizardWorkspace> space,
                    long helpId = 0, const char* helpTopic = nullptr)
      : RegressionWizardDialogClass(layout, count, std::move(space), helpId, helpTopic) {}
  // A stepped whole number in the field before the stepper, never below floor; an
  // unreadable or empty field becomes 0.
  void StepCount(short stepper, long floor);
  // A supplementary card "#" listing the list's regressors.
  void GlueCard(const RegressItemList& list);
};

// Whether the list holds the constant alone, unlagged.
bool OnlyConstant(const RegressItemList& list);

// A transfer-function input of an ARIMA model, and whether it was dropped.
struct BJTRANSFERITEM {
  std::string series;
  int64_t r = 0, s = 0, b = 0;
  int16_t dropped = 0;
};

class BJTransferDialogClass : public TermsWizardDialog {
 public:
  BJTransferDialogClass(std::shared_ptr<const WizardWorkspace> space, BJTRANSFERITEM* item);
  void Initialize() override;
  LOGICAL Command(short item, long, long) override;
  LOGICAL Verify() override;
  void OnAcceptance() override;

 private:
  BJTRANSFERITEM* item_;
};

class TransferItemList : public EList {
 public:
  TransferItemList() : EList(0) {}
  std::vector<BJTRANSFERITEM> table;
  void ResetFromTable();
  void DropSelections();
  // The row text: series, then the s, r and b orders, tab separated.
  std::string RowText(int64_t row) const;
};

class BoxJenkDialogClass : public TermsWizardDialog {
 public:
  explicit BoxJenkDialogClass(std::shared_ptr<const WizardWorkspace> space);
  ~BoxJenkDialogClass() override;
  void Initialize() override;
  void AdjustOptions() override;
  LOGICAL Command(short item, long, long) override;
  LOGICAL Verify() override;
  void BuildText() override;

  // Asks for one input; true when it was accepted. Tests replace it.
  std::function<bool(BJTRANSFERITEM&)> getTransfer;
  TransferItemList transfers;
  RegressItemList regressors;
  void ClearARMABoxes();
  int16_t diff = 0, est = 0, constant = 1, input = 1;

 private:
  void ArmaOption(int part, const char* keyword);
  std::array<std::vector<int64_t>, 4> lags_;
  std::array<FOLDERITEM, 4> pages_{};
  std::array<LOGICAL, 4> hidden_{};
  EFolders folders_;
  class TransferView;
  TransferView* view_ = nullptr;
};

class VARDialogClass : public TermsWizardDialog {
 public:
  explicit VARDialogClass(std::shared_ptr<const WizardWorkspace> space);
  void Initialize() override;
  void AdjustOptions() override;
  LOGICAL Command(short item, long, long) override;
  LOGICAL Verify() override;
  void BuildText() override;

 private:
  DepvarList variables_;
  RegressItemList deterministic_;
  std::vector<int64_t> lags_;
};

// The two GARCH wizards differ in their item numbers; Items gives each its own.
struct GARCHItems;

class GARCHDialogClass : public TermsWizardDialog {
 public:
  GARCHDialogClass(const char* layout, short count, std::shared_ptr<const WizardWorkspace> space,
                   const GARCHItems& items, bool multivariate);
  void Initialize() override;
  void AdjustOptions() override;
  LOGICAL Command(short item, long, long) override;
  LOGICAL Verify() override;
  void BuildText() override;

 private:
  bool VerifyCommon();
  const GARCHItems& it_;
  bool multivariate_;
  DepvarList variables_;
  RegressItemList mean_, shifts_;
  std::array<FOLDERITEM, 5> pages_{};
  std::array<LOGICAL, 5> hidden_{};
  EFolders folders_;
};

class GARCHUVDialogClass : public GARCHDialogClass {
 public:
  explicit GARCHUVDialogClass(std::shared_ptr<const WizardWorkspace> space);
};

class GARCHMVDialogClass : public GARCHDialogClass {
 public:
  explicit GARCHMVDialogClass(std::shared_ptr<const WizardWorkspace> space);
};

class EquationDialogClass : public TermsWizardDialog {
 public:
  explicit EquationDialogClass(std::shared_ptr<const WizardWorkspace> space);
  void Initialize() override;
  void AdjustOptions() override;
  LOGICAL Command(short item, long, long) override;
  LOGICAL Verify() override;
  void BuildText() override;

 private:
  RegressItemList terms_;
};

void BoxJenkWizard(std::shared_ptr<const WizardWorkspace> space);
void VARWizard(std::shared_ptr<const WizardWorkspace> space);
void GARCHWizard(std::shared_ptr<const WizardWorkspace> space);
void GARCHMVWizard(std::shared_ptr<const WizardWorkspace> space);
void EquationWizard(std::shared_ptr<const WizardWorkspace> space);

}  // namespace zota
