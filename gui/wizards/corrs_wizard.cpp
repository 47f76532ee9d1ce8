// Time Series > Autocorrelations...: a CORRELATE instruction for one series and, when asked,
// the @ACF line that graphs the correlations.
#include "gui/dialogs/dialog_items.h"
#include "gui/wizards/stats_wizards.h"

namespace zota {

namespace {

namespace it = item::CorrsDialog;

// The last choices, offered again until the program ends (GUI thread); apart from the
// univariate statistics wizard's.
int16_t lastCorrCount = -1;
int16_t lastCorrChoice = 0;
int16_t lastCorrQStats = 0;
int16_t lastCorrDFC = -1;
int16_t lastCorrGraph = 0;

}  // namespace

CorrsDialogClass::CorrsDialogClass(std::shared_ptr<const WizardWorkspace> space)
    : WizardDialogClass("CorrsDialog", it::kCount, std::move(space), 70, "dialogautocorrelationswizard") {}

void CorrsDialogClass::Initialize() {
  SeriesRangeSetup(*this, it::kSeriesChoice, it::kRangeStartStepper, it::kRangeEndStepper);
  CorrelationItemsSetup(*this, it::kCorrsField, it::kPartialsField, it::kMethodChoice, lastCorrChoice);
  ButtonSet(it::kGraphBox, lastCorrGraph);
  ButtonSet(it::kQstatsBox, lastCorrQStats);
  if (lastCorrCount > 0) SetText(it::kCountField, WizardNumber("%ld", long(lastCorrCount)).c_str());
  if (lastCorrDFC > 0) SetText(it::kDfcField, WizardNumber("%ld", long(lastCorrDFC)).c_str());
  AdjustOptions();
  SetFocus(it::kSeriesChoice);
}

void CorrsDialogClass::AdjustOptions() {
  const LOGICAL q = ButtonRead(it::kQstatsBox) ? TRUE : FALSE;
  MakeVisible(it::kDfcLabel, q);
  MakeVisible(it::kDfcField, q);
}

LOGICAL CorrsDialogClass::Command(short item, long, long) {
  if (item == it::kRangeStartStepper || item == it::kRangeEndStepper) {
    DateButtonsCommand(item, item == it::kRangeStartStepper, 1);
  }
  AdjustOptions();
  return TRUE;
}

LOGICAL CorrsDialogClass::Verify() {
  if (SelectedSeries(it::kSeriesChoice).empty()) {
    Refuse(it::kSeriesChoice, "Please Select a Series");
    return FALSE;
  }
  if (!DateFieldsVerify(it::kRangeStartStepper, it::kRangeEndStepper)) return FALSE;
  double value = 0;
  if (FieldValue(it::kCountField, &value, 1, kLargestCount, FALSE) == kFieldWrong) return FALSE;
  if (ButtonRead(it::kQstatsBox) && FieldValue(it::kDfcField, &value, 0, kLargestCount, FALSE) == kFieldWrong) {
    return FALSE;
  }
  if (!OutputSeriesVerify(it::kCorrsField, 0) || !OutputSeriesVerify(it::kPartialsField, 0)) return FALSE;
  return TRUE;
}

void CorrsDialogClass::BuildText() {
  ClearFields();
  text.clear();
  InputSeriesProcess(it::kSeriesChoice, parFields, true);
  GlueRange(ReadDate(it::kRangeStart), ReadDate(it::kRangeEnd), 0, *Calendar(), parFields);
  const std::vector<std::string> params = parFields;
  double value = 0;
  if (FieldValue(it::kCountField, &value, 1, kLargestCount, FALSE) == kFieldValid) {
    lastCorrCount = int16_t(value);
    optFields.push_back(WizardNumber("NUMBER=%ld", long(lastCorrCount)));
  } else {
    lastCorrCount = -1;
  }
  lastCorrQStats = ButtonRead(it::kQstatsBox);
  if (lastCorrQStats) {
    optFields.emplace_back("QSTATS");
    if (FieldValue(it::kDfcField, &value, 0, kLargestCount, FALSE) == kFieldValid) {
      lastCorrDFC = int16_t(value);
      optFields.push_back(WizardNumber("DFC=%ld", long(lastCorrDFC)));
    }
  }
  AddCorrelationOutputs(*this, it::kCorrsField, it::kPartialsField);
  lastCorrChoice = PopupBoxRead(it::kMethodChoice);
  if (lastCorrChoice == 0) optFields.emplace_back("METHOD=YULE");
  GlueInstruction("CORRELATE");
  lastCorrGraph = ButtonRead(it::kGraphBox);
  if (!lastCorrGraph) return;
  // The graph takes the remembered choices; the output series are CORRELATE's alone.
  ClearFields();
  parFields = params;
  if (lastCorrCount > 0) optFields.push_back(WizardNumber("NUMBER=%ld", long(lastCorrCount)));
  if (lastCorrChoice == 0) optFields.emplace_back("METHOD=YULE");
  if (lastCorrQStats) {
    optFields.emplace_back("QSTATS");
    if (lastCorrDFC > 0) optFields.push_back(WizardNumber("DFC=%ld", long(lastCorrDFC)));
  }
  GlueInstruction("@ACF");
}

void CorrsWizard(std::shared_ptr<const WizardWorkspace> space) {
  RunWizard<CorrsDialogClass>(std::move(space));
}

}  // namespace zota
