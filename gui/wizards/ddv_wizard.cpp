// Statistics > Limited/Discrete Dependent Variables...: one DDV (binary, ordered,
// multinomial, conditional logit, count) or LDV (censored, truncated) with its card.
#include <cstdio>

#include "gui/dialogs/dialog_items.h"
#include "gui/wizards/regression_wizards.h"
#include "gui/wizards/wizards.h"

namespace zota {

namespace {

namespace it = item::DDVDialog;

// The values are positions in the model popup and must follow its strings. The order also picks
// the instruction: everything up to kCount, which is 6, is a DDV and the two after it are LDV.
// This kCount is the count model; it::kCount in the constructor is the dialog's own constant and a
// different name.
enum Model : int16_t {
  kProbit = 0, kLogit, kBinary, kOrdered, kMultinomial, kConditional, kCount, kCensored, kTruncated
};
// Positions in the distribution popup. Its third entry, Extreme Value, is position 2 and is
// reached only through the table in ModelOptions.
enum : int16_t { kNormal = 0, kLogistic = 1 };

// The last choices, offered again for the rest of the session (GUI thread).
namespace {
// Initialize restores these and BuildText updates them. distrib changes just for the binary and
// ordered models, where the user picks the distribution.
struct DDVChoices {
  int16_t choice = 0;
  int16_t distrib = 0;
  int16_t lWindow = 0;
  double rLags = 0;
  int16_t robust = 0;
  int16_t print = 1;
  int16_t vcv = 0;
};
}  // namespace

// Blanks and tabs do not count as an entry, so "  " is treated like an empty field.
bool Given(const std::string& text) { return text.find_first_not_of(" \t") != std::string::npos; }

}  // namespace

DDVDialogClass::DDVDialogClass(std::shared_ptr<const WizardWorkspace> space, RegressionView regression)
    : RegressionBaseDialog("DDVDialog", it::kCount, std::move(space), std::move(regression), 1690,
                           "dialogldvddvwizard") {
  // Hands the base class the item numbers of this dialog's model items, and does so before
  // Initialize calls StartModel.
  model_ = ZOTA_MODEL_ITEMS(it);
}

// The order matters at both ends: StartModel sets up the shared model part first, and
// AdjustOptions runs last because it reads the model and the robust box restored in between.
void DDVDialogClass::Initialize() {
  DDVChoices& last = WizardMemory<DDVChoices>();
  StartModel();
  PopupBoxSetup(it::kModelChoice);
  PopupBoxAddStrings(it::kModelChoice,
                     "Binary Probit\nBinary Logit\nBinary Choice\nOrdered Choice\nMultinomial Choice\n"
                     "Conditional Logit\nCount Model (Poisson)\nCensored (Tobit)\nTruncated Regression");
  PopupBoxSet(it::kModelChoice, last.choice);
  PopupBoxSetup(it::kDistributionChoice);
  PopupBoxAddStrings(it::kDistributionChoice, "Normal\nLogistic\nExtreme Value");
  PopupBoxSet(it::kDistributionChoice, last.distrib);
  for (short item : {it::kSmplField, it::kFirstField, it::kSecondField}) {
    ComboBoxFill(item, OptionalSeriesListFnc, ListData());
    ComboBoxSet(item, "");
  }
  ComboBoxFill(it::kResidsField, SeriesListFnc, ListData());
  ComboBoxSet(it::kResidsField, "");
  FillLagWindows(it::kWindowChoice, last.lWindow);
  ButtonSet(it::kRobustCheck, last.robust);
  ButtonSet(it::kVcvCheck, last.vcv);
  ButtonSet(it::kPrintCheck, last.print);
  rangeStartItem = it::kRangeStartStepper;
  rangeEndItem = it::kRangeEndStepper;
  // Ties the range to the dependent variable, the series whose popup also gets the focus.
  rangeSeriesItem = it::kDependentChoice;
  SpinButtonSetup(it::kRangeStartStepper);
  SpinButtonSetup(it::kRangeEndStepper);
  // The lags are kept as a double and shown with %lg, so a fractional entry such as 2.5 comes back
  // as typed.
  SetTextFormatted(it::kLagsField, "%lg", last.rLags);
  SetFocus(it::kDependentChoice);
  AdjustOptions();
}

// Brings the other items in line with the model. Models with a fixed distribution have it set in
// the popup, which is then disabled, so the user still sees what applies. The count model leaves
// the popup's value alone but disables it too.
void DDVDialogClass::AdjustOptions() {
  const int16_t model = PopupBoxRead(it::kModelChoice);
  if (model == kProbit || model == kCensored || model == kTruncated) PopupBoxSet(it::kDistributionChoice, kNormal);
  if (model == kLogit || model == kMultinomial || model == kConditional) {
    PopupBoxSet(it::kDistributionChoice, kLogistic);
  }
  const LOGICAL distribution = model == kBinary || model == kOrdered ? TRUE : FALSE;
  MakeEnabled(it::kDistributionLabel, distribution);
  MakeEnabled(it::kDistributionChoice, distribution);
  const LOGICAL limits = model == kConditional || model == kCensored || model == kTruncated ? TRUE : FALSE;
  // Relies on the item numbers from kFirstLabel to kSecondField being consecutive.
  for (short item = it::kFirstLabel; item <= it::kSecondField; ++item) MakeVisible(item, limits);
  // The same two fields serve two purposes: series of ID's for the conditional logit and limits
  // for the censored and truncated models. Just the labels change here; the typed text is left
  // alone.
  if (model == kConditional) {
    SetText(it::kFirstLabel, "Individual ID's");
    SetText(it::kSecondLabel, "Mode ID's");
  } else if (limits) {
    SetText(it::kFirstLabel, "Lower Limit");
    SetText(it::kSecondLabel, "Upper Limit");
  }
  // Lags and window belong to the robust errors, so they are open only while that box is on.
  const LOGICAL robust = ButtonRead(it::kRobustCheck) ? TRUE : FALSE;
  MakeEnabled(it::kLagsField, robust);
  MakeEnabled(it::kWindowChoice, robust);
}

LOGICAL DDVDialogClass::Command(short item, long, long) {
  switch (item) {
    // The selections in regressorList and the text of the field are cleared together so that they
    // agree. AdjustOptions has to follow, because setting the popup and the box here does not
    // itself update the dependent items; for the probit it also puts the distribution back to
    // Normal.
    case it::kResetButton:
      PopupBoxSet(it::kModelChoice, kProbit);
      ButtonSet(it::kRobustCheck, FALSE);
      ButtonSet(it::kPrintCheck, TRUE);
      PopupBoxSet(it::kDependentChoice, -1);
      ComboBoxSet(it::kResidsField, "");
      ComboBoxSet(it::kSmplField, "");
      regressorList.DropSelections(true);
      SetText(it::kRegressorsField, "");
      AdjustOptions();
      break;
    case it::kModelChoice:
    case it::kRobustCheck: AdjustOptions(); break;
    // Items not special to this dialog, such as the model's shared ones, go to the base class.
    default: ModelCommand(item); break;
  }
  return TRUE;
}

// The shared model checks come first, then those that depend on the robust box and the model.
// Fields the current model does not use are not looked at.
LOGICAL DDVDialogClass::Verify() {
  if (!VerifyModel({it::kResidsField})) return FALSE;
  double lags = 0;
  // The lags are skipped while the box is off, since the field is disabled then and could not be
  // corrected.
  if (ButtonRead(it::kRobustCheck) && FieldValue(it::kLagsField, &lags, 0, kNoValueBound, FALSE) == kFieldWrong) {
    return FALSE;
  }
  const int16_t model = PopupBoxRead(it::kModelChoice);
  // The conditional logit needs the individuals' series: INDIV= with nothing after it
  // does not read.
  if (model == kConditional && !Given(GetText(it::kFirstField))) {
    Refuse(it::kFirstField, "Please give the series of Individual ID's");
    return FALSE;
  }
  if (model == kConditional || model == kCensored || model == kTruncated) {
    return FormulasVerify({it::kFirstField, it::kSecondField}) ? TRUE : FALSE;
  }
  return TRUE;
}

// Adds the options that depend on the model alone. BuildText calls it after ClearFields, which
// would otherwise wipe what it adds.
void DDVDialogClass::ModelOptions(int16_t model) {
  DDVChoices& last = WizardMemory<DDVChoices>();
  // Indexed by the position in the distribution popup: Normal gives DIST=PROBIT, Logistic
  // DIST=LOGIT, Extreme Value DIST=EXTREME.
  static const char* const kDistributions[] = {"DIST=PROBIT", "DIST=LOGIT", "DIST=EXTREME"};
  const std::string first = GetText(it::kFirstField), second = GetText(it::kSecondField);
  switch (model) {
    case kProbit: optFields.emplace_back("DIST=PROBIT"); break;
    case kLogit: optFields.emplace_back("DIST=LOGIT"); break;
    case kCount: optFields.emplace_back("TYPE=COUNT"); break;
    case kMultinomial: optFields.emplace_back("TYPE=MULTINOMIAL"); break;
    // Ordered falls into the binary case to add its distribution: with Logistic it gives
    // TYPE=ORDERED and DIST=LOGIT, while a binary choice gives DIST=LOGIT alone.
    case kOrdered: optFields.emplace_back("TYPE=ORDERED"); [[fallthrough]];
    case kBinary:
      last.distrib = PopupBoxRead(it::kDistributionChoice);
      // The range test keeps the table from being indexed by a popup with no selection.
      if (last.distrib >= 0 && last.distrib <= 2) optFields.emplace_back(kDistributions[last.distrib]);
      break;
    case kConditional:
      optFields.emplace_back("TYPE=CONDITIONAL");
      GlueOption(first.c_str(), "INDIV=", optFields);
      GlueOption(second.c_str(), "MODES=", optFields);
      break;
    case kCensored:
    case kTruncated: {
      // GlueOption reports whether it wrote its option, and both calls are made before the results
      // are combined. A lower limit of 0 with no upper one gives LOWER=0 and CENSOR=LOWER for the
      // Tobit; two limits give BOTH and none gives NEITHER.
      const bool lower = GlueOption(first.c_str(), "LOWER=", optFields);
      const bool upper = GlueOption(second.c_str(), "UPPER=", optFields);
      const char* both = lower && upper ? "BOTH" : lower ? "LOWER" : upper ? "UPPER" : "NEITHER";
      optFields.push_back(std::string(model == kCensored ? "CENSOR=" : "TRUNCATE=") + both);
      break;
    }
    default: break;
  }
}

// Gathers the options and leaves the rest of the instruction, with its card, to WriteModel, which
// therefore comes last.
void DDVDialogClass::BuildText() {
  DDVChoices& last = WizardMemory<DDVChoices>();
  ClearFields();
  const int16_t model = PopupBoxRead(it::kModelChoice);
  last.choice = model;
  ModelOptions(model);
  last.print = ButtonRead(it::kPrintCheck);
  if (!last.print) optFields.emplace_back("NOPRINT");
  const std::string smpl = GetText(it::kSmplField);
  GlueOption(smpl.c_str(), "SMPL=", optFields);
  last.robust = ButtonRead(it::kRobustCheck);
  // With the box off this call is skipped, so the remembered window and lags stay for the next
  // time it is switched on.
  if (last.robust) RobustOptions(true, it::kLagsField, it::kWindowChoice, last.lWindow, last.rLags);
  last.vcv = ButtonRead(it::kVcvCheck);
  if (last.vcv) optFields.emplace_back("VCV");
  std::string name;
  if (FieldName(it::kResidsField, name, FALSE) == kFieldValid) optFields.push_back("GRESIDS=" + name);
  // The count model, position 6, is the last written as DDV; censored and truncated, 7 and 8,
  // become LDV.
  WriteModel(model <= kCount ? "DDV" : "LDV", true, false);
}

void DDVWizard(std::shared_ptr<const WizardWorkspace> space, RegressionView regression) {
  RunRegressionWizard<DDVDialogClass>(std::move(space), std::move(regression));
}

}  // namespace zota
