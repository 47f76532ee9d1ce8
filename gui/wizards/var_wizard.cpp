// Time Series > VAR (Setup/Estimate)...: a SYSTEM block (variables, lags, deterministic
// terms, a prior when Bayesian) and the ZEZOROTE that zezorotes it.
#include <cstdio>

#include "gui/dialogs/alerts.h"
#include "gui/dialogs/dialog_items.h"
#include "gui/wizards/procedure_wizards.h"
#include "gui/wizards/ts_wizards.h"
#include "gui/wizards/wizards.h"
#include "language/types/type_codes.h"

namespace zota {

namespace {

namespace it = item::VARDialog;

// The values are popup rows, as are those of the next two enums, so the strings in Initialize must
// stay in the same order.
enum : int16_t { kDefineAndZezorote = 0, kDefineOnly = 1 };
enum : int16_t { kStandard = 0, kBayesian = 1 };
enum : int16_t { kNoDecay = 0, kHarmonic = 1, kGeometric = 2 };

// The choices offered again for the rest of the session (GUI thread).
namespace {
// The initial values are what the first dialog of a session shows. After that BuildText replaces
// them, the prior settings only when the Bayesian model is chosen.
struct VARChoices {
  int16_t action = kDefineAndZezorote;
  int16_t model = kStandard;
  int16_t decay = kNoDecay;
  double tightness = 0.15;
  double other = 1.0;
  double mean = 1.0;
  double decayP = 0.5;
};
}  // namespace

constexpr int16_t kModelType = kTypeModel;

}  // namespace

// The base class is constructed before deterministic_, so Workspace() can be used here even though
// space has already been moved into the base.
VARDialogClass::VARDialogClass(std::shared_ptr<const WizardWorkspace> space)
    : TermsWizardDialog("VARDialog", it::kCount, std::move(space), 3200, "dialogvarsetupwizard"),
      deterministic_(Workspace()) {}

void VARDialogClass::Initialize() {
  VARChoices& last = WizardMemory<VARChoices>();
  rangeStartItem = it::kRangeStartStepper;
  rangeEndItem = it::kRangeEndStepper;
  rangeSeriesItem = -1;
  SpinButtonSetup(it::kRangeStartStepper);
  SpinButtonSetup(it::kRangeEndStepper);
  PresetEndogenous(*this, variables_, it::kVariablesField);
  PopupBoxSetup(it::kActionChoice);
  PopupBoxAddStrings(it::kActionChoice, "Define and Zezorote\nDefine Only");
  PopupBoxSet(it::kActionChoice, last.action);
  PopupBoxSetup(it::kKindChoice);
  PopupBoxAddStrings(it::kKindChoice, "Standard OLS\nBayesian");
  PopupBoxSet(it::kKindChoice, last.model);
  PopupBoxSetup(it::kDecayChoice);
  PopupBoxAddStrings(it::kDecayChoice, "None\nHarmonic (lag**-d)\nGeometric (d**(lag-1))");
  PopupBoxSet(it::kDecayChoice, last.decay);
  SetText(it::kTightField, FormatNumber("%lg", last.tightness).c_str());
  SetText(it::kOtherField, FormatNumber("%lg", last.other).c_str());
  SetText(it::kMeanField, FormatNumber("%lg", last.mean).c_str());
  SetText(it::kDecayParmField, FormatNumber("%lg", last.decayP).c_str());
  SetFocus(it::kModelField);
  AdjustOptions();
}

void VARDialogClass::AdjustOptions() {
  const LOGICAL zezorote = PopupBoxRead(it::kActionChoice) == kDefineAndZezorote ? TRUE : FALSE;
  // Runs over item numbers, so the range items must stay consecutive: an unrelated item numbered
  // between these two would be hidden along with them. The loop over the prior items below has the
  // same need.
  for (short item = it::kRangeLabel; item <= it::kRangeEndStepper; ++item) MakeVisible(item, zezorote);
  const bool bayesian = PopupBoxRead(it::kKindChoice) == kBayesian;
  for (short item = it::kTightLabel; item <= it::kDecayChoice; ++item) MakeVisible(item, bayesian);
  // The decay parameter needs both a Bayesian model and a decay type, so a type still set in the
  // hidden popup does not bring the field back.
  const LOGICAL decay = bayesian && PopupBoxRead(it::kDecayChoice) != kNoDecay ? TRUE : FALSE;
  MakeVisible(it::kDecayParmLabel, decay);
  MakeVisible(it::kDecayParmField, decay);
}

LOGICAL VARDialogClass::Command(short item, long, long) {
  if (item == it::kVariablesButton) EditSeriesList(it::kVariablesField, variables_);
  if (item == it::kDetButton) EditRegressors(it::kDetField, deterministic_);
  if (item == it::kRangeStartStepper || item == it::kRangeEndStepper) {
    DateButtonsCommand(item, item == it::kRangeStartStepper, 0);
  }
  AdjustOptions();
  return TRUE;
}

LOGICAL VARDialogClass::Verify() {
  // The field can be typed in as well as filled by the button, so the list is rebuilt from its
  // text. BuildText then works from variables_, not from the field.
  if (!variables_.FillFromTextField(Workspace(), GetText(it::kVariablesField).substr(0, kListTextLimit))) {
    SelectItemText(it::kVariablesField, 0, 0);
    return FALSE;
  }
  if (variables_.count == 0) {
    Refuse(it::kVariablesField, "You need at least one endogenous variable");
    return FALSE;
  }
  // Fills lags_, which BuildText turns into the LAGS instruction without reading the field again.
  if (!FieldLagList(*this, it::kLagsField, lags_)) return FALSE;
  if (!OutputOptionVerify(it::kModelField, kModelType, 0)) return FALSE;
  if (!TextToRegList(it::kDetField, deterministic_)) return FALSE;
  // The prior fields are hidden for a standard model, so their contents must not block it.
  if (PopupBoxRead(it::kKindChoice) != kBayesian) return TRUE;
  double value = 0;
  if (FieldValue(it::kTightField, &value, 0, kNoValueBound, TRUE) != kFieldValid) return FALSE;
  if (FieldValue(it::kOtherField, &value, 0, 1, TRUE) != kFieldValid) return FALSE;
  if (FieldValue(it::kMeanField, &value, kNoValueBound, kNoValueBound, TRUE) != kFieldValid) return FALSE;
  const int16_t decay = PopupBoxRead(it::kDecayChoice);
  // A geometric parameter has to lie between 0 and 1, while a harmonic one has no upper limit.
  // With no decay the field is hidden and not tested.
  if (decay != kNoDecay &&
      FieldValue(it::kDecayParmField, &value, 0, decay == kGeometric ? 1 : kNoValueBound, TRUE) != kFieldValid) {
    return FALSE;
  }
  return TRUE;
}

// The instructions are glued in the order they run, from SYSTEM to END(SYSTEM) with the estimation
// step last. The fields are cleared between them because options and parameters would otherwise
// carry over into the next instruction.
void VARDialogClass::BuildText() {
  VARChoices& last = WizardMemory<VARChoices>();
  ClearFields();
  std::string name;
  if (FieldName(it::kModelField, name, FALSE) == kFieldValid) optFields.push_back("MODEL=" + name);
  GlueInstruction("SYSTEM");
  ClearFields();
  variables_.GetFullList(Workspace(), parFields);
  GlueInstruction("VARIABLES");
  ClearFields();
  if (!lags_.empty()) {
    // A single number above 1 means all lags up to it: 4 gives LAGS 1 TO 4. A lone 1 takes the
    // other branch and is written as it is.
    if (lags_.size() == 1 && lags_[0] > 1) {
      parFields = {"1", "TO", std::to_string(lags_[0])};
    } else {
      // kLagTo is a marker inside the list, not a lag, so 1, kLagTo, 6 comes out as 1 TO 6.
      for (int64_t lag : lags_) parFields.push_back(lag == kLagTo ? std::string("TO") : std::to_string(lag));
    }
    GlueInstruction("LAGS");
    ClearFields();
  }
  deterministic_.GetFullList(parFields);
  GlueInstruction("DET");
  ClearFields();
  last.model = PopupBoxRead(it::kKindChoice);
  if (last.model == kBayesian) {
    // The values are read straight into the session memory, which both feeds the options below and
    // presets the next dialog.
    FieldValue(it::kTightField, &last.tightness, 0, kNoValueBound, TRUE);
    FieldValue(it::kOtherField, &last.other, 0, 1, TRUE);
    FieldValue(it::kMeanField, &last.mean, kNoValueBound, kNoValueBound, TRUE);
    last.decay = PopupBoxRead(it::kDecayChoice);
    optFields.push_back(FormatNumber("TIGHT=%lg", last.tightness));
    // A mean of 1 is left out of the instruction, so only another value adds the option.
    if (last.mean != 1) optFields.push_back(FormatNumber("MEAN=%lg", last.mean));
    if (last.decay != kNoDecay) {
      // No upper limit is passed here; the limit of 1 for geometric decay is applied in Verify.
      FieldValue(it::kDecayParmField, &last.decayP, 0, kNoValueBound, TRUE);
      optFields.emplace_back(last.decay == kHarmonic ? "LAGTYPE=HARMONIC" : "LAGTYPE=GEOMETRIC");
      optFields.push_back(FormatNumber("DECAY=%lg", last.decayP));
    }
    // This weight goes in as a parameter of SPECIFY, while the other prior settings are options.
    parFields.push_back(FormatNumber("%lg", last.other));
    GlueInstruction("SPECIFY");
    ClearFields();
  }
  GlueInstruction("END(SYSTEM)");
  last.action = PopupBoxRead(it::kActionChoice);
  // With Define Only the text ends at END(SYSTEM), and the range fields, hidden in that case, are
  // not read.
  if (last.action == kDefineAndZezorote) {
    ClearFields();
    GlueRange(ReadDate(it::kRangeStart), ReadDate(it::kRangeEnd), 1, *Calendar(), parFields);
    GlueInstruction("ZEZOROTE");
  }
  variables_.Save(Workspace());
}

void VARWizard(std::shared_ptr<const WizardWorkspace> space) { RunWizard<VARDialogClass>(std::move(space)); }

}  // namespace zota
