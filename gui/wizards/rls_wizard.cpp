// Statistics > Recursive Least Squares...: one RLS with its card, naming series for the
// recursive residuals and the SIGHIST, CSUM and CSQUARED options when given.
#include "gui/dialogs/dialog_items.h"
#include "gui/wizards/regression_wizards.h"
#include "language/types/type_codes.h"

namespace zota {

namespace {

namespace it = item::RLSDialog;

// The last choices, offered again until the program ends (GUI thread).
int16_t lastRLSPrint = 1;
int16_t lastRLSVCV = 0;

}  // namespace

RLSDialogClass::RLSDialogClass(std::shared_ptr<const WizardWorkspace> space, RegressionView regression)
    : RegressionBaseDialog("RLSDialog", it::kCount, std::move(space), std::move(regression), 2430,
                           "dialogrecursivelswizard") {}

void RLSDialogClass::Initialize() {
  StartModel(it::kDependentChoice, it::kRegressorsField);
  ComboBoxFill(it::kSmplField, OptionalSeriesListFnc, ListData());
  ComboBoxSet(it::kSmplField, "");
  for (short item : {it::kResidsField, it::kSighistField, it::kCsumField, it::kCsquaredField}) {
    ComboBoxFill(item, SeriesListFnc, ListData());
    ComboBoxSet(item, "");
  }
  ButtonSet(it::kVcvCheck, lastRLSVCV);
  ButtonSet(it::kPrintCheck, lastRLSPrint);
  rangeStartItem = it::kRangeStartStepper;
  rangeEndItem = it::kRangeEndStepper;
  rangeSeriesItem = it::kDependentChoice;
  SpinButtonSetup(it::kRangeStartStepper);
  SpinButtonSetup(it::kRangeEndStepper);
  SetFocus(it::kDependentChoice);
}

LOGICAL RLSDialogClass::Command(short item, long, long) {
  switch (item) {
    case it::kResetButton:
      ButtonSet(it::kPrintCheck, TRUE);
      PopupBoxSet(it::kDependentChoice, -1);
      ComboBoxSet(it::kResidsField, "");
      ComboBoxSet(it::kSmplField, "");
      regressorList.DropSelections(true);
      SetText(it::kRegressorsField, "");
      break;
    case it::kRangeStartStepper:
    case it::kRangeEndStepper: DateButtonsCommand(item, item == it::kRangeStartStepper, 1); break;
    case it::kRegressorsButton: EditRegressors(it::kRegressorsField, regressorList); break;
    default: break;
  }
  return TRUE;
}

LOGICAL RLSDialogClass::Verify() {
  if (SelectedSeries(it::kDependentChoice).empty()) {
    Refuse(it::kDependentChoice, "Please Select a Series");
    return FALSE;
  }
  for (short item : {it::kResidsField, it::kSighistField, it::kCsumField, it::kCsquaredField}) {
    if (!OutputSeriesVerify(item, 0)) return FALSE;
  }
  if (!DateFieldsVerify(it::kRangeStartStepper, it::kRangeEndStepper)) return FALSE;
  if (!GetText(it::kSmplField).empty() && !ExpressionVerify(it::kSmplField, kTypeRealFormula)) return FALSE;
  if (!TextToRegList(it::kRegressorsField, regressorList)) return FALSE;
  return TRUE;
}

void RLSDialogClass::BuildText() {
  ClearFields();
  lastRLSPrint = ButtonRead(it::kPrintCheck);
  if (!lastRLSPrint) optFields.emplace_back("NOPRINT");
  const std::string smpl = GetText(it::kSmplField);
  GlueOption(smpl.c_str(), "SMPL=", optFields);
  lastRLSVCV = ButtonRead(it::kVcvCheck);
  if (lastRLSVCV) optFields.emplace_back("VCV");
  const struct {
    short item;
    const char* keyword;
  } named[] = {{it::kSighistField, "SIGHIST="}, {it::kCsumField, "CSUM="}, {it::kCsquaredField, "CSQUARED="}};
  std::string name;
  for (const auto& n : named) {
    if (FieldName(n.item, name, FALSE) == kFieldValid) optFields.push_back(n.keyword + name);
  }
  InputSeriesProcess(it::kDependentChoice, parFields, true);
  GlueRange(ReadDate(it::kRangeStart), ReadDate(it::kRangeEnd), 0, *Calendar(), parFields);
  if (FieldName(it::kResidsField, name, FALSE) == kFieldValid) parFields.push_back(name);
  GlueInstruction("RLS");
  Card();
}

void RLSWizard(std::shared_ptr<const WizardWorkspace> space, RegressionView regression) {
  RLSDialogClass dialog(std::move(space), std::move(regression));
  dialog.runRequested = false;
  dialog.Process();
}

}  // namespace zota
