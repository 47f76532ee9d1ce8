// Statistics > Recursive Least Squares...: one RLS with its card, naming series for the
// recursive residuals and the SIGHIST, CSUM and CSQUARED options when given.
#include "gui/dialogs/dialog_items.h"
#include "gui/wizards/regression_wizards.h"
#include "gui/wizards/wizards.h"

namespace zota {

namespace {

namespace it = item::RLSDialog;

// The last choices, offered again for the rest of the session (GUI thread).
namespace {
// Only Initialize reads this record and only BuildText writes it. Until an RLS has been written,
// the dialog therefore opens with Print ticked and the covariance box clear.
struct RLSChoices {
  int16_t print = 1;
  int16_t vcv = 0;
};
}  // namespace

}  // namespace

RLSDialogClass::RLSDialogClass(std::shared_ptr<const WizardWorkspace> space, RegressionView regression)
    : RegressionBaseDialog("RLSDialog", it::kCount, std::move(space), std::move(regression), 2430,
                           "dialogrecursivelswizard") {
  // The inherited StartModel, VerifyModel and WriteModel are given no form items by their callers
  // here, so this table must be filled before Initialize runs. Until then each role in it is item
  // 0.
  model_ = ZOTA_MODEL_ITEMS(it);
}

void RLSDialogClass::Initialize() {
  RLSChoices& last = WizardMemory<RLSChoices>();
  StartModel();
  ComboBoxFill(it::kSmplField, OptionalSeriesListFnc, ListData());
  ComboBoxSet(it::kSmplField, "");
  for (short item : {it::kResidsField, it::kSighistField, it::kCsumField, it::kCsquaredField}) {
    ComboBoxFill(item, SeriesListFnc, ListData());
    ComboBoxSet(item, "");
  }
  ButtonSet(it::kVcvCheck, last.vcv);
  ButtonSet(it::kPrintCheck, last.print);
  rangeStartItem = it::kRangeStartStepper;
  rangeEndItem = it::kRangeEndStepper;
  rangeSeriesItem = it::kDependentChoice;
  SpinButtonSetup(it::kRangeStartStepper);
  SpinButtonSetup(it::kRangeEndStepper);
  SetFocus(it::kDependentChoice);
}

// The reset button is handled here because it also touches this form's own boxes. Other items go
// to ModelCommand, whose false for an unknown item needs no answer.
LOGICAL RLSDialogClass::Command(short item, long, long) {
  switch (item) {
    case it::kResetButton:
      ButtonSet(it::kPrintCheck, TRUE);
      PopupBoxSet(it::kDependentChoice, -1);
      ComboBoxSet(it::kResidsField, "");
      ComboBoxSet(it::kSmplField, "");
      // The regressors live twice, in the list and as text in the form, so both are emptied
      // together or the field would show names the list no longer holds.
      regressorList.DropSelections(true);
      SetText(it::kRegressorsField, "");
      break;
    default: ModelCommand(item); break;
  }
  return TRUE;
}

LOGICAL RLSDialogClass::Verify() {
  return VerifyModel({it::kResidsField, it::kSighistField, it::kCsumField, it::kCsquaredField}) ? TRUE : FALSE;
}

void RLSDialogClass::BuildText() {
  RLSChoices& last = WizardMemory<RLSChoices>();
  ClearFields();
  last.print = ButtonRead(it::kPrintCheck);
  // Options are written only where the choice departs from the plain instruction: a clear Print
  // box gives NOPRINT, a ticked covariance box gives VCV.
  if (!last.print) optFields.emplace_back("NOPRINT");
  const std::string smpl = GetText(it::kSmplField);
  GlueOption(smpl.c_str(), "SMPL=", optFields);
  last.vcv = ButtonRead(it::kVcvCheck);
  if (last.vcv) optFields.emplace_back("VCV");
  const struct {
    short item;
    const char* keyword;
  } named[] = {{it::kSighistField, "SIGHIST="}, {it::kCsumField, "CSUM="}, {it::kCsquaredField, "CSQUARED="}};
  std::string name;
  for (const auto& n : named) {
    // A name is optional here, so a field without a valid one adds nothing. CS typed for the
    // cumulated sum gives CSUM=CS.
    if (FieldName(n.item, name, FALSE) == kFieldValid) optFields.push_back(n.keyword + name);
  }
  // This comes last because it writes the instruction from the options gathered above. The two
  // flags keep the dependent variable for later wizards and pass the residuals' name as a
  // parameter, not an option.
  WriteModel("RLS", true, true);
}

void RLSWizard(std::shared_ptr<const WizardWorkspace> space, RegressionView regression) {
  RunRegressionWizard<RLSDialogClass>(std::move(space), std::move(regression));
}

}  // namespace zota
