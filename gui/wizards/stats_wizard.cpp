// Statistics > Univariate Statistics...: STATS, EXTREMUM and CORRELATE for one series, in
// that order, each by its own box.
#include "gui/dialogs/dialog_items.h"
#include "gui/wizards/stats_wizards.h"
#include "language/types/type_codes.h"

namespace zota {

namespace {

namespace it = item::StatsDialog;

// The last choices, offered again until the program ends (GUI thread).
int16_t lastUniStats = 0;
int16_t lastExtremum = 0;
int16_t lastCorrs = 0;
int16_t lastCorrCount = -1;
int16_t lastCorrChoice = 0;
// The missing-operation alert is given once per run.
int16_t warnedOnNone = 0;

}  // namespace

StatsDialogClass::StatsDialogClass(std::shared_ptr<const WizardWorkspace> space)
    : WizardDialogClass("StatsDialog", it::kCount, std::move(space), 3120, "dialogunivariatestatisticswizard") {}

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

void CorrelationItemsSetup(WizardDialogClass& dialog, short corrs, short partials, short method, int16_t choice) {
  for (short item : {corrs, partials}) {
    dialog.ComboBoxFill(item, WizardDialogClass::SeriesListFnc, dialog.ListData());
    dialog.ComboBoxSet(item, "");
  }
  dialog.PopupBoxSetup(method);
  dialog.PopupBoxAddStrings(method, "Yule\nBurg");
  dialog.PopupBoxSet(method, choice);
}

void AddCorrelationOutputs(WizardDialogClass& dialog, short corrs, short partials) {
  WizardText::GlueOption(dialog.GetText(corrs).substr(0, 16).c_str(), "CORRS=", dialog.optFields);
  WizardText::GlueOption(dialog.GetText(partials).substr(0, 16).c_str(), "PARTIALS=", dialog.optFields);
}

void StatsDialogClass::Initialize() {
  SeriesRangeSetup(*this, it::kSeriesChoice, it::kRangeStartStepper, it::kRangeEndStepper);
  CorrelationItemsSetup(*this, it::kCorrsField, it::kPartialsField, it::kMethodChoice, lastCorrChoice);
  ComboBoxFill(it::kSampleField, OptionalSeriesListFnc, ListData());
  ComboBoxSet(it::kSampleField, "");
  if (lastCorrCount > 0) SetText(it::kCountField, WizardNumber("%ld", long(lastCorrCount)).c_str());
  ButtonSet(it::kStatsBox, lastUniStats);
  ButtonSet(it::kExtremumBox, lastExtremum);
  ButtonSet(it::kCorrelateBox, lastCorrs);
  SetFocus(it::kSeriesChoice);
}

LOGICAL StatsDialogClass::Command(short item, long, long) {
  if (item == it::kRangeStartStepper || item == it::kRangeEndStepper) {
    DateButtonsCommand(item, item == it::kRangeStartStepper, 1);
  }
  return TRUE;
}

LOGICAL StatsDialogClass::Verify() {
  if (SelectedSeries(it::kSeriesChoice).empty()) {
    Refuse(it::kSeriesChoice, "Please Select a Series");
    return FALSE;
  }
  if (!DateFieldsVerify(it::kRangeStartStepper, it::kRangeEndStepper)) return FALSE;
  if (ButtonRead(it::kCorrelateBox)) {
    double count = 0;
    if (FieldValue(it::kCountField, &count, 1, kLargestCount, FALSE) == kFieldWrong) return FALSE;
    lastCorrCount = int16_t(count);
  }
  if (WizardHasText(GetText(it::kSampleField)) && !ExpressionVerify(it::kSampleField, kTypeRealFormula)) return FALSE;
  if (!OutputSeriesVerify(it::kCorrsField, 0) || !OutputSeriesVerify(it::kPartialsField, 0)) return FALSE;
  if (!ButtonRead(it::kStatsBox) && !ButtonRead(it::kExtremumBox) && !ButtonRead(it::kCorrelateBox) &&
      !warnedOnNone) {
    warnedOnNone = 1;
    Refuse(it::kStatsBox, "You didn't select an operation");
    return FALSE;
  }
  return TRUE;
}

void StatsDialogClass::BuildText() {
  ClearFields();
  text.clear();
  InputSeriesProcess(it::kSeriesChoice, parFields, false);
  GlueRange(ReadDate(it::kRangeStart), ReadDate(it::kRangeEnd), 0, *Calendar(), parFields);
  const std::string sample = GetText(it::kSampleField).substr(0, 255);
  if (WizardHasText(sample)) optFields.push_back("SMPL=" + sample);
  lastUniStats = ButtonRead(it::kStatsBox);
  lastExtremum = ButtonRead(it::kExtremumBox);
  lastCorrs = ButtonRead(it::kCorrelateBox);
  if (lastUniStats) GlueInstruction("STATS");
  if (lastExtremum) GlueInstruction("EXTREMUM");
  if (lastCorrs) {
    optFields.clear();
    GlueOption(GetText(it::kCountField).substr(0, 255).c_str(), "NUMBER=", optFields);
    AddCorrelationOutputs(*this, it::kCorrsField, it::kPartialsField);
    lastCorrChoice = PopupBoxRead(it::kMethodChoice);
    if (lastCorrChoice == 0) optFields.emplace_back("METHOD=YULE");
    GlueInstruction("CORRELATE");
  }
}

void StatsDialogClass::OnAcceptance() {
  BuildText();
  if (!text.empty()) InsertText();
}

void StatsWizard(std::shared_ptr<const WizardWorkspace> space) {
  RunWizard<StatsDialogClass>(std::move(space));
}

}  // namespace zota
