// Statistics > Equation/FRML Definition... and the Time Series estimation wizards: ARIMA
// (BOXJENK with its transfer inputs), VAR (a SYSTEM block), and univariate and multivariate
// GARCH. They share the reader of typed lag lists and a list of explanatory terms.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/dialogs/items/folders.h"
#include "gui/wizards/series_lists.h"
#include "gui/wizards/wizard_dialog.h"

namespace zota {

// A lag list as typed: numbers and "TO" between blanks; a TO is kept as kLagTo between
// the ends of its span.
inline constexpr int64_t kLagTo = -32766;

struct LagListError {
  size_t at = 0;  // offset of the token that failed
  std::string alert;
};

// Reads the text into lags; false with the offending token's offset and the alert.
bool ReadLagList(const std::string& text, std::vector<int64_t>& lags, LagListError& error);
// Every lag of a read list in order, each span written out. A span that runs downwards is
// refused: false with the offset of its TO within the text the list was read from.
bool ExpandLagList(const std::string& text, const std::vector<int64_t>& lags, std::vector<int64_t>& out,
                   LagListError& error);

// A number written with a printf format ("%lg", "TIGHT=%lg").
std::string FormatNumber(const char* format, double value);

// Explanatory terms typed as series names, CONSTANT, and lag lists in braces ("X{1 TO 4}"),
// kept as written (names upper-cased) for the supplementary card.
class TermList {
 public:
  std::vector<std::string> terms;
  // Replaces the list by the terms of the text; false with the error's offset and alert
  // (a series alert has been shown already when alert is empty).
  bool Fill(const WizardWorkspace& space, const std::string& text, LagListError& error);
  bool Empty() const { return terms.empty(); }
  bool OnlyConstant() const { return terms.size() == 1 && terms[0] == "CONSTANT"; }
};

// A wizard whose text items hold term lists: their check and their editing in the
// series-choice dialog.
class TermsWizardDialog : public WizardDialogClass {
 public:
  static constexpr int16_t kEquationType = 6;
  using WizardDialogClass::WizardDialogClass;
  // Fills the list from the item; false after an alert, the caret at the error.
  bool TextToTerms(short item, TermList& list);
  // Edits the series of the item's terms in the series-choice dialog; CONSTANT and the
  // lags of series kept stay as they were.
  bool EditTerms(short item);
  // A stepped whole number in the field before the stepper, never below floor; an
  // unreadable or empty field becomes 0.
  void StepCount(short stepper, long floor);
  // The lag list typed in the item; false after an alert, the caret at the error.
  bool FieldLags(short item, std::vector<int64_t>& lags);
};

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
  TermList regressors;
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
  TermList deterministic_;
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
  TermList mean_, shifts_;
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
  TermList terms_;
};

void BoxJenkWizard(std::shared_ptr<const WizardWorkspace> space);
void VARWizard(std::shared_ptr<const WizardWorkspace> space);
void GARCHWizard(std::shared_ptr<const WizardWorkspace> space);
void GARCHMVWizard(std::shared_ptr<const WizardWorkspace> space);
void EquationWizard(std::shared_ptr<const WizardWorkspace> space);

}  // namespace zota
