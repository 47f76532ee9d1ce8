// Time Series > Single-Equation Forecasts...: one UFORECAST instruction for the last
// regression or an equation of the workspace.
#include <cstring>

#include "gui/dialogs/dialog_items.h"
#include "gui/wizards/regression_snapshot.h"
#include "gui/wizards/timeseries_wizards.h"
#include "gui/wizards/wizards.h"
#include "language/types/type_codes.h"

namespace zota {

namespace {

namespace it = item::UForecastDialog;

// Collects a model, an action, a range and output names into one UFORECAST instruction.
// UForecastWizard stores what is known of the last regression in the dialog before Process, and
// Verify and ReferenceRange depend on it. The model pop-up repeats equations_ one row lower, under
// "Last Regression", and BuildText turns the row back into a name. The action and print values are
// pop-up rows, so they must follow the order of the strings added in Initialize.
enum : int16_t { kDynamic = 0, kStatic, kRandom, kBootstrap };
enum : int16_t { kPrintNone = 0, kPrintOutput, kPrintWindow };

constexpr int16_t kEquationType = kTypeEquation;

// The last entries, offered again for the rest of the session (GUI thread).
namespace {
// Initialize reads these and BuildText writes them, so a dialog that never gets as far as building
// its text leaves them unchanged. The first opening shows Dynamic and None.
struct UForecastChoices {
  int16_t action = 0;
  int16_t print = 0;
};
}  // namespace

}  // namespace

UForecastDialogClass::UForecastDialogClass(std::shared_ptr<const WizardWorkspace> space)
    : WizardDialogClass("UForecastDialog", it::kCount, std::move(space), 2770, "dialogsingleequationwizard") {}

void UForecastDialogClass::Initialize() {
  UForecastChoices& last = WizardMemory<UForecastChoices>();
  equations_ = WizardNamesOfType(Workspace(), kEquationType);
  PopupBoxSetup(it::kModelChoice);
  std::string models = "Last Regression";
  // Equation i lands on row i + 1, because row 0 is the last regression. BuildText relies on this
  // shift, so both have to change together.
  for (const std::string& name : equations_) models += "\n" + name;
  PopupBoxAddStrings(it::kModelChoice, models.c_str());
  PopupBoxSet(it::kModelChoice, 0);
  PopupBoxSetup(it::kActionChoice);
  PopupBoxAddStrings(it::kActionChoice,
                     "Dynamic (Out-of-Sample)\nStatic (In-Sample)\nRandom (Normal) Simulation\nBootstrap Simulation");
  PopupBoxSet(it::kActionChoice, last.action);
  PopupBoxSetup(it::kPrintChoice);
  PopupBoxAddStrings(it::kPrintChoice, "None\nTo Output\nTo Separate Window");
  PopupBoxSet(it::kPrintChoice, last.print);
  for (short item : {it::kTargetField, it::kErrorsField}) {
    ComboBoxFill(item, SeriesListFnc, ListData());
    ComboBoxSet(item, "");
  }
  rangeStartItem = it::kRangeStartStepper;
  rangeEndItem = it::kRangeEndStepper;
  // No series item steers the range in this dialog; Command passes the fitted range to the
  // steppers instead.
  rangeSeriesItem = -1;
  SpinButtonSetup(it::kRangeStartStepper);
  SpinButtonSetup(it::kRangeEndStepper);
  SetFocus(it::kModelChoice);
  AdjustOptions();
}

void UForecastDialogClass::AdjustOptions() {
  const int16_t action = PopupBoxRead(it::kActionChoice);
  const bool forecasts = action == kDynamic || action == kStatic;
  SetText(it::kTargetLabel, forecasts ? "Forecasts to" : "Simulations to");
  // One box serves two outputs: standard errors for a dynamic forecast and forecast errors for a
  // static one. Simulations have neither, so the box is hidden for them.
  SetText(it::kErrorsLabel, action == kDynamic ? "Std Errors to" : "Forecast errors");
  MakeVisible(it::kErrorsLabel, forecasts ? TRUE : FALSE);
  MakeVisible(it::kErrorsField, forecasts ? TRUE : FALSE);
  MakeVisible(it::kRangeNote, action != kDynamic ? TRUE : FALSE);
  const LOGICAL window = PopupBoxRead(it::kPrintChoice) == kPrintWindow ? TRUE : FALSE;
  MakeVisible(it::kWindowLabel, window);
  MakeVisible(it::kWindowField, window);
}

WizardRange UForecastDialogClass::ReferenceRange() const {
  // Equations keep no range of their own: only the last regression gives one.
  WizardRange range;
  // An equation, an unusable regression or a start below 1 leaves the range empty, which Command
  // recognises by a start of kEntryNotGiven.
  if (PopupBoxRead(it::kModelChoice) == 0 && lastRegressionUsable && lastRegressionStart >= 1) {
    range.start = lastRegressionStart;
    range.end = lastRegressionEnd;
  }
  return range;
}

LOGICAL UForecastDialogClass::Command(short item, long, long) {
  if (item == it::kRangeStartStepper || item == it::kRangeEndStepper) {
    // After the fitted range, or within it for the static forecast; else the default range.
    const WizardRange reference = ReferenceRange();
    // With the last regression fitted over entries 5 to 100, Static gives 4, while Dynamic and
    // both simulations give 3. Choosing an equation gives 2 whatever the action.
    const DBRTYPE type = reference.start == kEntryNotGiven           ? 2
                         : PopupBoxRead(it::kActionChoice) == kStatic ? 4
                                                                      : 3;
    DateButtonsCommand(item, item == it::kRangeStartStepper, type, &reference);
  } else if (item == it::kStepsStepper) {
    StepCountCommand(*this, item, it::kStepsField);
  }
  // Runs after every item, so a new action or print choice updates the labels and hidden fields
  // without a case of its own.
  AdjustOptions();
  return TRUE;
}

LOGICAL UForecastDialogClass::Verify() {
  if (!DateFieldsVerify(it::kRangeStartStepper, it::kRangeEndStepper)) return FALSE;
  double steps = 0;
  // Only a wrong entry stops here. Whether the steps are needed at all depends on the action and
  // the range, which the next check decides for dynamic forecasts.
  if (FieldValue(it::kStepsField, &steps, 1, kNoValueBound, FALSE) == kFieldWrong) return FALSE;
  const int16_t action = PopupBoxRead(it::kActionChoice);
  if (action == kDynamic && !ForecastEndVerify(*this, it::kRangeStart, it::kRangeEnd, it::kStepsField)) return FALSE;
  if (!OutputSeriesVerify(it::kTargetField, 0)) return FALSE;
  // The errors box is hidden for simulations and BuildText writes nothing from it then, so a name
  // left in it must not block them.
  if ((action == kDynamic || action == kStatic) && !OutputSeriesVerify(it::kErrorsField, 0)) return FALSE;
  if (PopupBoxRead(it::kPrintChoice) == kPrintWindow && !WindowTitleVerify(*this, it::kWindowField)) return FALSE;
  // Zero is the last regression and a negative row means no selection; BuildText writes no
  // EQUATION= for either, so both need a usable regression.
  if (PopupBoxRead(it::kModelChoice) <= 0 && !lastRegressionUsable) {
    Refuse(it::kModelChoice, "No Preceding Regression or Last Regression\nIsn't in a Form Usable by UFORECAST");
    return FALSE;
  }
  return TRUE;
}

void UForecastDialogClass::BuildText() {
  UForecastChoices& last = WizardMemory<UForecastChoices>();
  ClearFields();
  std::string name;
  if (FieldName(it::kTargetField, name, FALSE) == kFieldValid && !name.empty()) parFields.push_back(name);
  const int first = ReadDate(it::kRangeStart), end = ReadDate(it::kRangeEnd);
  if (first != kEntryNotGiven) optFields.push_back("FROM=" + DateText(*Calendar(), first));
  double steps = 0;
  // An end entry wins over a step count: with both filled in, TO= is written and the steps are
  // ignored.
  if (end != kEntryNotGiven) {
    optFields.push_back("TO=" + DateText(*Calendar(), end));
  } else if (FieldValue(it::kStepsField, &steps, 1, kNoValueBound, FALSE) == kFieldValid) {
    optFields.push_back(WizardFormat("STEPS=%ld", long(steps)));
  }
  const int16_t model = PopupBoxRead(it::kModelChoice);
  // Row 1 is equations_[0]. Row 0 adds no option, which leaves the instruction on the last
  // regression.
  if (model > 0 && size_t(model) <= equations_.size()) optFields.push_back("EQUATION=" + equations_[size_t(model) - 1]);
  last.action = PopupBoxRead(it::kActionChoice);
  const bool haveErrors = FieldName(it::kErrorsField, name, FALSE) == kFieldValid;
  switch (last.action) {
    case kDynamic:
      if (haveErrors) GlueOption(name.c_str(), "STDERRS=", optFields);
      break;
    case kStatic:
      optFields.emplace_back("STATIC");
      if (haveErrors) GlueOption(name.c_str(), "ERRORS=", optFields);
      break;
    case kRandom: optFields.emplace_back("SIMULATE"); break;
    case kBootstrap: optFields.emplace_back("BOOTSTRAP"); break;
    default: break;
  }
  last.print = PopupBoxRead(it::kPrintChoice);
  if (last.print == kPrintOutput) optFields.emplace_back("PRINT");
  // The same 255-character cut as in WindowTitleVerify, so the text tested for quotes is the text
  // written between them.
  if (last.print == kPrintWindow) optFields.push_back("WINDOW='" + GetText(it::kWindowField).substr(0, 255) + "'");
  GlueInstruction("UFORECAST");
}

void UForecastWizard(std::shared_ptr<const WizardWorkspace> space, RegressionView regression) {
  // The dialog is built here rather than through RunWizard, because its regression fields must be
  // filled between construction and Process.
  UForecastDialogClass dialog(std::move(space));
  dialog.lastRegressionUsable = ForecastableRegression(regression.get());
  // The record is read only after ForecastableRegression has accepted the regression.
  if (dialog.lastRegressionUsable) {
    dialog.lastRegressionStart = regression->record.Range.start;
    dialog.lastRegressionEnd = regression->record.Range.end;
  }
  dialog.runRequested = false;
  dialog.Process();
}

}  // namespace zota
