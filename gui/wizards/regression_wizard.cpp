// Statistics > Linear Regressions...: LINREG (least squares, two-stage least squares, GMM),
// AR1, RREG or STWISE with the card of regressors, INSTRUMENTS first for the IV methods.
#include <cstdio>

#include "gui/dialogs/dialog_items.h"
#include "gui/wizards/regression_wizards.h"
#include "gui/wizards/wizards.h"
#include "language/types/type_codes.h"

namespace zota {

namespace {

namespace it = item::RegressionDialog;

// The order is that of the strings in the method popup, whose index is used directly as a Method.
// The comparisons elsewhere rely on it too: up to kGMM is LINREG, and from there up to kAR1IV is
// AR1. A new method has to fit both.
enum Method : int16_t { kLS = 0, kTSLS, kGMM, kAR1, kAR1IV, kRobust, kStepwise };
// Positions in three other popups: kUserRho is the sixth AR(1) entry, kQuantile the second robust
// entry, kForward and kBackward the second and third stepwise entries.
enum : int16_t { kUserRho = 5, kQuantile = 1, kForward = 1, kBackward = 2 };

// The last choices, offered again for the rest of the session (GUI thread).
namespace {
// Initialize fills the dialog from these fields, while BuildText and MethodOptions store into
// them. Changing a control does not by itself alter what is remembered. Popup fields hold
// zero-based positions, so reordering a popup's strings changes what a stored choice means.
struct RegressionChoices {
  int16_t regChoice = 0;
  int16_t reglChoice = 0;
  int16_t robustChoice = 0;
  int16_t vcvChoice = 0;
  int16_t printChoice = 1;
  int16_t ar1Choice = 0;
  int16_t rregChoice = 0;
  int16_t stWiseChoice = 0;
  double robustLags = 0;
  double slEnter = 0.2;
  double slStay = 0.2;
  double ar1Value = 0.5;
  double quantile = 0.5;
};
}  // namespace

std::string Number(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Shared by AdjustOptions, Verify and BuildText, so that the instrument field is enabled, checked
// and written for the same methods.
bool UsesInstruments(int16_t method) { return method == kTSLS || method == kGMM || method == kAR1IV; }

}  // namespace

RegressionDialogClass::RegressionDialogClass(std::shared_ptr<const WizardWorkspace> space, RegressionView regression)
    : RegressionBaseDialog("RegressionDialog", it::kCount, space, std::move(regression), 2470,
                           "dialoglinearregressionswizard"),
      instrumentList(*space) {
  model_ = ZOTA_MODEL_ITEMS(it);
}

void RegressionDialogClass::Initialize() {
  RegressionChoices& last = WizardMemory<RegressionChoices>();
  StartModel();
  PopupBoxSetup(it::kMethodChoice);
  PopupBoxAddStrings(it::kMethodChoice,
                     "Least Squares\nTwo Stage Least Squares\nGMM (IV with Optimal Weights)\nAR(1) Regression\n"
                     "AR(1)-Instrumental Variables\nRobust Regression\nStepwise Regression");
  PopupBoxSet(it::kMethodChoice, last.regChoice);
  ComboBoxFill(it::kSmplField, OptionalSeriesListFnc, ListData());
  ComboBoxSet(it::kSmplField, "");
  ComboBoxFill(it::kSpreadField, OptionalSeriesListFnc, ListData());
  ComboBoxSet(it::kSpreadField, "");
  ComboBoxFill(it::kResidsField, SeriesListFnc, ListData());
  ComboBoxSet(it::kResidsField, "");
  FillLagWindows(it::kWindowChoice, last.reglChoice);
  ButtonSet(it::kRobustCheck, last.robustChoice);
  ButtonSet(it::kVcvCheck, last.vcvChoice);
  ButtonSet(it::kPrintCheck, last.printChoice);
  PopupBoxSetup(it::kAr1Choice);
  PopupBoxAddStrings(it::kAr1Choice,
                     "Grid Search(Hildreth-Lu)\nIterated (CORC/Fair)\nML-Iterated\nML-Grid Search\n"
                     "Iterated (Prais-Winsten)\nUser Input");
  PopupBoxSet(it::kAr1Choice, last.ar1Choice);
  PopupBoxSetup(it::kRregChoice);
  PopupBoxAddStrings(it::kRregChoice, "LAD (Least Absolute Deviations)\nQuantile Regression");
  PopupBoxSet(it::kRregChoice, last.rregChoice);
  PopupBoxSetup(it::kStepChoice);
  PopupBoxAddStrings(it::kStepChoice, "Stepwise (Forward & Backward)\nForward\nBackward");
  PopupBoxSet(it::kStepChoice, last.stWiseChoice);
  rangeStartItem = it::kRangeStartStepper;
  rangeEndItem = it::kRangeEndStepper;
  rangeSeriesItem = it::kDependentChoice;
  SpinButtonSetup(it::kRangeStartStepper);
  SpinButtonSetup(it::kRangeEndStepper);
  SetText(it::kLagsField, Number("%lg", last.robustLags).c_str());
  SetText(it::kEnterField, Number("%lg", last.slEnter).c_str());
  SetText(it::kStayField, Number("%lg", last.slStay).c_str());
  SetText(it::kRhoField, Number("%lg", last.ar1Value).c_str());
  SetText(it::kQuantileField, Number("%lg", last.quantile).c_str());
  // Offers the last regression's instruments again when it had some; otherwise the list goes to
  // the text field as constructed.
  if (regression_ != nullptr && !regression_->instruments.empty()) {
    std::vector<RegressItem> pairs;
    const RegressionSnapshot& r = *regression_;
    for (size_t i = 0; i < r.instrumentPositions.size(); ++i) {
      // A negative position means no place in the series list. The constant is recognised by its
      // label and becomes kConstantItem; other instruments without a position are left out, as the
      // table could not refer to them. Positions, labels and lags are parallel, so one index
      // serves all three.
      const bool constant = r.instrumentPositions[i] < 0 && r.instruments[i] == "Constant";
      if (r.instrumentPositions[i] >= 0 || constant) {
        pairs.push_back({constant ? kConstantItem : r.instrumentPositions[i], r.instrumentLags[i], 0});
      }
    }
    instrumentList.FillTable(pairs);
  }
  RegListToText(it::kInstrumentsField, instrumentList);
  SetFocus(it::kDependentChoice);
  // Comes last because it reads back the popups and the check box, which must already be filled
  // and set.
  AdjustOptions();
}

// Brings the enabled and visible state of the controls in line with the current choices. It reads
// everything from the controls and keeps no state, so it can be called after any change.
void RegressionDialogClass::AdjustOptions() {
  const int16_t method = PopupBoxRead(it::kMethodChoice);
  const LOGICAL iv = UsesInstruments(method) ? TRUE : FALSE;
  // This loop and those below walk item numbers from a first to a last control, so the items of a
  // group must stay consecutive in the dialog's numbering.
  for (short item = it::kInstrumentsLabel; item <= it::kInstrumentsButton; ++item) MakeEnabled(item, iv);
  const LOGICAL robust = method <= kGMM ? TRUE : FALSE;
  for (short item = it::kRobustCheck; item <= it::kWindowChoice; ++item) MakeVisible(item, robust);
  // GMM forces the box on and then locks it. This has to come before the box is read for the lag
  // controls, which would otherwise follow the old setting.
  if (method == kGMM) ButtonSet(it::kRobustCheck, TRUE);
  MakeEnabled(it::kRobustCheck, method == kGMM ? FALSE : TRUE);
  const LOGICAL on = ButtonRead(it::kRobustCheck) ? TRUE : FALSE;
  for (short item = it::kLagsLabel; item <= it::kWindowChoice; ++item) MakeEnabled(item, on);
  const LOGICAL ar1 = method == kAR1 || method == kAR1IV ? TRUE : FALSE;
  for (short item = it::kAr1Label; item <= it::kRhoField; ++item) MakeVisible(item, ar1);
  MakeEnabled(it::kRhoField, PopupBoxRead(it::kAr1Choice) == kUserRho ? TRUE : FALSE);
  for (short item = it::kRregLabel; item <= it::kQuantileField; ++item) MakeVisible(item, method == kRobust);
  MakeEnabled(it::kQuantileField, PopupBoxRead(it::kRregChoice) == kQuantile ? TRUE : FALSE);
  for (short item = it::kStepLabel; item <= it::kStayField; ++item) MakeVisible(item, method == kStepwise);
  const int16_t step = PopupBoxRead(it::kStepChoice);
  // Each significance field is open for the directions that use it: forward needs the level to
  // enter, backward the level to stay, and full stepwise both.
  MakeEnabled(it::kEnterField, step != kBackward ? TRUE : FALSE);
  MakeEnabled(it::kStayField, step != kForward ? TRUE : FALSE);
}

LOGICAL RegressionDialogClass::Command(short item, long, long) {
  switch (item) {
    case it::kResetButton:
      PopupBoxSet(it::kMethodChoice, kLS);
      ButtonSet(it::kRobustCheck, FALSE);
      ButtonSet(it::kPrintCheck, TRUE);
      PopupBoxSet(it::kDependentChoice, -1);
      ComboBoxSet(it::kResidsField, "");
      ComboBoxSet(it::kSmplField, "");
      ComboBoxSet(it::kSpreadField, "");
      // Lists and their text fields are cleared together; clearing one alone would leave the two
      // disagreeing.
      regressorList.DropSelections(true);
      instrumentList.DropSelections(true);
      SetText(it::kRegressorsField, "");
      SetText(it::kInstrumentsField, "");
      // Needed after the settings above, since the method is now least squares and the controls
      // shown for the previous one must go.
      AdjustOptions();
      break;
    case it::kMethodChoice:
    case it::kRobustCheck:
    case it::kAr1Choice:
    case it::kRregChoice:
    case it::kStepChoice: AdjustOptions(); break;
    case it::kInstrumentsButton: EditRegressors(it::kInstrumentsField, instrumentList); break;
    default: ModelCommand(item); break;
  }
  return TRUE;
}

// Checks just the fields the chosen method uses, so a bad entry in a hidden group does not block
// the dialog. Numbers are read into locals here; the remembered choices change later, in
// MethodOptions.
bool RegressionDialogClass::VerifyMethodFields(int16_t method) {
  double value = 0;
  if (method == kAR1 || method == kAR1IV) {
    const int16_t ar1 = PopupBoxRead(it::kAr1Choice);
    // Entries 2 to 4 are ML-Iterated, ML-Grid Search and Iterated (Prais-Winsten). With
    // instruments that leaves 0, 1 and the user's own rho.
    if (ar1 != kUserRho && method == kAR1IV && ar1 >= 2 && ar1 <= 4) {
      Refuse(it::kAr1Choice, "With IV, you can't use a maximum likelihood or Prais-Winsten AR1 method");
      return false;
    }
    if (ar1 == kUserRho && FieldValue(it::kRhoField, &value, -1, 1, TRUE) == kFieldWrong) return false;
  }
  if (method == kStepwise) {
    const int16_t step = PopupBoxRead(it::kStepChoice);
    double enter = 0, stay = 0;
    if (step != kForward && FieldValue(it::kStayField, &stay, 0, 1, TRUE) == kFieldWrong) return false;
    if (step != kBackward && FieldValue(it::kEnterField, &enter, 0, 1, TRUE) == kFieldWrong) return false;
    // Compared for the two-way method alone, where both levels were read above. Entering at 0.25
    // with staying at 0.2 is refused; equal levels, such as the defaults of 0.2, pass.
    if (step == 0 && enter > stay) {
      Refuse(it::kEnterField, "Sig Level to Stay must be >= Sig Level to Enter");
      return false;
    }
  }
  if (method == kRobust && PopupBoxRead(it::kRregChoice) == kQuantile &&
      FieldValue(it::kQuantileField, &value, 0, 1, TRUE) == kFieldWrong) {
    return false;
  }
  return true;
}

// Stops at the first problem found. Besides checking, it passes the typed regressors and
// instruments to their lists, so it has to run before BuildText, which takes the instruments from
// the list and not from the field.
LOGICAL RegressionDialogClass::Verify() {
  if (SelectedSeries(it::kDependentChoice).empty()) {
    Refuse(it::kDependentChoice, "Please Select a Series");
    return FALSE;
  }
  if (!DateFieldsVerify(it::kRangeStartStepper, it::kRangeEndStepper)) return FALSE;
  if (!TextToRegList(it::kRegressorsField, regressorList)) return FALSE;
  const int16_t method = PopupBoxRead(it::kMethodChoice);
  if (UsesInstruments(method) && !TextToRegList(it::kInstrumentsField, instrumentList)) return FALSE;
  double value = 0;
  // The box can remain checked while another method hides it, so the method is tested as well and
  // the lags are ignored outside the LINREG group.
  if (ButtonRead(it::kRobustCheck) && method <= kGMM &&
      FieldValue(it::kLagsField, &value, 0, kNoValueBound, FALSE) == kFieldWrong) {
    return FALSE;
  }
  if (!OutputOptionVerify(it::kDefineField, kTypeEquation, 0)) return FALSE;
  if (!OutputSeriesVerify(it::kResidsField, 0)) return FALSE;
  if (!VerifyMethodFields(method)) return FALSE;
  return FormulasVerify({it::kSmplField, it::kSpreadField}) ? TRUE : FALSE;
}

// Adds the options that belong to one method and remembers their settings. Fields are read again
// straight into the remembered values, which relies on VerifyMethodFields having accepted them;
// settings of the other methods keep their earlier values.
void RegressionDialogClass::MethodOptions(int16_t method) {
  RegressionChoices& last = WizardMemory<RegressionChoices>();
  if (method == kStepwise) {
    last.stWiseChoice = PopupBoxRead(it::kStepChoice);
    // Indexed by popup position, so the order must match the strings set up in Initialize.
    static const char* const kSteps[] = {"METHOD=STEPWISE", "METHOD=FORWARD", "METHOD=BACKWARD"};
    optFields.emplace_back(kSteps[last.stWiseChoice]);
    if (last.stWiseChoice != kForward) {
      FieldValue(it::kStayField, &last.slStay, 0, 1, TRUE);
      optFields.push_back(Number("SLSTAY=%lg", last.slStay));
    }
    if (last.stWiseChoice != kBackward) {
      FieldValue(it::kEnterField, &last.slEnter, 0, 1, TRUE);
      optFields.push_back(Number("SLENTER=%lg", last.slEnter));
    }
  } else if (method == kRobust) {
    last.rregChoice = PopupBoxRead(it::kRregChoice);
    // The first entry, LAD, adds no option: a plain RREG is written for it.
    if (last.rregChoice == kQuantile) {
      FieldValue(it::kQuantileField, &last.quantile, 0, 1, TRUE);
      optFields.emplace_back("METHOD=QUANTILE");
      optFields.push_back(Number("QUANTILE=%lg", last.quantile));
    }
  } else if (method <= kGMM) {
    last.robustChoice = ButtonRead(it::kRobustCheck);
    if (last.robustChoice) {
      // The first argument is false for GMM alone, the method whose weights BuildText requests
      // with OPTIMALWEIGHTS.
      RobustOptions(method != kGMM, it::kLagsField, it::kWindowChoice, last.reglChoice, last.robustLags);
    }
  } else {
    // Just the two AR(1) methods get this far, the other five having been taken by the branches
    // above.
    last.ar1Choice = PopupBoxRead(it::kAr1Choice);
    static const char* const kAR1Methods[] = {"METHOD=HILU", "METHOD=CORC", "METHOD=MAXL", "METHOD=SEARCH",
                                              "METHOD=PW"};
    // Positions 0 to 4 index the table and position 5 has no entry in it. User input with 0.5
    // therefore writes RHO=0.5 in place of a METHOD option.
    if (last.ar1Choice >= 0 && last.ar1Choice < kUserRho) {
      optFields.emplace_back(kAR1Methods[last.ar1Choice]);
    } else if (last.ar1Choice == kUserRho) {
      FieldValue(it::kRhoField, &last.ar1Value, -1, 1, TRUE);
      optFields.push_back(Number("RHO=%lg", last.ar1Value));
    }
  }
}

void RegressionDialogClass::BuildText() {
  RegressionChoices& last = WizardMemory<RegressionChoices>();
  ClearFields();
  const int16_t method = PopupBoxRead(it::kMethodChoice);
  last.regChoice = method;
  // The tests depend on their order: method 4 (AR(1) with instruments) fails the first, passes the
  // second and gives AR1, and the block below adds INSTRUMENTS and INST for it.
  const char* word = method <= kGMM ? "LINREG" : method <= kAR1IV ? "AR1" : method == kRobust ? "RREG" : "STWISE";
  if (UsesInstruments(method)) {
    // INSTRUMENTS is written ahead of the estimation instruction, whose INST option refers to it.
    // parFields is shared by both, so it is emptied afterwards; otherwise the instruments would
    // still be there when the model is written.
    instrumentList.GetFullList(parFields);
    GlueInstruction("INSTRUMENTS", nullptr, &parFields, 0);
    parFields.clear();
    optFields.emplace_back("INST");
    if (method == kGMM) optFields.emplace_back("OPTIMALWEIGHTS");
  }
  const std::string smpl = GetText(it::kSmplField);
  GlueOption(smpl.c_str(), "SMPL=", optFields);
  const std::string spread = GetText(it::kSpreadField);
  GlueOption(spread.c_str(), "SPREAD=", optFields);
  MethodOptions(method);
  last.printChoice = ButtonRead(it::kPrintCheck);
  if (!last.printChoice) optFields.emplace_back("NOPRINT");
  last.vcvChoice = ButtonRead(it::kVcvCheck);
  if (last.vcvChoice) optFields.emplace_back("VCV");
  std::string name;
  // A blank or invalid name adds no DEFINE option.
  if (FieldName(it::kDefineField, name, FALSE) == kFieldValid) optFields.push_back("DEFINE=" + name);
  // Goes last, when optFields holds all the options gathered above.
  WriteModel(word, false, true);
}

void RegressionWizard(std::shared_ptr<const WizardWorkspace> space, RegressionView regression) {
  RunRegressionWizard<RegressionDialogClass>(std::move(space), std::move(regression));
}

}  // namespace zota
