// Statistics > Univariate Statistics...: STATS, EXTREMUM and CORRELATE for one series, in
// that order, each by its own box.
#include "gui/dialogs/dialog_items.h"
#include "gui/wizards/stats_wizards.h"
#include "gui/wizards/wizards.h"
#include "language/types/type_codes.h"

namespace zota {

namespace {

namespace it = item::StatsDialog;

// The last choices, offered again for the rest of the session (GUI thread).
namespace {
// A count of -1 means none was given yet, and Initialize then leaves the count field blank.
struct StatsChoices {
  int16_t uniStats = 0;
  int16_t extremum = 0;
  int16_t corrs = 0;
  int16_t corrCount = -1;
  int16_t corrChoice = 0;
  int16_t warnedOnNone = 0;  // the missing-operation alert is given once per session
};
}  // namespace

}  // namespace

StatsDialogClass::StatsDialogClass(std::shared_ptr<const WizardWorkspace> space)
    : WizardDialogClass("StatsDialog", it::kCount, std::move(space), 3120, "dialogunivariatestatisticswizard") {}

// Prepares the series pop-up and the range steppers that go with it. The pop-up is filled before a
// series is preselected, and the dialog learns which items form the range before the steppers are
// set up.
void SeriesRangeSetup(WizardDialogClass& dialog, short popup, short startStepper, short endStepper) {
  dialog.PopupBoxSetup(popup);
  dialog.PopupBoxFill(popup, WizardDialogClass::SeriesListFnc, dialog.ListData());
  dialog.PreselectSeries(popup);
  dialog.rangeStartItem = startStepper;
  dialog.rangeEndItem = endStepper;
  dialog.rangeSeriesItem = popup;
  dialog.SpinButtonSetup(startStepper);
  dialog.SpinButtonSetup(endStepper);
}

// Starts both output names empty and offers the method by position, 0 for Yule and 1 for Burg;
// BuildText reads the same positions back.
void CorrelationItemsSetup(WizardDialogClass& dialog, short corrs, short partials, short method, int16_t choice) {
  for (short item : {corrs, partials}) {
    dialog.ComboBoxFill(item, WizardDialogClass::SeriesListFnc, dialog.ListData());
    dialog.ComboBoxSet(item, "");
  }
  dialog.PopupBoxSetup(method);
  dialog.PopupBoxAddStrings(method, "Yule\nBurg");
  dialog.PopupBoxSet(method, choice);
}

// Names are cut to 16 characters before they are written, so ACF typed for the correlations gives
// CORRS=ACF.
void AddCorrelationOutputs(WizardDialogClass& dialog, short corrs, short partials) {
  WizardText::GlueOption(dialog.GetText(corrs).substr(0, 16).c_str(), "CORRS=", dialog.optFields);
  WizardText::GlueOption(dialog.GetText(partials).substr(0, 16).c_str(), "PARTIALS=", dialog.optFields);
}

void StatsDialogClass::Initialize() {
  StatsChoices& last = WizardMemory<StatsChoices>();
  SeriesRangeSetup(*this, it::kSeriesChoice, it::kRangeStartStepper, it::kRangeEndStepper);
  CorrelationItemsSetup(*this, it::kCorrsField, it::kPartialsField, it::kMethodChoice, last.corrChoice);
  ComboBoxFill(it::kSampleField, OptionalSeriesListFnc, ListData());
  ComboBoxSet(it::kSampleField, "");
  if (last.corrCount > 0) SetText(it::kCountField, WizardNumber("%ld", long(last.corrCount)).c_str());
  ButtonSet(it::kStatsBox, last.uniStats);
  ButtonSet(it::kExtremumBox, last.extremum);
  ButtonSet(it::kCorrelateBox, last.corrs);
  SetFocus(it::kSeriesChoice);
}

LOGICAL StatsDialogClass::Command(short item, long, long) {
  if (item == it::kRangeStartStepper || item == it::kRangeEndStepper) {
    DateButtonsCommand(item, item == it::kRangeStartStepper, 1);
  }
  return TRUE;
}

// Checks the series, the range, the count, the sample formula and the output names in turn,
// stopping at the first refusal. The missing operation comes last, so its single alert is not
// spent on a form that has other errors.
LOGICAL StatsDialogClass::Verify() {
  StatsChoices& last = WizardMemory<StatsChoices>();
  if (SelectedSeries(it::kSeriesChoice).empty()) {
    Refuse(it::kSeriesChoice, "Please Select a Series");
    return FALSE;
  }
  if (!DateFieldsVerify(it::kRangeStartStepper, it::kRangeEndStepper)) return FALSE;
  // The count matters only to CORRELATE, so a bad entry is no obstacle while that box is clear.
  if (ButtonRead(it::kCorrelateBox)) {
    double count = 0;
    if (FieldValue(it::kCountField, &count, 1, kLargestCount, FALSE) == kFieldWrong) return FALSE;
    last.corrCount = int16_t(count);
  }
  if (WizardHasText(GetText(it::kSampleField)) && !ExpressionVerify(it::kSampleField, kTypeRealFormula)) return FALSE;
  if (!OutputSeriesVerify(it::kCorrsField, 0) || !OutputSeriesVerify(it::kPartialsField, 0)) return FALSE;
  if (!ButtonRead(it::kStatsBox) && !ButtonRead(it::kExtremumBox) && !ButtonRead(it::kCorrelateBox) &&
      !last.warnedOnNone) {
    // The mark is set before the alert, so accepting the form again goes through with no box
    // ticked. BuildText then writes no instruction and OnAcceptance inserts nothing.
    last.warnedOnNone = 1;
    Refuse(it::kStatsBox, "You didn't select an operation");
    return FALSE;
  }
  return TRUE;
}

// One set of parameters, the series and its range, serves all three instructions. STATS and
// EXTREMUM also share the sample option, while CORRELATE starts its options afresh. With the first
// and last boxes ticked the text holds STATS, then CORRELATE.
void StatsDialogClass::BuildText() {
  StatsChoices& last = WizardMemory<StatsChoices>();
  ClearFields();
  // The text is emptied first because the instructions are added to it one after another, and
  // OnAcceptance takes an empty text to mean that nothing was asked for.
  text.clear();
  InputSeriesProcess(it::kSeriesChoice, parFields, false);
  GlueRange(ReadDate(it::kRangeStart), ReadDate(it::kRangeEnd), 0, *Calendar(), parFields);
  const std::string sample = GetText(it::kSampleField).substr(0, 255);
  if (WizardHasText(sample)) optFields.push_back("SMPL=" + sample);
  last.uniStats = ButtonRead(it::kStatsBox);
  last.extremum = ButtonRead(it::kExtremumBox);
  last.corrs = ButtonRead(it::kCorrelateBox);
  if (last.uniStats) GlueInstruction("STATS");
  if (last.extremum) GlueInstruction("EXTREMUM");
  if (last.corrs) {
    // Only the options are cleared; the series and range in parFields are still needed.
    optFields.clear();
    GlueOption(GetText(it::kCountField).substr(0, 255).c_str(), "NUMBER=", optFields);
    AddCorrelationOutputs(*this, it::kCorrsField, it::kPartialsField);
    last.corrChoice = PopupBoxRead(it::kMethodChoice);
    // Burg, position 1, adds no method option.
    if (last.corrChoice == 0) optFields.emplace_back("METHOD=YULE");
    GlueInstruction("CORRELATE");
  }
}

void StatsDialogClass::OnAcceptance() {
  BuildText();
  // Without this test, accepting the form with no operation ticked would insert an empty text.
  if (!text.empty()) InsertText();
}

void StatsWizard(std::shared_ptr<const WizardWorkspace> space) {
  RunWizard<StatsDialogClass>(std::move(space));
}

}  // namespace zota
